// Two editors on one folder of kept files: the second would read them and, quitting
// last, write over everything the first saved. The second says so and ends at once,
// writing nothing; a lock left by an editor that was killed is taken over.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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

// The process that holds a folder, as a third editor would be told it; 0 when none.
qint64 holderOf(const QString& folder) {
    FolderLock probe(folder + "/");
    if (probe.take() != FolderLock::Outcome::InUse) return 0;
    const QString holder = probe.holder();
    return holder.startsWith("process ") ? holder.section(' ', 1, 1).toLongLong() : -1;
}

// A second editor that found `folder` held by `holder`: it said so in its box and ended
// with the status for that.
void expectItEndsNaming(apptest::EditorProcess& second, const QString& folder, qint64 holder) {
    ASSERT_TRUE(second.waitForEnd());
    const QString said = second.errorOutput();
    EXPECT_EQ(second.exitStatus(), Startup::kFolderInUse) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("box: The DA-1 Editor is already running on the files in %1/ (process %2 ")
                                  .arg(folder)
                                  .arg(holder)))
        << said.toStdString();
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
        EXPECT_EQ(twoeditors::holderOf(home.path()), QCoreApplication::applicationPid());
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
        // Let go once the quit has written its files, before the program ends.
        EXPECT_EQ(twoeditors::holderOf(home.path()), 0) << "still held after the quit";
    }
    EXPECT_EQ(twoeditors::holderOf(home.path()), 0);
}

TEST_F(TwoEditors, ALockLeftByAKilledEditorIsTakenOver) {
    {
        apptest::EditorProcess killed(home.path(), apptest::EditorProcess::Once::Runs);
        ASSERT_TRUE(killed.waitUntilRunning());
        ASSERT_TRUE(killed.running()) << killed.errorOutput().toStdString();
        ASSERT_EQ(twoeditors::holderOf(home.path()), killed.pid());
        killed.kill();
    }
    {
        apptest::RunningApp editor;
        ASSERT_NE(editor.window, nullptr);
        ASSERT_TRUE(editor.showUpToPages());
        EXPECT_EQ(twoeditors::holderOf(home.path()), QCoreApplication::applicationPid());
        EXPECT_EQ(PROG_Lib_Module::CatLabel[5], "My Category 5");
        quit(editor);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    }
    EXPECT_EQ(twoeditors::holderOf(home.path()), 0);
}

// A full disk, from the start: no file can be made or grow, and still the second
// editor finds the first one there and ends without touching the files.
TEST_F(TwoEditors, OnAFullDiskTheSecondFindsTheFirstAndEnds) {
    using apptest::EditorProcess;
    EditorProcess first(EditorProcess::Options{.home = home.path(), .diskFull = true});
    ASSERT_TRUE(first.waitUntilRunning());
    ASSERT_TRUE(first.running()) << first.errorOutput().toStdString();
    EXPECT_FALSE(first.errorOutput().contains("could not be locked")) << first.errorOutput().toStdString();
    const QMap<QString, twoeditors::Seen> before = twoeditors::everyFile(home.path());

    EditorProcess second(
        EditorProcess::Options{.once = EditorProcess::Once::EndsBySignal, .home = home.path(), .diskFull = true});
    twoeditors::expectItEndsNaming(second, home.path(), first.pid());
    EXPECT_TRUE(twoeditors::everyFile(home.path()) == before);
}

// Where no lock can be had at all (here a file stands where the folder should be), the
// editor runs, and the user is told that another one would go unnoticed: in a box, not
// only on stderr, which nobody reads who started it from the desktop.
TEST_F(TwoEditors, WhereNoLockCanBeHadTheUserIsTold) {
    ASSERT_TRUE(twoeditors::writeFile(home.path() + "/not-a-folder", "x"));
    const QString folder = home.path() + "/not-a-folder/home";
    apptest::EditorProcess editor(folder, apptest::EditorProcess::Once::EndsBySignal);
    ASSERT_TRUE(editor.waitForEnd());
    const QString said = editor.errorOutput();
    EXPECT_TRUE(editor.running()) << said.toStdString();
    EXPECT_TRUE(said.contains("box: The files in " + folder + "/ could not be locked for this editor"))
        << said.toStdString();
}

// Two editors run from two folders, each with its own settings and banks, share the
// generator and pad records in the user's configuration folder: the second would write
// over the first one's at its quit. It says so and ends without touching them.
TEST_F(TwoEditors, TheRecordsInTheConfigurationFolderAreHeldToo) {
    // This program in two folders of its own, each its program's folder of kept files;
    // beside it, so that a link (not a copy) will do.
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const QString beside = QFileInfo(self).absolutePath() + "/two-editors-XXXXXX";
    QTemporaryDir folderA(beside), folderB(beside), config;
    for (const QTemporaryDir* d : {&folderA, &folderB, &config}) ASSERT_TRUE(d->isValid());
    const QString programA = folderA.filePath("editor"), programB = folderB.filePath("editor");
    for (const QString& program : {programA, programB})
        ASSERT_EQ(::link(QFile::encodeName(self).constData(), QFile::encodeName(program).constData()), 0)
            << std::strerror(errno);
    const QString records = config.path() + "/Vorn Editor";
    ASSERT_TRUE(QDir().mkpath(records));
    ASSERT_TRUE(twoeditors::writeFile(records + "/soundMorph.prfn", QByteArray(2100, '\1')));

    using apptest::EditorProcess;
    EditorProcess first(EditorProcess::Options{.configHome = config.path(), .program = programA});
    ASSERT_TRUE(first.waitUntilRunning());
    ASSERT_TRUE(first.running()) << first.errorOutput().toStdString();
    const QMap<QString, twoeditors::Seen> before = twoeditors::everyFile(config.path());

    EditorProcess second(EditorProcess::Options{
        .once = EditorProcess::Once::EndsBySignal, .configHome = config.path(), .program = programB});
    twoeditors::expectItEndsNaming(second, records, first.pid());
    EXPECT_TRUE(twoeditors::everyFile(config.path()) == before);
    EXPECT_EQ(QDir(folderB.path()).entryList(QDir::Files), QStringList{"editor"}) << "its own files were written";
}
