#include "app/win32/ostavelwindow.h"

#include <commctrl.h>
#include <oleacc.h>

#include <cstdlib>
#include <cwchar>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

namespace ostavel::win32 {

namespace {

constexpr wchar_t className[] = L"Ostavel";
constexpr UINT_PTR iconTimer = 1;  // loads the window's icons once it has been painted
// Fixed size: no sizing border and no maximise button.
constexpr DWORD windowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// UI Automation's LiveSetting_Property_GUID and its value Polite, which MinGW's headers lack.
constexpr GUID liveSettingProperty{
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG polite = 1;

// UI Automation reads a control's LiveSetting from here; a screen reader then says its text
// after what it is saying whenever the control raises EVENT_OBJECT_LIVEREGIONCHANGED. Without
// COM, or the service, the controls stay as they are.
void markPolite(std::initializer_list<HWND> controls) {
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
        return;
    }
    VARIANT live{};
    live.vt = VT_I4;
    live.lVal = polite;
    for (HWND control : controls) {
        services->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                              liveSettingProperty, live);
    }
    services->Release();
}

// The table's face, in the character set it names; GDI's font mapper picks the nearest face
// where the system lacks it.
FontHandle createFont(const layout::Font& font, UINT dpi) {
    LOGFONTW description{};
    description.lfHeight = -MulDiv(font.pixelSize, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = font.shiftJis ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
    description.lfPitchAndFamily =
        font.fixedPitch ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
    std::wcsncpy(description.lfFaceName, widen(font.faces.front()).c_str(), LF_FACESIZE - 1);
    return FontHandle(CreateFontIndirectW(&description));
}

// The client area's picture at a DPI: the 2x picture above 96 DPI, as it stands at 96 and
// 192 DPI, scaled smoothly between.
BitmapHandle pictureAt(HINSTANCE instance, UINT dpi) {
    const int scale = dpi > USER_DEFAULT_SCREEN_DPI ? 2 : 1;
    // Declared before the DCs, so that each bitmap outlives the DC it is selected into.
    BitmapHandle picture(static_cast<HBITMAP>(
        LoadImageW(instance, MAKEINTRESOURCEW(scale == 1 ? OSTAVEL_PICTURE : OSTAVEL_PICTURE_2X),
                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (static_cast<int>(dpi) == USER_DEFAULT_SCREEN_DPI * scale) {
        return picture;
    }
    const layout::Pixels from = layout::pixels(layout::clientArea, USER_DEFAULT_SCREEN_DPI * scale);
    const layout::Pixels to = layout::pixels(layout::clientArea, static_cast<int>(dpi));
    const MemoryDc source(CreateCompatibleDC(nullptr)), target(CreateCompatibleDC(nullptr));
    SelectObject(source.get(), picture.get());
    // Of the picture's own format: the DC holds a DIB section.
    BitmapHandle scaled(CreateCompatibleBitmap(source.get(), to.width, to.height));
    SelectObject(target.get(), scaled.get());
    SetStretchBltMode(target.get(), HALFTONE);
    SetBrushOrgEx(target.get(), 0, 0, nullptr);
    StretchBlt(target.get(), 0, 0, to.width, to.height, source.get(), 0, 0, from.width, from.height,
               SRCCOPY);
    return scaled;
}

[[noreturn]] void fail(const char* what) {
    const std::string error = std::to_string(GetLastError());
    throw std::runtime_error(std::string(what) + "（エラー " + error + "）");
}

}  // namespace

OstavelWindow::OstavelWindow(HINSTANCE instance, const Edition& edition,
                             const WindowServices& services)
    : instance_(instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    // Registered once a process: a second window finds it there.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        fail("ウィンドウクラスを登録できませんでした");
    }
    CreateWindowExW(0, className, widen(layout::title).c_str(), windowStyle, CW_USEDEFAULT,
                    CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
    if (!window_) {
        fail("ウィンドウを作れませんでした");
    }
    // The pictures and the icon are the program's own resources: one missing is a broken
    // program, said at once rather than shown as a blank window.
    for (const auto& [id, type] : {std::pair(OSTAVEL_PICTURE, RT_BITMAP),
                                   {OSTAVEL_PICTURE_2X, RT_BITMAP},
                                   {OSTAVEL_ICON, RT_GROUP_ICON}}) {
        if (FindResourceW(instance_, MAKEINTRESOURCEW(id), type) == nullptr) {
            fail(("プログラムの中に絵（リソース " + std::to_string(id) + "）がありません").c_str());
        }
    }
    // In tab order: the first made is the first in the tab order and the top of the z-order, so
    // the buttons lie above the message line where its box overlaps them.
    for (std::size_t i = 0; i < layout::controls.size(); ++i) {
        const layout::Control& control = layout::controls[i];
        const bool button = control.kind == layout::Kind::Button;
        const DWORD style =
            button ? BS_PUSHBUTTON | WS_TABSTOP
                   : SS_NOPREFIX | (control.align == layout::Align::Centre ? SS_CENTER : SS_LEFT);
        const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(i)));
        controls_[i] = CreateWindowExW(0, button ? L"BUTTON" : L"STATIC",
                                       widen(layout::initialText(control, edition)).c_str(),
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                                       window_.get(), id, instance_, nullptr);
        if (controls_[i] == nullptr) {
            fail("ウィンドウの部品を作れませんでした");
        }
    }
    focus_ = controls_.front();
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(controls_.size())));
    numbers_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0, window_.get(),
                               id, instance_, nullptr);
    markPolite({controls_[layout::rowOf(messageLine)], numbers_});
    form_.emplace(edition, *this, services);
    followAnimations();
    applyDpi(GetDpiForWindow(window_.get()), nullptr);
}

void OstavelWindow::destroyQuietly(HWND window) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

void OstavelWindow::followAnimations() {
    BOOL animated = TRUE;
    SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animated, 0);
    form_->setReducedMotion(animated == FALSE);
}

void OstavelWindow::show(int how) {
    ShowWindow(window_.get(), how);
    UpdateWindow(window_.get());
}

void OstavelWindow::announce(Announcement kind, std::string_view text) {
    HWND live = controls_[layout::rowOf(messageLine)];
    if (kind == Announcement::Numbers) {
        live = numbers_;
        SetWindowTextW(live, widen(text).c_str());
    }
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, live, OBJID_CLIENT, CHILDID_SELF);
}

bool OstavelWindow::preTranslate(MSG& message) {
    // Enter and Escape are the form's: left to the dialog keyboard handling, which finds no
    // default button, they would become the commands IDOK and IDCANCEL, a held key's repeats
    // each one more.
    const layout::Control* control = controlOf(message.hwnd);
    if (message.message == WM_KEYDOWN && control != nullptr &&
        control->kind == layout::Kind::Button) {
        const auto held = [](int key) { return GetKeyState(key) < 0; };
        const KeyPress key{message.wParam == VK_RETURN   ? KeyPress::Key::Enter
                           : message.wParam == VK_ESCAPE ? KeyPress::Key::Escape
                                                         : KeyPress::Key::Other,
                           held(VK_SHIFT) || held(VK_CONTROL) || held(VK_LWIN) || held(VK_RWIN),
                           (message.lParam & (1 << 30)) != 0};
        if (form_->key(control->button, key)) {
            return true;
        }
    }
    return IsDialogMessageW(window_.get(), &message) != FALSE;
}

LRESULT CALLBACK OstavelWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<OstavelWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        self->window_.reset(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<OstavelWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self != nullptr ? self->handle(window, message, w, l)
                           : DefWindowProcW(window, message, w, l);
}

LRESULT OstavelWindow::handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    const auto dc = reinterpret_cast<HDC>(w);
    switch (message) {
        case WM_ERASEBKGND:
        case WM_PRINTCLIENT: {
            BITMAP size{};
            GetObjectW(picture_.get(), sizeof size, &size);
            const MemoryDc memory(CreateCompatibleDC(dc));
            SelectObject(memory.get(), picture_.get());
            BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, memory.get(), 0, 0, SRCCOPY);
            return 1;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            const auto child = reinterpret_cast<HWND>(l);
            const layout::Control* control = controlOf(child);
            if (control == nullptr || !form_) {
                break;
            }
            if (control->opaque) {
                SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
                SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            }
            if (control->kind == layout::Kind::Label) {
                const Rgb ink = *layout::inkColour(*control, form_->edition());
                SetTextColor(dc, RGB(ink.red, ink.green, ink.blue));
                SetBkMode(dc, TRANSPARENT);
            }
            // The picture brush, aligned so the control shows the part of the picture it covers.
            POINT origin{0, 0};
            MapWindowPoints(child, window, &origin, 1);
            SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
            return reinterpret_cast<LRESULT>(pictureBrush_.get());
        }
        case WM_COMMAND: {
            const layout::Control* pressed = controlOf(reinterpret_cast<HWND>(l));
            if (HIWORD(w) == BN_CLICKED && pressed != nullptr &&
                pressed->kind == layout::Kind::Button) {
                form_->press(pressed->button);
            }
            return 0;
        }
        case WM_ACTIVATE:
            // The focus leaves with the window and comes back to the same button.
            if (LOWORD(w) != WA_INACTIVE) {
                SetFocus(focus_);
            } else if (controlOf(GetFocus()) != nullptr) {
                focus_ = GetFocus();
            }
            return 0;
        case WM_SETFOCUS:
            SetFocus(focus_);
            return 0;
        case WM_NEXTDLGCTL: {
            // The dialog keyboard handling asks for this on Tab; for a window that is not a
            // dialog it falls to the window to move the focus, as a dialog's own procedure would.
            const HWND next = LOWORD(l) != 0 ? reinterpret_cast<HWND>(w)
                                             : GetNextDlgTabItem(window, GetFocus(), w != 0);
            if (next != nullptr) {
                SetFocus(next);
            }
            return 0;
        }
        case WM_TIMER:  // the icon timer, the only one: the icons at the window's DPI
            KillTimer(window, iconTimer);
            for (const auto& [kind, metric] :
                 {std::pair(ICON_SMALL, SM_CXSMICON), {ICON_BIG, SM_CXICON}}) {
                const int size = GetSystemMetricsForDpi(metric, GetDpiForWindow(window));
                Owned<HICON, DestroyIcon> icon(static_cast<HICON>(LoadImageW(
                    instance_, MAKEINTRESOURCEW(OSTAVEL_ICON), IMAGE_ICON, size, size, 0)));
                SendMessageW(window, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon.get()));
                icons_[kind] = std::move(icon);  // the old one freed once the new one is in place
            }
            return 0;
        case WM_SETTINGCHANGE:
            followAnimations();
            return 0;
        case WM_DPICHANGED:
            applyDpi(HIWORD(w), reinterpret_cast<const RECT*>(l));
            return 0;
        case WM_NCDESTROY:  // destroyed: nothing left to destroy
            window_.release();
            break;
        case WM_DESTROY:
            // The event loop ends the program once the forecasts still running have unwound.
            form_->close();
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

const layout::Control* OstavelWindow::controlOf(HWND control) const {
    const auto row = static_cast<std::size_t>(GetDlgCtrlID(control) - firstControlId);
    return GetParent(control) == window_.get() && row < layout::controls.size()
               ? &layout::controls[row]
               : nullptr;
}

void OstavelWindow::applyDpi(UINT dpi, const RECT* suggested) {
    // The picture first: every control painted from here on fills its box from the new one. The
    // transparent labels fill their boxes with the part of it behind them, so a changed caption
    // repaints cleanly over the picture, never over its old text.
    picture_ = pictureAt(instance_, dpi);
    pictureBrush_.reset(CreatePatternBrush(picture_.get()));
    const layout::Pixels client = layout::pixels(layout::clientArea, static_cast<int>(dpi));
    RECT frame{0, 0, client.width, client.height};
    AdjustWindowRectExForDpi(&frame, windowStyle, FALSE, 0, dpi);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (suggested == nullptr ? SWP_NOMOVE : 0);
    const POINT at = suggested != nullptr ? POINT{suggested->left, suggested->top} : POINT{};
    SetWindowPos(window_.get(), nullptr, at.x, at.y, frame.right - frame.left,
                 frame.bottom - frame.top, flags);
    // A frame not drawn at the new DPI's metrics would take its difference from the client area.
    RECT got{};
    GetClientRect(window_.get(), &got);
    SetWindowPos(window_.get(), nullptr, 0, 0, frame.right - frame.left + client.width - got.right,
                 frame.bottom - frame.top + client.height - got.bottom, flags | SWP_NOMOVE);

    // New fonts first: a control must never hold a font already deleted. None is drawn until
    // all are in place. The system's message font is the one dialogs and their buttons use: it
    // has Japanese glyphs on every Windows, where DEFAULT_GUI_FONT may show boxes; where it
    // cannot be had the controls draw in the system font.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    FontHandle messageFont(
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0, dpi)
            ? CreateFontIndirectW(&metrics.lfMessageFont)
            : nullptr);
    std::array<FontHandle, layout::controls.size()> fonts;
    for (std::size_t i = 0; i < layout::controls.size(); ++i) {
        const layout::Control& control = layout::controls[i];
        const layout::Pixels place = layout::pixels(control.place, static_cast<int>(dpi));
        SetWindowPos(controls_[i], nullptr, place.left, place.top, place.width, place.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (!control.font.faces.empty()) {  // the table's labels with a face of their own
            fonts[i] = createFont(control.font, dpi);
        }
        const HFONT font = fonts[i] ? fonts[i].get() : messageFont.get();
        SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    messageFont_ = std::move(messageFont);
    fonts_ = std::move(fonts);

    // The controls too: WS_CLIPCHILDREN keeps a plain invalidation of the window from them.
    RedrawWindow(window_.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // The icons can wait: a timer's message comes only once no paint is pending.
    SetTimer(window_.get(), iconTimer, USER_TIMER_MINIMUM, nullptr);
}

int runOstavel(HINSTANCE instance, const Edition& edition, int show) {
    // The manifest asks for version 6 of the common controls: visual styles for the buttons.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // COM, for the accessibility services that mark the live regions, until the window is gone.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    SeededRandom random;
    SteadyClock clock;
    MessagePump pump;
    MessageBeeper beeper;
    int status = EXIT_FAILURE;
    try {
        OstavelWindow window(instance, edition, {random, clock, pump, beeper});
        pump.setFilter(&window);
        window.show(show);
        status = pump.run();
    } catch (const std::runtime_error& failure) {
        // Without its window the program would run on unseen, never to end.
        MessageBoxW(nullptr, widen(failure.what()).c_str(), widen(layout::title).c_str(),
                    MB_OK | MB_ICONERROR);
    }
    if (com) {
        CoUninitialize();
    }
    return status;
}

}  // namespace ostavel::win32
