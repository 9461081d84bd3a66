#include "app/startup.h"
#include <QApplication>
#include <cstdio>
#include <cstdlib>

// Without a display Qt would abort on its own; say what to do instead.
static bool HasDisplay()
{
    const char *platform = getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string(platform).rfind("xcb", 0) != 0)
        return true;
    return (getenv("DISPLAY") && *getenv("DISPLAY")) || (getenv("WAYLAND_DISPLAY") && *getenv("WAYLAND_DISPLAY"));
}

int main(int argc, char **argv)
{
    if (!HasDisplay()) {
        fprintf(stderr, "tinctor: no display to open the window on. Without a desktop, run it under a virtual X "
                        "server: xvfb-run -a %s\n", argv[0]);
        return -1;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("tinctor");
    QGuiApplication::setDesktopFileName("tinctor"); // the menu entry's icon on Wayland
    return TinctorMain(argc, argv, StartOptions{});
}
