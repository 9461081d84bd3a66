#include <QApplication>
#include <gtest/gtest.h>

#include "app/startup.h"

// Every test program owns one QApplication: panel, socket and serial-port code all need an event loop.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The link shows its status and popups in the panels, as in the program.
    InstallLinkHooks();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
