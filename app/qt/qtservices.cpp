#include "app/qt/qtservices.h"

#include <canberra.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QApplication>
#include <cstdint>

namespace ostavel {

QtEventPump::QtEventPump()
    : timer_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      notifier_(timer_, QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] {
        std::uint64_t expirations = 0;  // read, so that the loop does not wake for it again
        fired_ = read(timer_, &expirations, sizeof expirations) > 0;
    });
}

QtEventPump::~QtEventPump() {
    notifier_.setEnabled(false);
    close(timer_);
}

void QtEventPump::DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtEventPump::Sleep(Timer interval) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(interval);
    itimerspec when{};
    when.it_value = {static_cast<time_t>(seconds.count()),
                     static_cast<long>((interval - seconds).count())};
    // A button pressed now runs its forecast inside this call; that forecast's own waits
    // reuse the timer, which is harmless: the caller re-reads the clock either way.
    timerfd_settime(timer_, 0, &when, nullptr);
    fired_ = false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!fired_) {  // another event came first
        const itimerspec disarmed{};
        timerfd_settime(timer_, 0, &disarmed, nullptr);
    }
    return fired_;
}

DesktopBeeper::DesktopBeeper(const QString& appId) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
        ca_context_create(&context_) != CA_SUCCESS) {
        return;
    }
    const QByteArray id = appId.toUtf8();
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Ostavel", CA_PROP_APPLICATION_ID,
                            id.constData(), CA_PROP_APPLICATION_ICON_NAME, id.constData(), nullptr);
    const QString sound = QStringLiteral("org.gnome.desktop.sound");
    settings_ = std::make_unique<DesktopSettings>(std::vector<DesktopSettings::Setting>{
        {sound, QStringLiteral("event-sounds"),
         [this](const QVariant& on) {
             if (on.typeId() == QMetaType::Bool) {
                 eventSounds_ = on.toBool();
             }
         }},
        {sound, QStringLiteral("theme-name"), [this](const QVariant& name) {
             if (name.typeId() == QMetaType::QString && !name.toString().isEmpty()) {
                 theme_ = name.toString();
             }
         }}});
}

DesktopBeeper::~DesktopBeeper() {
    if (context_ != nullptr) {
        ca_context_destroy(context_);
    }
}

void DesktopBeeper::Beep() {
    if (context_ == nullptr) {
        QApplication::beep();
        return;
    }
    if (!eventSounds_) {
        return;
    }
    const QByteArray theme = theme_.toUtf8();
    // Played asynchronously by the sound server; a failure leaves the forecast as it is.
    ca_context_play(context_, 0, CA_PROP_EVENT_ID, "bell-window-system", CA_PROP_EVENT_DESCRIPTION,
                    "Forecast ready", CA_PROP_CANBERRA_XDG_THEME_NAME, theme.constData(),
                    CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr);
}

}  // namespace ostavel
