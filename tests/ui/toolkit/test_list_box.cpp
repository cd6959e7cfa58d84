/*
 * Drives toolkit::ListBox with real Qt events, sent to its viewport, its heading or its cell
 * editor. listMouse, listKeys and listKey build those events. ListUnderTest shows a 300 by 200
 * list with two columns and 20 rows, each 18 px high. The tests check row storage, single and
 * extended selection, and the cellClicked hook with its contextual-click rule. They also cover
 * in-place editing, the painting hooks, keys passed on to the window and the absence of sideways
 * scrolling without a bar. Finally they cover program and file drops, with drags carried out by a
 * replaceable drag runner.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>
#include <functional>

#include "core/Orv_FileTypes.h"
#include "ui/toolkit/DrawnControl.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ProgramDrag.h"
#include "ui/toolkit/Seams.h"

using toolkit::ListBox;

namespace {
// The global position comes from mapToGlobal. A release reports no buttons held, while a press
// reports its own button, as a real click does.
void listMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& at) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), mods);
    QApplication::sendEvent(w, &e);
}
// Each character goes out as a press with key code 0 and the character as text, which is how a
// typed printable key reaches an editor. No releases are sent.
void listKeys(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}
// Sends a key code without text, for Return, Escape and the arrow keys.
void listKey(QWidget* w, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

struct ListUnderTest {
    ListBox list;
    // programWidth lets a test make the second column wider than the 300 px list. With 500, the
    // columns need 560 px, so there is something to scroll to sideways.
    explicit ListUnderTest(ListBox::Selection mode = ListBox::Selection::Single, int programWidth = 150) {
        list.resize(300, 200);
        list.setColumns({"No.", "Program"}, {60, programWidth});
        list.setRowHeightPx(18);
        list.setSelection(mode);
        for (int i = 0; i < 20; ++i) list.addRow({QString::number(i + 1), QStringLiteral("Prog %1").arg(i)});
        // Showing the list and processing events lays it out, so visualRect returns real geometry
        // before any click.
        list.show();
        QApplication::processEvents();
    }
    // The point is in viewport coordinates, which is what listMouse expects when the target is
    // list.viewport().
    QPoint centre(int row, int column) const {
        return list.visualRect(list.model()->index(row, column)).center();
    }
    // One click: a press and then a release at the same point, with the same button and modifiers.
    void press(int row, int column, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        listMouse(list.viewport(), QEvent::MouseButtonPress, button, mods, centre(row, column));
        listMouse(list.viewport(), QEvent::MouseButtonRelease, button, mods, centre(row, column));
    }
};
}  // namespace

TEST(ListBox, RowsCellsTagsAndHeadingsThatNeverSort) {
    ListUnderTest b;
    EXPECT_EQ(b.list.rowCount(), 20);
    EXPECT_EQ(b.list.columnCount(), 2);
    EXPECT_EQ(b.list.columnWidth(1), 150);
    EXPECT_EQ(b.list.rowHeight(0), 18);
    b.list.insertRow(0, {"0", "First"});
    b.list.setCell(0, 3, "wide");  // beyond the columns: kept, not shown
    b.list.setRowTag(0, 42);
    EXPECT_EQ(b.list.cell(0, 1), "First");
    EXPECT_EQ(b.list.cell(0, 3), "wide");
    EXPECT_EQ(b.list.rowTag(0).toInt(), 42);
    EXPECT_EQ(b.list.cell(99, 0), "");  // out of range: nothing, no crash
    b.list.removeRow(0);
    // A negative row is ignored. After the inserted row is removed, row 0 is again "Prog 0".
    b.list.removeRow(-1);
    EXPECT_EQ(b.list.cell(0, 1), "Prog 0");
    // A click on a heading keeps the order.
    const QPoint heading(b.list.columnViewportPosition(1) + 10, 5);
    // A full press and release on the heading of column 1, 10 px inside its left edge.
    listMouse(b.list.horizontalHeader()->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, {}, heading);
    listMouse(b.list.horizontalHeader()->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, {}, heading);
    EXPECT_EQ(b.list.cell(0, 1), "Prog 0");
    EXPECT_EQ(b.list.cell(19, 1), "Prog 19");
    b.list.deleteAllRows();
    EXPECT_EQ(b.list.rowCount(), 0);
    // An empty list reports -1 as its current row.
    EXPECT_EQ(b.list.listIndex(), -1);
}

TEST(ListBox, SingleAndExtendedSelection) {
    ListUnderTest single;
    int changes = 0;
    QObject::connect(&single.list, &ListBox::rowSelectionChanged, [&] { ++changes; });
    single.press(3, 0);
    single.press(5, 1, Qt::LeftButton, Qt::ShiftModifier);
    // In Single mode, a Shift-click does not extend the selection: only the row clicked last stays
    // selected.
    EXPECT_EQ(single.list.selectedRows(), QList<int>{5});
    EXPECT_EQ(single.list.listIndex(), 5);
    // GE rather than EQ, because one click may change the selection more than once.
    EXPECT_GE(changes, 2);
    single.list.setListIndex(-1);
    EXPECT_TRUE(single.list.selectedRows().isEmpty());

    ListUnderTest extended(ListBox::Selection::Extended);
    extended.press(3, 0);
    extended.press(6, 0, Qt::LeftButton, Qt::ShiftModifier);
    // Shift extends from the anchor, row 3, to row 6, both included.
    EXPECT_EQ(extended.list.selectedRows(), (QList<int>{3, 4, 5, 6}));
    extended.list.setRowSelected(10, true);
    extended.list.setRowSelected(4, false);
    EXPECT_EQ(extended.list.selectedRows(), (QList<int>{3, 5, 6, 10}));
    EXPECT_TRUE(extended.list.isRowSelected(10));
}

TEST(ListBox, CellClicksReportTheCellAndTheContextualTest) {
    ListUnderTest b;
    QList<QString> clicks;
    bool claim = false;
    b.list.cellClicked = [&](int row, int column, const QPoint&, bool contextual) {
        clicks << QStringLiteral("%1,%2,%3").arg(row).arg(column).arg(contextual);
        return claim;
    };
    b.press(2, 1);
    b.press(4, 0, Qt::RightButton);
    b.press(5, 1, Qt::LeftButton, Qt::ControlModifier);  // Ctrl (Command on a Mac) extends a selection
    EXPECT_EQ(clicks, QStringList({"2,1,0", "4,0,1", "5,1,0"}));
    EXPECT_EQ(b.list.listIndex(), 5);  // unclaimed presses select as usual
    claim = true;
    b.press(8, 0);
    EXPECT_EQ(b.list.listIndex(), 5);  // a claimed press leaves the selection
    b.list.deleteAllRows();
    b.list.addRow({"1", "only"});
    // With a single 18 px row, y 150 is below every row, so the click is reported as row -1 in
    // column 0.
    listMouse(b.list.viewport(), QEvent::MouseButtonPress, Qt::LeftButton, {}, QPoint(20, 150));
    EXPECT_EQ(clicks.last(), "-1,0,0");  // below the last row
}

// Only the platform's contextual click opens a menu: a host that claims contextual
// presses (the librarian, the phantom banks) still lets Ctrl (Command) add rows.
TEST(ListBox, CtrlAddsToAnExtendedSelectionAndOnlyTheContextualClickIsClaimed) {
    ListUnderTest b(ListBox::Selection::Extended);
    int menus = 0;
    b.list.cellClicked = [&](int, int, const QPoint&, bool contextual) {
        menus += contextual;
        return contextual;
    };
    b.press(3, 0);
    // Ctrl adds rows to an Extended selection. The hook returns false for these clicks because
    // they are not contextual, so the list handles them itself.
    b.press(4, 1, Qt::LeftButton, Qt::ControlModifier);
    b.press(9, 0, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(b.list.selectedRows(), (QList<int>{3, 4, 9}));
    EXPECT_EQ(menus, 0);
    // A right click is contextual, so the hook claims it and the selection stays at 3, 4 and 9.
    b.press(6, 0, Qt::RightButton);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(b.list.selectedRows(), (QList<int>{3, 4, 9}));

    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool contextual;
    };
#ifdef Q_OS_MACOS
    constexpr bool kControlKey = true;  // the physical Control key, reported as Meta
#else
    constexpr bool kControlKey = false;
#endif
    // A right button is contextual with or without Ctrl. A left button alone, or with Ctrl or
    // Shift, is not, and neither is a middle button with Meta. A left button with Meta is
    // contextual only where kControlKey is true.
    const Case cases[] = {
        {Qt::RightButton, Qt::NoModifier, true},         {Qt::RightButton, Qt::ControlModifier, true},
        {Qt::LeftButton, Qt::NoModifier, false},         {Qt::LeftButton, Qt::ControlModifier, false},
        {Qt::LeftButton, Qt::ShiftModifier, false},      {Qt::MiddleButton, Qt::MetaModifier, false},
        {Qt::LeftButton, Qt::MetaModifier, kControlKey},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolkit::isContextualClick(c.button, c.modifiers), c.contextual)
            << int(c.button) << " " << int(c.modifiers);
}

// A column narrower than the heading's font would make its minimum is as wide as given.
TEST(ListBox, ColumnsAreAsWideAsGivenHoweverNarrow) {
    ListBox list;
    QFont big = list.font();
    big.setPixelSize(24);
    list.setFont(big);
    // The test only means something if this font sets the heading's minimum section size above 20
    // px.
    ASSERT_GT(list.horizontalHeader()->minimumSectionSize(), 20) << "no minimum to overcome";
    // 20 px is below that minimum, yet the column must still come out exactly 20 px wide.
    list.setColumns({QString(), QString()}, {20, 300});
    EXPECT_EQ(list.columnWidth(0), 20);
    EXPECT_EQ(list.columnWidth(1), 300);
}

TEST(ListBox, InPlaceEditReportsEachKeyWithinItsLimit) {
    ListUnderTest b;
    QStringList typed;
    QList<QPair<QString, bool>> finished;
    QObject::connect(&b.list, &ListBox::cellTextEdited, [&](int row, int column, const QString& text) {
        typed << QStringLiteral("%1,%2:%3").arg(row).arg(column).arg(text);
    });
    QObject::connect(&b.list, &ListBox::cellEditFinished,
                     [&](int, int, const QString& text, bool accepted) { finished.append({text, accepted}); });
    // The third argument is the length limit. The old text "Prog 1" is cut to its first four
    // characters.
    b.list.editCell(2, 1, 4);
    auto* editor = b.list.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Prog");  // the old text, cut to the limit
    editor->selectAll();
    // Each accepted key reports the whole text so far. The "!" would make five characters, so it
    // is refused and not reported.
    listKeys(editor, "Lead!");
    EXPECT_EQ(typed, QStringList({"2,1:L", "2,1:Le", "2,1:Lea", "2,1:Lead"}));
    // Return commits the edit: the cell takes the text, editing ends and cellEditFinished reports
    // true.
    listKey(editor, Qt::Key_Return);
    EXPECT_EQ(b.list.cell(2, 1), "Lead");
    EXPECT_FALSE(b.list.isEditingCell());

    QApplication::processEvents();  // the finished editor goes
    b.list.editCell(3, 1, 20);
    editor = b.list.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    listKeys(editor, "Gone");
    // Escape discards the edit: the cell keeps "Prog 3" and cellEditFinished reports false.
    listKey(editor, Qt::Key_Escape);
    EXPECT_EQ(b.list.cell(3, 1), "Prog 3");
    ASSERT_EQ(finished.size(), 2);
    EXPECT_EQ(finished[0], qMakePair(QStringLiteral("Lead"), true));
    EXPECT_FALSE(finished[1].second);
    // Row 99 does not exist, so no editor opens.
    b.list.editCell(99, 0, 5);  // no such cell: nothing
    EXPECT_FALSE(b.list.isEditingCell());
}

TEST(ListBox, PaintsTheHostsBackgroundUnderTheHighlight) {
    ListUnderTest b;
    // paintCell fills every cell black as the host's background. textColor picks black for
    // selected rows and another colour for the rest, which the scan below finds by its blue
    // channel.
    b.list.paintCell = [](QPainter& p, const ListBox::Cell& c) { p.fillRect(c.rect, Qt::black); };
    b.list.textColor = [](const ListBox::Cell& c) -> std::optional<QColor> {
        return c.selected ? QColor(Qt::black) : QColor(0x0AD2F5);
    };
    b.list.setListIndex(1);
    const QImage shot = b.list.grab().toImage();
    const QRect row0 = b.list.visualRect(b.list.model()->index(0, 1)).translated(b.list.viewport()->pos());
    const QRect row1 = b.list.visualRect(b.list.model()->index(1, 1)).translated(b.list.viewport()->pos());
    EXPECT_EQ(shot.pixelColor(row0.right() - 2, row0.center().y()), QColor(Qt::black));
    const QColor highlight = b.list.palette().color(QPalette::Active, QPalette::Highlight);
    // On the selected row, the palette's highlight colour is drawn over the host's black.
    EXPECT_EQ(shot.pixelColor(row1.right() - 2, row1.center().y()), highlight);
    bool cyanText = false;
    // Looks through the first 60 px of row 0's cell for any pixel with a blue channel above 200,
    // which shows that the text was drawn in textColor's colour.
    for (int x = row0.left(); x < row0.left() + 60; ++x)
        for (int y = row0.top(); y <= row0.bottom(); ++y) cyanText = cyanText || shot.pixelColor(x, y).blue() > 200;
    EXPECT_TRUE(cyanText);
}

// A list whose window plays the piano leaves it the typed keys: a letter, a digit or
// Space neither jumps to a row nor selects one, and goes on; arrows still move.
TEST(ListBox, TypedKeysCanPassOnToTheWindow) {
    ListUnderTest t;
    // When pass-on is set, typed keys stay unaccepted, so Qt hands them to the parent window.
    t.list.setTypedKeysPassOn(true);
    t.list.setListIndex(2);
    for (auto [key, text] : {std::pair{Qt::Key_P, "P"}, std::pair{Qt::Key_1, "1"}, std::pair{Qt::Key_Space, " "}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(&t.list, &press);
        // An event that is not accepted goes on to the window, and the selection stays on row 2.
        EXPECT_FALSE(press.isAccepted()) << text;
    }
    EXPECT_EQ(t.list.selectedRows(), QList<int>{2});
    listKey(&t.list, Qt::Key_Down);
    EXPECT_EQ(t.list.listIndex(), 3);

    ListUnderTest typeAhead;  // by default a typed number jumps to its row
    // Without pass-on, typing "7" selects row index 6, whose first column reads "7".
    listKeys(&typeAhead.list, "7");
    EXPECT_EQ(typeAhead.list.listIndex(), 6);
}

// A list that shows no horizontal scroll bar offers no way back from a sideways
// scroll: whatever brings a cell of a column wider than the list into view leaves it at
// its left edge. A list that shows its bar still scrolls by it.
TEST(ListBox, WithoutAHorizontalBarNothingScrollsItSideways) {
    // One notch sideways: only the x delta is set, at -120, and the event is sent to the viewport,
    // where wheel events arrive.
    const auto sidewaysWheel = [](ListBox& l) {
        const QPointF at(20, 20);
        QWheelEvent e(at, l.viewport()->mapToGlobal(at), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(l.viewport(), &e);
    };
    struct Case {
        const char* way;
        std::function<void(ListBox&)> act;
    };
    const Case cases[] = {
        {"an arrow key to the wide column",
         [](ListBox& l) {
             l.setListIndex(2);
             listKey(&l, Qt::Key_Right);
         }},
        {"the host making a wide cell current",
         [](ListBox& l) {
             l.selectionModel()->setCurrentIndex(l.model()->index(4, 1),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
         }},
        {"a wide row brought into view", [](ListBox& l) { l.scrollTo(l.model()->index(15, 1)); }},
        {"a sideways wheel", sidewaysWheel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        ListUnderTest b(ListBox::Selection::Single, 500);
        // With the bar switched off, nothing in any of the cases may move the view sideways.
        b.list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        c.act(b.list);
        // A scroll value of 0 with column 0 at viewport x 0 means the left edge stayed in view.
        EXPECT_EQ(b.list.horizontalScrollBar()->value(), 0);
        EXPECT_EQ(b.list.columnViewportPosition(0), 0);
    }

    // The default policy shows the bar because 560 px of columns overflow the list, and the same
    // wheel then scrolls.
    ListUnderTest shown(ListBox::Selection::Single, 500);
    ASSERT_TRUE(shown.list.horizontalScrollBar()->isVisible());
    sidewaysWheel(shown.list);
    EXPECT_GT(shown.list.horizontalScrollBar()->value(), 0);
}

TEST(ListBox, DragsCarryTheProgramTypeAndDropsComeOnlyFromThisProcess) {
    ListUnderTest from(ListBox::Selection::Extended), to;
    QList<int> dragged;
    // Receives the selected rows and returns the bytes that are carried under kProgramMime.
    from.list.dragRows = [&](const QList<int>& rows) {
        dragged = rows;
        return QByteArray("3 rows");
    };
    QList<int> dropped;
    to.list.programDropped = [&](int row) { dropped << row; };
    from.list.setRowSelected(2, true);
    from.list.setRowSelected(4, true);

    QByteArray payload;
    // Replaces the drag's own loop. While the drag runs, the test enters and drops on row 7 of the
    // second list.
    toolkit::ScopedDragRunner runner([&](QDrag& d) {
        payload = d.mimeData()->data(QLatin1String(toolkit::kProgramMime));
        const QPoint at = to.centre(7, 0);
        QDragEnterEvent enter(at, Qt::MoveAction, d.mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(to.list.viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::MoveAction, d.mimeData(), Qt::LeftButton, {});
        QApplication::sendEvent(to.list.viewport(), &drop);
    });
    listMouse(from.list.viewport(), QEvent::MouseButtonPress, Qt::LeftButton, {}, from.centre(2, 1));
    // Moves with the left button held, in 4 px steps up to 40 px, far enough to start a drag. Row
    // 2 is already selected, so the selection of rows 2 and 4 is dragged.
    for (int dy = 4; dy <= 40; dy += 4) {
        QMouseEvent move(QEvent::MouseMove, QPointF(from.centre(2, 1) + QPoint(0, dy)), QPointF(), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(from.list.viewport(), &move);
    }
    EXPECT_EQ(dragged, (QList<int>{2, 4}));
    EXPECT_EQ(payload, "3 rows");
    EXPECT_EQ(dropped, QList<int>{7});

    // The same type and text without this process's mark (another program, another
    // editor) is refused.
    QMimeData foreign;
    // The same type and text, but built outside a drag started by this process, so the enter is
    // refused and the drop adds no row.
    foreign.setData(QLatin1String(toolkit::kProgramMime), "1 2");
    foreign.setText(QLatin1String(toolkit::kProgramText));
    QDragEnterEvent enter(to.centre(1, 0), Qt::MoveAction, &foreign, Qt::LeftButton, {});
    QApplication::sendEvent(to.list.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(to.centre(1, 0)), Qt::MoveAction, &foreign, Qt::LeftButton, {});
    QApplication::sendEvent(to.list.viewport(), &drop);
    EXPECT_EQ(dropped, QList<int>{7});
}

TEST(ListBox, FileDropsOfItsDocumentTypes) {
    Orv_FileTypes::_Initialize();
    ListUnderTest b;
    QStringList files;
    b.list.fileDropped = [&](const QString& path, int row) { files << QStringLiteral("%1@%2").arg(path).arg(row); };
    // Only the program bank type is accepted. The files need not exist, because only their names
    // are tested.
    b.list.setFileDropTypes({Orv_FileTypes::TRZ_ProgramBank()});
    QTemporaryDir dir;
    // The .txt drop is refused. The bank file is reported together with the row it was dropped on,
    // row 2.
    for (const char* name : {"a.txt", "b.vorn_bank"}) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(dir.path() + "/" + name)});
        QDragEnterEvent enter(b.centre(2, 0), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(b.list.viewport(), &enter);
        QDropEvent drop(QPointF(b.centre(2, 0)), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(b.list.viewport(), &drop);
    }
    EXPECT_EQ(files, QStringList{dir.path() + "/b.vorn_bank@2"});
}
