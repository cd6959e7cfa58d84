// The editor window itself: its regions for its size, its pages, keys, full screen,
// the edit-buffer request on activation and the pages' hooks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "core/Declaration_Module.h"
#include "editor/DA1_Module.h"
#include "editor/PageSwitch.h"
#include "editor/win/EditACon.h"
#include "editor/win/EditX.h"
#include "editor/win/EmptyPage.h"
#include "editor/win/TopFrame.h"
#include "editor/win/Wood_Class.h"
#include "params/Zuruzov_DA1_Module.h"
#include "performance/Key_Piano_Module.h"
#include "protocol/ModuleNew.h"

namespace {

using namespace EditorPages;
namespace F = DA1_FunctionsModule;

// Pumps the event loop for about ms milliseconds, in slices of at most 10 ms, so that queued
// timers and posted events get their turn. The activation test uses it to wait out the window in
// which a second request would appear.
void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// EditX::instance() hands every test the same window, so anything a test changes on it (pages set,
// full screen, size) stays for the next test unless that test puts it back. Each SetUp
// reinitialises the edit buffer, shows the window and organises it for the Voice page.
class EditXWindowTest : public ::testing::Test {
protected:
    EditX* w = nullptr;
    void SetUp() override {
        Declaration_Module::EVL_EDIT.INITIALIZE();
        w = EditX::instance();
        w->show();
        QCoreApplication::processEvents();
        F::OrganizeEdit(Voice);
    }
    // The menu bar's height is added only while the bar is shown, because the bool multiplies it
    // by 0 or 1. Height therefore always means the body's height; with the bar hidden, as in full
    // screen, the window gets exactly width × height.
    void sizeTo(int width, int height) {
        w->resize(width, height + w->menuBar()->height() * !w->menuBar()->isHidden());
        w->body()->resize(width, height);  // offscreen the layout may lag behind
        QCoreApplication::processEvents();
    }
};

// Screens up to 1024 wide open the window 1024 wide, and any wider screen gives 1154.
TEST(EditXOpenWidth, FollowsTheScreensAvailableWidth) {
    EXPECT_EQ(EditX::openWidth(800), 1024);
    EXPECT_EQ(EditX::openWidth(1024), 1024);
    EXPECT_EQ(EditX::openWidth(1025), 1154);  // also when wider than that screen
    EXPECT_EQ(EditX::openWidth(2560), 1154);
}

TEST_F(EditXWindowTest, OpensOnTheVoicePageWithItsTitle) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vavede DA-1 Marrowdeck"));
    EXPECT_EQ(F::Display_Type, Voice);
    EXPECT_EQ(Zuruzov_DA1_Module::DispIndex, 0);
    EXPECT_TRUE(w->EdP()->isVisible());
    for (int code : {Banks, Morpher, Generator, Sequencer, Global}) EXPECT_TRUE(w->pageWidget(code)->isHidden()) << code;
    EXPECT_EQ(w->DSPL()->OLED()->geometry().topLeft(), QPoint(20, 22));
}

// At 1154 wide the wood strips take 20 pixels each and the edit width is 1113, one less than the
// 1114 between them. The display keeps a height of 112, and the voice panel a height of 600 and a
// width two less than the edit width. The global page takes the rest of the height, 746 − 112 =
// 634. At 1024 the same rule gives 983. At 380 × 64 it gives 339, with the page height held at 1
// instead of going negative.
TEST_F(EditXWindowTest, RegionsFollowTheWindowSize) {
    sizeTo(1154, 746);
    EXPECT_EQ(w->WoodL()->geometry(), QRect(0, 0, 20, 746));
    EXPECT_EQ(w->WoodR()->geometry(), QRect(1134, 0, 20, 746));
    EXPECT_EQ(ModuleNew::EditWidth, 1113);
    EXPECT_EQ(w->DSPL()->geometry(), QRect(20, 0, 1113, 112));
    EXPECT_EQ(w->EdP()->geometry(), QRect(20, 112, 1111, 600));
    w->showPage(Global);
    EXPECT_EQ(w->pageWidget(Global)->geometry(), QRect(20, 112, 1113, 634));
    sizeTo(1024, 746);
    EXPECT_EQ(ModuleNew::EditWidth, 983);
    EXPECT_EQ(w->pageWidget(Global)->geometry(), QRect(20, 112, 983, 634));
    sizeTo(380, 64);
    EXPECT_EQ(ModuleNew::EditWidth, 339);
    EXPECT_EQ(w->pageWidget(Global)->geometry(), QRect(20, 112, 339, 1));
    // Pages shown at the tiny size must still get a height of at least 1.
    for (int code : {Banks, Sequencer}) {
        w->showPage(code);
        EXPECT_GE(w->pageWidget(code)->height(), 1) << code;
    }
    w->showPage(Voice);
    EXPECT_EQ(w->EdP()->geometry(), QRect(20, 112, 337, 600));
    const QString dir = QCoreApplication::applicationDirPath() + "/screens";
    QDir().mkpath(dir);
    EXPECT_TRUE(w->grab().save(dir + "/editor_380x64.png"));
    // Back at full size, one picture is saved per page, named by its page code.
    sizeTo(1154, 746);
    for (int code : {Banks, Morpher, Generator, Sequencer, Global, Voice}) {
        w->showPage(code);
        EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/editor_page%1.png").arg(code)));
    }
}

TEST_F(EditXWindowTest, UndoMenuTextsFollowTheHistories) {
    // The window's own Edit menu items.
    QAction* undo = w->findChild<QAction*>(QStringLiteral("EditUndo"));
    QAction* redo = w->findChild<QAction*>(QStringLiteral("EditRedo"));
    ASSERT_TRUE(undo && redo);
    // The hooks route the undo histories' menu updates into this window. They are reset at the end
    // so that later tests never call into it.
    DA1_Module::SetMenu_Undo = [this](const QString& t) { w->SetMenu_Undo(t); };
    DA1_Module::SetMenu_Redo = [this](const QString& t) { w->SetMenu_Redo(t); };
    // Adding a parameter step puts its name into the Undo item. After a switch to Banks and back
    // to Voice, both items read with nothing after the verb.
    DA1_Module::UNDO_PAR->Add(UndoClass::kParam, 7, 3, QStringLiteral("Cutoff"));
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Cutoff"));
    w->showPage(Banks);
    w->showPage(Voice);
    EXPECT_EQ(undo->text(), QStringLiteral("Can't Undo "));
    EXPECT_EQ(redo->text(), QStringLiteral("Can't Redo "));
    DA1_Module::SetMenu_Undo.reset();
    DA1_Module::SetMenu_Redo.reset();
}

// The held-note table is cleared before each case so a note left over from one case cannot pass
// for the next. Only the case whose text is the letter z plays. Key A with a non-letter text, an
// arrow and a function key play nothing, and every press stays unaccepted.
TEST_F(EditXWindowTest, TypedLettersPlayThePianoOtherKeysDoNot) {
    Key_Piano_Module::resetHeld();
    struct Case {
        int key;
        const char* text;
        bool plays;
    };
    for (const Case& c : {Case{Qt::Key_Z, "z", true}, Case{Qt::Key_A, "\x01", false}, Case{Qt::Key_Left, "", false},
                          Case{Qt::Key_F5, "", false}}) {
        SCOPED_TRACE(c.text);
        Key_Piano_Module::resetHeld();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
        QApplication::sendEvent(w, &press);
        EXPECT_FALSE(press.isAccepted());  // reported as not handled
        EXPECT_EQ(Key_Piano_Module::notes['z'] == 1, c.plays);
    }
    Key_Piano_Module::resetHeld();
}

// The third toggle enters full screen again so that Escape, not a toggle, has to leave it and
// bring the menu bar back.
TEST_F(EditXWindowTest, FullScreenTwiceAndEscRestoreTheMenuBar) {
    w->toggleFullScreen();
    EXPECT_TRUE(w->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(w->menuBar()->isHidden());
    w->toggleFullScreen();
    EXPECT_FALSE(w->windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(w->menuBar()->isHidden());
    w->toggleFullScreen();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(w, &esc);
    EXPECT_FALSE(w->windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(w->menuBar()->isHidden());
}

// Activations only arm a timer, and one request follows when it runs out. Three activations in
// quick succession therefore give one request. An activation after focus went to a menu parented
// to the window's own menu bar gives none, while one after an unparented menu gives one.
// requestEditBufferSoon followed by an activation still gives only one.
TEST_F(EditXWindowTest, ActivationsRequestTheEditBufferOnceAfterTheLast) {
    int requests = 0;
    EditX::RequestEditBuffer = [&] { ++requests; };
    // Waits for the n-th request (generously, the machine may be loaded), then a while
    // longer to see that no other follows.
    auto expectRequests = [&](int n) {
        QElapsedTimer t;
        t.start();
        while (requests < n && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The extra 300 ms is what catches a second request from the same burst.
        settle(300);
        EXPECT_EQ(requests, n);
    };
    w->activationChanged(true, nullptr);
    expectRequests(1);
    // Three in quick succession: one request.
    w->activationChanged(true, nullptr);
    w->activationChanged(true, nullptr);
    w->activationChanged(true, nullptr);
    expectRequests(2);
    // Back from a menu of the window's own: no visit elsewhere, no request.
    QMenu own(w->menuBar());
    w->activationChanged(false, &own);
    w->activationChanged(true, nullptr);
    settle(300);
    EXPECT_EQ(requests, 2);
    // Back from another window: a request.
    QMenu stranger;
    w->activationChanged(false, &stranger);
    w->activationChanged(true, nullptr);
    expectRequests(3);
    // The sequence length change arms the same timer.
    w->requestEditBufferSoon();
    w->activationChanged(true, nullptr);
    expectRequests(4);
    // Reset so that a later activation cannot call a counter that no longer exists once this test
    // returns.
    EditX::RequestEditBuffer.reset();
}

// Counts each hook call so tests can see which hooks a page switch runs and how often.
struct EditXHookedPage : QWidget, EditorPageHooks {
    int showing = 0, hidden = 0, left = 0;
    void pageShowing() override { ++showing; }
    void pageHidden(bool) override { ++hidden; }
    void pageLeft() override { ++left; }
};

// setPage must put the new page under the body, hidden, in the old page's place among the body's
// children so it stays below the global page, and must take the old page out. Leaving the page
// after showing it runs pageLeft once and pageHidden at least once, and moves the page to y =
// −11100.
TEST_F(EditXWindowTest, ASubsystemsPageTakesThePlaceOfTheEmptyOne) {
    auto* page = new EditXHookedPage;
    QWidget* old = w->pageWidget(Sequencer);
    QWidget* above = w->pageWidget(Global);
    w->setPage(Sequencer, page);
    EXPECT_EQ(w->pageWidget(Sequencer), page);
    EXPECT_EQ(page->parentWidget(), w->body());
    EXPECT_TRUE(page->isHidden());
    const QObjectList kids = w->body()->children();
    EXPECT_LT(kids.indexOf(page), kids.indexOf(above));  // stacking order kept
    EXPECT_FALSE(kids.contains(old));
    w->showPage(Sequencer);
    EXPECT_EQ(page->showing, 1);
    EXPECT_TRUE(page->isVisible());
    w->showPage(Banks);
    EXPECT_EQ(page->left, 1);
    EXPECT_GE(page->hidden, 1);
    EXPECT_EQ(page->y(), -11100);
    // The empty page is put back because the shared window outlives the test and later tests
    // expect it.
    w->setPage(Sequencer, new EmptyPage(QStringLiteral("SeqE"), QStringLiteral("Sequencer")));
}

// A page's leave hook (the global page's reminder, say) runs once the switch has
// finished, so a modal box it opens sits over the new page.
TEST_F(EditXWindowTest, ThePageLeftRunsItsLeaveHookAfterTheSwitch) {
    // Records, at the moment its leave hook runs, whether the banks page is already visible, which
    // shows that the hook runs after the switch.
    struct LeavingPage : QWidget, EditorPageHooks {
        EditX* window = nullptr;
        int left = 0;
        bool banksShownWhenLeft = false;
        void pageLeft() override {
            ++left;
            banksShownWhenLeft = window->pageWidget(Banks)->isVisible();
        }
    };
    auto* page = new LeavingPage;
    page->window = w;
    w->setPage(Global, page);
    w->showPage(Global);
    w->showPage(Banks);
    EXPECT_EQ(page->left, 1);
    EXPECT_TRUE(page->banksShownWhenLeft);
    w->showPage(Voice);
    EXPECT_EQ(page->left, 1);  // only the page being left hears it
    // Restores the empty global page for later tests on the shared window.
    w->setPage(Global, new EmptyPage(QStringLiteral("GlbC"), QStringLiteral("Global Settings")));
}

}  // namespace
