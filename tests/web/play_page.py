# Plays an edition's page in headless Chromium, served by a web server of its own on
# 127.0.0.1: at device scale 1 the whole game (places, start, every forecast with its timeline,
# the beep, the fonts, installability, offline, the keyboard, nesting), at scale 2 the places and
# the sharp picture, on a 360 x 640 phone the window scaled to fit, a forecast in a hidden tab,
# and a new version replacing the one kept for offline play; heard through Orca; and in
# WebKitGTK and Firefox. Leaves a screenshot of the window in the current folder.
#
# usage: python3 -m tests.web.play_page PAGE MODE    (PAGE: the edition's folder; MODE: 1x, 2x, phone, hidden,
# update, failures, heard, webkit, firefox or lighthouse)
#
# What the page must show is what tests/expected.json says the window shows.
import contextlib
import gzip
import json
import os
import re
import shutil
import subprocess
import tempfile
import sys
import time
from pathlib import Path

from tests.browser import Firefox, Server, chromium, webkit
from tests import session
from tests.session import wait_until
from tests.expected import CLOSING, CONTROLS, EDITIONS, EXPECTED, FIRST_TEXTS, GAMES, pixels, rgb, wrong_hearing, wrong_numbers
import brotli
from fontTools.ttLib import TTFont  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

# The window, its picture and its thirteen controls: left, top, width, height in px.
PLACES = {"window": (0, 0, EXPECTED["window"]["width"], EXPECTED["window"]["height"]),
          "picture": (0, 0, *EXPECTED["window"]["picture"]),
          **{name: tuple(control["px"]) for name, control in CONTROLS.items()}}
BUTTONS = ("miniroto", "roto6", "Numbers3", "Numbers4")

# Recorded in the page from its start: the captions written, with their times (each write, be
# it the text the label already shows), what is kept from screen readers, the presses, the
# tones started and the audio contexts made.
RECORDER = """
window.__writes = []; window.__presses = []; window.__beeps = []; window.__audio = [];
window.__violations = [];
document.addEventListener("securitypolicyviolation", e => __violations.push(e.violatedDirective + " " + e.blockedURI));
const text = Object.getOwnPropertyDescriptor(Node.prototype, "textContent");
Object.defineProperty(Node.prototype, "textContent", {...text, set(value) {
  if (/^Label\\d$/.test(this.id)) __writes.push([performance.now(), this.id, value]);
  text.set.call(this, value);
}});
new MutationObserver(records => {
  for (const r of records) {
    if (r.type == "attributes") __writes.push([performance.now(), "hidden " + r.target.id, r.target.getAttribute("aria-hidden")]);
    else if (r.target.id == "announcer") for (const n of r.addedNodes) __writes.push([performance.now(), "said", n.textContent]);
  }
}).observe(document, {childList: true, attributeFilter: ["aria-hidden"], subtree: true});
for (const kind of ["click", "keydown"]) addEventListener(kind, () => __presses.push(performance.now()), true);
const start = OscillatorNode.prototype.start;
OscillatorNode.prototype.start = function (...a) { __beeps.push(performance.now()); return start.apply(this, a); };
const Context = AudioContext;
window.AudioContext = class extends Context { constructor(...a) { super(...a); __audio.push(this); } };
"""
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED:", message, flush=True)


def js(driver, script, *arguments):
    return driver.execute_script("return " + script, *arguments)


FAILED = "!document.getElementById('failed').hidden"


def load(driver, url):
    driver.get(url)
    wait_until(lambda: js(driver, "!document.getElementById('Ostavel').hasAttribute('aria-busy')"),
               "the program to start")
    check(not js(driver, FAILED), "the page says the program failed to start")


# The window and its controls where the table puts them, scaled as a whole by scale.
def check_places(driver, scale=1.0):
    boxes = js(driver, """[...document.querySelectorAll("main, main > :not(.notice, picture), #picture")].map(e => {
        const r = e.getBoundingClientRect(), o = e.id == "Ostavel" ? r : document.getElementById("Ostavel").getBoundingClientRect();
        return [e.id == "Ostavel" ? "window" : e.id, r.left - o.left, r.top - o.top, r.width, r.height]; })""")
    for name, *box in boxes:
        check(all(abs(a - b * scale) < 0.05 for a, b in zip(box, PLACES[name])),
              f"{name} is at {box}, not {PLACES[name]} x {scale:.3f}")


def check_start(driver, edition):
    texts = js(driver, "[...Array(9).keys()].map(i => document.getElementById('Label' + (i + 1)).textContent)")
    check(texts == [FIRST_TEXTS[f"Label{n}"] for n in range(1, 10)], f"the labels at start: {texts}")
    check([driver.title, js(driver, "document.documentElement.lang"), js(driver, "document.activeElement.id"),
           js(driver, "document.querySelector('h1').id")] == [EXPECTED["window"]["title"], "ja", "miniroto", "Label8"],
          "the title, the language, the focus at start and the headline heading the page")
    tree = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    buttons = [n["name"]["value"] for n in tree if n.get("role", {}).get("value") == "button"]
    # One polite live region, the log of what the program announces; not the labels.
    live = [p["value"]["value"] for n in tree for p in n.get("properties", []) if p["name"] == "live"]
    check(buttons == [FIRST_TEXTS[b] for b in BUTTONS] and live == ["polite"],
          f"accessible: buttons {buttons}, live regions {live}")
    # The credit line's address, selected with the mouse as a player copies it.
    credit = driver.find_element(By.ID, "Label9")
    ActionChains(driver).move_to_element_with_offset(credit, -credit.size["width"] // 2 + 1, 0).click_and_hold() \
        .move_to_element_with_offset(credit, credit.size["width"] // 2 - 1, 0).release().perform()
    selected = js(driver, "getSelection().toString()")
    address = re.search(r"\S+@\S+", FIRST_TEXTS["Label9"])[0]
    check(address in selected, f"the credit line's address {address} cannot be selected: {selected!r}")
    colours = js(driver, "['Label7', 'Label8', 'Label9'].map(id => getComputedStyle(document.getElementById(id)).color)")
    ink = lambda rgb: "rgb({}, {}, {})".format(*rgb)  # noqa: E731
    wanted = [ink(EDITIONS[edition]["colour"]), ink(CONTROLS["Label8"]["ink"]), ink(EDITIONS[edition]["colour"])]
    check(colours == wanted, f"colours: {colours}")


# The page's first forecast, which comes while the browser is still compiling the program and can
# run late by a few tenths of a second, pressed by a script: a page that has sounded is spared the
# throttling of hidden pages.
def warm_up(driver):
    driver.execute_script("document.getElementById('Numbers3').click()")
    numbers_said(driver, "the first forecast")


# Waits for a forecast's numbers, which alone start with a digit, to be said.
def numbers_said(driver, what):
    said = "__writes.filter(w => w[1] == 'said').at(-1)"
    wait_until(lambda: js(driver, f"/^[0-9]/.test({said}?.[2])"), f"{what}: its numbers to be said", 15)


def reset(driver):
    driver.execute_script("__writes = []; __presses = []; __beeps = [];")


# One forecast, pressed with the mouse unless by press: its numbers under its game's rule; no
# number revealed early and the end neither early nor more than 10 % late; one beep, at the
# closing remark; each text of the message line said, then the numbers once; the reels
# spinning, each bubble kept from screen readers while it spins, with less motion no bubble
# changing more than three times a second.
def play(driver, button, press=None, less_motion=False):
    title, count, reveals = GAMES[button]["headline"], GAMES[button]["count"], GAMES[button]["reveals"]
    reset(driver)
    (press or driver.find_element(By.ID, button).click)()
    wait_until(lambda: js(driver, "__beeps.length"), f"{button}'s beep", reveals[-1] * 1.1 + 5)
    numbers_said(driver, button)
    writes, presses, beeps = js(driver, "[__writes, __presses, __beeps]")
    last = {label: (t, text) for t, label, text in writes}
    of = lambda wanted: [text for _, label, text in writes if label == wanted]  # noqa: E731
    numbers = [last.get(f"Label{p}", (0, ""))[1] for p in range(1, 7)]
    check(of("Label8") == [title] and not wrong_numbers(button, numbers), f"{button}: headline {of('Label8')}, numbers {numbers}")
    at = [(last[f"Label{p}"][0] - presses[0]) / 1000 for p in range(1, count + 1)]
    check(all(a >= least for a, least in zip(at, reveals)), f"{button}: revealed at {at}, least {reveals}")
    end, closing = last["Label7"]
    check(reveals[-1] <= (end - presses[0]) / 1000 <= reveals[-1] * 1.1 and closing in CLOSING,
          f"{button}: ended after {(end - presses[0]) / 1000:.3f} s with {closing}")
    check(len(beeps) == 1 and abs(beeps[0] - end) < 50, f"{button}: beeps at {beeps}, the end at {end}")
    check(of("said") == of("Label7") + [" ".join(numbers[:count])],
          f"{button}: said {of('said')}, shown {of('Label7')}")
    hidden = [of(f"hidden Label{p}") for p in range(1, count + 1)]
    check(hidden == [["true", None]] * count, f"{button}: the bubbles kept from screen readers {hidden}, not once while they spin")
    shown = [(t, text) for t, label, text in writes if label == f"Label{count}"]
    spins = [t for (t, text), (_, before) in zip(shown[1:-1], shown) if text != before]
    check(less_motion or len(shown) > 60, f"{button}: the last bubble spun {len(shown)} times")
    check(not less_motion or all(b - a >= 333 for a, b in zip(spins, spins[1:])),
          f"{button}: with less motion the last bubble changed at {spins}")
    return writes


# Every glyph the page showed is in the font that showed it.
def check_fonts(page, writes):
    for face, ids in {"mplus1-regular": ("Label7", "Label9", *BUTTONS), "mplus1-bold": ("Label8",),
                      "mplus1code-bold": [f"Label{p}" for p in range(1, 7)]}.items():
        shown = [t for _, label, t in writes if label in ids] + [FIRST_TEXTS[n] for n in ids]
        cmap = TTFont(page / "fonts" / f"{face}.woff2").getBestCmap()
        lacking = {c for c in "".join(shown) if ord(c) not in cmap}
        check(not lacking, f"{face} lacks {lacking}")


# The manifest's maskable icon keeps all but its background within the middle circle of four
# fifths of its width, which every shape a phone cuts it to keeps.
def check_maskable(page):
    icons = json.loads((page / "manifest.webmanifest").read_text())["icons"]
    maskable = [icon["src"] for icon in icons if icon.get("purpose") == "maskable"]
    icon = pixels(str(page / maskable[0])) if maskable else (1, b"")
    size = icon[0]
    outside = [(x, y) for x in range(0, size, 2) for y in range(0, size, 2) if (x - size / 2) ** 2 + (y - size / 2) ** 2 > (size * .4) ** 2]
    check(maskable and {rgb(icon, x, y) for x, y in outside} == {rgb(icon, 0, 0)}, f"the maskable icon {maskable} is cut")


# Only the picture the screen needs fetched, in WebP, and shown unscaled where no control covers
# it; digits in the bubbles; glyphs on the buttons. Every text file is there compressed beside
# itself.
def check_screenshot(driver, page, scale, name):
    picture = EDITIONS[page.name]["picture"]
    fetched = js(driver, "performance.getEntriesByType('resource').map(e => e.name.split('/').pop())")
    wanted = f"{picture}{'@2x' if scale == 2 else ''}.webp"
    check({f for f in fetched if f.startswith(picture)} == {wanted}, f"pictures fetched: {fetched}")
    driver.find_element(By.ID, "Ostavel").screenshot(name)
    screen, asset = pixels(name), pixels(str(page / wanted))
    behind = [(x, y) for x in range(2 * scale, 28 * scale, 3) for y in range(110 * scale, 180 * scale, 3)]
    check(all(max(abs(a - b) for a, b in zip(rgb(screen, *p), rgb(asset, *p))) <= 8 for p in behind),
          f"{name}: the picture differs from {wanted}")
    texts = [f for f in [*page.iterdir(), page / "fonts/LICENSE.txt"] if f.suffix in (".html", ".css", ".js", ".wasm", ".webmanifest", ".txt")]
    beside = lambda f, suffix: f.with_name(f.name + suffix).read_bytes()  # noqa: E731
    check(len(texts) == 7 and all(brotli.decompress(beside(f, ".br")) == f.read_bytes() == gzip.decompress(beside(f, ".gz"))
                                  for f in texts),
          f"not every text file of {[f.name for f in texts]} is there in brotli and gzip")
    for control in ("Label1", "Label2", "Label3", "miniroto"):
        x0, y0, w, h = (v * scale for v in PLACES[control])
        ink = sum(sum(rgb(screen, x, y)) < 200 for x in range(x0, x0 + w) for y in range(y0, y0 + h))
        check(ink > 10 * scale * scale, f"{name}: nothing written in {control}")
    # The empty bubbles' labels are white boxes over the bubbles, whose white the picture's
    # compression tints here and there.
    for control in ("Label5", "Label6"):
        x0, y0, w, h = (v * scale for v in PLACES[control])
        seen = {rgb(screen, x, y) for x in range(x0, x0 + w) for y in range(y0, y0 + h)}
        check(seen == {b"\xff\xff\xff"}, f"{name}: {control} shows {len(seen)} colours, not its white alone")
    # The service worker keeps the picture the screen took, once it has taken the page over.
    keeps = "caches.keys().then(k => k.length ? caches.open(k[0]).then(c => c.keys()) : []).then(r => r.map(q => q.url.split('/').pop()))"
    kept = lambda: {f for f in js(driver, keeps) if f.startswith(picture)}  # noqa: E731
    with contextlib.suppress(AssertionError):
        wait_until(lambda: kept() == {wanted}, "the picture to be kept")
    check(kept() == {wanted}, f"the service worker keeps {kept()}, not {wanted}")


# Tab visits the buttons in the table's order; Enter, the keypad's Enter and Space press the
# focused one once per press however long held; Escape, and Enter with Alt, Control, the logo
# key or Shift held, press nothing. The keys go through the browser's input, repeating while
# held, and are released.
def check_keyboard(driver):
    order = []
    for keys in [Keys.TAB] * 3 + [(Keys.SHIFT, Keys.TAB)]:
        driver.switch_to.active_element.send_keys(*keys)
        order.append(js(driver, "document.activeElement.id"))
    check(order == ["roto6", "Numbers3", "Numbers4", "Numbers3"], f"Tab and Shift+Tab: {order}")
    for repeats in (0, 5):
        for name, code, vk, text, modifiers in [
                ("Enter", "Enter", 13, "\r", 0), ("Enter", "NumpadEnter", 13, "\r", 0), (" ", "Space", 32, " ", 0),
                ("Escape", "Escape", 27, "", 0), *(("Enter", "Enter", 13, "\r", bit) for bit in (1, 2, 4, 8))]:
            reset(driver)
            key = dict(key=name, code=code, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk,
                       location=3 if code.startswith("Numpad") else 0, modifiers=modifiers)
            held = [dict(key, type="keyDown", text=text, autoRepeat=i > 0) for i in range(repeats + 1)]
            for event in held + [dict(key, type="keyUp")]:
                driver.execute_cdp_cmd("Input.dispatchKeyEvent", event)
            time.sleep(0.25)
            started = js(driver, "__writes.filter(w => w[1] == 'Label8').length")
            check(started == (name != "Escape" and not modifiers),
                  f"{code} with modifiers {modifiers} held for {repeats} repeats ran {started} forecasts")


# Presses during a forecast, made in one instant, nest in the order made to a depth of 64 and no
# further; the innermost ends, and the one around it goes on to its end.
def check_nesting(driver):
    reset(driver)
    driver.find_element(By.ID, "Numbers3").click()
    driver.execute_script("for (let i = 0; i < 70; ++i) document.getElementById(['Numbers4', 'Numbers3'][i % 2]).click()")
    wait_until(lambda: js(driver, "__beeps.length >= 2 || " + FAILED), "two nested forecasts to end", 20)
    started, failed = js(driver, f"[__writes.filter(w => w[1] == 'Label8').map(w => w[2]), {FAILED}]")
    order = [GAMES[game]["headline"] for game in ["Numbers3"] + ["Numbers4", "Numbers3"] * 31 + ["Numbers4"]]
    check(not failed and started == order, f"{len(started)} forecasts nested, not 64 in turn; the program failed: {failed}")


# Where the program cannot run, the window says why in Japanese and its buttons take no press,
# looking disabled once it is known: without scripts, with its file missing, without WebAssembly.
def check_failures(driver, url, folder):
    shown = "[...document.querySelectorAll('.notice')].filter(e => e.checkVisibility()).map(e => e.textContent)"
    notice = lambda: js(driver, shown)  # noqa: E731
    buttons = lambda: driver.find_elements(By.CSS_SELECTOR, "button")  # noqa: E731
    scriptless = chromium(prefs={"profile.managed_default_content_settings.javascript": 2})
    scriptless.get(url)
    said, inert = js(scriptless, f"[{shown}, [...document.querySelectorAll('button')].every(b => b.inert)]")
    check(said == ["このページは JavaScript で動きます。ブラウザーの設定で JavaScript を有効にしてください。"] and inert,
          f"without scripts: {said}, the buttons inert: {inert}")
    scriptless.quit()
    def fails(case, script=""):
        added = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        driver.get(url)
        wait_until(lambda: js(driver, FAILED), f"{case}: the page to say so")
        check(notice() == ["このブラウザーではプログラムを起動できませんでした。ページを読み込み直すか、新しいブラウザーで開いてください。"]
              and not any(b.is_enabled() for b in buttons())
              and js(driver, "getComputedStyle(document.getElementById('roto6')).opacity") == "0.5",
              f"{case}: {notice()}, buttons enabled: {[b.is_enabled() for b in buttons()]}")
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", added)
    wasm = folder / "ostavel.wasm"
    kept = wasm.rename(folder / "kept.wasm")
    fails("the program's file missing")
    kept.rename(wasm)
    fails("no WebAssembly", "delete window.WebAssembly")


# Heard through Orca, with the page in Chromium on the screen of a desktop session of the
# test's own: a Numbers 3 and a Loto 6 forecast, each pressed from the keyboard.
def check_heard(url):
    work = session.begin("ostavel-heard-")
    try:
        os.environ["DISPLAY"] = session.x_server()
        session.session_bus(work)
        said = session.screen_reader(work)

        def quiet():  # nothing new said for a second
            count = len(said())
            time.sleep(1)
            return len(said()) == count
        driver = chromium(headless=False, arguments=["--force-renderer-accessibility"])
        load(driver, url)
        text = lambda label: js(driver, f"document.getElementById('Label{label}').textContent")  # noqa: E731
        # Keys from the X keyboard, as Orca hears them too.
        subprocess.run("xdotool windowfocus --sync $(xdotool search --onlyvisible --class chromium | tail -1)",
                       shell=True, check=True)
        wait_until(quiet, "Orca to have read the page", 30)  # from the top, as it loaded
        for game, keys in (("Numbers3", ["Tab", "Tab"]), ("roto6", ["shift+Tab"])):
            subprocess.run(["xdotool", "key", "--delay", "300", *keys], check=True)
            wait_until(quiet, "Orca to have said where the focus is", 30)
            focus = js(driver, "document.activeElement.id")
            check(focus == game, f"the keys took the focus to {focus}, not {game}")
            before = len(said())
            subprocess.run(["xdotool", "key", "Return"], check=True)
            wait_until(lambda: text(8) == GAMES[game]["headline"] and text(7) in CLOSING,
                       f"{game} to end; Orca said {said()[before:]}", 20)
            numbers = " ".join(text(n) for n in range(1, GAMES[game]["count"] + 1))
            wait_until(lambda: numbers in said()[before:], f"Orca to say the numbers of {game}: {said()[before:]}", 30)
            time.sleep(1)  # for anything said after them
            check(not (wrong := wrong_hearing(game, said()[before:], numbers, text(7))), f"Orca {wrong}")
        driver.quit()
    finally:
        session.end(work)


# Every text the headline, the message line and the credit line can show fits its box, with
# the page's spacing; with a reader's own text spacing (line height 1.5, letters 0.12 em apart,
# words 0.16 em), it may run on over the picture, but stays in the window.
def check_texts_fit(driver, spacing=False):
    texts = {"Label7": [FIRST_TEXTS["Label7"], *(g["days"] for g in GAMES.values()), *EXPECTED["waiting"], *CLOSING],
             "Label8": [FIRST_TEXTS["Label8"], *(g["headline"] for g in GAMES.values())], "Label9": [FIRST_TEXTS["Label9"]]}
    wide = js(driver, """((texts, spacing) => {
      const window = document.getElementById("Ostavel").getBoundingClientRect(), range = document.createRange(), wide = [];
      for (const [id, shown] of Object.entries(texts)) {
        const label = document.getElementById(id), box = label.getBoundingClientRect();
        for (const [name, value] of spacing ? [["line-height", "1.5"], ["letter-spacing", ".12em"], ["word-spacing", ".16em"]] : [])
          label.style.setProperty(name, value, "important");
        for (const text of shown) {
          label.textContent = text;
          range.selectNodeContents(label);
          const r = range.getBoundingClientRect(), room = spacing && getComputedStyle(label).overflow == "visible" ? window : box;
          if (r.left < room.left - .5 || r.right > room.right + .5 || spacing && (r.top < room.top - .5 || r.bottom > room.bottom + .5))
            wide.push([id, text, r.width]);
        }
      }
      return wide; })(arguments[0], arguments[1])""", texts, spacing)
    check(not wide, f"texts cut off{' with a reader’s text spacing' * spacing}: {wide}")


# In an engine without Chromium's DevTools: the window's places, a Numbers 3 and a Loto 6
# forecast on time, Tab, Enter and Escape, nesting, the window scaled down to fit a small
# viewport, and offline, each after the script that records them.
def check_engine(driver, url, server, small):
    for size, games in (((640, 480), ("Numbers3", "roto6")), (small, ("Numbers4",))):
        driver.set_window_size(*size)
        load(driver, url)
        driver.execute_script(RECORDER)
        check_places(driver, js(driver, "Math.min(1, innerWidth / 421, innerHeight / 279)"))
        for game in games:
            play(driver, game)
    driver.find_element(By.ID, "miniroto").send_keys(Keys.TAB, Keys.TAB)
    for key, forecasts in ((Keys.ESCAPE, 0), (Keys.ENTER, 1)):
        reset(driver)
        driver.switch_to.active_element.send_keys(key)
        time.sleep(0.25)
        started = js(driver, "__writes.filter(w => w[1] == 'Label8').map(w => w[2])")
        check(started == [GAMES["Numbers3"]["headline"]] * forecasts, f"{key!r} on Numbers3 started {started}")
    numbers_said(driver, "Enter's forecast")
    check_nesting(driver)
    check_offline(driver, server, lambda: driver.execute_script(RECORDER))


# In WebKitGTK, the engine of every iPhone browser, whose MiniBrowser is never as narrow as a
# phone: scaled down to fit a window too low for the page.
def check_webkit(url, server):
    work = session.begin("ostavel-webkit-")
    os.environ["DISPLAY"] = session.x_server()
    driver = webkit()
    print("MiniBrowser's window is never narrower than 447 px: the window is scaled to fit one too low")
    try:
        check_engine(driver, url, server, (447, 277))
    finally:
        driver.quit()
        session.end(work)


# In Firefox, on a phone's viewport of 360 x 640.
def check_firefox(url, server):
    driver = Firefox()
    try:
        check_engine(driver, url, server, (360, 640))
    finally:
        driver.quit()


# With the server stopped, the page reloads from its service worker and plays, with no error
# left uncaught.
def check_offline(driver, server, record=lambda: None):
    wait_until(lambda: js(driver, "!!navigator.serviceWorker.controller"), "the service worker")
    time.sleep(0.5)  # for the picture to be fetched once more, through it
    server.stop()
    load(driver, driver.current_url)
    check(js(driver, "document.getElementById('picture').naturalWidth") > 0, "no picture offline")
    check(js(driver, "caches.match('icon-32.png').then(kept => !!kept)"), "the tab's icon is not kept")
    record()
    play(driver, "Numbers3")
    if isinstance(driver, Firefox):
        check(not driver.errors, f"the page logged {driver.errors}")
    elif "chrome" in driver.capabilities.get("browserName", ""):
        uncaught = [e["message"] for e in driver.get_log("browser") if "Uncaught" in e["message"]]
        check(not uncaught, f"offline, the page logs {uncaught}")
    else:
        print("WebKitGTK's driver keeps no log of the page: its uncaught errors offline go unchecked")


# A forecast pressed by the page in a hidden tab, with the browser's throttling of hidden pages
# on, ends on time, while a plain timer of the page meanwhile is throttled.
def check_hidden(driver):
    def press():
        driver.execute_script("""window.__ticks = 0;
            (function tick() { __ticks += document.hidden; setTimeout(tick, 10); })();
            setTimeout(() => (window.__hidden = document.hidden,
                              document.getElementById("Numbers4").click()), 3000);""")
        visible = driver.current_window_handle
        driver.switch_to.new_window("tab")
        time.sleep(9)
        driver.switch_to.window(visible)
    warm_up(driver)
    play(driver, "Numbers4", press)
    hidden, ticks = js(driver, "[__hidden, __ticks]")
    check(hidden and ticks < 30, f"hidden: {hidden}, the page's own timer ran {ticks} times")


# A new version put on the server takes over from the one the service worker kept, and deletes
# it. A page of the old version that has played plays on in its own, never reloaded under the
# player; one that has not played yet reloads itself into the new one.
def check_update(driver, server, folder):
    wait_until(lambda: js(driver, "!!navigator.serviceWorker.controller"), "the service worker")
    versions, titles = [EDITIONS[folder.name]["version"]], ["★<"]

    def publish(version, visit):  # a new build on the server, dated later than the old one
        time.sleep(1.1)
        for name, was, new in (("sw.js", versions[-1], version), ("index.html", titles[-1], f"★ {version}<")):
            (folder / name).write_text((folder / name).read_text().replace(was, new))
        versions.append(version)
        titles.append(f"★ {version}<")
        visit()
        wait_until(lambda: js(driver, "caches.keys()") == [f"{folder.name}-{version}"], f"{version} alone kept")

    load(driver, server.url)  # from the version kept
    play(driver, "Numbers3")
    driver.execute_script("window.__played = true")
    publish("9.0.0.0", lambda: driver.execute_script("navigator.serviceWorker.register('sw.js').then(r => r.update())"))
    time.sleep(0.5)  # for a reload to begin, were there one
    check(js(driver, "window.__played") and driver.title == EXPECTED["window"]["title"],
          f"a page that had played was reloaded into {driver.title}")
    play(driver, "Numbers4")
    publish("9.0.0.1", lambda: load(driver, server.url))  # a visit from 9.0.0.0's service worker
    wait_until(lambda: driver.title == "Ostavel★ 9.0.0.1", "the page that had not played to reload itself")


# The web's own bars: Lighthouse, with this Chromium, on its phone and on a desktop, 100 in
# accessibility, best practices and SEO; axe-core, with its best-practice rules too, finds
# nothing at start or after a forecast. Lighthouse's performance score is a figure of the
# machine it runs on: said, not checked.
def check_lighthouse(url):
    tools = Path(__file__).with_name("node_modules")
    for preset in ("mobile", "desktop"):
        report = json.loads(subprocess.run(
            [tools / ".bin/lighthouse", url, "--quiet", "--output=json", "--output-path=stdout",
             "--chrome-flags=--headless=new --no-sandbox", *["--preset=desktop"] * (preset == "desktop"),
             "--only-categories=performance,accessibility,best-practices,seo"],
            capture_output=True, check=True, env=dict(os.environ, CHROME_PATH="/usr/bin/chromium")).stdout)
        scores = {name: category["score"] for name, category in report["categories"].items()}
        below = [f"{audit['id']} ({audit.get('displayValue', '')})" for name, category in report["categories"].items()
                 for audit in (report["audits"][ref["id"]] for ref in category["auditRefs"] if ref["weight"])
                 if name != "performance" and audit["score"] is not None and audit["score"] < 1]
        print(f"Lighthouse on {preset}: {scores}", flush=True)
        check(not below, f"Lighthouse on {preset} marks down {below}")
    driver = chromium(init_script=RECORDER)
    try:
        violations = f"""{(tools / "axe-core/axe.min.js").read_text()}
            return axe.run(document, {{runOnly: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]}})
              .then(r => r.violations.map(v => v.id + ": " + v.nodes.map(n => n.target).join(" ")));"""
        load(driver, url)
        check(not (found := driver.execute_script(violations)), f"axe at start: {found}")
        play(driver, "Numbers3")
        check(not (found := driver.execute_script(violations)), f"axe after a forecast: {found}")
    finally:
        driver.quit()


def main():
    page, mode = Path(sys.argv[1]).resolve(), sys.argv[2]
    # Served from a copy, which the update turns into a new version.
    copy = tempfile.TemporaryDirectory(prefix="ostavel-page-")
    folder = shutil.copytree(page, Path(copy.name) / page.name)
    server = Server(folder)
    scale = 2 if mode == "2x" else 1
    # Heard, on a screen of the test's own, in a browser of its own.
    driver = None if mode in ("heard", "webkit", "firefox", "lighthouse") else chromium(
        scale=scale, phone=(360, 640, 3) if mode == "phone" else None,
        throttle_hidden=mode == "hidden", init_script=RECORDER)
    try:
        if mode == "failures":  # with no service worker yet to keep the page
            check_failures(driver, server.url, folder)
        elif mode == "heard":
            check_heard(server.url)
        elif mode == "webkit":
            check_webkit(server.url, server)
        elif mode == "firefox":
            check_firefox(server.url, server)
        elif mode == "lighthouse":
            check_lighthouse(server.url)
        else:
            load(driver, server.url)
        if mode == "update":
            check_update(driver, server, folder)
        elif mode == "phone":
            check_places(driver, 360 / 421)
            check(js(driver, "(r => r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight)"
                     "(document.querySelector('main').getBoundingClientRect()) && document.scrollingElement"
                     ".scrollHeight <= innerHeight && document.scrollingElement.scrollWidth <= innerWidth"),
                  "the window does not fit the phone's screen, or the page scrolls")
            warm_up(driver)
            play(driver, "Numbers4")
            driver.save_screenshot(f"{page.name}-phone.png")
            check_texts_fit(driver)
        elif mode == "hidden":
            check_hidden(driver)
        elif mode not in ("failures", "heard", "webkit", "firefox", "lighthouse"):
            check_places(driver)
            check_start(driver, page.name)
            if mode == "2x":  # at 1x the first forecast is the longest, Loto 6's
                warm_up(driver)
            writes = [w for game in (("roto6", "miniroto", "Numbers3", "Numbers4") if mode == "1x" else ["Numbers4"]) for w in play(driver, game)]
            check_screenshot(driver, page, scale, f"{page.name}-{mode}.png")
            check(not js(driver, "__violations"), f"the page's policy refused {js(driver, '__violations')}")
        if mode == "1x":
            check_fonts(page, writes)
            check(js(driver, "__audio.length") == 1, "not one audio context, made at the first press")
            errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
            check(not errors, f"installability: {errors}")
            check_maskable(page)
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [
                {"name": "prefers-reduced-motion", "value": "reduce"}]})
            play(driver, "Numbers3", less_motion=True)
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
            check_offline(driver, server)
            check_nesting(driver)
            load(driver, driver.current_url)  # for the focus as at start
            check_keyboard(driver)
            check_texts_fit(driver)
            check_texts_fit(driver, spacing=True)
    finally:
        if driver:
            driver.quit()
        server.stop()
    print(f"{page.name} {mode}: {len(failures)} failed" if failures else f"{page.name} {mode}: passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
