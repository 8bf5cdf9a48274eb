#pragma once

// The form "Ostavel", toolkit-free: first the window table every front end builds its window
// from (the window, its thirteen controls, their places, fonts, inks, alignment, tab order and
// first texts), then the form itself, which owns everything the window does that is not
// drawing: the start-up, the forecasts and their pacing, and which keys press a button.
//
// A front end makes the controls of the table, writes captions, shows the picture, beeps,
// sleeps and wakes, and hands the form its presses and keys; nothing of the window's behaviour
// is written in it.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "editions/edition.h"
#include "forecast/forecasts.h"
#include "runtime/beeper.h"
#include "runtime/captions.h"
#include "runtime/clock.h"
#include "runtime/eventpump.h"
#include "runtime/random.h"

namespace ostavel::layout {

using ostavel::Rgb;

// A place in the window, in twips (1/1440 inch) from the client area's top-left corner.
// 15 twips make one pixel at 96 dots per inch, and every place here is a whole number of pixels.
struct Twips {
    int left;
    int top;
    int width;
    int height;
};

// The same place in pixels at 96 dots per inch.
struct Pixels {
    int left;
    int top;
    int width;
    int height;
};

constexpr int twipsPerPixel = 15;

constexpr Pixels pixels(Twips t) {
    return {t.left / twipsPerPixel, t.top / twipsPerPixel, t.width / twipsPerPixel,
            t.height / twipsPerPixel};
}

// The same place at dpi dots per inch (1440 twips), each number rounded to the nearest pixel.
constexpr Pixels pixels(Twips t, int dpi) {
    const auto at = [dpi](int twips) { return (twips * dpi + 720) / 1440; };
    return {at(t.left), at(t.top), at(t.width), at(t.height)};
}

inline constexpr std::string_view windowName = "Ostavel";
inline constexpr std::string_view title = "Ostavel★";
inline constexpr Twips clientArea{0, 0, 6315, 4185};  // 421 x 279 px

// A face list starts with the Windows face the window was designed with; a toolkit that lacks
// it tries the rest in order. Fonts are sized in pixels at 96 dots per inch.
struct Font {
    std::span<const std::string_view> faces;  // empty: the toolkit's own label font
    int pixelSize = 0;
    bool bold = false;
    bool fixedPitch = false;
    bool shiftJis = false;  // the Japanese character set, for font mappers that choose by it
};

inline constexpr std::string_view terminalFaces[] = {"Terminal", "DejaVu Sans Mono"};
// IPA's P Gothic is a proportional Japanese gothic like the Windows face, and Debian's usual
// stand-in for it; Noto Sans CJK is the common fallback.
inline constexpr std::string_view pGothicFaces[] = {"ＭＳ Ｐゴシック", "IPAPGothic",
                                                    "Noto Sans CJK JP"};

enum class Ink {
    SystemText,  // the system's window-text colour, on its window-background colour
    Edition,     // the edition's colour of the message and credit lines
    PaleYellow,
};
inline constexpr Rgb paleYellow{255, 255, 192};

enum class Align { Left, Centre };

enum class Kind { Button, Label };

struct Control {
    std::string_view name;
    Kind kind;
    Twips place;
    std::string_view text;  // UTF-8
    Button button = {};     // buttons
    Label label = {};       // labels, and their look:
    Font font = {};
    Ink ink = Ink::SystemText;
    bool opaque = false;  // filled with the system's window colour, else the picture shows
    Align align = Align::Left;
};

namespace detail {

constexpr Font terminal{terminalFaces, 16, true, true, true};
constexpr Font messageFont{pGothicFaces, 13, false, false, true};
constexpr Font headlineFont{pGothicFaces, 21, true, false, true};

constexpr Control button(std::string_view name, Button button, int left, std::string_view caption) {
    return {name, Kind::Button, {left, 3120, 1095, 375}, caption, button};
}

// Number label p sits in bubble p; the bubbles are 960 twips (64 px) apart.
constexpr Control number(std::string_view name, int position) {
    return {name,
            Kind::Label,
            {480 + 960 * (position - 1), 960, 540, 420},
            "",
            {},
            numberLabel(position),
            terminal,
            Ink::SystemText,
            true,
            Align::Centre};
}

constexpr Control line(std::string_view name, Label label, Twips place, std::string_view text,
                       Font font, Ink ink, Align align) {
    return {name, Kind::Label, place, text, {}, label, font, ink, false, align};
}

}  // namespace detail

// In tab order, which is also the order of creation: focus starts on miniroto and Tab visits
// the four buttons (labels take no focus). The gaps between the buttons' left edges are 1200,
// 1200 and 1320 twips. Where the message line's box overlaps the tops of roto6 and Numbers3,
// the buttons are drawn above it.
inline constexpr std::array<Control, 13> controls{{
    detail::button("miniroto", Button::miniroto, 720, "ミニロト"),
    detail::number("Label1", 1),
    detail::number("Label2", 2),
    detail::number("Label3", 3),
    detail::number("Label4", 4),
    detail::number("Label5", 5),
    detail::button("roto6", Button::roto6, 1920, "ロト6"),
    detail::button("Numbers3", Button::Numbers3, 3120, "Numbers3"),
    detail::button("Numbers4", Button::Numbers4, 4440, "Numbers4"),
    detail::number("Label6", 6),
    detail::line("Label7", Label::Label7, {1920, 2760, 2535, 495}, "", detail::messageFont,
                 Ink::Edition, Align::Centre),
    detail::line("Label8", Label::Label8, {1200, 120, 3855, 495}, "", detail::headlineFont,
                 Ink::PaleYellow, Align::Centre),
    // The credit line's text is the edition's; nothing writes it at run time.
    detail::line("Label9", Label::Label9, {960, 3840, 4335, 255}, {}, {}, Ink::Edition,
                 Align::Left),
}};

// The first texts of the headline and the message line, empty in the table: start-up
// (Form_Load) writes them before the window is first shown, and nothing writes them again. The
// headline's is the program's name without the title's star; the message line's is the
// edition's byline.
inline constexpr std::string_view firstHeadline = "Ostavel";

// The row of a label, or of a button, in the table.
constexpr std::size_t rowOf(Label label) {
    std::size_t row = 0;
    while (controls[row].kind != Kind::Label || controls[row].label != label) {
        ++row;
    }
    return row;
}
constexpr std::size_t rowOf(Button button) {
    std::size_t row = 0;
    while (controls[row].kind != Kind::Button || controls[row].button != button) {
        ++row;
    }
    return row;
}

constexpr const Control& controlOf(Label label) {
    return controls[rowOf(label)];
}

// The colour a label's text is drawn in; none for the system's window-text colour.
constexpr std::optional<Rgb> inkColour(const Control& control, const Edition& edition) {
    switch (control.ink) {
        case Ink::Edition:
            return edition.textColour;
        case Ink::PaleYellow:
            return paleYellow;
        case Ink::SystemText:
            break;
    }
    return std::nullopt;
}

// A control's text as the window is made: the window table's, but for the credit line, which
// is the edition's.
constexpr std::string_view initialText(const Control& control, const Edition& edition) {
    return control.label == Label::Label9 ? std::string_view(edition.creditLine) : control.text;
}

// What a label shows once the window has opened, before any press: its first text, or what
// the load handler writes into it.
constexpr std::string_view openingText(const Control& control, const Edition& edition) {
    switch (control.label) {
        case headline:
            return firstHeadline;
        case messageLine:
            return edition.byline;
        default:
            return initialText(control, edition);
    }
}

}  // namespace ostavel::layout

namespace ostavel {

// The platform services a window hands to its form.
struct WindowServices {
    RandomSource& random;
    Clock& clock;
    EventPump& pump;
    Beeper& beeper;
};

// A key pressed on a focused button, as every toolkit reports it.
struct KeyPress {
    enum class Key { Enter, Escape, Other };  // the keypad's Enter is Enter
    Key key;
    bool modified;  // Shift, Control, Alt or the logo key held
    bool repeat;    // the key's own repeat while it is held
};

// What the window does with a key on a focused button.
enum class KeyAction {
    Toolkit,  // left to the toolkit: Space presses the button itself, Tab moves the focus
    Ignore,   // taken, and nothing happens
    Press,    // the button is pressed
};

// Enter presses the focused button once per press, as Space does in the button itself: a held
// key's repeats press nothing, nor does Enter with a modifier; Escape never does.
constexpr KeyAction keyAction(KeyPress key) {
    switch (key.key) {
        case KeyPress::Key::Enter:
            return key.modified || key.repeat ? KeyAction::Ignore : KeyAction::Press;
        case KeyPress::Key::Escape:
            return KeyAction::Ignore;
        case KeyPress::Key::Other:
            break;
    }
    return KeyAction::Toolkit;
}

// What a front end's window does for its form: shows a label's text, and has a screen reader
// say something, politely, after what it is saying; an announcement must never replace the
// one before it unheard, however soon it follows.
class Window : public Captions {
public:
    enum class Announcement {
        Remark,   // a text of the message line, as it is shown
        Numbers,  // a forecast's numbers, once they all stand
    };
    virtual void announce(Announcement kind, std::string_view text) = 0;
    // A spin frame: shown as any text is, but passing, and nothing a screen reader need follow.
    virtual void showFrame(Label label, std::string_view text) { setCaption(label, text); }
};

// The form: what the window does, whichever toolkit draws it. Made once the controls exist
// and before the window is first shown, it runs the load handler into them; then it takes the
// presses and keys the front end hands it, the desktop's reduced-motion setting, and the close.
//
// It decides what a screen reader hears: each text of the message line as it is shown (the
// drawing-days line, the waiting remarks, the closing remark), and at the closing remark, after
// it, the forecast's numbers as one utterance in the order drawn; never a spin frame. With
// reduced motion each bubble changes at most three times a second while it spins; every
// remark, every number's final value and the whole timeline stay as they are.
class Form final : Captions, Beeper {
public:
    Form(const Edition& edition, Window& window, const WindowServices& services);

    // A button pressed, by the pointer or by the toolkit's own key (Space).
    void press(Button button) { forecasts_.click(button); }
    // A key on the focused button; true when the toolkit must not act on it.
    bool key(Button focused, KeyPress key);
    // The window is closing: forecasts still running, at any depth, end at their next wait and
    // write nothing more.
    void close() { pacer_.stop(); }
    bool closed() const { return pacer_.stopped(); }

    const Edition& edition() const { return edition_; }

    // The desktop's setting, followed live: the next spin frame follows it.
    void setReducedMotion(bool on) { reducedMotion_ = on; }
    // The least time between two changes of a spinning bubble with reduced motion.
    static constexpr Timer reducedFramePeriod = std::chrono::milliseconds(350);

private:
    // What the forecasts write and sound, on its way to the window.
    void setCaption(Label label, std::string_view text) override;
    void Beep() override;
    // A spin frame's write, which reduced motion may leave out.
    void frame(Label label, std::string_view text);
    void show(Label label, std::string_view text, bool spinning = false);

    struct Frames final : Captions {
        explicit Frames(Form& form) : form(form) {}
        void setCaption(Label label, std::string_view text) override { form.frame(label, text); }
        Form& form;
    };

    const Edition& edition_;
    Window& window_;
    Clock& clock_;
    Beeper& beeper_;
    Frames frames_{*this};
    bool reducedMotion_ = false;
    std::array<std::string, positionCount> shown_;  // what each bubble shows
    std::array<Timer, positionCount> changed_{};    // its last change, with less motion
    Pacer pacer_;
    Forecasts forecasts_;
};

// The window's load handler: runs once, after the controls exist and before the window is
// first shown, so the headline and the message line are never seen empty. It seeds the run's
// one random sequence; no draw comes before it.
void Form_Load(Captions& window, RandomSource& random, const Edition& edition);

}  // namespace ostavel
