// The subject's modes, the timeline its floor replays, and its side of the conversation with
// bench/run-bench, which reads its processor time and memory from outside.
#include "bench/subject.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace ostavel::bench {

namespace {

// One caption a forecast writes, at its time from the press of the button.
using CaptionWrite = std::tuple<Timer, Label, std::string>;

// Time that passes only when slept, and captions that note when they were written: a forecast
// run on it records its timeline.
struct VirtualRun final : Clock, EventPump, Captions, Beeper {
    Timer GetTimer() override { return now; }
    void DoEvents() override {}
    bool Sleep(Timer interval) override {
        now += interval;
        return true;
    }
    void setCaption(Label label, std::string_view text) override {
        writes.emplace_back(now, label, text);
    }
    void Beep() override {}

    Timer now{};
    std::vector<CaptionWrite> writes;
};

// Counts the beeps, and how late each sleep that its time ended woke the thread.
struct Timing final : EventPump, Beeper {
    Timing(EventPump& pump, Clock& clock) : pump(pump), clock(clock) {}
    void DoEvents() override { pump.DoEvents(); }
    bool Sleep(Timer interval) override {
        const Timer due = clock.GetTimer() + interval;
        const bool timedOut = pump.Sleep(interval);
        if (timedOut) {
            late.push_back(clock.GetTimer() - due);
        }
        return timedOut;
    }
    void Beep() override { ++beeps; }

    EventPump& pump;
    Clock& clock;
    std::vector<Timer> late;
    int beeps = 0;
};

// The floor: the forecast's captions written at the moments it wrote them, paced on the same
// event pump, with no forecast running.
void replay(const std::vector<CaptionWrite>& writes, Timer end, Captions& captions, EventPump& pump,
            Clock& clock) {
    Pacer pacer(clock, pump);
    const Timer start = clock.GetTimer();
    for (const auto& [at, label, text] : writes) {
        pacer.PacedWait(at - (clock.GetTimer() - start));
        captions.setCaption(label, text);
    }
    pacer.PacedWait(end - (clock.GetTimer() - start));
}

}  // namespace

// The mode comes as the first line of input. Modes: "least" says each game's least running time,
// "GAME NS" a line, from the games' scripts. "start" and "start-bare" show the window and say
// "painted". "forecast GAME" and "floor GAME" then wait for a line ("go"), play and say "end WALL
// BEEPS LATE...", in nanoseconds; the floor's timeline is recorded on a virtual clock as it starts,
// in microseconds. Each window then waits for its input to close, so that whatever it does on exit
// is outside what is measured.
int runSubject(Toolkit& toolkit) {
    std::string line, mode, name;
    std::getline(std::cin, line);
    std::istringstream(line) >> mode >> name;
    const auto* game = std::find_if(layout::controls.begin(), layout::controls.end(), [&](auto& c) {
        return c.kind == layout::Kind::Button && c.name == name;
    });
    const bool playing = mode == "forecast" || mode == "floor";
    if (mode == "least") {
        for (const layout::Control& control : layout::controls) {
            if (control.kind == layout::Kind::Button) {
                std::cout << control.name << ' ' << leastRunningTime(gameOf(control.button)).count()
                          << '\n';
            }
        }
        return 0;
    }
    if (!(mode == "start" || mode == "start-bare" || playing) ||
        (playing && game == layout::controls.end())) {
        std::cerr
            << "ostavel_bench reads its mode: least|start|start-bare|forecast GAME|floor GAME\n";
        return 2;
    }
    SteadyClock clock;
    SeededRandom random;
    Timing timing(toolkit.pump(), clock);
    Captions* window = nullptr;
    if (mode == "start-bare") {
        toolkit.showBare();
    } else {
        window = &toolkit.showOstavel({random, clock, timing, timing});
    }
    std::cout << "painted" << std::endl;  // flushed: run-bench waits for each line
    std::string go;
    if (playing && std::getline(std::cin, go)) {
        VirtualRun recorded;
        Pacer pacer(recorded, recorded);
        Forecasts({recorded, recorded, random, recorded, pacer}).click(game->button);
        const Timer start = clock.GetTimer();
        if (mode == "floor") {
            replay(recorded.writes, recorded.now, *window, toolkit.pump(), clock);
        } else {
            toolkit.click(game->button);
        }
        std::cout << "end " << (clock.GetTimer() - start).count() << ' ' << timing.beeps;
        for (const Timer late : timing.late) {
            std::cout << ' ' << late.count();
        }
        std::cout << std::endl;
    }
    std::cin.ignore(std::numeric_limits<std::streamsize>::max());  // until its input closes
    return 0;
}

}  // namespace ostavel::bench
