#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "app/form.h"
#include "app/qt/desktopsettings.h"

class QLabel;
class QPushButton;

namespace ostavel {

// The form "Ostavel" in Qt Widgets: a fixed window over the picture of six bears, its nine
// labels and four game buttons. It only builds the controls, writes captions, paints the
// picture, hands the form its presses, keys and the desktop's reduced-motion setting, and
// delivers the form's announcements to a screen reader.
class OstavelWindow final : public QWidget, public Window {
    Q_OBJECT

public:
    OstavelWindow(const Edition& edition, const WindowServices& services,
                  QWidget* parent = nullptr);

    void setCaption(Label label, std::string_view text) override;
    // Through a notification object, which Orca speaks as it is shown.
    void announce(Announcement kind, std::string_view text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void addLabel(const layout::Control& control, const Edition& edition);
    void addButton(const layout::Control& control);
    const QPixmap& background();

    std::array<QLabel*, 9> labels_{};
    std::array<QPushButton*, 4> buttons_{};  // by Button
    // Never shown, and taken in turn: Orca reads an object's name when it comes to its event,
    // so an announcement must not replace the one before on the same object.
    std::array<QWidget*, 4> notifications_{};
    std::size_t nextNotification_ = 0;
    QPixmap background_;
    std::optional<Form> form_;  // made once the controls it writes into exist
    std::unique_ptr<DesktopSettings> settings_;
};

}  // namespace ostavel
