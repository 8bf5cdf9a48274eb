#include "app/form.h"

namespace ostavel {

Form::Form(const Edition& edition, Captions& captions, const WindowServices& services)
    : edition_(edition),
      pacer_(services.clock, services.pump),
      forecasts_({captions, services.random, services.beeper, pacer_}) {
    Form_Load(captions, services.random, edition);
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
