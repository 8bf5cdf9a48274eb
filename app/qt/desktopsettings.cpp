#include "app/qt/desktopsettings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace ostavel {

namespace portal {
const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings = QStringLiteral("org.freedesktop.portal.Settings");
}  // namespace portal

DesktopSettings::DesktopSettings(std::vector<Setting> settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Listening before reading: a change made between the two is not missed.
    bus.connect(portal::service, portal::path, portal::settings, QStringLiteral("SettingChanged"),
                this, SLOT(changed(QDBusMessage)));
    for (const Setting& setting : settings_) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            portal::service, portal::path, portal::settings, QStringLiteral("Read"));
        call << setting.group << setting.key;
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, group = setting.group, key = setting.key](QDBusPendingCallWatcher* reply) {
                    const QDBusPendingReply<QVariant> value = *reply;
                    if (value.isValid()) {
                        apply(group, key, value.value());
                    }
                    reply->deleteLater();
                });
    }
}

void DesktopSettings::changed(const QDBusMessage& change) {
    const QList<QVariant> arguments = change.arguments();  // group, key, value
    if (arguments.size() == 3) {
        apply(arguments[0].toString(), arguments[1].toString(), arguments[2]);
    }
}

void DesktopSettings::apply(const QString& group, const QString& key, QVariant value) {
    // The portal hands a setting back as a variant, older versions as a variant in a variant.
    while (value.canConvert<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    for (const Setting& setting : settings_) {
        if (setting.group == group && setting.key == key) {
            setting.apply(value);
        }
    }
}

}  // namespace ostavel
