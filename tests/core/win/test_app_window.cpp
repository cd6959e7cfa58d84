#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>

#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "core/Declarations.h"
#include "platform/KeepAside.h"
#include "core/win/App.h"
#include "core/win/IntroCon.h"
#include "core/win/MenuBarApp.h"
#include "editor/win/EditX.h"
#include "editor/win/TopFrame.h"
#include "support/FreshProcess.h"
#include "ui/toolkit/Displays.h"

namespace {
class Thrower : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("handler failed");
        return QObject::event(e);
    }
};
}  // namespace

namespace {

// The window's first opening.
void firstOpening() {
    QTemporaryDir dir;
    Declarations::App_App_Path = dir.path() + "/";
    QFile bad(dir.path() + "/vorn_user.dat");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(506906, '\x55'));
    bad.close();
    KeepAside::clear();
    QStringList warnings;
    const auto saved = App::ShowWarning.state();
    App::ShowWarning = [&](const QString& text) { warnings << text; };
    Declaration_Module::EVL_EDIT.INITIALIZE();
    Declaration_Module::EVL_EDIT.SetNameA("  Warm Pad  ");
    EditX* w = EditX::instance();
    ProgramHooks::views = w->views();
    w->show();
    EXPECT_TRUE(warnings.isEmpty());  // not while the window is still opening
    // Opening shows the edit buffer's name and starts the intro.
    EXPECT_EQ(w->DSPL()->OLED()->CurSndT, "Warm Pad");
    EXPECT_TRUE(w->TimerIntr()->isActive() || w->IntroPanel()->isVisible());
    for (int i = 0; i < 50 && warnings.isEmpty(); ++i) QApplication::processEvents();
    App::ShowWarning.restore(saved);
    Declarations::App_App_Path.clear();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("vorn_user.dat"));
    EXPECT_TRUE(warnings[0].contains("kept as vorn_user.dat.bad"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/vorn_user.dat.bad"));
    EXPECT_TRUE(KeepAside::message().isEmpty());  // named once
    KeepAside::clear();  // no longer told from here on
}

}  // namespace

TEST(EditorWindow, OpeningNamesTheProgramAndTheBankFilesKeptAside) { da1test::inFreshProcess(firstOpening); }

TEST(EditorWindow, FillsEveryBankSlotAndAsksBeforeClosing) {
    Declaration_Module::EVL_EDIT.INITIALIZE();
    Declaration_Module::EVL_EDIT.SetNameA("  Warm Pad  ");
    EditX* w = EditX::instance();
    ASSERT_EQ(w, EditX::instance());
    ProgramHooks::views = w->views();
    w->show();
    // Every bank slot holds a whole program once the window is open.
    EXPECT_TRUE(Declaration_Module::EVL_PROG[9][98].OK());

    int asked = 0;
    EditX::AskExit = [&] {
        ++asked;
        return false;
    };
    EXPECT_FALSE(w->close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(w->isVisible());

    // Menu "Edit" > "Voice" is there; bringing the window back needs the application
    // object, so tests/app checks it.
    MenuBarApp* bar = MenuBarApp::instance();
    ASSERT_NE(bar->voiceItem(), nullptr);
    EXPECT_EQ(bar->voiceItem()->text(), "Voice");
    EditX::AskExit.reset();
    ProgramHooks::views = nullptr;
}

// The intro lies over the window about 2.5 s; any new layout of the window ends it.
TEST(EditorWindow, AResizeHidesTheIntro) {
    EditX* w = EditX::instance();
    w->show();
    IntroCon* intro = w->IntroPanel();
    intro->ShowIntro(w->width(), w->height());
    ASSERT_TRUE(intro->isVisible());
    ASSERT_NE(w->windowHandle(), nullptr);
    w->windowHandle()->resize(w->width() + 60, w->height() + 20);  // as the window system does
    QElapsedTimer t;
    t.start();
    while (intro->isVisible() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(intro->isVisible());
    EXPECT_EQ(intro->geometry(), QRect(-100, -1000, 10, 10));
}

TEST(Application, ExceptionsFromHandlersArePrintedAndTheProgramGoesOn) {
    Thrower t;
    QEvent e(QEvent::User);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(App::guarded([&] { return QCoreApplication::sendEvent(&t, &e); }));
    EXPECT_FALSE(App::guarded([] () -> bool { throw 42; }));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("handler failed"), std::string::npos);
    EXPECT_NE(err.find("unknown error"), std::string::npos);
    EXPECT_TRUE(App::guarded([] { return true; }));
}
