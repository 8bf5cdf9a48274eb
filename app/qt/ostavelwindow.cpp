#include "app/qt/ostavelwindow.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <iterator>

namespace ostavel {

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect toQRect(layout::Twips place) {
    const layout::Pixels p = layout::pixels(place);
    return {p.left, p.top, p.width, p.height};
}

QColor toQColor(layout::Rgb rgb) {
    return {rgb.red, rgb.green, rgb.blue};
}

// Set by pixel size, so the layout does not depend on the screen's resolution. A font with no
// faces of its own is the toolkit's label font.
void applyFont(QLabel* label, const layout::Font& font) {
    if (font.faces.empty()) {
        return;
    }
    QFont qfont;
    QStringList families;
    std::ranges::transform(font.faces, std::back_inserter(families), toQString);
    qfont.setFamilies(families);
    qfont.setStyleHint(font.fixedPitch ? QFont::TypeWriter : QFont::SansSerif);
    qfont.setFixedPitch(font.fixedPitch);
    qfont.setPixelSize(font.pixelSize);
    qfont.setWeight(font.bold ? QFont::Bold : QFont::Normal);
    label->setFont(qfont);
}

// The system-coloured labels are opaque boxes in the text-area colours, white and black by
// default, so on the white bubbles they do not show as boxes.
void applyInk(QLabel* label, const layout::Control& control, const Edition& edition) {
    QPalette palette = label->palette();
    const std::optional<Rgb> ink = layout::inkColour(control, edition);
    palette.setColor(QPalette::WindowText, ink ? toQColor(*ink) : palette.color(QPalette::Text));
    if (control.opaque) {
        palette.setColor(QPalette::Window, palette.color(QPalette::Base));
        label->setAutoFillBackground(true);
    }
    label->setPalette(palette);
}

// A picture as the build stores it, a binary PPM, named so that no format has to be guessed.
QPixmap picture(const QString& path) {
    const QImage image(path, "PPM");
    if (image.isNull()) {
        qWarning("Ostavel: the picture %s is missing from the program", qPrintable(path));
    }
    return QPixmap::fromImage(image);
}

// Orca speaks an object of the notification role when it is shown, even hidden, where it
// ignores a label's new text. Its name is the announcement, set with no event of its own,
// which Orca would speak as well.
class Notification final : public QAccessibleWidget {
public:
    explicit Notification(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? widget()->property("announcement").toString()
                                         : QAccessibleWidget::text(kind);
    }
};

// Asked before Qt's own factory, as it is installed after it.
QAccessibleInterface* notifications(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget != nullptr && widget->property("announcement").isValid()
               ? new Notification(widget)
               : nullptr;
}

KeyPress keyPress(const QKeyEvent& key) {
    const int k = key.key();
    return {k == Qt::Key_Return || k == Qt::Key_Enter ? KeyPress::Key::Enter
            : k == Qt::Key_Escape                     ? KeyPress::Key::Escape
                                                      : KeyPress::Key::Other,
            (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier, key.isAutoRepeat()};
}

}  // namespace

OstavelWindow::OstavelWindow(const Edition& edition, const WindowServices& services,
                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(toQString(layout::windowName));
    setWindowTitle(toQString(layout::title));
    setWindowIcon(QIcon(picture(QStringLiteral(":/ostavel/icon"))));
    // A fixed window offers no maximise button, whichever decoration draws its frame.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(toQRect(layout::clientArea).size());
    // Made in tab order, so the focus chain is the table's.
    for (const layout::Control& control : layout::controls) {
        if (control.kind == layout::Kind::Button) {
            addButton(control);
        } else {
            addLabel(control, edition);
        }
    }
    // Above every label: the message line's box overlaps the tops of two buttons.
    for (QPushButton* button : buttons_) {
        button->raise();
    }
    QAccessible::installFactory(notifications);
    for (QWidget*& notification : notifications_) {
        notification = new QWidget(this);
        notification->setProperty("announcement", QString());
        notification->hide();
    }
    form_.emplace(edition, *this, services);
    // GNOME's switch, which the settings portal gives any desktop that keeps it.
    settings_ = std::make_unique<DesktopSettings>(std::vector<DesktopSettings::Setting>{
        {QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"),
         [this](const QVariant& on) {
             if (on.typeId() == QMetaType::Bool) {
                 form_->setReducedMotion(!on.toBool());
             }
         }}});
}

void OstavelWindow::announce(Announcement /*kind*/, std::string_view text) {
    QWidget* notification = notifications_[nextNotification_++ % notifications_.size()];
    notification->setProperty("announcement", toQString(text));
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void OstavelWindow::addLabel(const layout::Control& control, const Edition& edition) {
    auto* label = new QLabel(toQString(layout::initialText(control, edition)), this);
    label->setObjectName(toQString(control.name));
    label->setGeometry(toQRect(control.place));
    // Text is laid out from the top of the box, as the bubbles and lines were drawn for.
    const Qt::Alignment horizontal =
        control.align == layout::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    applyFont(label, control.font);
    applyInk(label, control, edition);
    labels_[static_cast<std::size_t>(static_cast<int>(control.label) - 1)] = label;
}

void OstavelWindow::addButton(const layout::Control& control) {
    auto* button = new QPushButton(toQString(control.text), this);
    button->setObjectName(toQString(control.name));
    button->setGeometry(toQRect(control.place));
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this,
            [this, which = control.button] { form_->press(which); });
    if (control.button == Button::miniroto) {
        button->setFocus();
    }
    buttons_[static_cast<std::size_t>(control.button)] = button;
}

bool OstavelWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto* button = std::find(buttons_.begin(), buttons_.end(), watched);
    if (event->type() != QEvent::KeyPress || button == buttons_.end()) {
        return QWidget::eventFilter(watched, event);
    }
    return form_->key(static_cast<Button>(button - buttons_.begin()),
                      keyPress(static_cast<const QKeyEvent&>(*event)));
}

void OstavelWindow::setCaption(Label which, std::string_view text) {
    labels_[static_cast<std::size_t>(static_cast<int>(which) - 1)]->setText(toQString(text));
}

const QPixmap& OstavelWindow::background() {
    // The 2x picture keeps the bears crisp on a high-resolution screen.
    const bool highResolution = devicePixelRatioF() > 1.0;
    if (background_.isNull() || (background_.devicePixelRatio() > 1.0) != highResolution) {
        background_ = picture(highResolution ? QStringLiteral(":/ostavel/background@2x")
                                             : QStringLiteral(":/ostavel/background"));
        background_.setDevicePixelRatio(highResolution ? 2.0 : 1.0);
    }
    return background_;
}

void OstavelWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, background());
}

void OstavelWindow::closeEvent(QCloseEvent* event) {
    form_->close();
    event->accept();
}

}  // namespace ostavel
