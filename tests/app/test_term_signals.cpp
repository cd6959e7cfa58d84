// Logout, kill or Ctrl+C: the editor shuts down as after an answered Quit, so what it
// received since it started is saved; nobody may be at the screen, so nothing asks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <csignal>

#include "EditorProcess.h"
#include "RunningApp.h"
#include "banks/librarian/LibrarianOps.h"
#include "banks/librarian/win/MBANK.h"
#include "banks/library/LibraryStore.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "support/TempHome.h"
#include "ui/toolkit/Seams.h"

namespace {

// The running editor, up as far as MIDI (which opens after the bank files are read);
// the exit question counts how often it is asked.
class SignalQuit : public ::testing::Test {
protected:
    apptest::RunningApp running;
    int asked = 0;
    void SetUp() override {
        EditX::AskExit = [this] {
            ++asked;
            return false;
        };
        ASSERT_TRUE(running.showUpToPages());
    }
    void TearDown() override {
        EditX::AskExit.reset();
        toolkit::setUnattended(false);
    }
};

}  // namespace

TEST_F(SignalQuit, AReceivedBankSurvivesSigterm) {
    // As a bank receive leaves it: a new program in a user bank slot.
    Declaration_Module::EVL_PROG[2][41].INITIALIZE();
    Declaration_Module::EVL_PROG[2][41].SetNameA(QStringLiteral("Survivor Pad"));
    QTimer::singleShot(0, [] {
        std::raise(SIGTERM);
        std::raise(SIGHUP);  // a second signal changes nothing
    });
    EXPECT_EQ(running.app.exec(), 0);
    EXPECT_EQ(asked, 0);
    QFile user(Declarations::App_App_Path + Declaration_Module::Data_User_File_Name());
    ASSERT_TRUE(user.open(QIODevice::ReadOnly));
    EXPECT_TRUE(user.readAll().contains("Survivor Pad"));
}

// A save that fails at a signal's quit (an autosave that can't be replaced, as one left
// by a run under another user) is printed on stderr and the program ends: no box waits
// for an answer that would never come.
TEST_F(SignalQuit, AFailedSaveIsPrintedAndNoBoxWaits) {
    ASSERT_FALSE(MBANK::exists());
    ASSERT_EQ(PROG_Lib_Module::CountText(1), "-");
    MBANK::ShowMe();  // the librarian saves the library at quit
    ASSERT_TRUE(PROG_Lib_Module::Libra_AddItem(Declaration_Module::EVL_EDIT, 1));
    const QString autosave = Librarian::AutosavePath();
    ASSERT_TRUE(QDir().mkpath(autosave));  // a folder where the file must go
    // A box that waits would hold the program for ever: each one is noted and closed.
    QStringList boxes;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            boxes << box->metaObject()->className();
            box->close();
        }
    });
    watch.start();
    QTimer::singleShot(0, [&] { std::raise(SIGTERM); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(running.app.exec(), 0);
    const std::string printed = testing::internal::GetCapturedStderr();
    QDir(autosave).removeRecursively();
    PROG_Lib_Module::Libra_ClearCat(1);
    delete MBANK::MBANK();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(' ').toStdString();
    EXPECT_NE(printed.find("save library failed"), std::string::npos) << printed;
    EXPECT_EQ(asked, 0);
}

// File > Quit on a full disk: the box that names the failed saves waits for an answer.
// A logout then must still end the editor, which has nothing left to save: exit 1, as
// the saves failed.
TEST(SignalQuitAfterMenuQuit, ASignalWhileTheFailedSavesBoxShowsEndsTheEditor) {
    da1test::TempHome home;
    using apptest::EditorProcess;
    EditorProcess editor(
        EditorProcess::Options{.once = EditorProcess::Once::QuitsByMenu, .home = home.path(), .diskFull = true});
    ASSERT_TRUE(editor.waitForError("box: Some data could not be saved at exit:"))
        << editor.errorOutput().toStdString();
    ASSERT_FALSE(editor.waitForEnd(0)) << "ended before the signal: " << editor.errorOutput().toStdString();
    editor.terminate();
    EXPECT_TRUE(editor.waitForEnd(30000)) << "the box held the editor";
    EXPECT_EQ(editor.exitStatus(), 1) << editor.errorOutput().toStdString();
}
