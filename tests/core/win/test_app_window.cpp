#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "core/win/App.h"
#include "core/win/IntroCon.h"
#include "core/win/MenuBarApp.h"
#include "editor/win/EditX.h"

namespace {
class Thrower : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("handler failed");
        return QObject::event(e);
    }
};
}  // namespace

TEST(EditorWindow, ShowsTheEditBufferNameAndAsksBeforeClosing) {
    Declaration_Module::EVL_EDIT.INITIALIZE();
    Declaration_Module::EVL_EDIT.SetNameA("  Warm Pad  ");
    EditX* w = EditX::instance();
    ASSERT_EQ(w, EditX::instance());
    ProgramHooks::views = w->views();
    w->show();
    EXPECT_EQ(w->shownName(), "Warm Pad");
    EXPECT_TRUE(w->TimerIntr()->isActive() || w->IntroPanel()->isVisible());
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

    // The central area can be replaced by the editor's pages.
    auto* page = new QWidget;
    w->setCentralPanel(page);
    EXPECT_EQ(w->centralPanel(), page);

    // Menu "Edit" > "Voice" brings the window back.
    w->hide();
    MenuBarApp* bar = MenuBarApp::instance();
    ASSERT_NE(bar->voiceItem(), nullptr);
    EXPECT_EQ(bar->voiceItem()->text(), "Voice");
    if (App::instance()) {
        bar->voiceItem()->trigger();
        EXPECT_TRUE(w->isVisible());
    }
    EditX::AskExit.reset();
    ProgramHooks::views = nullptr;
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
