// Logout, kill or Ctrl+C: the editor shuts down as after an answered Quit, so what it
// received since it started is saved.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <csignal>

#include "RunningApp.h"
#include "editor/win/EditACon.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"

TEST(TermSignals, AReceivedBankSurvivesSigterm) {
    apptest::RunningApp running;
    EditX* w = running.window;
    int asked = 0;
    EditX::AskExit = [&] {
        ++asked;
        return false;
    };
    w->show();
    // Up as far as MIDI, which opens after the bank files are read.
    QElapsedTimer t;
    t.start();
    while (!w->EdP()->voicePage() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_NE(w->EdP()->voicePage(), nullptr);
    QCoreApplication::processEvents();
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
    EditX::AskExit.reset();
}
