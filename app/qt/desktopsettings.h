#pragma once

#include <QDBusMessage>
#include <QObject>
#include <functional>
#include <vector>

using GSettings = struct _GSettings;

namespace ostavel {

// Settings of the desktop that the program follows: each read in the background at start and
// applied again whenever the user changes it while the program runs. They come from the
// desktop's settings portal, which every desktop that keeps them offers a sandboxed program
// too, or, where no portal answers, from GSettings itself. Where neither has a setting, the
// program keeps its default.
class DesktopSettings final : public QObject {
    Q_OBJECT

public:
    struct Setting {
        QString group;  // e.g. org.gnome.desktop.sound
        QString key;
        std::function<void(const QVariant&)> apply;
    };

    explicit DesktopSettings(std::vector<Setting> settings, QObject* parent = nullptr);
    ~DesktopSettings() override;
    DesktopSettings(const DesktopSettings&) = delete;
    DesktopSettings& operator=(const DesktopSettings&) = delete;

private slots:
    // The portal's SettingChanged signal: the setting's group, its key and its new value.
    void changed(const QDBusMessage& change);

private:
    void apply(const QString& group, const QString& key, QVariant value);
    void followGSettings(const Setting& setting);
    static void changedInGSettings(GSettings* settings, const char* key, void* self);

    std::vector<Setting> settings_;
    std::vector<GSettings*> gsettings_;  // owned
};

}  // namespace ostavel
