// The form, with no toolkit: which keys press a button, what the window shows before it is
// first seen, what a screen reader hears of a forecast, and how reduced motion thins the spin.

#include <QtTest>
#include <set>

#include "app/form.h"
#include "tests/fakes.h"

using namespace ostavel;
using namespace ostavel::testing;

namespace {

const Edition edition{{64, 64, 64}, "com.example.Test", "by Tovaine", "作者: Tovaine"};

// The window as the recorder notes it, with what it has a screen reader say: "say TEXT" for a
// remark, "numbers TEXT" for a forecast's numbers; and which labels show a passing spin frame.
struct RecordingWindow final : Window {
    explicit RecordingWindow(Recorder& recorder) : recorder(recorder) {}
    void setCaption(Label label, std::string_view text) override {
        recorder.setCaption(label, text);
        spinning.erase(label);
    }
    void showFrame(Label label, std::string_view text) override {
        recorder.setCaption(label, text);
        spinning.insert(label);
        ++frames;
    }
    std::set<Label> spinning;
    int frames = 0;
    void announce(Announcement kind, std::string_view text) override {
        recorder.events.push_back(
            {recorder.clock.now,
             (kind == Announcement::Remark ? "say " : "numbers ") + std::string(text)});
    }
    Recorder& recorder;
};

// The form on the virtual clock, made when first asked for.
struct FormRig {
    VirtualClock clock;
    VirtualPump pump{clock};
    ScriptedRandom random;
    Recorder recorder{clock};  // captions, announcements and the beep
    RecordingWindow window{recorder};
    std::optional<Form> form;

    Form& made() {
        if (!form) {
            form.emplace(edition, window, WindowServices{random, clock, pump, recorder});
        }
        return *form;
    }
    QStringList said() const {  // what a screen reader was asked to say
        QStringList said;
        for (const Event& e : recorder.events) {
            if (e.what.starts_with("say ") || e.what.starts_with("numbers ")) {
                said << QString::fromStdString(e.what);
            }
        }
        return said;
    }
};

}  // namespace

class FormTest : public QObject {
    Q_OBJECT

private slots:
    // Why: keyboard users press the focused button with Enter, once however long they hold
    // it; Enter with a modifier and Escape must press nothing, and every other key is the
    // toolkit's (Space presses the button itself, Tab moves the focus).
    void enterPressesOncePerPressAndOtherKeysAreTheToolkits() {
        using Key = KeyPress::Key;
        const std::tuple<KeyPress, bool, int> rows[] = {{{Key::Enter, false, false}, true, 1},
                                                        {{Key::Enter, false, true}, true, 0},
                                                        {{Key::Enter, true, false}, true, 0},
                                                        {{Key::Escape, false, false}, true, 0},
                                                        {{Key::Other, false, false}, false, 0}};
        for (const auto& [key, taken, forecasts] : rows) {
            FormRig rig;
            QCOMPARE(rig.made().key(Button::roto6, key), taken);
            QCOMPARE(rig.recorder.beeps(), forecasts);
        }
    }

    // Why: the user must never see the headline or the message line empty, and the generator is
    // seeded once, after both are written, before any number is drawn.
    void startUpWritesBothTextsThenSeedsBeforeAnyDraw() {
        std::vector<std::string> seenAtSeed;
        FormRig rig;
        rig.random.onRandomize = [&] {
            for (const Event& e : rig.recorder.events) {
                seenAtSeed.push_back(e.what);
            }
        };
        rig.made();
        QCOMPARE(seenAtSeed, (std::vector<std::string>{"L8=Ostavel", "L7=by Tovaine"}));
        QCOMPARE(rig.random.next, std::size_t(0));
    }

    // Why: a blind player hears the forecast: the drawing-days line and each remark as it is
    // shown, then, at the closing remark and after it, the numbers once, as they stand in the
    // bubbles, in the order drawn; never a spin frame, and nothing before the press. The spin
    // reaches the window as passing frames, which a page keeps from screen readers, and every
    // number as it stands as a text of its own.
    void aScreenReaderHearsEachRemarkThenTheNumbersOnce() {
        for (const Button button : {Button::roto6, Button::Numbers3}) {
            FormRig rig;
            rig.made().press(button);
            const QStringList said = rig.said();
            const QString closing = said.value(said.size() - 2).mid(4);
            QStringList bubbles;
            for (int p = 1; p <= expectedGame(button).count; ++p) {
                bubbles << QString::fromStdString(rig.recorder.captions[numberLabel(p)]);
            }
            QVERIFY(said.size() == (button == Button::roto6 ? 5 : 4) &&
                    said.first() == (button == Button::roto6 ? "say 抽選は毎週木曜日"
                                                             : "say 抽選は毎週,月,水,金"));
            QVERIFY2(expected["closing"].toArray().contains(closing), qPrintable(closing));
            QCOMPARE(said.last(), "numbers " + bubbles.join(' '));
            QVERIFY(rig.recorder.events.back().what.starts_with("numbers"));
            QVERIFY(rig.window.frames > 50 && rig.window.spinning.empty());
        }
    }

    // Why: players who turn animations off must not see the bubbles flicker, but everything
    // else must come as ever: each bubble changes at most three times a second while it spins,
    // and every number still settles, every remark shows and the beep sounds at its moment.
    // The reels draw as ever, so the two runs meet the same numbers.
    void reducedMotionThinsTheSpinAndKeepsTheTimeline() {
        FormRig plain, reduced;
        reduced.made().setReducedMotion(true);
        plain.made().press(Button::roto6);
        reduced.made().press(Button::roto6);
        const auto timed = [](const Event& e) { return std::pair(e.time, e.what); };
        std::set<std::pair<Timer, std::string>> shown;
        std::ranges::transform(plain.recorder.events, std::inserter(shown, shown.end()), timed);
        QVERIFY(std::ranges::all_of(reduced.recorder.events,
                                    [&](const Event& e) { return shown.contains(timed(e)); }));
        QVERIFY(reduced.recorder.events.size() * 4 < plain.recorder.events.size());
        QCOMPARE(reduced.said(), plain.said());
        for (int p = 1; p <= 6; ++p) {  // each bubble's changes until its number settles
            const std::string label = 'L' + std::to_string(p) + '=';
            std::vector<Event> changes;
            for (const Event& e : reduced.recorder.events) {
                if (e.what.starts_with(label) &&
                    (changes.empty() || e.what != changes.back().what)) {
                    changes.push_back(e);
                }
            }
            const auto settled =
                std::find_if(plain.recorder.events.rbegin(), plain.recorder.events.rend(),
                             [&](const Event& e) { return e.what.starts_with(label); });
            QCOMPARE(timed(changes.back()), timed(*settled));
            for (std::size_t i = 1; i + 1 < changes.size(); ++i) {
                QVERIFY2(changes[i].time - changes[i - 1].time >= 333ms, changes[i].what.c_str());
            }
        }
    }
};

QTEST_MAIN(FormTest)
#include "test_form.moc"
