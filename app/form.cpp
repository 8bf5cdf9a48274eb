#include "app/form.h"

namespace ostavel {

Form::Form(const Edition& edition, Window& window, const WindowServices& services)
    : edition_(edition),
      window_(window),
      clock_(services.clock),
      beeper_(services.beeper),
      pacer_(services.clock, services.pump),
      forecasts_({*this, frames_, services.random, *this, pacer_}) {
    Form_Load(window, services.random, edition);
}

void Form::setCaption(Label label, std::string_view text) {
    show(label, text);
    if (label == messageLine) {
        window_.announce(Window::Announcement::Remark, text);
    }
}

void Form::Beep() {
    beeper_.Beep();
    // The closing remark has just been shown: the numbers follow it, those the bubbles hold.
    std::string numbers;
    for (const std::string& number : shown_) {
        if (!number.empty()) {
            numbers += (numbers.empty() ? "" : " ") + number;
        }
    }
    window_.announce(Window::Announcement::Numbers, numbers);
}

// The clock is read only with reduced motion on: a page reads it through a call out of the
// program, and the spin writes up to six bubbles a frame.
void Form::frame(Label label, std::string_view text) {
    const auto position = static_cast<std::size_t>(label) - 1;
    if (!(reducedMotion_ && text != shown_[position] &&
          clock_.GetTimer() - changed_[position] < reducedFramePeriod)) {
        show(label, text, !text.empty());  // a bubble left blank is not spinning
    }
}

void Form::show(Label label, std::string_view text, bool spinning) {
    const auto position = static_cast<std::size_t>(label) - 1;
    if (position < positionCount && text != shown_[position]) {
        shown_[position] = text;
        if (reducedMotion_) {
            changed_[position] = clock_.GetTimer();
        }
    }
    if (spinning) {
        window_.showFrame(label, text);
    } else {
        window_.setCaption(label, text);
    }
}

bool Form::key(Button focused, KeyPress key) {
    const KeyAction action = keyAction(key);
    if (action == KeyAction::Press) {
        press(focused);
    }
    return action != KeyAction::Toolkit;
}

void Form_Load(Captions& window, RandomSource& random, const Edition& edition) {
    for (const Label label : {headline, messageLine}) {
        window.setCaption(label, layout::openingText(layout::controlOf(label), edition));
    }
    random.Randomize();
}

}  // namespace ostavel
