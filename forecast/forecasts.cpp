/*
 * Plays a game's forecast by walking its script one step at a time: captions are written, reels
 * spun, a set of numbers drawn and then revealed one by one, and there are paced waits and
 * remarks. Each button's handler runs its game, and click sends a Button to that handler. depth_
 * and maxDepth bound nested runs, and a run ends once the pacer reports it stopped.
 */
#include "forecast/forecasts.h"

#include "runtime/numbertext.h"

namespace ostavel {

Forecasts::Forecasts(const ForecastServices& services)
    : captions_(services.captions),
      random_(services.random),
      pacer_(services.pacer),
      reels_(services.frames, services.random, services.pacer),
      remarks_(services.captions, services.random, services.beeper) {}

void Forecasts::roto6_Click() {
    run(roto6Game);
}
void Forecasts::miniroto_Click(int /*index*/) {
    run(minirotoGame);
}
void Forecasts::Numbers3_Click() {
    run(numbers3Game);
}
void Forecasts::Numbers4_Click() {
    run(numbers4Game);
}

void Forecasts::click(Button button) {
    // Through the handler of the button, the window's own entry point for each.
    switch (button) {
        case Button::miniroto:
            miniroto_Click(0);
            break;
        case Button::roto6:
            roto6_Click();
            break;
        case Button::Numbers3:
            Numbers3_Click();
            break;
        case Button::Numbers4:
            Numbers4_Click();
            break;
    }
}

void Forecasts::run(const Game& game) {
    // depth_ counts the runs still in progress, so a run begun inside another's waits nests. Past
    // maxDepth, or once stopped, the press does nothing.
    if (depth_ >= maxDepth || pacer_.stopped()) {
        return;
    }
    ++depth_;
    NumberSet drawn{};
    for (const Step& step : game.script) {
        perform(step, game, drawn);
        // Checked after every step, so a stop during a wait skips the rest of the script.
        if (pacer_.stopped()) {
            break;
        }
    }
    --depth_;
}

void Forecasts::perform(const Step& step, const Game& game, NumberSet& drawn) {
    using Kind = Step::Kind;
    switch (step.kind) {
        case Kind::Headline:
            captions_.setCaption(headline, step.text);
            break;
        case Kind::Message:
            captions_.setCaption(messageLine, step.text);
            break;
        case Kind::Blank:
            captions_.setCaption(numberLabel(step.position), "");
            break;
        // position is 1-based: position 1 calls reelRoutines[0] through the member pointer, with
        // the game's bounds.
        case Kind::Spin:
            (reels_.*reelRoutines[static_cast<std::size_t>(step.position - 1)])(
                game.upperbound, game.lowerbound, game.max);
            break;
        case Kind::Draw:
            drawn = drawSet(game, random_);
            break;
        case Kind::Reveal:
            // Reveal reads what the script's Draw left, so position 2 shows drawn[1].
            captions_.setCaption(numberLabel(step.position),
                                 NumberText(drawn[static_cast<std::size_t>(step.position - 1)]));
            break;
        case Kind::Wait:
            pacer_.PacedWait(step.delay);
            break;
        case Kind::WaitingRemark:
            remarks_.capcap2();
            break;
        case Kind::ClosingRemark:
            remarks_.capcap();
            break;
    }
}

}  // namespace ostavel
