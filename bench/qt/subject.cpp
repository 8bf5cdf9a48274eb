// The benchmark's subject on Qt, as the Linux programs run: the Ostavel window and a bare one.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/qt/ostavelwindow.h"
#include "app/qt/qtservices.h"
#include "bench/subject.h"

namespace ostavel::bench {

namespace {

// Shows the window and paints it, once the display server has it on screen.
void showPainted(QWidget& window) {
    window.show();
    if (QTest::qWaitForWindowExposed(&window)) {
        window.repaint();
    }
}

class QtToolkit final : public Toolkit {
public:
    EventPump& pump() override { return pump_; }

    Captions& showOstavel(const WindowServices& services) override {
        ostavel_ = std::make_unique<OstavelWindow>(thisEdition, services);
        showPainted(*ostavel_);
        return *ostavel_;
    }

    void showBare() override {
        const layout::Pixels size = layout::pixels(layout::clientArea);
        bare_ = std::make_unique<QLabel>(QStringLiteral("ロト6の予想です"));
        bare_->setFixedSize(size.width, size.height);
        showPainted(*bare_);
    }

    void click(Button button) override {
        const std::string_view name = layout::controls[layout::rowOf(button)].name;
        ostavel_->findChild<QPushButton*>(QString::fromUtf8(name.data(), name.size()))->click();
    }

private:
    QtEventPump pump_;
    std::unique_ptr<OstavelWindow> ostavel_;
    std::unique_ptr<QLabel> bare_;
};

}  // namespace

}  // namespace ostavel::bench

int main(int argc, char* argv[]) {
    const QApplication application(argc, argv);
    ostavel::bench::QtToolkit toolkit;
    return ostavel::bench::runSubject(toolkit);
}
