#include "app/win32/services.h"

#include <timeapi.h>

#include <cstdlib>

namespace ostavel::win32 {

std::wstring widen(std::string_view text) {
    // Never more UTF-16 code units than UTF-8 bytes.
    std::wstring wide(text.size(), L'\0');
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(size));
    return wide;
}

MessagePump::MessagePump() {
    constexpr DWORD manualReset = CREATE_WAITABLE_TIMER_MANUAL_RESET;
    // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, which MinGW's headers lack.
    constexpr DWORD highResolution = 0x00000002;
    timer_.reset(
        CreateWaitableTimerExW(nullptr, nullptr, manualReset | highResolution, TIMER_ALL_ACCESS));
    if (!timer_) {
        // Before Windows 10 1803 there are no high-resolution timers: a plain one, with the
        // system's timer resolution raised to a millisecond while the program runs.
        timer_.reset(CreateWaitableTimerExW(nullptr, nullptr, manualReset, TIMER_ALL_ACCESS));
        raisedTimerResolution_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    }
}

MessagePump::~MessagePump() {
    if (raisedTimerResolution_) {
        timeEndPeriod(1);
    }
}

void MessagePump::dispatch(MSG& message) {
    if (filter_ != nullptr && filter_->preTranslate(message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void MessagePump::DoEvents() {
    MSG message;
    while (!quitting_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Whoever posted it, the forecasts running end now rather than spin through their
            // waits on a pump that no longer sleeps; the event loop gets the message again,
            // which a nested pump must not swallow.
            quitting_ = true;
            if (filter_ != nullptr) {
                filter_->quitting();
            }
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        dispatch(message);
    }
}

bool MessagePump::Sleep(Timer interval) {
    // Relative due times are negative, in units of 100 ns.
    LARGE_INTEGER due;
    due.QuadPart = -((interval.count() + 99) / 100);
    HANDLE timer = timer_.get();
    if (quitting_ || timer == nullptr ||
        !SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
        return false;
    }
    // Left set when a message comes first: the next wait sets it afresh, which clears any
    // signal it has meanwhile, and a call fewer per wait is a round trip fewer to Wine's server.
    return MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
           WAIT_OBJECT_0;
}

int MessagePump::run() {
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        dispatch(message);
    }
    // -1: the queue failed, and message holds nothing.
    return got == 0 ? static_cast<int>(message.wParam) : EXIT_FAILURE;
}

}  // namespace ostavel::win32
