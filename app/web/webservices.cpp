#include "app/web/webservices.h"

#include <emscripten.h>

#include <cmath>

// The page's side of these calls is the object Ostavel of page.js.

// clang-format off
// A text is its bytes and their count: the core's strings are not terminated.
EM_JS(void, ostavel_set_caption, (int label, const char* text, size_t length, bool spinning), {
    Ostavel.setCaption(label, UTF8ToString(text, length), spinning);
});
EM_JS(void, ostavel_announce, (const char* text, size_t length), {
    Ostavel.announce(UTF8ToString(text, length));
});
EM_JS(int, ostavel_take_press, (), {
    return Ostavel.takePress();
});
// Resolves after ms milliseconds, true, or at once when a press is queued, false; a negative ms
// waits for a press alone.
EM_ASYNC_JS(bool, ostavel_sleep, (double ms), {
    return await Ostavel.sleep(ms);
});
EM_JS(void, ostavel_beep, (), {
    Ostavel.beep();
});
// clang-format on

namespace ostavel::web {

void PageWindow::setCaption(Label label, std::string_view text) {
    ostavel_set_caption(static_cast<int>(label), text.data(), text.size(), false);
}

void PageWindow::showFrame(Label label, std::string_view text) {
    ostavel_set_caption(static_cast<int>(label), text.data(), text.size(), true);
}

void PageWindow::announce(Announcement /*kind*/, std::string_view text) {
    ostavel_announce(text.data(), text.size());
}

Timer PerformanceClock::GetTimer() {
    return std::chrono::duration_cast<Timer>(
        std::chrono::duration<double, std::milli>(emscripten_get_now()));
}

void PagePump::DoEvents() {
    // A queued event is its button's number, 0 to 3, plus 4 for Enter, 8 for Escape, 16 when a
    // modifier was held and 32 for a held key's repeat: a press has none of these. 64 and 65 are
    // the reduced-motion setting, off and on.
    for (int event = ostavel_take_press(); event >= 0 && form_ != nullptr;
         event = ostavel_take_press()) {
        const auto button = static_cast<Button>(event & 3);
        const KeyPress::Key key = (event & 4) != 0 ? KeyPress::Key::Enter : KeyPress::Key::Escape;
        if (event >= 64) {
            form_->setReducedMotion(event == 65);
        } else if (event < 4) {
            form_->press(button);
        } else {
            form_->key(button, {key, (event & 16) != 0, (event & 32) != 0});
        }
    }
}

bool PagePump::Sleep(Timer interval) {
    // The page's timers count in whole milliseconds, so the time-out is rounded up: never
    // early, and the paced wait learns how late it runs, rounding included, as it does any
    // timer's latency, and asks for that much less.
    return ostavel_sleep(std::ceil(std::chrono::duration<double, std::milli>(interval).count()));
}

void PagePump::run(Form& form) {
    form_ = &form;
    for (;;) {
        ostavel_sleep(-1);
        DoEvents();
    }
}

void WebAudioBeeper::Beep() {
    ostavel_beep();
}

}  // namespace ostavel::web
