"""Serves a page folder on 127.0.0.1 and drives headless Chromium at it, through chromedriver,
WebKitGTK's MiniBrowser on the display the environment names, through WebKitWebDriver, or
headless Firefox ESR, through WebDriver BiDi: what the page's tests (tests/web) and its
benchmark share. Debian's python3 with python3-selenium, chromium and chromium-driver,
webkit2gtk-driver, firefox-esr and python3-websocket."""
import json
import os
import re
import signal
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


class Server:
    """python3 -m http.server on a free port of 127.0.0.1, stopped by its process id."""

    def __init__(self, folder):
        self.process = subprocess.Popen(
            [sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1", "0"],
            cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        port = re.search(r"port (\d+)", line)
        if not port:
            self.stop()
            raise RuntimeError(f"the web server did not start: {line!r}")
        self.url = f"http://127.0.0.1:{port.group(1)}/"

    def stop(self):
        if self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGTERM)
            self.process.wait(10)


def chromium(scale=1, size=(640, 480), phone=None, throttle_hidden=False, init_script=None,
             arguments=(), prefs=None, headless=True):
    """A headless Chromium at device scale scale with a viewport of size CSS px, or a phone's
    viewport (width, height, scale). Chromedriver turns the throttling of hidden pages off;
    throttle_hidden turns it back on. init_script runs in every page before its own; prefs are
    the profile's preferences. Not headless, it shows on the display the environment names."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless=new" if headless else "--no-first-run", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                     f"--force-device-scale-factor={scale}", "--lang=ja",
                     f"--window-size={size[0] * scale},{size[1] * scale}", *arguments]:
        options.add_argument(argument)
    if phone:
        width, height, ratio = phone
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": width, "height": height, "pixelRatio": ratio,
                              "touch": True}})
    if prefs:
        options.add_experimental_option("prefs", prefs)
    if throttle_hidden:
        options.add_experimental_option("excludeSwitches", ["disable-background-timer-throttling",
                                                            "disable-renderer-backgrounding",
                                                            "disable-backgrounding-occluded-windows"])
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    if init_script:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": init_script})
    return driver


def webkit(size=(640, 480)):
    """WebKitGTK, the engine of every iPhone browser, with a viewport of size CSS px."""
    options = webdriver.WebKitGTKOptions()
    options.binary_location = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
    options.add_argument("--automation")
    driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
    driver.set_window_size(*size)
    return driver


class Firefox:
    """Headless Firefox ESR through WebDriver BiDi, which it speaks itself (Debian packages no
    geckodriver), with the few commands of selenium's drivers the page's tests use. Its window
    is never narrower than 500 px, so its size is the page's viewport, as a phone's is."""

    def __init__(self, size=(640, 480)):
        import websocket  # the tests' alone
        self.profile = tempfile.TemporaryDirectory(prefix="ostavel-firefox-")
        self.process = subprocess.Popen(
            ["firefox-esr", "--headless", "--no-remote", "--remote-debugging-port=0",
             "--profile", self.profile.name],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        for line in self.process.stderr:
            if listening := re.search(r"WebDriver BiDi listening on (ws://\S+)", line):
                break
        else:
            raise RuntimeError("Firefox did not start")
        # Firefox refuses a connection that names an origin, as a page's would.
        self.socket = websocket.create_connection(listening[1] + "/session", suppress_origin=True)
        self.calls = 0
        self.capabilities = self.call("session.new", capabilities={})["capabilities"]
        self.errors = []  # the page's uncaught errors, as the log reports them
        self.call("session.subscribe", events=["log.entryAdded"])
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]
        self.set_window_size(*size)
        self.switch_to = self  # for switch_to.active_element

    def call(self, method, **params):
        self.calls += 1
        self.socket.send(json.dumps({"id": self.calls, "method": method, "params": params}))
        while (answer := json.loads(self.socket.recv())).get("id") != self.calls:
            if answer.get("method") == "log.entryAdded" and answer["params"]["type"] == "javascript":
                self.errors.append(answer["params"]["text"])
        if answer["type"] == "error":
            raise RuntimeError(f"{method}: {answer['error']}: {answer['message']}")
        return answer["result"]

    def set_window_size(self, width, height):
        self.call("browsingContext.setViewport", context=self.context,
                  viewport={"width": width, "height": height})

    def get(self, url):
        self.call("browsingContext.navigate", context=self.context, url=url, wait="complete")

    @property
    def current_url(self):
        return self.call("browsingContext.getTree", root=self.context)["contexts"][0]["url"]

    def execute_script(self, script, *arguments):
        result = self.call("script.callFunction", target={"context": self.context},
                           awaitPromise=True, resultOwnership="none",
                           functionDeclaration=f"function () {{ return (function () {{ {script}\n}})"
                                               f".apply(this, {json.dumps(arguments)}); }}")
        if result["type"] == "exception":
            raise RuntimeError(f"the script failed: {result['exceptionDetails']['text']}")
        return self.value(result["result"])

    def value(self, remote):
        kind, value = remote["type"], remote.get("value")
        if kind == "node":
            return Element(self, remote["sharedId"])
        if kind == "array":
            return [self.value(v) for v in value]
        if kind == "object":
            return {key: self.value(v) for key, v in value}
        return value

    def find_element(self, _by, name):  # by id
        return self.execute_script(f"return document.getElementById({json.dumps(name)})")

    @property
    def active_element(self):
        return self.execute_script("return document.activeElement")

    def act(self, source, *actions):
        self.call("input.performActions", context=self.context,
                  actions=[dict(source, actions=list(actions))])
        self.call("input.releaseActions", context=self.context)

    def quit(self):
        self.socket.close()
        self.process.terminate()
        self.process.wait(10)
        self.profile.cleanup()


class Element:
    """An element of the page, as selenium's drivers give it: clicked with the mouse, typed in."""

    def __init__(self, driver, shared_id):
        self.driver, self.reference = driver, {"sharedId": shared_id}

    def click(self):
        self.driver.act({"type": "pointer", "id": "mouse"},
                        {"type": "pointerMove", "x": 0, "y": 0,
                         "origin": {"type": "element", "element": self.reference}},
                        {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0})

    def send_keys(self, *keys):
        self.driver.call("script.callFunction", functionDeclaration="e => e.focus()",
                         target={"context": self.driver.context}, awaitPromise=False,
                         arguments=[self.reference])
        self.driver.act({"type": "key", "id": "keyboard"},
                        *({"type": kind, "value": key} for key in "".join(keys)
                          for kind in ("keyDown", "keyUp")))
