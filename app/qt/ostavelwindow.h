#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <optional>

#include "app/form.h"

class QLabel;
class QPushButton;

namespace ostavel {

// The form "Ostavel" in Qt Widgets: a fixed window over the picture of six bears, its nine
// labels and four game buttons. It only builds the controls, writes captions, paints the
// picture and hands the form its presses and keys.
class OstavelWindow final : public QWidget, public Captions {
    Q_OBJECT

public:
    OstavelWindow(const Edition& edition, const WindowServices& services,
                  QWidget* parent = nullptr);

    void setCaption(Label label, std::string_view text) override;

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
    QPixmap background_;
    std::optional<Form> form_;  // made once the controls it writes into exist
};

}  // namespace ostavel
