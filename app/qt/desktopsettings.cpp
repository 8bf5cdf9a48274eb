#include "app/qt/desktopsettings.h"

// GLib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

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

namespace {

// The kinds of value the program's settings have: switches and names.
QVariant toQVariant(GVariant* value) {
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) {
        return g_variant_get_boolean(value) != FALSE;
    }
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
        return QString::fromUtf8(g_variant_get_string(value, nullptr));
    }
    return {};
}

}  // namespace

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
                [this, &setting](QDBusPendingCallWatcher* reply) {
                    const QDBusPendingReply<QVariant> value = *reply;
                    if (value.isValid()) {
                        apply(setting.group, setting.key, value.value());
                    } else {
                        followGSettings(setting);
                    }
                    reply->deleteLater();
                });
    }
}

DesktopSettings::~DesktopSettings() {
    for (GSettings* settings : gsettings_) {
        g_signal_handlers_disconnect_by_data(settings, this);
        g_object_unref(settings);
    }
}

void DesktopSettings::followGSettings(const Setting& setting) {
    // GSettings aborts the program for a schema or key it does not know: asked first.
    const QByteArray group = setting.group.toUtf8(), key = setting.key.toUtf8();
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source != nullptr
                                  ? g_settings_schema_source_lookup(source, group.constData(), TRUE)
                                  : nullptr;
    const bool known = schema != nullptr && g_settings_schema_has_key(schema, key.constData());
    if (schema != nullptr) {
        g_settings_schema_unref(schema);
    }
    if (!known) {
        return;
    }
    GSettings* settings = g_settings_new(group.constData());
    gsettings_.push_back(settings);
    // Connected before the first read, which is what has GSettings report changes at all.
    g_signal_connect(settings, ("changed::" + key).constData(), G_CALLBACK(changedInGSettings),
                     this);
    changedInGSettings(settings, key.constData(), this);
}

void DesktopSettings::changedInGSettings(GSettings* settings, const char* key, void* self) {
    gchar* group = nullptr;
    g_object_get(settings, "schema-id", &group, nullptr);
    GVariant* value = g_settings_get_value(settings, key);
    static_cast<DesktopSettings*>(self)->apply(QString::fromUtf8(group), QString::fromUtf8(key),
                                               toQVariant(value));
    g_variant_unref(value);
    g_free(group);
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
