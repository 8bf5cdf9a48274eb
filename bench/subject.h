// The program the benchmark measures, in each toolkit: the Ostavel window, playing a game or
// its floor, or a bare window, in the mode bench/run-bench starts it in (runSubject says which).
#pragma once

#include "app/form.h"

namespace ostavel::bench {

// What a subject does in one toolkit.
class Toolkit {
public:
    virtual ~Toolkit() = default;
    // The toolkit's event pump, on which the window and the floor both run.
    virtual EventPump& pump() = 0;
    // Makes the Ostavel window on these services and shows it; returns once it has painted.
    virtual Captions& showOstavel(const WindowServices& services) = 0;
    // A window of the same size with one Japanese label: what any program of the toolkit
    // costs. Returns once it has painted.
    virtual void showBare() = 0;
    // Presses the game's button as a user would: the whole forecast runs before it returns.
    virtual void click(Button button) = 0;
};

// The subject's run in the mode its input names; its exit status.
int runSubject(Toolkit& toolkit);

}  // namespace ostavel::bench
