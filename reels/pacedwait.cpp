#include "reels/pacedwait.h"

namespace ostavel {

void Pacer::PacedWait(Timer delay) {
    const Timer start = clock_.GetTimer();
    Timer elapsed = clock_.GetTimer() - start;
    // The test comes before the first pump: a clock that already shows the whole delay ends
    // the wait without dispatching anything, one that has not moved dispatches at least once.
    while (elapsed < delay && !stopped_) {
        pump_.DoEvents();
        // The events just dispatched may have closed the window.
        if (!stopped_) {
            sleepUntil(start + delay);
        }
        elapsed = clock_.GetTimer() - start;
    }
}

void Pacer::sleepUntil(Timer deadline) {
    const Timer interval = wakeUp_.interval(clock_.GetTimer(), deadline);
    if (interval <= Timer::zero()) {
        WakeUpTimer::finish(clock_, deadline);
    } else if (pump_.Sleep(interval)) {
        // A button pressed now runs its forecast inside Sleep, whose own waits use the timer
        // too; woke() tells a stale expiry from a wake-up that measures the latency.
        wakeUp_.woke(clock_.GetTimer());
    }
}

}  // namespace ostavel
