#pragma once

#include "runtime/clock.h"

namespace ostavel {

// The window's event queue, as seen by code that runs inside an event handler. Everything
// runs on one thread: a button pressed while events are dispatched runs its handler, and
// with it a whole forecast, before these calls return.
class EventPump {
public:
    virtual ~EventPump() = default;

    // Dispatches every pending window event (repaints, input), then returns.
    virtual void DoEvents() = 0;

    // Sleeps until a window event arrives or interval has passed, whichever comes first, and
    // may dispatch that event. True when its timer woke it as the time ran out, which tells the
    // caller how late a wake-up comes; the caller re-reads the clock either way.
    virtual bool Sleep(Timer interval) = 0;
};

}  // namespace ostavel
