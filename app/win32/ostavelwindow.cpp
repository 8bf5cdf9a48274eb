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

// Of Windows 8 and later, which MinGW's headers lack.
constexpr DWORD liveRegionChanged = 0x8019;      // EVENT_OBJECT_LIVEREGIONCHANGED
constexpr UINT getClientAreaAnimation = 0x1042;  // SPI_GETCLIENTAREAANIMATION
constexpr GUID liveSettingProperty = {           // LiveSetting_Property_GUID
    0xc12bcd8e,
    0x2a8e,
    0x4950,
    {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG polite = 1;

// UI Automation reads a control's LiveSetting from here; a screen reader then says its text
// after what it is saying whenever the control raises liveRegionChanged. Without COM, or the
// service, the controls stay as they are.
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

int scaled(int pixels, UINT dpi) {
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

COLORREF toColorref(layout::Rgb rgb) {
    return RGB(rgb.red, rgb.green, rgb.blue);
}

// The table's face, in the character set it names; GDI's font mapper picks the nearest face
// where the system lacks it.
FontHandle createFont(const layout::Font& font, UINT dpi) {
    LOGFONTW description{};
    description.lfHeight = -scaled(font.pixelSize, dpi);
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = font.shiftJis ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
    description.lfPitchAndFamily =
        font.fixedPitch ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
    const std::wstring face = widen(font.faces.front());
    std::wcsncpy(description.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return FontHandle(CreateFontIndirectW(&description));
}

// The system's message font, as dialogs and their buttons use: it has Japanese glyphs on every
// Windows, where DEFAULT_GUI_FONT may show boxes. None where it cannot be had: the controls
// then draw in the system font.
FontHandle createMessageFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        return nullptr;
    }
    return FontHandle(CreateFontIndirectW(&metrics.lfMessageFont));
}

// The top left part of size from of a picture, scaled to size to.
BitmapHandle stretched(HBITMAP picture, SIZE from, SIZE to) {
    HDC screen = GetDC(nullptr);
    BitmapHandle result(CreateCompatibleBitmap(screen, to.cx, to.cy));
    const MemoryDcHandle source(CreateCompatibleDC(screen)), target(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    const HGDIOBJ oldSource = SelectObject(source.get(), picture);
    const HGDIOBJ oldTarget = SelectObject(target.get(), result.get());
    SetStretchBltMode(target.get(), HALFTONE);
    SetBrushOrgEx(target.get(), 0, 0, nullptr);
    StretchBlt(target.get(), 0, 0, to.cx, to.cy, source.get(), 0, 0, from.cx, from.cy, SRCCOPY);
    SelectObject(source.get(), oldSource);
    SelectObject(target.get(), oldTarget);
    return result;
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
    if (window_ == nullptr) {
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
    createControls(edition);
    form_.emplace(edition, *this, services);
    followAnimations();
    applyDpi(GetDpiForWindow(window_), nullptr);
}

void OstavelWindow::followAnimations() {
    BOOL animated = TRUE;
    SystemParametersInfoW(getClientAreaAnimation, 0, &animated, 0);
    form_->setReducedMotion(animated == FALSE);
}

void OstavelWindow::announce(Announcement kind, std::string_view text) {
    HWND live = controls_[layout::rowOf(messageLine)];
    if (kind == Announcement::Numbers) {
        live = numbers_;
        SetWindowTextW(live, widen(text).c_str());
    }
    NotifyWinEvent(liveRegionChanged, live, OBJID_CLIENT, CHILDID_SELF);
}

OstavelWindow::~OstavelWindow() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

void OstavelWindow::createControls(const Edition& edition) {
    // In tab order: the first made is the first in the tab order and the top of the z-order, so
    // the buttons lie above the message line where its box overlaps them.
    for (std::size_t i = 0; i < layout::controls.size(); ++i) {
        const layout::Control& control = layout::controls[i];
        const bool button = control.kind == layout::Kind::Button;
        DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
        if (button) {
            style |= BS_PUSHBUTTON | WS_TABSTOP;
        } else {
            style |= SS_NOPREFIX | (control.align == layout::Align::Centre ? SS_CENTER : SS_LEFT);
        }
        const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(i)));
        controls_[i] = CreateWindowExW(0, button ? L"BUTTON" : L"STATIC",
                                       widen(layout::initialText(control, edition)).c_str(), style,
                                       0, 0, 0, 0, window_, id, instance_, nullptr);
        if (controls_[i] == nullptr) {
            fail("ウィンドウの部品を作れませんでした");
        }
    }
    focus_ = controls_.front();
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(controls_.size())));
    numbers_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0, window_, id,
                               instance_, nullptr);
    markPolite({controls_[layout::rowOf(messageLine)], numbers_});
}

void OstavelWindow::fail(const char* what) {
    const DWORD error = GetLastError();
    const std::string message = std::string(what) + "（エラー " + std::to_string(error) + "）";
    if (window_ != nullptr) {
        // Gone without a word: its destruction must not end an event loop, nor reach this
        // object, whose constructor is leaving.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
        window_ = nullptr;
    }
    throw std::runtime_error(message);
}

void OstavelWindow::show(int how) {
    ShowWindow(window_, how);
    UpdateWindow(window_);
}

void OstavelWindow::setCaption(Label label, std::string_view text) {
    SetWindowTextW(controls_[layout::rowOf(label)], widen(text).c_str());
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
    return IsDialogMessageW(window_, &message) != FALSE;
}

void OstavelWindow::quitting() {
    form_->close();
}

LRESULT CALLBACK OstavelWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<OstavelWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<OstavelWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, w, l);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcW(window, message, w, l);
    }
    return self->handle(message, w, l);
}

LRESULT OstavelWindow::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_ERASEBKGND:
        case WM_PRINTCLIENT:
            paint(reinterpret_cast<HDC>(w));
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(window_, &ps);
            EndPaint(window_, &ps);
            return 0;
        }
        case WM_CTLCOLORSTATIC:
            return colourStatic(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l));
        case WM_CTLCOLORBTN:
            return colourButton(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l));
        case WM_COMMAND:
            onCommand(HIWORD(w), reinterpret_cast<HWND>(l));
            return 0;
        case WM_ACTIVATE:
            onActivate(LOWORD(w));
            return 0;
        case WM_SETFOCUS:
            SetFocus(focus_);
            return 0;
        case WM_NEXTDLGCTL:
            onNextControl(w, l);
            return 0;
        case WM_TIMER:
            if (w == iconTimer) {
                loadIcons();
            }
            return 0;
        case WM_SETTINGCHANGE:
            followAnimations();
            return 0;
        case WM_DPICHANGED:
            applyDpi(HIWORD(w), reinterpret_cast<const RECT*>(l));
            return 0;
        case WM_DESTROY:
            // The event loop ends the program once the forecasts still running have unwound.
            form_->close();
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window_, message, w, l);
    }
}

void OstavelWindow::onCommand(WORD notification, HWND control) {
    const layout::Control* pressed = controlOf(control);
    if (notification == BN_CLICKED && pressed != nullptr && pressed->kind == layout::Kind::Button) {
        form_->press(pressed->button);
    }
}

void OstavelWindow::onActivate(WORD state) {
    // The focus leaves with the window and comes back to the same button.
    if (state == WA_INACTIVE) {
        if (controlOf(GetFocus()) != nullptr) {
            focus_ = GetFocus();
        }
    } else {
        SetFocus(focus_);
    }
}

void OstavelWindow::onNextControl(WPARAM w, LPARAM l) {
    // The dialog keyboard handling asks for this on Tab; for a window that is not a dialog it
    // falls to the window to move the focus, as a dialog's own procedure would.
    HWND next =
        LOWORD(l) != 0 ? reinterpret_cast<HWND>(w) : GetNextDlgTabItem(window_, GetFocus(), w != 0);
    if (next != nullptr) {
        SetFocus(next);
    }
}

const layout::Control* OstavelWindow::controlOf(HWND control) const {
    if (control == nullptr || GetParent(control) != window_) {
        return nullptr;
    }
    const int row = GetDlgCtrlID(control) - firstControlId;
    if (row < 0 || row >= static_cast<int>(layout::controls.size())) {
        return nullptr;
    }
    return &layout::controls[static_cast<std::size_t>(row)];
}

void OstavelWindow::applyDpi(UINT dpi, const RECT* suggested) {
    // The picture first: every control painted from here on fills its box from the new one.
    makePicture(dpi);
    const layout::Pixels client = layout::pixels(layout::clientArea);
    const SIZE want{scaled(client.width, dpi), scaled(client.height, dpi)};
    RECT frame{0, 0, want.cx, want.cy};
    AdjustWindowRectExForDpi(&frame, windowStyle, FALSE, 0, dpi);
    SIZE size{frame.right - frame.left, frame.bottom - frame.top};
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (suggested == nullptr ? SWP_NOMOVE : 0);
    const POINT at = suggested != nullptr ? POINT{suggested->left, suggested->top} : POINT{};
    SetWindowPos(window_, nullptr, at.x, at.y, size.cx, size.cy, flags);
    // A frame not drawn at the new DPI's metrics would take its difference from the client area.
    RECT got{};
    if (GetClientRect(window_, &got) && (got.right != want.cx || got.bottom != want.cy)) {
        size = {size.cx + want.cx - got.right, size.cy + want.cy - got.bottom};
        SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, flags | SWP_NOMOVE);
    }

    // New fonts first: a control must never hold a font already deleted. None is drawn until
    // all are in place.
    FontHandle messageFont = createMessageFont(dpi);
    std::array<FontHandle, layout::controls.size()> fonts;
    for (std::size_t i = 0; i < layout::controls.size(); ++i) {
        const layout::Control& control = layout::controls[i];
        const layout::Pixels place = layout::pixels(control.place);
        SetWindowPos(controls_[i], nullptr, scaled(place.left, dpi), scaled(place.top, dpi),
                     scaled(place.width, dpi), scaled(place.height, dpi),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        const bool ownFont = control.kind == layout::Kind::Label && !control.font.faces.empty();
        if (ownFont) {
            fonts[i] = createFont(control.font, dpi);
        }
        SendMessageW(controls_[i], WM_SETFONT,
                     reinterpret_cast<WPARAM>(ownFont ? fonts[i].get() : messageFont.get()), FALSE);
    }
    messageFont_ = std::move(messageFont);
    fonts_ = std::move(fonts);

    // The controls too: WS_CLIPCHILDREN keeps a plain invalidation of the window from them.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // The icons can wait: a timer's message comes only once no paint is pending.
    SetTimer(window_, iconTimer, USER_TIMER_MINIMUM, nullptr);
}

void OstavelWindow::loadIcons() {
    KillTimer(window_, iconTimer);
    const UINT dpi = GetDpiForWindow(window_);
    const auto loadIcon = [&](int metric) {
        const int size = GetSystemMetricsForDpi(metric, dpi);
        return IconHandle(static_cast<HICON>(
            LoadImageW(instance_, MAKEINTRESOURCEW(OSTAVEL_ICON), IMAGE_ICON, size, size, 0)));
    };
    IconHandle big = loadIcon(SM_CXICON), small = loadIcon(SM_CXSMICON);
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    bigIcon_ = std::move(big);
    smallIcon_ = std::move(small);
}

void OstavelWindow::makePicture(UINT dpi) {
    // The 2x picture above 96 DPI: as it stands at 96 and 192 DPI, scaled smoothly between.
    const int scale = dpi > USER_DEFAULT_SCREEN_DPI ? 2 : 1;
    BitmapHandle picture(static_cast<HBITMAP>(
        LoadImageW(instance_, MAKEINTRESOURCEW(scale == 1 ? OSTAVEL_PICTURE : OSTAVEL_PICTURE_2X),
                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    const layout::Pixels client = layout::pixels(layout::clientArea);
    const SIZE from{client.width * scale, client.height * scale};
    const SIZE to{scaled(client.width, dpi), scaled(client.height, dpi)};
    if (from.cx != to.cx || from.cy != to.cy) {
        picture = stretched(picture.get(), from, to);
    }
    // The transparent labels fill their boxes with the part of the picture behind them, so a
    // changed caption repaints cleanly over the picture, never over its old text.
    pictureBrush_.reset(CreatePatternBrush(picture.get()));
    picture_ = std::move(picture);
}

void OstavelWindow::paint(HDC dc) {
    BITMAP size;
    if (GetObjectW(picture_.get(), sizeof size, &size) == 0) {
        return;
    }
    const MemoryDcHandle memory(CreateCompatibleDC(dc));
    const HGDIOBJ old = SelectObject(memory.get(), picture_.get());
    BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, memory.get(), 0, 0, SRCCOPY);
    SelectObject(memory.get(), old);
}

LRESULT OstavelWindow::colourStatic(HDC dc, HWND control) {
    const layout::Control* label = controlOf(control);
    if (label == nullptr || !form_) {
        return DefWindowProcW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(control));
    }
    if (label->opaque) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    SetTextColor(dc, toColorref(*layout::inkColour(*label, form_->edition())));
    SetBkMode(dc, TRANSPARENT);
    return colourButton(dc, control);
}

LRESULT OstavelWindow::colourButton(HDC dc, HWND control) {
    // The picture brush, aligned so the control shows the part of the picture it covers.
    POINT origin{0, 0};
    MapWindowPoints(control, window_, &origin, 1);
    SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
    return reinterpret_cast<LRESULT>(pictureBrush_.get());
}

int runOstavel(HINSTANCE instance, const Edition& edition, int show) {
    // The manifest asks for version 6 of the common controls: visual styles for the buttons.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // COM, for the accessibility services that mark the live regions.
    const struct Com {
        bool on = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        ~Com() {
            if (on) {
                CoUninitialize();
            }
        }
    } com;
    SeededRandom random;
    SteadyClock clock;
    MessagePump pump;
    MessageBeeper beeper;
    try {
        OstavelWindow window(instance, edition, {random, clock, pump, beeper});
        pump.setFilter(&window);
        window.show(show);
        return pump.run();
    } catch (const std::runtime_error& failure) {
        // Without its window the program would run on unseen, never to end.
        MessageBoxW(nullptr, widen(failure.what()).c_str(), widen(layout::title).c_str(),
                    MB_OK | MB_ICONERROR);
        return EXIT_FAILURE;
    }
}

}  // namespace ostavel::win32
