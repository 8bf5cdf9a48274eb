#pragma once

#include <QDBusMessage>
#include <QObject>
#include <functional>
#include <vector>

namespace ostavel {

// Settings of the desktop that the program follows, as the desktop's settings portal gives
// them: each read in the background at start and applied again whenever the user changes it
// while the program runs. Without a portal nothing is applied, and the program keeps its
// defaults.
class DesktopSettings final : public QObject {
    Q_OBJECT

public:
    struct Setting {
        QString group;  // e.g. org.gnome.desktop.sound
        QString key;
        std::function<void(const QVariant&)> apply;
    };

    explicit DesktopSettings(std::vector<Setting> settings, QObject* parent = nullptr);

private slots:
    // The portal's SettingChanged signal: the setting's group, its key and its new value.
    void changed(const QDBusMessage& change);

private:
    void apply(const QString& group, const QString& key, QVariant value);

    std::vector<Setting> settings_;
};

}  // namespace ostavel
