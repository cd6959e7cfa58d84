// The windows of the assembled editor stay within reach: each opens inside its
// screen's available area, and a modal window minimised by the window manager comes
// back to the window it blocks, shown, raised and active.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <optional>

#include "Rig.h"
#include "editor/EditorPage.h"
#include "editor/PageSwitch.h"
#include "editor/win/ParBar.h"
#include "editor/win/TopFrame.h"
#include "sequencer/tools/win/SeqFun.h"
#include "sequencer/win/SeqEditCon.h"
#include "stores/win/PhanSnd.h"
#include "stores/win/SNAP.h"
#include "ui/menus/MenuBars.h"
#include "ui/toolkit/Buttons.h"

using apptest::Rig;

namespace {

bool minimised(QWidget* w) { return w->windowState().testFlag(Qt::WindowMinimized); }

bool inFront(QWidget* modal) {
    return modal->isVisible() && !minimised(modal) && QApplication::activeWindow() == modal;
}

// What the window manager does when the user clicks a window: it makes it active,
// and the press goes to it (Qt drops it there while a modal window blocks it).
void clickAsTheWindowManagerDoes(QWidget* window) {
    window->windowHandle()->requestActivate();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, window->rect().center());
}

void typeItem(Rig& rig, const char* name) {
    Rig::activate(rig.window());
    QAction* item = MenuBars::item(rig.window(), QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    Rig::type(item->shortcut());
}

}  // namespace

// Windows the editor opens where the window system puts them, centred on its screen
// or over the editor: each lies inside the screen's available area, title bar and all.
TEST(Windows, EachWindowOpensInsideItsScreen) {
    Rig rig;
    EditX* editor = rig.window();
    struct Window {
        const char* name;
        std::function<void()> open;
        std::function<QWidget*()> window;
    };
    const Window windows[] = {
        {"phantom banks", [&] { typeItem(rig, "FilePhantomBanks"); }, [] { return PhanSnd::existing(); }},
        {"snapshots", [&] { typeItem(rig, "SnapShotViewSnapShots"); }, [] { return SNAP::existing(); }},
        {"sequencer functions",
         [&] {
             ParBar* bar = editor->DSPL()->ParamBar();
             Rig::click(bar->BUT(5), bar->BUT(5)->rect().center());
             auto* page = qobject_cast<SeqEditCon*>(editor->pageWidget(EditorPages::Sequencer));
             ASSERT_NE(page, nullptr);
             ASSERT_TRUE(apptest::waitFor([page] { return page->isVisible() && page->SeqFunctions()->isEnabled(); }));
             Rig::click(page->SeqFunctions(), page->SeqFunctions()->rect().center());
         },
         [] { return static_cast<QWidget*>(SeqFun::existing()); }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        w.open();
        ASSERT_TRUE(apptest::waitFor([&] { return w.window() && w.window()->windowHandle() &&
                                                  w.window()->windowHandle()->isExposed(); }));
        QWindow* window = w.window()->windowHandle();
        const QRect area = window->screen()->availableGeometry();
        ASSERT_LE(window->frameGeometry().width(), area.width());
        ASSERT_LE(window->frameGeometry().height(), area.height());
        EXPECT_TRUE(apptest::waitFor([&] { return area.contains(window->frameGeometry()); }))
            << "frame " << window->frameGeometry().x() << ',' << window->frameGeometry().y() << ' '
            << window->frameGeometry().width() << 'x' << window->frameGeometry().height() << " on "
            << area.width() << 'x' << area.height();
    }
}

// The snapshot window opens centred on the editor's screen, placed there before it is
// first shown: a window shown first and moved after is placed anew by a window manager
// (at the top left of the screen).
TEST(Windows, TheSnapshotWindowOpensCentredOnTheEditorsScreen) {
    Rig rig;
    ASSERT_EQ(SNAP::existing(), nullptr);
    struct FirstShow : QObject {
        std::optional<QRect> geometry;
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (e->type() == QEvent::Show && !geometry)
                if (auto* w = qobject_cast<SNAP*>(watched)) geometry = w->geometry();
            return false;
        }
    } firstShow;
    qApp->installEventFilter(&firstShow);
    QWidget* snapshots = rig.openFromEditor("SnapShotViewSnapShots", [] { return SNAP::existing(); });
    qApp->removeEventFilter(&firstShow);
    ASSERT_NE(snapshots, nullptr);
    ASSERT_TRUE(firstShow.geometry.has_value());
    const QPoint centre = rig.window()->screen()->availableGeometry().center();
    // Centred but for the few pixels of the window's frame.
    for (const QRect& at : {*firstShow.geometry, snapshots->geometry()}) {
        EXPECT_EQ(at.size(), QSize(387, 389));
        EXPECT_NEAR(at.center().x(), centre.x(), 4) << at.x() << ',' << at.y();
        EXPECT_NEAR(at.center().y(), centre.y(), 4) << at.x() << ',' << at.y();
    }
    EXPECT_EQ(rig.quit(), 0);
}

// The notice shown on leaving the global page, through the shipping exec(): minimised
// alone it comes back at once; minimised with the editor, it comes back when the user
// brings the editor back and clicks it.
TEST(ModalWindows, AMinimisedModalWindowComesBackToTheWindowItBlocks) {
    Rig rig;
    EditX* editor = rig.window();
    ParBar* bar = editor->DSPL()->ParamBar();
    Rig::click(bar->BUT(6), bar->BUT(6)->rect().center());
    ASSERT_TRUE(apptest::waitFor([] { return DA1_FunctionsModule::Display_Type == EditorPages::Global; }));

    bool seen = false, backAlone = false, backWithEditor = false;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible()) return;
        answer.stop();
        seen = true;
        apptest::waitFor([&] { return inFront(modal); });

        modal->setWindowState(modal->windowState() | Qt::WindowMinimized);
        backAlone = apptest::waitFor([&] { return inFront(modal); }, 10000);

        editor->setWindowState(editor->windowState() | Qt::WindowMinimized);
        modal->setWindowState(modal->windowState() | Qt::WindowMinimized);
        QCoreApplication::processEvents();
        editor->setWindowState(editor->windowState() & ~Qt::WindowMinimized);
        clickAsTheWindowManagerDoes(editor);
        backWithEditor = apptest::waitFor([&] { return inFront(modal); }, 10000);
        modal->accept();
    });
    answer.start();
    Rig::click(bar->BUT(0), bar->BUT(0)->rect().center());
    ASSERT_TRUE(seen) << "no modal window came";
    EXPECT_TRUE(backAlone) << "minimised alone, it stayed away";
    EXPECT_TRUE(backWithEditor) << "a click on the editor it blocks did not bring it back";
    EXPECT_TRUE(apptest::waitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_FALSE(minimised(editor));
}
