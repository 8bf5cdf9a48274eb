// The benchmark's subject on Windows, as the Windows programs run: the Ostavel window and a
// bare one.
#include <windows.h>

#include <commctrl.h>

#include <memory>

#include "app/win32/ostavelwindow.h"
#include "bench/subject.h"

namespace ostavel::bench {

namespace {

class Win32Toolkit final : public Toolkit {
public:
    EventPump& pump() override { return pump_; }

    // The pump keeps a pointer to the window as its message filter, so keys reach the controls
    // before translation. The window is then found by its class name and painted before this
    // returns.
    Captions& showOstavel(const WindowServices& services) override {
        ostavel_ = std::make_unique<win32::OstavelWindow>(instance_, thisEdition, services);
        pump_.setFilter(ostavel_.get());
        ostavel_->show(SW_SHOWNORMAL);
        painted(FindWindowW(L"Ostavel", nullptr));
        return *ostavel_;
    }

    void showBare() override {
        const layout::Pixels client = layout::pixels(layout::clientArea);
        // AdjustWindowRectEx grows the client rectangle into a whole frame with caption and
        // borders, so the bare window's client area has the layout's size.
        RECT frame{0, 0, client.width, client.height};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        painted(CreateWindowExW(0, L"STATIC", L"ロト6の予想です", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, instance_, nullptr));
    }

    void click(Button button) override {
        const HWND window = FindWindowW(L"Ostavel", nullptr);
        // A control's id is 1000 plus its row, so row 2 gives id 1002. BM_CLICK presses that
        // control, and SendMessageW returns only after the window has handled the press.
        SendMessageW(GetDlgItem(window, win32::controlId(layout::rowOf(button))), BM_CLICK, 0, 0);
    }

private:
    // Paints the window and its controls now, and dispatches what that left.
    void painted(HWND window) {
        // RDW_UPDATENOW paints before returning, and RDW_ALLCHILDREN paints the controls too.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pump_.DoEvents();
    }

    HINSTANCE instance_ = GetModuleHandleW(nullptr);
    win32::MessagePump pump_;
    std::unique_ptr<win32::OstavelWindow> ostavel_;
};

}  // namespace

}  // namespace ostavel::bench

int wmain() {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    ostavel::bench::Win32Toolkit toolkit;
    return ostavel::bench::runSubject(toolkit);
}
