#pragma once

#include <windows.h>

#include <array>
#include <optional>

#include "app/form.h"
#include "app/win32/handles.h"
#include "app/win32/resource.h"
#include "app/win32/services.h"

namespace ostavel::win32 {

// A control's id is its row of the window table counted from this base, far from IDOK,
// IDCANCEL and the other dialog ids: the dialog keyboard handling, finding no default button,
// sends those as commands, which must not read as a press of any control.
constexpr int firstControlId = 1000;
constexpr int controlId(std::size_t row) {
    return firstControlId + static_cast<int>(row);
}

// The form "Ostavel" as a Win32 window: the edition's picture and the thirteen standard BUTTON
// and STATIC controls of the window table, placed for the window's DPI. It only builds the
// controls, writes captions, paints the picture and hands the form its presses and keys; the
// window procedure only dispatches.
class OstavelWindow final : public Window, public MessageFilter {
public:
    // Throws std::runtime_error, its text naming in Japanese what failed, where the window
    // cannot be made.
    OstavelWindow(HINSTANCE instance, const Edition& edition, const WindowServices& services);
    // Neither copied nor moved: the window procedure finds this object at its address.
    OstavelWindow(const OstavelWindow&) = delete;
    OstavelWindow& operator=(const OstavelWindow&) = delete;

    void show(int how);

    void setCaption(Label label, std::string_view text) override {
        SetWindowTextW(controls_[layout::rowOf(label)], widen(text).c_str());
    }
    // A live region's change, as Narrator and NVDA listen for it: a remark on the message line
    // itself, the numbers on a control of their own that is never shown.
    void announce(Announcement kind, std::string_view text) override;
    bool preTranslate(MSG& message) override;
    void quitting() override { form_->close(); }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(HWND window, UINT message, WPARAM w, LPARAM l);
    // Destroys the window without a word: its destruction must not end an event loop, nor reach
    // this object, which is going or whose constructor is leaving.
    static void destroyQuietly(HWND window);
    void followAnimations();
    void applyDpi(UINT dpi, const RECT* suggested);
    const layout::Control* controlOf(HWND control) const;

    HINSTANCE instance_;
    std::optional<Form> form_;  // made once the controls it writes into exist
    std::array<HWND, layout::controls.size()> controls_{};
    HWND numbers_ = nullptr;  // where the numbers are announced
    HWND focus_ = nullptr;    // the control to give the focus back to when the window is active
    std::array<Owned<HICON, DestroyIcon>, 2> icons_;  // ICON_SMALL and ICON_BIG
    FontHandle messageFont_;  // the buttons' and the credit line's: the system's message font
    std::array<FontHandle, layout::controls.size()> fonts_;
    BitmapHandle picture_;  // the client area's picture at the window's DPI
    Owned<HBRUSH, DeleteObject> pictureBrush_;
    Owned<HWND, destroyQuietly> window_;  // the last, destroyed first, while the rest is intact
};

// Runs the program: the window of the edition, until it is closed or the session ends. Where the
// window cannot be made it says so in a message box; returns the exit status.
int runOstavel(HINSTANCE instance, const Edition& edition, int show);

}  // namespace ostavel::win32
