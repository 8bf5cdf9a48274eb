// The floor of the page's benchmark: the page with plain timers in the program's place. The
// page's own script, page.js, follows this one in the same file and hangs its hooks for the
// program on Module, so the floor writes and sounds through the same calls as the page: a press of
// a game button writes the captions that the program wrote, at the same moments, and beeps with
// the closing remark, the message line's last text. The timeline is the benchmark's, in
// window.floorTimeline: [ms from the press, label element's id, text].
var Module = {};

for (const button of document.querySelectorAll("button[data-button]")) {
  button.addEventListener("click", () => {
    const timeline = window.floorTimeline || [], closing = timeline.findLast(w => w[1] === "Label7");
    for (const write of timeline) setTimeout(() => {
      Ostavel.setCaption(Number(write[1].slice(5)), write[2], false);
      if (write === closing) Ostavel.beep();
    }, write[0]);
  });
}
