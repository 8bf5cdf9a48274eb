// The page's side of the program (webservices.cpp): the buttons' presses, queued for the
// program to take; its waits' time-outs; the beep; the service worker. Nothing here
// calls into the program while it runs: a call made while a forecast sleeps would lose that
// forecast. The program takes the presses itself, when its pending wait has been woken.
"use strict";

var Ostavel = (() => {
  const labels = [];  // the label elements by the number of their label, 1 to 9
  const presses = [];  // the buttons pressed and not yet taken, by their number
  let wake = null;  // ends the pending wait
  let audio = null, tones = 0;  // tones still sounding
  let announced = -Infinity;  // when the last announcement is added to the log
  let played = false;  // whether a button has been pressed here

  // Each wait's time-out is set on the page's own timer, and, while the page is hidden, where
  // its own fire about once a second, on a Web Worker's too, which keeps time there. The first
  // to fire ends the wait.
  const worker = new Worker(URL.createObjectURL(new Blob(
    ["onmessage = e => setTimeout(() => postMessage(e.data.id), e.data.ms);"],
    {type: "text/javascript"})));
  let timer = 0, serial = 0;  // the pending wait's time-out, and the last one set
  let due = 0;  // when the pending wait's time-out is due
  const fired = id => {
    if (id === timer && wake) wake(true);
  };
  const inWorker = () => {
    if (!timer || !document.hidden) return;
    worker.postMessage({id: timer, ms: Math.ceil(Math.max(0, due - performance.now()))});
  };
  worker.onmessage = e => fired(e.data);
  document.addEventListener("visibilitychange", inWorker);

  // A page may sound only after a gesture: the first press makes the audio context. It takes
  // from a few to some hundreds of milliseconds to open the sound system, so it is made as the
  // press begins (pointer or key down), before the press itself starts a forecast.
  function openAudio() {
    if (!audio && window.AudioContext) {
      audio = new AudioContext();
      audio.suspend();
    }
  }

  // A press is queued as its button's number; a key as the number plus what the program's form
  // needs to judge it (webservices.cpp).
  function press(button) {
    played = true;
    openAudio();
    presses.push(button);
    if (wake) wake();
  }

  // The player's setting, followed live: queued for the program as 64, or 65 for less motion.
  function followMotion(query) {
    presses.push(64 + query.matches);
    if (wake) wake();
  }

  // The buttons, inert while the program loads, take presses once it runs; should it fail to
  // start (no WebAssembly, a file that did not load), the window says so and they are disabled.
  function started(ok) {
    document.getElementById("Ostavel").removeAttribute("aria-busy");
    document.getElementById("failed").hidden = ok;
    const buttons = document.querySelectorAll("button[data-button]");
    for (const button of buttons) [button.inert, button.disabled] = [false, !ok];
    if (ok && document.activeElement === document.body) buttons[0].focus();
  }

  function setUp() {
    for (let label = 1; label <= 9; ++label) labels[label] = document.getElementById("Label" + label);
    for (const kind of ["pointerdown", "keydown"]) addEventListener(kind, openAudio, true);
    const motion = matchMedia("(prefers-reduced-motion: reduce)");
    motion.addEventListener("change", () => followMotion(motion));
    followMotion(motion);
    for (const button of document.querySelectorAll("button[data-button]")) {
      const number = Number(button.dataset.button);
      button.addEventListener("click", () => press(number));
      // Enter and Escape are the form's to judge, never the browser's: a button's own Enter
      // would press it again at every repeat of a held key.
      button.addEventListener("keydown", e => {
        const key = {Enter: 4, Escape: 8}[e.key];
        if (!key) return;
        e.preventDefault();
        const modified = e.ctrlKey || e.altKey || e.shiftKey || e.metaKey;
        press(number + key + (modified ? 16 : 0) + (e.repeat ? 32 : 0));
      });
    }
    if ("serviceWorker" in navigator) {
      // Asked on every visit whether a new version is out, which then takes over at once.
      // Offline the question fails, and the version kept plays on.
      const kept = navigator.serviceWorker.controller;  // the page came from a version kept here
      navigator.serviceWorker.register("sw.js").then(registration => registration.update())
        .catch(() => {});
      // No page runs on the files of two versions: one of the version before that has not
      // played yet reloads into the new one; one that has plays on in its own, all loaded. The
      // picture came before the new service worker took the page over: once more through it,
      // for it to keep.
      navigator.serviceWorker.addEventListener("controllerchange", () => {
        if (kept && !played) location.reload();
        else fetch(document.getElementById("picture").currentSrc);
      });
    }
  }
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", setUp);
  } else {
    setUp();
  }

  return {
    started,
    // A spin frame is passing: its bubble is hidden from screen readers until a number stands.
    // The attribute is only touched as the bubble starts and stops, not at each frame.
    setCaption(label, text, spinning) {
      const element = labels[label];
      element.textContent = text;
      if (Boolean(spinning) === element.hasAttribute("aria-hidden")) return;  // a 0 or 1 from C++
      if (spinning) element.setAttribute("aria-hidden", "true");
      else element.removeAttribute("aria-hidden");
    },
    takePress() {
      return presses.length ? presses.shift() : -1;
    },
    // Resolves true when its time is up, false when a press ended it.
    sleep(ms) {
      return new Promise(resolve => {
        wake = (timedOut = false) => {
          wake = null;
          timer = 0;
          resolve(timedOut);
        };
        if (presses.length) {
          wake();
        } else if (ms >= 0) {
          const id = timer = ++serial;
          due = performance.now() + ms;
          setTimeout(() => fired(id), ms);
          inWorker();
        }
      });
    },
    // A polite log: each announcement a paragraph added after the last, so that a screen reader
    // reads them in turn; only the last few are kept. Two made in one instant, a closing remark
    // and the numbers, are added a moment apart, or a screen reader may hear them either way round.
    announce(text) {
      const at = announced = Math.max(performance.now(), announced + 500);
      setTimeout(() => {
        const log = document.getElementById("announcer"), said = document.createElement("p");
        said.textContent = text;
        log.append(said);
        while (log.childElementCount > 4) log.firstElementChild.remove();
      }, at - performance.now());
    },
    beep() {
      if (!audio) return;
      audio.resume();
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.frequency.value = 880;
      gain.gain.value = 0.2;
      tone.connect(gain).connect(audio.destination);
      ++tones;
      tone.onended = () => {
        if (--tones === 0) audio.suspend();
      };
      tone.start();
      tone.stop(audio.currentTime + 0.12);
    },
  };
})();

Module.postRun = () => Ostavel.started(true);
Module.onAbort = () => Ostavel.started(false);
