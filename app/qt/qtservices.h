#pragma once

#include <QSocketNotifier>
#include <QString>
#include <memory>

#include "app/qt/desktopsettings.h"
#include "runtime/beeper.h"
#include "runtime/eventpump.h"

struct ca_context;

namespace ostavel {

// The event pump of a Qt application's main thread.
class QtEventPump final : public EventPump {
public:
    QtEventPump();
    ~QtEventPump() override;
    QtEventPump(const QtEventPump&) = delete;
    QtEventPump& operator=(const QtEventPump&) = delete;

    void DoEvents() override;
    // Sleeps in the event loop itself, until a window event or the time is up: a timer file
    // descriptor, set to the nanosecond, wakes the loop once, on time, where Qt's timers
    // count in whole milliseconds and would end each wait up to one late.
    bool Sleep(Timer interval) override;

private:
    int timer_;  // a timerfd on CLOCK_MONOTONIC
    QSocketNotifier notifier_;
    bool fired_ = false;
};

// The system beep. On X, the display server's bell: the desktop turns it into the user's alert
// sound, or a flash for those who asked for one. Wayland has no bell, so there it is the
// freedesktop sound theme's window-system bell, played through libcanberra on the desktop's
// sound server, following the sound theme and the event-sounds switch as the desktop's settings
// give them. Without a sound server or a theme it stays silent and says nothing: a beep is never
// worth an error.
class DesktopBeeper final : public Beeper {
public:
    // appId names the program to the sound server, as the desktop knows it.
    explicit DesktopBeeper(const QString& appId);
    ~DesktopBeeper() override;
    DesktopBeeper(const DesktopBeeper&) = delete;
    DesktopBeeper& operator=(const DesktopBeeper&) = delete;

    void Beep() override;

private:
    ca_context* context_ = nullptr;  // none where the display server has a bell
    bool eventSounds_ = true;
    QString theme_ = QStringLiteral("freedesktop");
    std::unique_ptr<DesktopSettings> settings_;
};

}  // namespace ostavel
