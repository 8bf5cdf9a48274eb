// The Windows front end in the test's own process, and the probe that reads and presses the real
// program's window from a process of its own.
//
// The test: the paced wait on Windows' own primitives, the message queue, a high-resolution
// waitable timer and the performance counter. The window as the program makes it: its labels'
// fonts, a change of DPI while it runs, the keys that move its focus and press its buttons, the
// animation setting followed, the live-region events, a quit from elsewhere mid-forecast and a
// window that cannot be made. The expected values are written
// here by hand. Prints "N passed, M failed".
// usage: test_frontend PICTURE.bmp PICTURE@2x.bmp   the first edition's picture, 1x and 2x
//
// The probe, without arguments, for the end-to-end driver and the installer check: as assistive
// technology does, it finds the window by its class, reads the title and the controls' texts with
// WM_GETTEXT and presses them with the messages the system sends for a click. It takes one command
// a line on standard input and answers each on standard output:
// clang-format off
//   window             waits for the window to show, then prints its title and client size:
//                      "TITLE W H"
//   text NAME          the text of control NAME (a name of the window table)
//   click NAME         clicks the button NAME
//   close              asks the window to close, as its close button does
// clang-format on
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/win32/ostavelwindow.h"
#include "tests/fakes.h"

namespace {

using namespace ostavel;
using namespace std::chrono_literals;

int passed = 0, failed = 0;

// Each check printed as it is made, "PASS: what (value)" or "FAIL: ...".
void check(bool ok, const char* what, double value) {
    ++(ok ? passed : failed);
    std::printf("%s: %s (%.3f)\n", ok ? "PASS" : "FAIL", what, value);
    std::fflush(stdout);
}

// The text of a window, of this process or of another, which answers between its own messages.
std::wstring textOf(HWND window) {
    wchar_t text[256] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        5000, nullptr);
    return text;
}

HWND control(HWND window, std::string_view name) {  // none for a name not in the table
    const auto row = std::ranges::find(layout::controls, name, &layout::Control::name);
    return GetDlgItem(window,
                      win32::controlId(static_cast<std::size_t>(row - layout::controls.begin())));
}

const auto ms = [](Timer t) { return std::chrono::duration<double, std::milli>(t).count(); };

// The pump and the paced wait, taking the thread's messages as a window of the test's own would,
// noting when it takes WM_APP.
struct PumpRig final : win32::MessageFilter {
    SteadyClock clock;
    win32::MessagePump pump;
    Pacer pacer{clock, pump};
    Timer dispatched = Timer::max();

    PumpRig() { pump.setFilter(this); }
    bool preTranslate(MSG& message) override {
        if (message.message == WM_APP) {
            dispatched = clock.GetTimer();
        }
        return true;
    }
    void quitting() override {}
};

// The first edition's window on a clock that moves on at each reading, by default an hour, so
// that a press runs its whole forecast, and beeps, before it returns.
struct WindowRig {
    testing::VirtualClock clock;
    win32::MessagePump pump;
    SeededRandom random;
    testing::Recorder beeper{clock};
    win32::OstavelWindow window{
        GetModuleHandleW(nullptr), thisEdition, {random, clock, pump, beeper}};
    HWND hwnd = FindWindowW(L"Ostavel", nullptr);

    WindowRig() {
        clock.tick = 1h;
        pump.setFilter(&window);
        window.show(SW_SHOWNORMAL);
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE);
    }
    // A key pressed, then held for some repeats, as the keyboard sends it, with a modifier held
    // or none; with Alt held, as a system key.
    void key(UINT vk, int repeats = 3, bool keypad = false, BYTE modifier = 0) {
        const UINT down = modifier == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN;
        BYTE state[256] = {};
        state[modifier] = 0x80;
        SetKeyboardState(state);
        const auto flags = static_cast<LPARAM>(1 | MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) << 16 |
                                               (keypad ? 1 << 24 : 0));
        for (int i = 0; i <= repeats; ++i) {
            PostMessageW(GetFocus(), down, vk, flags | (i > 0 ? 1 << 30 : 0));
        }
        PostMessageW(GetFocus(), down + 1, vk, flags | LPARAM{3} << 30);  // its key-up
        pump.DoEvents();
        state[modifier] = 0;
        SetKeyboardState(state);
    }
    void changeDpi(UINT dpi) {
        RECT suggested{};
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        for (int i = 0; i < 5; ++i, Sleep(100)) {  // the paints, and the screen catching up
            pump.DoEvents();
        }
    }
};

// Whether the client area at a DPI, read from the screen, shows the 1x or 2x picture
// (pictureScale) at that DPI: each pixel within the colours of the picture's pixel it is drawn
// from, or, where it is scaled, the pixels around it, as scaling, smooth or not, keeps them;
// in the transparent labels, the text's colour blended into them: grey (64, 64, 64) or pale
// yellow (255, 255, 192). So no label keeps a band of the picture of another DPI.
bool showsPicture(const WindowRig& rig, const wchar_t* path, int pictureScale, int dpi) {
    const int width = 421 * dpi / 96, height = 279 * dpi / 96;
    HDC screen = GetDC(nullptr);  // the bitmaps outlive the DCs they are selected into
    const win32::BitmapHandle picture(static_cast<HBITMAP>(
        LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    const win32::BitmapHandle capture(CreateCompatibleBitmap(screen, width, height));
    const win32::MemoryDc file(CreateCompatibleDC(screen)), shot(CreateCompatibleDC(screen));
    SelectObject(file.get(), picture.get());
    SelectObject(shot.get(), capture.get());
    POINT origin{0, 0};
    ClientToScreen(rig.hwnd, &origin);
    BitBlt(shot.get(), 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    // At 96 DPI: the message line, the headline, the credit line, and the bears, where no
    // control lies.
    const std::pair<RECT, COLORREF> boxes[] = {{{128, 184, 297, 208}, RGB(64, 64, 64)},
                                               {{80, 8, 337, 41}, RGB(255, 255, 192)},
                                               {{64, 256, 353, 273}, RGB(64, 64, 64)},
                                               {{1, 100, 420, 180}, CLR_INVALID}};
    const bool exact = pictureScale * 96 == dpi;
    bool shown = picture != nullptr;
    for (const auto& [box, ink] : boxes) {
        for (long y = box.top * dpi / 96; shown && y < box.bottom * dpi / 96; y += 2) {
            for (long x = box.left * dpi / 96; x < box.right * dpi / 96; x += 2) {
                std::vector<COLORREF> allowed(ink == CLR_INVALID ? 0 : 1, ink);
                for (int i = 0; i < (exact ? 1 : 16); ++i) {
                    const int dx = exact ? 0 : i % 4 - 1, dy = exact ? 0 : i / 4 - 1;
                    allowed.push_back(GetPixel(file.get(), x * pictureScale * 96 / dpi + dx,
                                               y * pictureScale * 96 / dpi + dy));
                }
                for (int shift = 0; shift < 24; shift += 8) {
                    const auto c = [&](COLORREF p) { return static_cast<int>(p >> shift & 255); };
                    const auto [low, high] = std::ranges::minmax(allowed, {}, c);
                    const int seen = c(GetPixel(shot.get(), x, y));
                    shown &= seen >= c(low) - 2 && seen <= c(high) + 2;
                }
            }
        }
    }
    return shown;
}

// Each number, message and headline label's font as the window made it: the face, the pixel
// height for the DPI, the weight, the Shift-JIS character set.
bool fontsAsLaidOut(const WindowRig& rig, int dpi) {
    const std::tuple<std::string_view, std::wstring_view, int, int> fonts[] = {
        {"Label1", L"Terminal", 16, FW_BOLD},          {"Label2", L"Terminal", 16, FW_BOLD},
        {"Label3", L"Terminal", 16, FW_BOLD},          {"Label4", L"Terminal", 16, FW_BOLD},
        {"Label5", L"Terminal", 16, FW_BOLD},          {"Label6", L"Terminal", 16, FW_BOLD},
        {"Label7", L"ＭＳ Ｐゴシック", 13, FW_NORMAL}, {"Label8", L"ＭＳ Ｐゴシック", 21, FW_BOLD}};
    bool all = true;
    for (const auto& [name, face, pixels, weight] : fonts) {
        LOGFONTW f{};
        const auto font = SendMessageW(control(rig.hwnd, name), WM_GETFONT, 0, 0);
        GetObjectW(reinterpret_cast<HGDIOBJ>(font), sizeof f, &f);
        all &= f.lfFaceName == face && f.lfHeight == -pixels * dpi / 96 && f.lfWeight == weight &&
               f.lfCharSet == SHIFTJIS_CHARSET;
    }
    return all;
}

std::wstring said;     // by the message box that the hook below closes
bool refusing = true;  // the window "Ostavel" to be made

LRESULT CALLBACK refuseWindow(int code, WPARAM w, LPARAM l) {
    wchar_t name[16] = {};
    GetClassNameW(reinterpret_cast<HWND>(w), name, 16);
    if (code == HCBT_CREATEWND && refusing && std::wstring_view(name) == L"Ostavel") {
        return 1;
    }
    if (code == HCBT_ACTIVATE && std::wstring_view(name) == L"#32770") {
        said = textOf(GetDlgItem(reinterpret_cast<HWND>(w), 0xFFFF));  // a message box's text
        PostMessageW(reinterpret_cast<HWND>(w), WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(nullptr, code, w, l);
}

HWND probed = nullptr;  // the window the probe found

std::wstring findWindow() {
    // Shown once it is built and placed for its DPI.
    for (int i = 0; i < 200 && !IsWindowVisible(probed = FindWindowW(L"Ostavel", nullptr)); ++i) {
        Sleep(50);
    }
    RECT client{};
    GetClientRect(probed, &client);
    return textOf(probed) + L" " + std::to_wstring(client.right) + L" " +
           std::to_wstring(client.bottom);
}

std::wstring probe(const std::string& line) {
    const std::string command = line.substr(0, line.find(' '));
    const std::string argument = line.substr(std::min(command.size() + 1, line.size()));
    if (command == "window") {
        return findWindow();
    }
    if (command == "text") {
        return textOf(control(probed, argument));
    }
    if (command == "click") {
        PostMessageW(control(probed, argument), BM_CLICK, 0, 0);
    } else if (command == "close") {
        PostMessageW(probed, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        return L"unknown command " + win32::widen(command);
    }
    return L"ok";
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc == 1) {
        _setmode(_fileno(stdout), _O_U8TEXT);  // the drivers read UTF-8
        for (std::string line; std::getline(std::cin, line);) {
            std::wcout << probe(line) << std::endl;
        }
        return 0;
    }
    // Wine starts its own services beside the first program of a prefix; let them settle.
    Sleep(1000);
    // Why: the reels' pace is their waits; none may end before its delay.
    PumpRig waits;
    for (const Timer delay : {Timer(10ms), Timer(50ms), Timer(300ms)}) {
        Timer shortest = Timer::max();
        for (int i = 0; i < 7; ++i) {
            const Timer start = waits.clock.GetTimer();
            waits.pacer.PacedWait(delay);
            shortest = std::min(shortest, waits.clock.GetTimer() - start);
        }
        check(shortest >= delay, "a wait lasts at least its delay (ms)", ms(shortest));
    }

    // Why: a message that arrives during a sleep (a button press, a repaint) ends it, to be
    // dispatched at once rather than when the wait's time is up.
    {
        std::jthread input([thread = GetCurrentThreadId()] {
            Sleep(30);
            PostThreadMessageW(thread, WM_APP, 0, 0);
        });
        const bool timedOut = waits.pump.Sleep(10s);
        waits.pump.DoEvents();
        check(!timedOut && waits.dispatched != Timer::max(),
              "a message ends a sleep, and is dispatched", ms(waits.dispatched));
    }

    // Why: a sleep that a message ended first leaves its timer set, to fire unobserved once its
    // time has passed; that timer must not wake the next sleep before its time.
    PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
    waits.pump.Sleep(20ms);
    waits.pump.DoEvents();
    Sleep(40);
    const Timer next = waits.clock.GetTimer();
    waits.pump.Sleep(50ms);
    check(waits.clock.GetTimer() - next >= 48ms, "the next sleep lasts its time (ms)",
          ms(waits.clock.GetTimer() - next));

    // Why: a program whose window cannot be made must say so and end, not run on unseen; so must
    // one that lacks its pictures, rather than show a blank window: here one whose resources are
    // another module's. Before any window is made, whose destruction would leave a quit to end
    // the message box at once.
    for (const auto& [module, refused, message, what] :
         {std::tuple(GetModuleHandleW(nullptr), true, L"ウィンドウを作れません",
                     "a window not made is said in a message box, and the program fails"),
          std::tuple(
              GetModuleHandleW(L"kernel32"), false, L"プログラムの中に絵",
              "a picture missing from the program is said in a message box, and it fails")}) {
        refusing = refused;
        HHOOK hook = SetWindowsHookExW(WH_CBT, refuseWindow, nullptr, GetCurrentThreadId());
        const int status = win32::runOstavel(module, thisEdition, SW_SHOW);
        UnhookWindowsHookEx(hook);
        check(status != 0 && said.starts_with(message), what, status);
    }

    // Why: a player who turns off "Show animations in Windows" while the program runs sees the
    // next forecast's bubbles change at most three times a second as they spin, and as often as
    // ever once animations are back on: the window follows the setting as Windows announces
    // each change. Numbers 3's last bubble spins for 2.46 s, here on the real clock.
    {
        SteadyClock clock;
        win32::MessagePump pump;
        SeededRandom random;
        win32::MessageBeeper beeper;
        win32::OstavelWindow window{
            GetModuleHandleW(nullptr), thisEdition, {random, clock, pump, beeper}};
        pump.setFilter(&window);
        const HWND hwnd = FindWindowW(L"Ostavel", nullptr), bubble = control(hwnd, "Label3");
        static int changes = 0;  // of the last bubble's text, counted in its own procedure
        static WNDPROC original = nullptr;
        original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            bubble, GWLP_WNDPROC,
            reinterpret_cast<LONG_PTR>(+[](HWND control, UINT message, WPARAM w, LPARAM l) {
                changes +=
                    message == WM_SETTEXT && textOf(control) != reinterpret_cast<const wchar_t*>(l);
                return CallWindowProcW(original, control, message, w, l);
            })));
        std::map<BOOL, int> changed;
        for (const BOOL animated : {FALSE, TRUE}) {
            // Changed as the control panel changes it, then announced as Windows announces it.
            SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                                  reinterpret_cast<void*>(static_cast<INT_PTR>(animated)), 0);
            SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETCLIENTAREAANIMATION, 0);
            changes = 0;
            SendMessageW(control(hwnd, "Numbers3"), BM_CLICK, 0, 0);
            changed[animated] = changes;
        }
        check(changed[FALSE] >= 3 && changed[FALSE] <= 10 && changed[TRUE] > 50,
              "animations off, then on again: the last bubble's changes in a forecast (off)",
              changed[FALSE] + changed[TRUE] / 1000.0);
    }

    // The window, from the first edition's start to a quit.
    WindowRig rig;
    // Why: where the named face is missing the font mapper chooses by the character set, and only a
    // Shift-JIS face has the Japanese glyphs. Moved to a screen of another DPI, the window takes
    // its size there and no label keeps a band of the picture it had before.
    check(fontsAsLaidOut(rig, 96), "the labels' fonts at 96 DPI", 96);
    // Why: between 96 and 192 DPI there is no picture of the window's size: it scales the 2x one.
    rig.changeDpi(144);
    RECT between{};
    GetClientRect(rig.hwnd, &between);
    check(between.right == 632 && between.bottom == 419 && showsPicture(rig, argv[2], 2, 144),
          "at 144 DPI: its size, the 2x picture scaled to it", between.right);
    for (const int scale : {2, 1}) {  // 421 x 279 at 96 DPI
        rig.changeDpi(96 * scale);
        RECT client{};
        GetClientRect(rig.hwnd, &client);
        check(client.right == 421 * scale && client.bottom == 279 * scale &&
                  fontsAsLaidOut(rig, 96 * scale) &&
                  showsPicture(rig, argv[scale], scale, 96 * scale),
              scale == 2 ? "at 192 DPI: its size, the fonts, the 2x picture behind every label"
                         : "back at 96 DPI: its size, the fonts, the 1x picture behind them",
              client.right);
    }

    // Why: the keyboard reaches every game: the focus starts on the first button, and Tab takes it
    // round the four buttons in their order.
    std::wstring visited = textOf(GetFocus());
    for (int i = 0; i < 6; ++i) {
        rig.key(VK_TAB, 0);
        visited += L" " + textOf(GetFocus());
    }
    check(visited == L"ミニロト ロト6 Numbers3 Numbers4 ミニロト ロト6 Numbers3" &&
              rig.beeper.beeps() == 0,
          "the focus starts on the first button, and Tab takes it round the four in order",
          static_cast<double>(visited.size()));
    // Why: a player who switches to another window and back finds the focus on the button they
    // left, so that Enter presses it again.
    {
        const HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                           nullptr, nullptr, nullptr, nullptr);
        for (const HWND active : {other, rig.hwnd}) {
            SetForegroundWindow(active);
            rig.pump.DoEvents();
        }
        DestroyWindow(other);
        check(textOf(GetFocus()) == L"Numbers3", "back in the window, the focus is where it was",
              0);
    }
    // Why: each key reaches the form as what it is, for the focused button: Enter (the keypad's
    // too) or Escape, with a modifier held or not, pressed or repeated while held; Space is
    // the button's own. Left to the dialog keyboard handling, Enter and Escape would become the
    // commands IDOK and IDCANCEL, which Windows reads as a press of whatever control has those ids.
    rig.key(VK_RETURN, 3, false, VK_SHIFT);
    rig.key(VK_RETURN, 3, false, VK_CONTROL);
    rig.key(VK_RETURN, 3, false, VK_MENU);
    rig.key(VK_RETURN, 3, false, VK_LWIN);
    rig.key(VK_ESCAPE);
    check(rig.beeper.beeps() == 0, "Enter with Shift, Ctrl, Alt or Windows held, Escape: none",
          rig.beeper.beeps());
    const auto headline = [&] { return textOf(control(rig.hwnd, "Label8")); };
    rig.key(VK_RETURN);
    rig.key(VK_RETURN, 3, true);
    rig.key(VK_SPACE);
    check(rig.beeper.beeps() == 3 && headline() == L"Numbers3の予想だよ",
          "Enter, the keypad's Enter, Space, held: the focused one's forecast once each",
          rig.beeper.beeps());

    // Why: a Windows screen reader hears a forecast through its live regions: the message line
    // raises a change for each remark it shows, the numbers' control one, at the close, with
    // the numbers as the bubbles hold them; no spin frame raises any.
    {
        static std::map<HWND, int> raised;
        const HWINEVENTHOOK hook = SetWinEventHook(
            0x8019, 0x8019, nullptr,  // EVENT_OBJECT_LIVEREGIONCHANGED
            [](HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD, DWORD) { ++raised[window]; },
            GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        PostMessageW(control(rig.hwnd, "Numbers3"), BM_CLICK, 0, 0);
        rig.pump.DoEvents();
        rig.pump.DoEvents();
        UnhookWinEvent(hook);
        const HWND numbers = GetDlgItem(rig.hwnd, win32::controlId(layout::controls.size()));
        const std::wstring bubbles = textOf(control(rig.hwnd, "Label1")) + L" " +
                                     textOf(control(rig.hwnd, "Label2")) + L" " +
                                     textOf(control(rig.hwnd, "Label3"));
        check(raised.size() == 2 && raised[control(rig.hwnd, "Label7")] == 3 &&
                  raised[numbers] == 1 && textOf(numbers) == bubbles,
              "a Numbers 3 forecast raises three remarks and its numbers once as live regions",
              static_cast<double>(raised.size()));
    }

    // Why: a quit that does not come from the window (the session ending, another program) must end
    // the running forecast at once, not run it to its end, and then the event loop, with its
    // status, though the nested pump took the quit message.
    const int before = rig.beeper.beeps();
    rig.clock.tick = 1ms;
    PostMessageW(control(rig.hwnd, "roto6"), BM_CLICK, 0, 0);
    PostQuitMessage(7);
    const int status = rig.pump.run();
    check(status == 7 && rig.beeper.beeps() == before,
          "a quit from elsewhere ends a forecast, then the event loop", status);

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
