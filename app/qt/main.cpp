// The Linux program: the edition's window over the portable core, until it is closed.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>  // GNU basename, which leaves its argument alone

#include "app/qt/ostavelwindow.h"
#include "app/qt/qtservices.h"

int main(int argc, char* argv[]) {
    using namespace ostavel;
    // A platform chosen by name (offscreen, say) is the chooser's business; otherwise X11 or
    // Wayland must be there, or the toolkit would abort with advice that does not apply.
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    if (!set("QT_QPA_PLATFORM") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "%s needs a graphical session (X11 or Wayland), and neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set.\n",
                     argc > 0 ? basename(argv[0]) : "Ostavel");
        return 1;
    }
    QApplication application(argc, argv);
    const QString appId = QString::fromLatin1(thisEdition.desktopFileName);
    // On Wayland the desktop finds the window's icon and its entry by this id.
    QGuiApplication::setDesktopFileName(appId);
    SeededRandom random;
    SteadyClock clock;
    QtEventPump pump;
    DesktopBeeper beeper(appId);
    OstavelWindow window(thisEdition, {random, clock, pump, beeper});
    window.show();
    return QApplication::exec();
}
