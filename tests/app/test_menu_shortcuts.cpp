// The menu bars of the running editor as a musician uses them: every item that has a
// command can be chosen from the start, every shortcut typed into its window reaches
// its command (also in full screen, where the bar is hidden), texts made from a
// program's name read as the name does, and the quit question asks without a title.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcutEvent>
#include <QTimer>

#include "Rig.h"
#include "banks/browser/win/BankLista_cont.h"
#include "banks/browser/win/PRBK_cont.h"
#include "banks/librarian/win/MBANK.h"
#include "core/Declaration_Module.h"
#include "editor/EditorPage.h"
#include "editor/win/EditACon.h"
#include "editor/win/ParBar.h"
#include "editor/win/TopFrame.h"
#include "params/Zuruzov_DA1_Module.h"
#include "protocol/Program_Module.h"
#include "ui/menus/MenuBars.h"
#include "ui/menus/MenuBuilder.h"
#include "ui/menus/MenuTables.h"
#include "ui/params/Group_Class.h"
#include "ui/params/ParamControls.h"
#include "ui/params/VekVirCont.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/VekGridCont.h"

using apptest::Rig;


namespace {

// Watches which item of the window's bar each key reaches, holding its command back so
// that no window or dialog opens: what is tested is the way from the key to the item
// (an item's command is the dispatcher's handler of its name). A shortcut reaches its
// item as a shortcut event; one that two enabled items share reaches neither.
class CommandProbe : public QObject {
public:
    explicit CommandProbe(QWidget* window) : m_window(window) {
        for (QAction* a : window->actions()) a->installEventFilter(this);
    }
    ~CommandProbe() override {
        for (QAction* a : m_window->actions()) a->removeEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Shortcut) return false;
        const QString name = o->objectName();
        if (static_cast<QShortcutEvent*>(e)->isAmbiguous()) reached.append("ambiguous: " + name);
        else if (!MenuBars::dispatcherOf(m_window)->available(name)) reached.append("not available: " + name);
        else reached.append(name);
        return true;
    }
    QStringList reached;

private:
    QWidget* m_window;
};

// The items of a window's bar that have a command but are disabled.
QStringList disabledItemsWithACommand(QWidget* window) {
    auto* mw = qobject_cast<QMainWindow*>(window);
    menus::Dispatcher* d = MenuBars::dispatcherOf(window);
    QStringList off;
    int withCommand = 0;
    for (QAction* a : mw->menuBar()->findChildren<QAction*>()) {
        if (a->menu() || a->isSeparator() || !d->handles(a->objectName())) continue;
        ++withCommand;
        if (!a->isEnabled()) off << a->objectName();
    }
    if (withCommand == 0) off << "(no item has a command)";
    return off;
}

// Types the shortcut of every item of the bar's table into the window (to whatever has
// the focus there) and expects each to reach the command of its item, once.
void expectEveryShortcutReachesItsCommand(QWidget* window, std::span<const menus::Row> rows) {
    CommandProbe probe(window);
    int typed = 0;
    for (const menus::Row& r : rows) {
        if (!*r.shortcut || !*r.text || QByteArray(r.text) == "-") continue;
        SCOPED_TRACE(std::string(r.name) + " " + r.shortcut);
        ASSERT_EQ(QApplication::activeWindow(), window);
        probe.reached.clear();
        Rig::type(menus::shortcutOf(r.shortcut));
        EXPECT_EQ(probe.reached, QStringList{QString::fromLatin1(r.name)});
        ++typed;
    }
    EXPECT_GT(typed, 10);
}

bool fullScreen(QWidget* w) { return w->windowState() & Qt::WindowFullScreen; }

}  // namespace

TEST(MenuShortcuts, EditorItemsWorkFromTheStartAndTheirShortcutsAlsoInFullScreen) {
    Rig rig;
    EditX* w = rig.window();
    EXPECT_EQ(disabledItemsWithACommand(w), QStringList());
    expectEveryShortcutReachesItsCommand(w, menus::editorBar());

    // Full screen hides the bar, not what its items do.
    ASSERT_TRUE(Rig::chooseMenuItem(w, QStringLiteral("DisplayFullScreen")));
    ASSERT_TRUE(apptest::waitFor([w] { return fullScreen(w) && w->menuBar()->isHidden(); }));
    Rig::activate(w);
    expectEveryShortcutReachesItsCommand(w, menus::editorBar());
    Rig::type(Qt::Key_Escape);
    EXPECT_TRUE(apptest::waitFor([w] { return !fullScreen(w) && w->menuBar()->isVisible(); }));
}

TEST(MenuShortcuts, LibrarianItemsWorkAsItOpensAndTheirShortcutsToo) {
    Rig rig;
    Rig::type(QKeySequence(Qt::CTRL | Qt::Key_L));
    ASSERT_TRUE(apptest::waitFor([] { return MBANK::exists() && MBANK::MBANK()->isVisible(); }));
    QWidget* librarian = MBANK::MBANK();
    Rig::activate(librarian);
    EXPECT_EQ(disabledItemsWithACommand(librarian), QStringList());
    expectEveryShortcutReachesItsCommand(librarian, menus::librarianBar());
}

// Undo straight after the start takes back a knob turned with the wheel, on the screen
// and on the instrument.
TEST(MenuShortcuts, UndoRightAfterTheStartTakesBackAKnobTurn) {
    Rig rig;
    EditX* w = rig.window();
    Group_Class* mixer = w->EdP()->ParGroupA(4);
    ASSERT_TRUE(mixer && mixer->QWidget::isVisible());
    const QPoint knob(60, 40);  // the OSC 1 level
    constexpr int64_t kIndex = 7;
    ASSERT_EQ(mixer->FindControl(knob.x(), knob.y()), kIndex);
    VekVirCont& level = ParamControls::ParV(kIndex);
    const int64_t before = level.xValue;
    Rig::wheel(mixer, knob, before < 64 ? -3 : 3);  // three notches, towards the user adds
    ASSERT_TRUE(apptest::waitFor([&] { return std::abs(level.xValue - before) == 3; })) << level.xValue;

    rig.instrument().clear();
    Rig::type(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(apptest::waitFor([&] { return level.xValue == before; })) << level.xValue;
    const int nrpn = int(Zuruzov_DA1_Module::ParV[size_t(kIndex)].NRPN);
    EXPECT_TRUE(apptest::waitFor([&] { return rig.instrument().da1.nrpnLog.contains(qMakePair(nrpn, int(before))); }));
}

// A program whose name holds an "&" keeps it in the bank page's pop-up menu and in the
// Undo item after a write over it.
TEST(MenuShortcuts, AnAmpersandInAProgramNameShowsInThePopUpAndTheUndoItem) {
    Rig rig;
    EditX* w = rig.window();
    TRZ_program& slot = Declaration_Module::EVL_PROG[0][0];
    const QByteArray saved = slot.Data;
    slot.CopyFrom(Declaration_Module::EVL_EDIT);
    slot.SetNameA(QStringLiteral("R&B Lead"));

    VekBut* banks = w->DSPL()->ParamBar()->BUTB();
    Rig::click(banks, banks->rect().center());
    auto* page = qobject_cast<PRBK_cont*>(w->pageWidget(EditorPages::Banks));
    ASSERT_TRUE(apptest::waitFor([page] { return page && page->isVisible(); }));
    VekGridCont* grid = page->BankHolder()->PBGrid(0);
    ASSERT_TRUE(grid->isVisible());

    // The pop-up: its texts are read, then its Initialize is chosen with a click.
    QStringList shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        poll.stop();
        QAction* initialize = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            shown << a->iconText();  // the text as the menu shows it
            if (a->iconText().startsWith(QLatin1String("Initialize"))) initialize = a;
        }
        if (initialize) Rig::click(menu, menu->actionGeometry(initialize).center());
        else menu->close();
    });
    poll.start(10);
    Rig::click(grid, QPoint(30, int(grid->RowHeight / 2)), Qt::RightButton);
    ASSERT_TRUE(apptest::waitFor([&] { return !poll.isActive() && !QApplication::activePopupWidget(); }));
    EXPECT_TRUE(shown.contains(QStringLiteral("Copy R&B Lead"))) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Rename R&B Lead"))) << shown.join(" | ").toStdString();

    QAction* undo = MenuBars::item(w, QStringLiteral("EditUndo"));
    EXPECT_TRUE(apptest::waitFor([undo] { return undo->iconText() == QLatin1String("Restore R&B Lead"); }))
        << undo->text().toStdString();
    slot.SetData(saved);
}

// The quit question has no title (an empty one would get the application's name), and
// No keeps the editor open.
TEST(MenuShortcuts, TheQuitQuestionHasNoTitleAndNoKeepsTheEditor) {
    Rig rig;
    EditX* w = rig.window();
    EditX::AskExit.reset();  // the editor's own question
    QString title, text;
    bool asked = false;
    {
        toolkit::ScopedModalRunner answer([&](QDialog& d) {
            asked = true;
            auto* box = qobject_cast<QMessageBox*>(&d);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::No)->click();
        });
        Rig::type(QKeySequence(Qt::CTRL | Qt::Key_Q));
        ASSERT_TRUE(apptest::waitFor([&] { return asked; }));
    }
    EXPECT_EQ(text, QStringLiteral("Are you sure you want to exit?"));
    EXPECT_FALSE(title.isEmpty()) << "the platform would show the application's name";
    EXPECT_TRUE(title.trimmed().isEmpty()) << title.toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
}
