"""A desktop session of a test's own, as a blind player has one: an X server, a session bus, the
accessibility bus, and Orca speaking through speech-dispatcher, whose log keeps every text it
is asked to say. Everything it starts is in the test's process group and ends with end()."""
import contextlib, ctypes, os, re, shutil, signal, subprocess, tempfile, time
from pathlib import Path


def wait_until(condition, what, seconds=10.0, step=0.02):
    deadline = time.monotonic() + seconds
    while not (value := condition()):
        if time.monotonic() > deadline:
            raise AssertionError(f"{what}: not within {seconds:.0f} s")
        time.sleep(step)
    return value


def start(*command, stdout=subprocess.DEVNULL, **options):
    return subprocess.Popen(command, stdout=stdout, stderr=subprocess.DEVNULL, **options)


def begin(prefix):
    """A home and runtime folder of the session's own, which its servers find alone; every
    process from here on in this one's group, their orphans reaped here."""
    work = Path(tempfile.mkdtemp(prefix=prefix))
    (work / "runtime").mkdir(0o700)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "AT_SPI_BUS_ADDRESS"):
        os.environ.pop(name, None)
    os.environ.update(HOME=str(work), XDG_RUNTIME_DIR=f"{work}/runtime", LC_ALL="C.UTF-8")
    os.setpgid(0, 0)
    ctypes.CDLL(None).prctl(36, 1)  # PR_SET_CHILD_SUBREAPER
    return work


def end(work):
    with contextlib.suppress(OSError, ValueError):  # a daemon, in a session of its own
        os.kill(int((work / "speech/pid").read_text()), signal.SIGTERM)
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    os.killpg(0, signal.SIGTERM)
    with contextlib.suppress(ChildProcessError):  # the group's, not a child of another group
        while True:
            os.waitpid(-os.getpgrp(), 0)
    shutil.rmtree(work, ignore_errors=True)


def x_server(screen="1280x720x24"):
    """A virtual X server's display name."""
    xvfb = start("Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp",
                 stdout=subprocess.PIPE)
    number = xvfb.stdout.readline().decode().strip()
    if not number:
        raise AssertionError("Xvfb did not start")
    return ":" + number


def session_bus(work, desktop="", portal=True):
    """The session bus, for desktop (XDG_CURRENT_DESKTOP); without portal, none of the
    desktop's portals can be started on it."""
    config = ["--session"]
    if not portal:
        (work / "services").mkdir()
        for service in Path("/usr/share/dbus-1/services").glob("*.service"):
            if ".portal." not in service.name:
                (work / "services" / service.name).symlink_to(service)
        (work / "bus.conf").write_text(Path("/usr/share/dbus-1/session.conf").read_text().replace(
            "<standard_session_servicedirs />", f"<servicedir>{work}/services</servicedir>"))
        config = [f"--config-file={work}/bus.conf"]
    bus = start("dbus-daemon", *config, "--nofork", "--nopidfile", "--print-address",
                f"--address=unix:dir={work}/runtime", stdout=subprocess.PIPE,
                env=dict(os.environ, XDG_CURRENT_DESKTOP=desktop))
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()


def screen_reader(work):
    """The accessibility bus and Orca, speaking through speech-dispatcher with a voice that
    takes its time and makes no sound. Gives what Orca has been asked to say so far, a
    function."""
    start("/usr/libexec/at-spi-bus-launcher", "--launch-immediately")
    (work / "speech/modules").mkdir(parents=True)
    (work / "speech/speechd.conf").write_text('AddModule "quiet" "sd_generic" "quiet.conf"\n'
                                              'DefaultModule quiet\nAudioOutputMethod "libao"\n')
    (work / "speech/modules/quiet.conf").write_text(
        'GenericExecuteSynth "sleep 0.3"\nAddVoice "ja" "MALE1" "ja"\n')
    (work / ".libao").write_text("default_driver=null\n")
    subprocess.run(["speech-dispatcher", "-d", "-t", "0", "-l", "5", "-L", f"{work}/speech",
                    "-C", f"{work}/speech", "-P", f"{work}/speech/pid"], check=True,
                   stderr=subprocess.DEVNULL)
    # Orca keeps its keys in an X server, as a Wayland desktop's own X server serves it.
    start("orca", "--replace", env=dict(os.environ, DISPLAY=os.environ.get("DISPLAY") or x_server()))
    log = work / "speech/speech-dispatcher.log"

    def said():
        return [re.sub(r"<[^>]*>", "", m).strip(" .") for m in
                re.findall(r"Queueing message \|(.*?)\| with priority", log.read_text())]
    wait_until(said, "Orca said nothing as it started", 20)
    return said
