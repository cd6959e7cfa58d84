#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QStyle>
#include <QAction>
#include <QTimer>

#include "RunningApp.h"
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Orv_FileTypes.h"
#include "core/win/App.h"
#include "core/win/IntroCon.h"
#include "core/win/MenuBarApp.h"
#include "editor/win/EditACon.h"
#include "editor/win/EditX.h"
#include "midi/MIDI_OSX_Module.h"
#include "performance/win/MousePad.h"
#include "performance/win/PerformanceWindow.h"
#include "performance/win/VPiano.h"
#include "stores/win/PhanSnd.h"
#include "ui/menus/MenuBars.h"
#include "platform/midi/LoopbackMidi.h"
#include "ui/params/VoicePage.h"

namespace {

bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}  // namespace

// The program's own start-up and quit, offscreen: the application object wires
// everything and opens, the editor window goes on screen before its pages exist and
// builds them a moment later, and quitting through the window saves every file.
TEST(Application, StartsBuildsItsPagesLateAndQuitsSavingEverything) {
    QStringList warnings;
    App::ShowWarning = [&](const QString& text) { warnings << text; };
    apptest::RunningApp running;
    App& app = running.app;
    EditX* w = running.window;
    EditX::AskExit = [] { return true; };
    w->show();

    // On a loaded machine the intro's timer can fire before the pages are built: the
    // window growing around its pages must leave the intro up.
    ASSERT_EQ(w->EdP()->voicePage(), nullptr) << "pages are built after the window shows";
    IntroCon* intro = w->IntroPanel();
    ASSERT_TRUE(w->TimerIntr()->isActive());
    w->TimerIntr()->stop();  // its 200 ms are up now, before the page build
    intro->ShowIntro(w->width(), w->height());
    ASSERT_TRUE(waitFor([&] { return w->EdP()->voicePage() != nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(intro->isVisible());
    // The bank files are read once the window is up: every slot holds a program.
    EXPECT_TRUE(Declaration_Module::EVL_PROG[0][0].OK());
    EXPECT_TRUE(Declaration_Module::EVL_PROG[9][98].OK());

    // The menu bar's overflow chevron is drawn by the application's style.
    const QImage chevron =
        app.style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16).toImage();
    int inked = 0;
    for (int y = 0; y < chevron.height(); ++y)
        for (int x = 0; x < chevron.width(); ++x) inked += qAlpha(chevron.pixel(x, y)) > 0;
    EXPECT_GT(inked, 10);

    // Menu "Edit" > "Voice" brings the window back.
    w->hide();
    MenuBarApp::instance()->voiceItem()->trigger();
    EXPECT_TRUE(w->isVisible());

    // Options > "X-Y Pad" opens the pad window; it keeps its preset in its own file at quit.
    QAction* pad = MenuBars::item(w, QStringLiteral("OptionsXYPad"));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    pad->trigger();
    ASSERT_TRUE(MousePad::exists());
    EXPECT_TRUE(MousePad::MousePad()->isVisible());

    // Quit as the user does: close the window, answer Yes.
    QTimer::singleShot(0, w, [w] { w->close(); });
    EXPECT_EQ(app.exec(), 0);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    for (const QString& file : {Declaration_Module::INI_File_Name(), Declaration_Module::MIDI_File_Name(),
                                Declaration_Module::Data_User_File_Name(), Declaration_Module::Data_Factory_File_Name()})
        EXPECT_TRUE(QFile::exists(Declarations::App_App_Path + file)) << file.toStdString();
    EXPECT_EQ(QFile(AppModel::path_Preferences() + "soundPad.prfn").size(), 100);
    App::ShowWarning.reset();
}

// A window that only hides when its close box is pressed (the phantom banks) does not
// call the quit off: the program ends and its shutdown saves the files.
TEST(Application, QuitsWithAWindowOpenThatOnlyHidesOnClose) {
    apptest::RunningApp running;
    EditX* w = running.window;
    EditX::AskExit = [] { return true; };
    w->show();
    PhanSnd::PhanSnd_()->show();
    QCoreApplication::processEvents();
    QTimer::singleShot(0, w, [w] { w->quitWithoutAsking(); });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(7); });  // a quit called off would stay here
    EXPECT_EQ(running.app.exec(), 0);
    EXPECT_TRUE(QFile::exists(Declarations::App_App_Path + Declaration_Module::INI_File_Name()));
}

// A quit the system asks for (logout, the application menu's Quit) first closes every
// window; the pianos and the pad only hide when their close box is pressed, but at a
// quit they close, so the quit goes on and the shutdown saves the pad's file.
TEST(Application, ASystemQuitClosesThePianoAndPadWindows) {
    apptest::RunningApp running;
    EditX* w = running.window;
    EditX::AskExit = [] { return true; };
    w->show();
    MousePad::ShowPad();
    VPiano::ShowPiano();
    QCoreApplication::processEvents();
    ASSERT_TRUE(MousePad::MousePad()->isVisible());
    PerformanceWindow::setQuitting(false);
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(7); });  // a quit called off would stay here
    EXPECT_EQ(running.app.exec(), 0);
    EXPECT_TRUE(PerformanceWindow::quitting());
    EXPECT_EQ(QFile(AppModel::path_Preferences() + "soundPad.prfn").size(), 100);
    PerformanceWindow::setQuitting(false);
}
