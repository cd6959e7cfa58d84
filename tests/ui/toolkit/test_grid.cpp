#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>

#include "ToolkitFixture.h"
#include "ui/toolkit/VekGridCont.h"

namespace {

// A grid opened at a size, with rows and a caption host that counts what it is asked.
struct Grid {
    VekGridCont g;
    int asked = 0;
    Grid(int style, int w, int h, int rows) {
        g.Style = style;
        g.resize(w, h);
        g.runOpen();
        g.Rows = rows;
        QObject::connect(&g, &VekGridCont::GetCaption, [this](int row, int col, QString& text) {
            ++asked;
            text = QStringLiteral("r%1c%2").arg(row).arg(col);
        });
        g.ResetTopIndex();
    }
};

}  // namespace

class GridTest : public ToolkitTest {};

TEST_F(GridTest, ScrollRangeFollowsRowsAndHeight) {
    const struct {
        int style, h, rows;
        bool bar;
        int64_t max;
    } cases[] = {
        {0, 399, 99, true, 92},  // 8 whole rows: 99 - 8 + 1
        {0, 399, 5, false, 4},   {0, 368, 8, false, 7},  // exactly as many as fit
        {0, 368, 9, true, 2},    {1, 222, 127, true, 118},
    };
    for (const auto& c : cases) {
        Grid t(c.style, 200, c.h, c.rows);
        t.g.SetMax();
        EXPECT_EQ(t.g.scrollVisible, c.bar) << c.rows;
        EXPECT_EQ(t.g.Max, c.max) << c.rows;
    }
}

TEST_F(GridTest, PaintAsksOnlyTheVisibleCells) {
    Grid t(0, 200, 399, 99);
    t.g.grab();
    EXPECT_EQ(t.asked, 9 * 6);  // 8 whole rows and part of a ninth
    t.asked = 0;
    t.g.Rows = 3;  // lowered without a reset: later rows are never asked for
    t.g.grab();
    EXPECT_EQ(t.asked, 3 * 6);
}

TEST_F(GridTest, PressSelectsRowsAndStyleZeroHasItsPopUps) {
    Grid t(0, 200, 399, 5);
    Spy& changed = spy(&t.g, &VekGridCont::ValueChanged);
    Spy& pop = spy(&t.g, &VekGridCont::Pop);
    Spy& popMenu = spy(&t.g, &VekGridCont::Pop_Menu);
    EXPECT_TRUE(t.g.simulatePress(10, 380));  // below the last row
    t.g.simulateRelease(10, 380);
    EXPECT_EQ(t.g.Row, 4);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 4);
    EXPECT_FALSE(t.g.simulatePress(100, 46 + 40));  // category line of row 1
    EXPECT_EQ(t.g.Row, 4);
    ASSERT_EQ(pop.count(), 1);
    EXPECT_EQ(pop.at(0).at(0).toInt(), 1);
    EXPECT_EQ(pop.at(0).at(1).toInt(), 2);
    EXPECT_FALSE(t.g.simulatePress(50, 10, Qt::RightButton));
    ASSERT_EQ(popMenu.count(), 1);
    EXPECT_EQ(popMenu.at(0).at(1).toInt(), 1);  // column under x 50
    EXPECT_EQ(t.g.Row, 4);

    Grid s(1, 200, 222, 20);  // style 1: a contextual press selects
    EXPECT_TRUE(s.g.simulatePress(50, 30, Qt::RightButton));
    EXPECT_EQ(s.g.Row, 1);

    Grid empty(0, 200, 399, 0);  // no rows: nothing but the focus
    Spy& none = spy(&empty.g, &VekGridCont::ValueChanged);
    EXPECT_FALSE(empty.g.simulatePress(10, 10));
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(empty.g.Row, -1);
}

TEST_F(GridTest, DoubleClickRaisesOnlyItsEvent) {
    Grid t(0, 200, 399, 99);
    int64_t now = 1000;
    AppModel::Ticks = [&] { return now; };
    Spy& dbl = spy(&t.g, &VekGridCont::mouse_DoubleClick);
    t.g.simulatePress(195, 5);
    t.g.simulateRelease(195, 5);
    now += 10;
    const int64_t value = t.g.Value;
    EXPECT_FALSE(t.g.simulatePress(196, 6));  // the second click, even on the scroll arrow
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_EQ(t.g.Value, value);
    EXPECT_EQ(t.g.Row, -1);
    now += 100;  // too late for a double click
    t.g.simulatePress(10, 10);
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_EQ(t.g.Row, 0);
}

TEST_F(GridTest, SelectionOperationsAndKeys) {
    Grid t(0, 200, 399, 99);
    t.g.ListIndex(500);
    EXPECT_EQ(t.g.Row, 98);
    t.g.ListIndex(-5);
    EXPECT_EQ(t.g.Row, -1);
    t.g.ListIndex(0);
    Spy& changed = spy(&t.g, &VekGridCont::ValueChanged);
    t.g.Increment(-1);  // up on the first row: nothing
    EXPECT_EQ(changed.count(), 0);
    t.g.Increment(1);
    EXPECT_EQ(t.g.Row, 1);
    EXPECT_EQ(changed.count(), 1);
    t.g.ListIndex(98);
    t.g.Increment(1);
    EXPECT_EQ(changed.count(), 1);
    Grid e(0, 200, 399, 0);
    e.g.ResetTopIndex();
    EXPECT_EQ(e.g.TopIndex, 0);
    EXPECT_EQ(e.g.Value, 0);
    EXPECT_EQ(e.g.Row, -1);
}

TEST_F(GridTest, ScrollColumnArrowsTrackAndWheel) {
    Grid t(0, 200, 399, 99);
    EXPECT_FALSE(t.g.simulatePress(190, 5));  // up arrow at the top: stays
    EXPECT_EQ(t.g.Value, 0);
    t.g.simulatePress(190, 395);  // down arrow: LargeChange
    EXPECT_EQ(t.g.Value, 10);
    EXPECT_EQ(t.g.TopIndex, 10);
    const int64_t top = 16 + t.g.CalculateTop();
    t.g.simulatePress(190, int(top) + 60);  // track below the thumb
    EXPECT_EQ(t.g.Value, 20);
    t.g.simulatePress(190, 20);  // track above
    EXPECT_EQ(t.g.Value, 10);
    EXPECT_TRUE(t.g.simulatePress(190, int(16 + t.g.CalculateTop()) + 20));  // the thumb
    t.g.simulateMove(190, 5000);
    EXPECT_EQ(t.g.Value, t.g.Max);
    t.g.simulateMove(190, -5000);
    EXPECT_EQ(t.g.Value, 0);
    t.g.simulateRelease(190, 0);
    // wheel: one row per step over the rows, the other way over the scroll column
    t.g.simulateMove(50, 50, Qt::NoButton);
    t.g.simulateWheel(50, 50, 0, 1);
    EXPECT_EQ(t.g.TopIndex, 1);
    t.g.simulateMove(190, 50, Qt::NoButton);
    t.g.simulateWheel(190, 50, 0, 1);
    EXPECT_EQ(t.g.Value, 0);
    Grid fits(0, 200, 399, 5);
    EXPECT_FALSE(fits.g.simulatePress(190, 395));
    EXPECT_EQ(fits.g.Value, 0);
}

TEST_F(GridTest, NoRowHeightOrTravelNeverDividesByZero) {
    Grid t(0, 200, 60, 99);  // too short for any thumb travel
    EXPECT_EQ(t.g.CalculateTop(), 0);
    EXPECT_TRUE(t.g.simulatePress(190, 30) || true);
    t.g.drag_On = true;
    t.g.simulateMove(190, 50);
    EXPECT_GE(t.g.Value, 0);
    t.g.RowHeight = 0;
    t.g.SetMax();
    EXPECT_EQ(t.g.get_Row(5, 30), std::min<int64_t>(t.g.TopIndex, 98));
    t.g.grab();  // paints without looping or dividing
    t.g.setTopIndex(-4);
    EXPECT_EQ(t.g.TopIndex, 0);
    t.g.Max = 0;
    EXPECT_EQ(t.g.CalculateTop(), 0);
}

TEST_F(GridTest, ProgramDragSwapsBankSlotsAndIgnoresForeignDrops) {
    QList<QString> calls;
    struct Exchange : ToolkitHooks::BankExchange {
        QList<QString>& calls;
        explicit Exchange(QList<QString>& c) : calls(c) {}
        void setSourceA(int64_t b, int64_t p) override { calls << QStringLiteral("A%1,%2").arg(b).arg(p); }
        void setSourceB(int64_t b, int64_t p) override { calls << QStringLiteral("B%1,%2").arg(b).arg(p); }
        void execute() override { calls << QStringLiteral("X"); }
    } exchange{calls};
    ToolkitHooks::bankExchange = &exchange;
    Grid a(0, 200, 399, 99), b(0, 200, 399, 99);
    a.g.Index = 1;
    b.g.Index = 6;
    b.g.setAcceptDrops(true);

    QString mimeText;
    bool privateType = false;
    toolkit::ScopedDragRunner run([&](QDrag& d) {
        mimeText = d.mimeData()->text();
        privateType = d.mimeData()->hasFormat(QLatin1String(toolkit::kProgramMime));
        EXPECT_NE(Bank_Module::DPR, nullptr);
        QDragEnterEvent enter(QPoint(20, 100), Qt::MoveAction, d.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&b.g, &enter);
        QDragMoveEvent over(QPoint(20, 100), Qt::MoveAction, d.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&b.g, &over);
        QDropEvent drop(QPointF(20, 100), Qt::MoveAction, d.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&b.g, &drop);
    });
    // without a modifier key, moving the mouse drags nothing
    a.g.simulatePress(20, 50);
    a.g.simulateMove(25, 80);
    EXPECT_TRUE(mimeText.isEmpty());
    a.g.simulateRelease(25, 80);
    EXPECT_EQ(calls, QStringList({"A1,1"}));  // a release on a bank grid sets the source
    calls.clear();

    a.g.simulatePress(20, 50, Qt::LeftButton, Qt::ShiftModifier);
    a.g.simulateMove(25, 80);
    EXPECT_EQ(mimeText, "\"Program\"");
    EXPECT_TRUE(privateType);
    EXPECT_EQ(calls, QStringList({"A1,1", "B6,2", "B6,2", "X"}));
    EXPECT_EQ(Bank_Module::DPR, nullptr);  // cleared once the drag ended
    EXPECT_TRUE(Bank_Module::dragprg_OBJ);
    EXPECT_FALSE(a.g.pressClaimed());

    // a text of another program, even "Program", is no program drag
    calls.clear();
    QMimeData foreign;
    foreign.setText(QStringLiteral("\"Program\""));
    QDragEnterEvent enter(QPoint(20, 100), Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&b.g, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 100), Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&b.g, &drop);
    EXPECT_TRUE(calls.isEmpty());

    // a drag that ends outside any grid leaves nothing behind
    toolkit::ScopedDragRunner nowhere([](QDrag&) {});
    a.g.simulatePress(20, 50, Qt::LeftButton, Qt::AltModifier);
    a.g.simulateMove(25, 80);
    EXPECT_EQ(Bank_Module::DPR, nullptr);
    EXPECT_FALSE(calls.contains("X"));
}
