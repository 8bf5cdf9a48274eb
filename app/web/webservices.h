#pragma once

// The core's platform services in a web page: captions and announcements into the page's elements,
// the clock on performance.now(), the event pump on the presses the page's script queues and a
// time-out kept by a Web Worker, the beep through Web Audio. The script's side is page.js.

#include "app/form.h"

namespace ostavel::web {

// The text of the label elements, which the page names after their labels, and the page's
// log of announcements, which a screen reader reads out in order. A spinning bubble is kept
// from screen readers, whose events it would flood, sixty changes a second.
class PageWindow final : public Window {
public:
    void setCaption(Label label, std::string_view text) override;
    void showFrame(Label label, std::string_view text) override;
    void announce(Announcement kind, std::string_view text) override;
};

// performance.now(): monotonic, in microseconds or finer.
class PerformanceClock final : public Clock {
public:
    Timer GetTimer() override;
};

// The page's event loop as the core sees it. A press never calls into the program while it
// sleeps, which would lose the sleeping forecast: the script queues it and wakes the one
// pending wait, and DoEvents, back inside the program, hands it to the form, whose forecast
// runs nested there, as on the desktop.
class PagePump final : public EventPump {
public:
    void DoEvents() override;
    // Sleeps on the page's time-outs; a press ends it early.
    bool Sleep(Timer interval) override;

    // The idle loop: sleeps with no timer until a press comes, hands it to the form, and so on
    // for as long as the page is open.
    [[noreturn]] void run(Form& form);

private:
    Form* form_ = nullptr;
};

// A short tone through Web Audio; the page's script makes the audio context on the first
// press, as browsers allow sound only after a gesture, and suspends it between beeps. It also
// has the forecast's numbers read out once, now that they stand.
class WebAudioBeeper final : public Beeper {
public:
    void Beep() override;
};

}  // namespace ostavel::web
