#include "SeqFixture.h"
#include "sequencer/win/SqS_Surface_Control.h"

using namespace seqtest;

namespace {

// The page's surface, scrolled to step 0 and row 0.
class Surface : public SeqPage {
protected:
    SqS_Surface_Control* surf = nullptr;
    void SetUp() override {
        SeqPage::SetUp();
        surf = page->SqS_Surf();
        surf->SetPosition(0, 0, true);
    }
    // Row y of the bar of a note, inside the bar.
    int barY(int pitch) const { return int(127 - pitch - surf->pTop) * 10 + 5; }
    QColor at(int x, int y) const { return QColor(surf->view().pixel(x, y)); }
};

}  // namespace

TEST_F(Surface, APressMakesANoteAndTheDragSetsItsPitch) {
    EXPECT_TRUE(surf->simulatePress(45, 75));
    EXPECT_TRUE(edit().is_Note(1));
    EXPECT_EQ(edit().byteAt(193), 0x80 | 100);
    EXPECT_EQ(wire, (std::vector<Nrpn>{{321, 228}}));
    surf->simulateMove(45, 95);
    surf->simulateMove(200, 85);  // sideways does not change the step
    surf->simulateRelease(200, 85);
    EXPECT_EQ(edit().get_Value_Note(1), 119);
    EXPECT_EQ(wire, (std::vector<Nrpn>{{321, 228}, {257, 118}, {257, 119}}));
    // One insert entry and one note entry holding the note from before the drag.
    ASSERT_EQ(undoCount(), 2);
    EXPECT_EQ(DA1_Module::UNDO_SEQ->Description[1], "Step 2 Note");
    EXPECT_EQ(DA1_Module::UNDO_SEQ->Value[1], 60);
}

TEST_F(Surface, TopRowsAreRefusedAndAPressPastTheEndLengthensFirst) {
    EXPECT_FALSE(surf->simulatePress(45, 60));  // note 121
    EXPECT_FALSE(edit().is_Note(1));
    EXPECT_TRUE(wire.empty());
    surf->SetPosition(0, 10, true);
    EXPECT_TRUE(surf->simulatePress(45, 61));  // note 111 now
    surf->simulateRelease(45, 61);
    EXPECT_TRUE(edit().is_Note(1));

    // Length 7, a press on step 20 (even one refused for its row) sends the length first.
    edit().setByte(95, 7);
    surf->SetPosition(0, 0, true);
    wire.clear();
    EXPECT_FALSE(surf->simulatePress(20 * 30 + 5, 60));
    ASSERT_FALSE(wire.empty());
    // The length scroller follows the new length and passes it on once more.
    for (const Nrpn& n : wire) EXPECT_EQ(n, Nrpn(170, 20));
    EXPECT_EQ(edit().SequencerLen(), 20);
    EXPECT_GE(editRequests, 1);
    EXPECT_FALSE(edit().is_Note(20));
}

TEST_F(Surface, ATiedNoteIsOneBarWithItsEndZoneOnTheLastColumn) {
    note(4, 100, 100);
    note(5, 105, 0, true);
    note(6, 10, 0, true);
    show();
    const int y = barY(100);
    const QColor bar(100 + 128, 64 - 50, 255 - 200);
    EXPECT_NE(at(4 * 30 + 1, y), bar);
    EXPECT_EQ(at(4 * 30 + 2, y), bar);
    EXPECT_EQ(at(5 * 30 + 0, y), bar) << "the bar runs over the gap";
    EXPECT_EQ(at(6 * 30 + 28, y), bar);
    EXPECT_NE(at(6 * 30 + 29, y), bar);
    EXPECT_NE(at(5 * 30 + 15, barY(105)), bar) << "a tied step shows at its root's pitch";

    EXPECT_EQ(surf->FindEdgeOfNote(6 * 30 + 21, y), 4);
    EXPECT_EQ(surf->FindEdgeOfNote(6 * 30 + 29, y), 4);
    EXPECT_EQ(surf->FindEdgeOfNote(6 * 30 + 20, y), -1);
    EXPECT_EQ(surf->FindEdgeOfNote(5 * 30 + 25, y), -1) << "only the last step has an end";
    surf->simulateMove(6 * 30 + 25, y, Qt::NoButton);
    EXPECT_EQ(surf->cursor().shape(), Qt::SizeHorCursor);
    surf->simulateMove(5 * 30 + 25, y, Qt::NoButton);
    EXPECT_EQ(surf->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Surface, ReleasingANoteEndTiesOrFreesTheStepsUpToTheReleaseColumn) {
    struct Case {
        int releaseColumn;
        std::vector<int> tied;  // steps 5..13 that end up tied
    };
    const Case cases[] = {
        {9, {5, 6, 7, 8, 9, 13}},
        {5, {5, 13}},
        {4, {13}},
        {2, {13}},
        {40, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},  // no further than the last step
    };
    for (const Case& c : cases) {
        edit().SetData(emptySequence());
        note(4, 100, 100);
        note(5, 100, 0, true);
        note(6, 100, 0, true);
        note(12, 70, 90);
        note(13, 70, 0, true);
        show();
        wire.clear();
        const int y = barY(100);
        ASSERT_TRUE(surf->simulatePress(6 * 30 + 25, y));
        surf->simulateRelease(c.releaseColumn * 30 + 10, 300);
        for (int s = 5; s <= 15; ++s) {
            const bool expected = std::find(c.tied.begin(), c.tied.end(), s) != c.tied.end();
            EXPECT_EQ(edit().is_Tie(s), expected) << "release column " << c.releaseColumn << " step " << s;
        }
        EXPECT_FALSE(edit().is_Tie(4));
        EXPECT_EQ(undoCount(), 0) << "note-end drags cannot be undone";
        for (const Nrpn& n : wire) EXPECT_TRUE(n.first >= 261 && n.first <= 271) << n.first;
    }
}

TEST_F(Surface, ASecondPressOnTheSamePixelDeletesButNotInTheEndZone) {
    note(4, 100, 90);
    note(5, 100, 0, true);
    show();
    const int y = barY(100);
    // End-zone presses never delete.
    click(surf, 5 * 30 + 25, y);
    click(surf, 5 * 30 + 25, y);
    EXPECT_TRUE(edit().is_Note(4));
    // An earlier column of a tied note: no delete.
    click(surf, 4 * 30 + 10, y);
    click(surf, 4 * 30 + 10, y);
    EXPECT_TRUE(edit().is_Note(4));
    // A contextual click on the same pixel forgets it and deletes nothing.
    click(surf, 5 * 30 + 10, y);
    click(surf, 5 * 30 + 10, y, Qt::RightButton);
    EXPECT_TRUE(edit().is_Note(4));
    click(surf, 5 * 30 + 10, y, Qt::LeftButton, Qt::ControlModifier);
    click(surf, 5 * 30 + 10, y, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(edit().is_Note(4)) << "Ctrl+click is contextual too";
    // The last column, left of the end zone.
    wire.clear();
    click(surf, 5 * 30 + 10, y);
    click(surf, 5 * 30 + 10, y);
    EXPECT_FALSE(edit().is_Note(4));
    EXPECT_EQ(wire, (std::vector<Nrpn>{{324, 0}}));
    EXPECT_EQ(DA1_Module::UNDO_SEQ->Description.value(int(DA1_Module::UNDO_SEQ->Count)), "Step 5 note delete");
}

TEST(SurfaceAlone, PositionIsClampedButReportedAsAskedAndCenteringMovesTenRowsAtATime) {
    Declaration_Module::EVL_EDIT.SetData(emptySequence());
    SqS_Surface_Control surf;
    surf.runOpen();
    surf.ResizeMe(695, 335);
    ASSERT_EQ(surf.size(), QSize(690, 330));
    std::vector<std::pair<int64_t, int64_t>> positions, maxima;
    QObject::connect(&surf, &SqS_Surface_Control::PositionChanged,
                     [&](int64_t l, int64_t t) { positions.emplace_back(l, t); });
    QObject::connect(&surf, &SqS_Surface_Control::SetMaxArea, [&](int64_t l, int64_t t) { maxima.emplace_back(l, t); });
    surf.SetPosition(50, -5, true);
    EXPECT_EQ(surf.pLeft, 41);
    EXPECT_EQ(surf.pTop, 0);
    EXPECT_EQ(positions, (std::vector<std::pair<int64_t, int64_t>>{{50, -5}}));
    EXPECT_EQ(maxima, (std::vector<std::pair<int64_t, int64_t>>{{41, 95}}));

    surf.SetPosition(0, 0, false);
    positions.clear();
    surf.CenterIt();  // step 0 plays note 60: its row starts at y 670
    EXPECT_EQ(surf.pTop, 50);
    EXPECT_EQ(positions.size(), 5u);
    // At the top already, the upward moves change nothing and stop after 61.
    Declaration_Module::EVL_EDIT.setByte(128, 127);
    positions.clear();
    surf.SetPosition(0, 0, false);
    positions.clear();
    surf.CenterIt();
    EXPECT_EQ(surf.pTop, 0);
    EXPECT_EQ(positions.size(), 61u);

    std::vector<int64_t> wheel;
    QObject::connect(&surf, &SqS_Surface_Control::WheelScroll, [&](int64_t d) { wheel.push_back(d); });
    surf.simulateWheel(10, 10, 0, 1);
    surf.simulateWheel(10, 10, 0, -2);
    EXPECT_EQ(wheel, (std::vector<int64_t>{1, -1}));
}
