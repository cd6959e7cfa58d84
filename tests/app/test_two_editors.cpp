// Two editors on one folder of kept files: the second would read them and, quitting
// last, write over everything the first saved. The second says so and ends at once,
// writing nothing; a lock left by an editor that was killed is taken over.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QMap>
#include <QTimer>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "EditorProcess.h"
#include "RunningApp.h"
#include "core/Categories.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "platform/FolderLock.h"
#include "support/TempHome.h"
#include "support/VirtualDA1.h"

namespace twoeditors {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray tagged(const char* startTag, const char* endTag, int count) {
    QByteArray out(startTag);
    for (int i = 0; i < count; ++i) out += da1test::VirtualDA1::testRecord(300 + i);
    return out + endTag;
}

// A folder as a musician's editor leaves it; the main settings file is short, as an
// older editor wrote it, so that one written again differs in its bytes too.
void fill(const QString& home) {
    QByteArray settings("\n\n0\n0\n0\n");
    for (int c = 0; c < 24; ++c) settings += "My Category " + QByteArray::number(c) + "\n";
    settings += "3\n";
    ASSERT_TRUE(writeFile(home + "/tembrolt.ini", settings));
    ASSERT_TRUE(writeFile(home + "/vekdsipas.ini", "0\n0\n0\nin\nkeys\nout\non\non\noff\noff\n"));
    ASSERT_TRUE(writeFile(home + "/vorn_user.dat", tagged("Rozav12 Data>", "<Rozav12 Data", 495)));
    ASSERT_TRUE(writeFile(home + "/vorn_factory.dat", tagged("Rozav12 Data>", "<Rozav12 Data", 495)));
    ASSERT_TRUE(writeFile(home + "/da1lib.ini", tagged("Rozav12 Libr>", "<Rozav12 Libr", 3)));
}

// Every file under a folder: its bytes, and the file itself (a file written anew, even
// with the same bytes, is another file or has another time).
struct Seen {
    QByteArray bytes;
    ino_t inode = 0;
    qint64 modifiedNs = 0;
    bool operator==(const Seen&) const = default;
};
QMap<QString, Seen> everyFile(const QString& folder) {
    QMap<QString, Seen> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        Seen seen;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) seen.bytes = f.readAll();
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            seen.inode = st.st_ino;
            seen.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        }
        files.insert(path.mid(folder.size()), seen);
    }
    return files;
}

qint64 lockHolder(const QString& home) {
    QLockFile probe(home + "/" + FolderLock::kFileName);
    qint64 pid = 0;
    QString host, program;
    return probe.getLockInfo(&pid, &host, &program) ? pid : 0;
}

class TwoEditors : public ::testing::Test {
protected:
    da1test::TempHome home;
    QStringList warnings;
    void SetUp() override {
        App::ShowWarning = [this](const QString& text) { warnings << text; };
        EditX::AskExit = [] { return true; };
        fill(home.path());
    }
    void TearDown() override {
        App::ShowWarning.reset();
        EditX::AskExit.reset();
    }
    QString lockPath() const { return home.path() + "/" + FolderLock::kFileName; }

    // Quits as the user does (close the window, answer Yes).
    static void quit(apptest::RunningApp& running) {
        QTimer::singleShot(0, running.window, [w = running.window] { w->close(); });
        EXPECT_EQ(running.app.exec(), 0);
    }
};

}  // namespace twoeditors

using twoeditors::TwoEditors;

TEST_F(TwoEditors, TheSecondOnTheSameFilesSaysSoAndEndsWithoutWritingAnything) {
    {
        apptest::RunningApp first;
        ASSERT_TRUE(first.showUpToPages());
        EXPECT_EQ(twoeditors::lockHolder(home.path()), QCoreApplication::applicationPid());
        // The first has run for hours: its lock file is old, and still it holds.
        const timespec hoursAgo{::time(nullptr) - 5 * 3600, 0};
        const timespec times[2] = {hoursAgo, hoursAgo};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(lockPath()).constData(), times, 0), 0);
        const QMap<QString, twoeditors::Seen> before = twoeditors::everyFile(home.path());

        apptest::EditorProcess second(home.path(), apptest::EditorProcess::Once::EndsBySignal);
        ASSERT_TRUE(second.waitForEnd());
        const QString said = second.errorOutput();
        EXPECT_FALSE(second.running()) << "it started as if alone";
        EXPECT_EQ(second.exitStatus(), Startup::kFolderInUse) << said.toStdString();
        const QString message = "The DA-1 Editor is already running on the files in " + home.path() + "/";
        EXPECT_TRUE(said.contains("box: " + message)) << said.toStdString();  // where a person waits
        EXPECT_TRUE(said.contains("da1editor: " + message)) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("process %1 ").arg(QCoreApplication::applicationPid())))
            << said.toStdString();
        const QMap<QString, twoeditors::Seen> after = twoeditors::everyFile(home.path());
        EXPECT_EQ(after.keys(), before.keys());
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString() << " was written";

        // The first goes on, and its quit saves as ever.
        quit(first);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        QFile settings(Declarations::App_App_Path + Declaration_Module::INI_File_Name());
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        EXPECT_EQ(settings.readAll().count('\n'), 49);
        EXPECT_TRUE(QFile::exists(lockPath())) << "let go before the program ends";
    }
    EXPECT_FALSE(QFile::exists(lockPath()));
}

TEST_F(TwoEditors, ALockLeftByAKilledEditorIsTakenOver) {
    {
        apptest::EditorProcess killed(home.path(), apptest::EditorProcess::Once::Runs);
        ASSERT_TRUE(killed.waitUntilRunning());
        ASSERT_TRUE(killed.running()) << killed.errorOutput().toStdString();
        ASSERT_EQ(twoeditors::lockHolder(home.path()), killed.pid());
        killed.kill();
    }
    ASSERT_TRUE(QFile::exists(lockPath()));
    {
        apptest::RunningApp editor;
        ASSERT_NE(editor.window, nullptr);
        ASSERT_TRUE(editor.showUpToPages());
        EXPECT_EQ(twoeditors::lockHolder(home.path()), QCoreApplication::applicationPid());
        EXPECT_EQ(PROG_Lib_Module::CatLabel[5], "My Category 5");
        quit(editor);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    }
    EXPECT_FALSE(QFile::exists(lockPath()));
}
