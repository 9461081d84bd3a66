#pragma once
// Starts the program on the real resource in a fresh program directory, with popups scripted,
// for panel tests that drive its callbacks. Header only: include it from the test file.
#include "app/startup.h"
#include "link_probe.h"
#include "platform/popup.h"
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

// A loopback port nobody listens on: a connection attempt is refused at once.
inline int ClosedLoopbackPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Connection settings in the program directory: TCP/IP to 127.0.0.1:port.
inline void WriteTcpSettings(const QString &dir, int port)
{
    QFile f(dir + "/ComSettings.cfg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString("1\n1\n1\n127.0.0.1\n%1\n").arg(port).toUtf8());
}

inline int StartTestProgram(const QString &dir, const std::string &resource = TINCTOR_UIR_PATH)
{
    PopupSeamEnable(true);
    PopupSeamClear();
    StartOptions opts;
    opts.programDir = dir.toStdString();
    opts.resourcePath = resource;
    return StartProgram(opts);
}

// One program for the whole test suite, started with no sensor reachable (refused at once).
class ProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        WriteTcpSettings(dir->path(), ClosedLoopbackPort());
        started = StartTestProgram(dir->path()) == 0;
        InstallLinkProbe();
    }
    static void TearDownTestSuite()
    {
        ShutdownProgram();
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(started) << "the program did not start";
        PopupSeamClear();
    }
    static inline QTemporaryDir *dir = nullptr;
    static inline bool started = false;
};
