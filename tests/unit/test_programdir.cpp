// Where the program finds its resource and keeps its files: beside the executable in a build tree,
// per user when installed, and never beside an installed executable.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// A scratch tree that is also $XDG_CONFIG_HOME's parent while it lives.
struct Tree {
    // Saves XDG_CONFIG_HOME and points it at the tree's config directory; the destructor puts the
    // saved value back.
    Tree() : kept(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", Path("config").toUtf8()); }
    ~Tree() { qputenv("XDG_CONFIG_HOME", kept); }
    QString Path(const QString &rel) const { return dir.filePath(rel); }
    void Make(const QString &rel) const
    {
        QDir().mkpath(QFileInfo(Path(rel)).path());
        QFile f(Path(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The per-user directory under the redirected XDG_CONFIG_HOME.
    std::string PerUser() const { return Path("config/tinctor").toStdString(); }

    QTemporaryDir dir;
    QByteArray kept;
};

} // namespace

TEST(ProgramDir, LayoutDecidesResourceAndFiles)
{
    struct Case {
        const char *what;
        std::vector<QString> files;
        QString exeDir;
        QString resource; // in the tree
        bool perUser;
    };
    const Case cases[] = {
        {"build tree", {"build/TinctorV32.uir"}, "build", "build/TinctorV32.uir", false},
        {"installed", {"usr/share/tinctor/TinctorV32.uir"}, "usr/bin", "usr/share/tinctor/TinctorV32.uir", true},
        {"copied beside an installed one", {"usr/bin/TinctorV32.uir", "usr/share/tinctor/TinctorV32.uir"}, "usr/bin",
         "usr/bin/TinctorV32.uir", false},
        {"no resource anywhere", {}, "empty", "empty/TinctorV32.uir", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree;
        QDir().mkpath(tree.Path(c.exeDir));
        for (const QString &f : c.files)
            tree.Make(f);
        const std::string exeDir = tree.Path(c.exeDir).toStdString();
        EXPECT_EQ(ResourcePathFor(exeDir), tree.Path(c.resource).toStdString());
        EXPECT_EQ(ProgramDirFor(exeDir), c.perUser ? tree.PerUser() : exeDir);
        // The per-user directory must exist exactly when it is chosen.
        EXPECT_EQ(QFileInfo(tree.Path("config/tinctor")).isDir(), c.perUser) << "made only when used";
    }
}

TEST(ProgramDir, ReadOnlyBuildTreeFallsBackToThePerUserDirectory)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    Tree tree;
    tree.Make("build/TinctorV32.uir");
    // Removing write permission from the build directory forces the per-user fallback. Root
    // ignores such permissions, hence the skip above.
    ASSERT_TRUE(QFile::setPermissions(tree.Path("build"), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_EQ(ProgramDirFor(tree.Path("build").toStdString()), tree.PerUser());
    // Write permission is restored so QTemporaryDir can remove the tree.
    QFile::setPermissions(tree.Path("build"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
