// The editor's lists clicked as a musician clicks them: Ctrl (Command on a Mac) adds a
// row to the selection and opens no menu; a right-click opens the list's menu, below
// the last row and in an empty list too.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include "Rig.h"
#include "banks/librarian/win/MBANK.h"
#include "core/Declaration_Module.h"
#include "midi/win/MIDI_IO.h"
#include "stores/QSnapShots.h"
#include "stores/win/PhanSnd.h"
#include "stores/win/SNAP.h"
#include "ui/menus/MenuBars.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Seams.h"

using apptest::Rig;
using toolkit::ListBox;

namespace {

// Every pop-up menu that opens; the item whose text begins with the next of choices is
// chosen (the menu is dismissed when there is none).
struct Menus {
    QList<QStringList> shown;
    QStringList choices;
    toolkit::ScopedPopupRunner runner{[this](const QList<toolkit::MenuEntry>& entries, const QPoint&) {
        QStringList texts;
        for (const toolkit::MenuEntry& e : entries) texts << e.text;
        shown << texts;
        const QString choice = choices.isEmpty() ? QString() : choices.takeFirst();
        for (const toolkit::MenuEntry& e : entries)
            if (!choice.isEmpty() && e.text.startsWith(choice)) return std::optional<int>(e.tag);
        return std::optional<int>();
    }};
};

// Types the shortcut of an item of the editor's bar into the editor window.
void typeItem(Rig& rig, const char* name) {
    Rig::activate(rig.window());
    QAction* item = MenuBars::item(rig.window(), QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    Rig::type(item->shortcut());
}

QPoint rowPoint(ListBox* list, int row) {
    list->scrollTo(list->model()->index(row, 0));
    return list->visualRect(list->model()->index(row, 1)).center();
}

void clickRow(ListBox* list, int row, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Rig::click(list->viewport(), rowPoint(list, row), button, modifiers);
}

// A click on a point of a list's viewport, waited out: Qt brings a clicked cell into
// view on a timer of the list's own, set a little beyond the double-click time (a
// coarse timer may come a few percent early), so wait until the list has had a timer
// event after the double-click time.
void clickAndLetItScroll(QAbstractItemView* list, QPoint pos) {
    struct LateTimer : QObject {
        QElapsedTimer since;
        qint64 after = QApplication::doubleClickInterval();
        bool seen = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Timer && since.elapsed() >= after) seen = true;
            return false;
        }
    } late;
    list->installEventFilter(&late);
    late.since.start();
    Rig::click(list->viewport(), pos);
    EXPECT_TRUE(apptest::waitFor([&] { return late.seen; }));
    list->removeEventFilter(&late);
}

// Row 3, then rows 4 and 9 with Ctrl: three rows selected, and no menu.
void ctrlClicksAddRows(ListBox* list, Menus& menus) {
    const qsizetype before = menus.shown.size();
    clickRow(list, 3);
    clickRow(list, 4, Qt::LeftButton, Qt::ControlModifier);
    clickRow(list, 9, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(list->selectedRows(), (QList<int>{3, 4, 9}));
    EXPECT_EQ(menus.shown.size(), before) << "a Ctrl+click opened a menu";
}

}  // namespace

TEST(Lists, CtrlClickAddsRowsInTheLibrarianAndPhantomLists) {
    Rig rig;
    Menus menus;

    typeItem(rig, "FileZov208BankManagerLibrarian");
    ASSERT_TRUE(apptest::waitFor([] { return MBANK::exists() && MBANK::MBANK()->isVisible(); }));
    LibrarianWindow* lib = MBANK::MBANK();
    Rig::activate(lib);
    ListBox* bank = lib->PrGrid();
    ASSERT_GE(bank->rowCount(), 12);
    ctrlClicksAddRows(bank, menus);

    // Twelve programs into the empty library: Copy from the bank list's menu, then the
    // librarian's Paste.
    ListBox* library = lib->LbGrid();
    ASSERT_EQ(library->rowCount(), 0);
    clickRow(bank, 0);
    clickRow(bank, 11, Qt::LeftButton, Qt::ShiftModifier);
    menus.choices = {"Copy"};
    clickRow(bank, 5, Qt::RightButton);
    ASSERT_EQ(menus.shown.size(), 1);
    EXPECT_TRUE(menus.shown.last().value(0).startsWith("Copy: ")) << menus.shown.last().join('|').toStdString();
    EXPECT_EQ(bank->selectedRows().size(), 12) << "the right-click keeps the selection";
    QAction* paste = MenuBars::item(lib, QStringLiteral("mnuLPaste"));
    ASSERT_NE(paste, nullptr);
    Rig::type(paste->shortcut());
    ASSERT_EQ(library->rowCount(), 12);
    ctrlClicksAddRows(library, menus);

    typeItem(rig, "FilePhantomBanks");
    ASSERT_TRUE(apptest::waitFor([] { return PhanSnd::existing() && PhanSnd::existing()->isVisible(); }));
    PhanSnd* phantom = PhanSnd::existing();
    Rig::activate(phantom);
    ctrlClicksAddRows(phantom->LPrGrid(), menus);
    EXPECT_EQ(rig.quit(), 0);
}

TEST(Lists, ARightClickBelowTheLastRowOpensTheMenu) {
    Rig rig;
    Menus menus;

    // The edit buffer to the clipboard, then pasted into the empty snapshot list: its
    // menu is the only way there.
    ASSERT_TRUE(Declaration_Module::EVL_EDIT.OK());
    typeItem(rig, "EditCopyProgram");
    ASSERT_EQ(Declaration_Module::COPY_PROG_COUNT, 1);
    typeItem(rig, "SnapShotViewSnapShots");
    ASSERT_TRUE(apptest::waitFor([] { return SNAP::existing() && SNAP::existing()->isVisible(); }));
    SNAP* snapshots = SNAP::existing();
    Rig::activate(snapshots);
    ASSERT_EQ(snapshots->SnGrid()->rowCount(), 0);
    menus.choices = {"Paste"};
    Rig::click(snapshots->SnGrid()->viewport(), QPoint(60, 30), Qt::RightButton);
    ASSERT_EQ(menus.shown.size(), 1);
    EXPECT_EQ(menus.shown.last(),
              QStringList({"Copy", "Paste " + Declaration_Module::EVL_EDIT.Name(), "Rename"}));
    ASSERT_EQ(QSnapShots::SnapPrgCount, 1);
    EXPECT_EQ(snapshots->SnGrid()->rowCount(), 1);

    // Below S99 of the phantom grid, in a window made taller than its rows: the menu of
    // the current slot (the one clicked last), and the selection as it was.
    typeItem(rig, "FilePhantomBanks");
    ASSERT_TRUE(apptest::waitFor([] { return PhanSnd::existing() && PhanSnd::existing()->isVisible(); }));
    PhanSnd* phantom = PhanSnd::existing();
    Rig::activate(phantom);
    ListBox* grid = phantom->LPrGrid();
    clickRow(grid, 98);
    const int rows = grid->rowCount() * grid->rowHeight(98);
    phantom->resize(phantom->width(), phantom->height() + rows + 40 - grid->viewport()->height());
    ASSERT_TRUE(apptest::waitFor([&] { return grid->viewport()->height() >= rows + 40; }));
    const int below = grid->rowViewportPosition(98) + grid->rowHeight(98) + 20;
    ASSERT_EQ(grid->rowAt(below), -1);
    Rig::click(grid->viewport(), QPoint(60, below), Qt::RightButton);
    ASSERT_EQ(menus.shown.size(), 2);
    EXPECT_EQ(menus.shown.last().value(4), "Initialize 98 ");
    EXPECT_EQ(grid->selectedRows(), QList<int>{98});
    EXPECT_EQ(rig.quit(), 0);
}

// The library list shows no horizontal scroll bar and its columns are wider than it: a
// click on a row's name leaves the numbers in view.
TEST(Lists, TheLibraryListDoesNotScrollSidewaysOnAClick) {
    Rig rig;
    Menus menus;
    typeItem(rig, "FileZov208BankManagerLibrarian");
    ASSERT_TRUE(apptest::waitFor([] { return MBANK::exists() && MBANK::MBANK()->isVisible(); }));
    LibrarianWindow* lib = MBANK::MBANK();
    Rig::activate(lib);
    // Three programs into the library, as a user puts them there.
    ListBox* bank = lib->PrGrid();
    clickRow(bank, 0);
    clickRow(bank, 2, Qt::LeftButton, Qt::ShiftModifier);
    menus.choices = {"Copy"};
    clickRow(bank, 1, Qt::RightButton);
    QAction* paste = MenuBars::item(lib, QStringLiteral("mnuLPaste"));
    ASSERT_NE(paste, nullptr);
    Rig::type(paste->shortcut());
    ListBox* library = lib->LbGrid();
    ASSERT_EQ(library->rowCount(), 3);

    const QModelIndex name = library->model()->index(1, 1);
    const QRect cell = library->visualRect(name);
    ASSERT_GT(cell.right(), library->viewport()->width()) << "the name column fits: nothing to scroll";
    clickAndLetItScroll(library, QPoint(library->viewport()->width() - 4, cell.center().y()));
    EXPECT_EQ(library->selectedRows(), QList<int>{1});
    EXPECT_EQ(library->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(library->columnViewportPosition(0), 0) << "\"No.\" scrolled out of view";
    EXPECT_EQ(rig.quit(), 0);
}

// MIDI Setup's port lists show no horizontal scroll bar and their name column is wider
// than they are: the port chosen on opening, and a port chosen by a click on its name,
// leave the numbers and the names' start in view.
TEST(Lists, TheMidiSetupPortListsDoNotScrollSideways) {
    Rig rig;
    QWidget* setup =
        rig.openFromEditor("meuMIDISet", [] { return MIDI_IO::exists() ? &MIDI_IO::instance() : nullptr; });
    ASSERT_NE(setup, nullptr);
    for (QTableView* ports : {static_cast<QTableView*>(MIDI_IO::instance().cbi()),
                              static_cast<QTableView*>(MIDI_IO::instance().Cbo())}) {
        int row = 0;
        while (row < ports->model()->rowCount() &&
               !ports->model()->index(row, 1).data().toString().startsWith(QLatin1String("vavede da-1")))
            ++row;
        ASSERT_LT(row, ports->model()->rowCount()) << "the instrument's port is not listed";
        ASSERT_GT(ports->columnWidth(0) + ports->columnWidth(1), ports->viewport()->width())
            << "the name column fits: nothing to scroll";
        EXPECT_EQ(ports->columnViewportPosition(0), 0) << "scrolled sideways on opening";
        const QRect name = ports->visualRect(ports->model()->index(row, 1));
        clickAndLetItScroll(ports, QPoint(ports->viewport()->width() - 4, name.center().y()));
        EXPECT_TRUE(ports->selectionModel()->isRowSelected(row, {}));
        EXPECT_EQ(ports->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(ports->columnViewportPosition(0), 0) << "the port number scrolled out of view";
    }
    EXPECT_EQ(rig.quit(), 0);
}
