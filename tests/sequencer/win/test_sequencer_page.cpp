/*
 * Checks the sequencer page as a whole. It covers how the layout follows the page size, and how
 * the surface, lanes and bars scroll together without sending anything. It covers how a new length
 * reaches the scroller, length box and wire, and how one-step updates reach every lane. It also
 * covers the functions button, key forwarding, and undo of each kind of step edit. The SeqPage
 * fixture records sent parameter pairs in wire and counts edit-buffer requests in editRequests,
 * and the tests read these to tell sending edits from view-only changes.
 */
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

#include "SeqFixture.h"
#include "performance/Key_Piano_Module.h"
#include "sequencer/win/SeqFrame.h"
#include "sequencer/win/SqS_Surface_Control.h"
#include "sequencer/win/SqS_Velocity_Control.h"
#include "sequencer/win/StepRows.h"
#include "ui/params/Group_Class.h"
#include "ui/params/VekVirCont.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ScrollBars.h"

using namespace seqtest;

TEST_F(SeqPage, LayoutFollowsThePageSize) {
    page->resize(1000, 600);
    page->ResizeMe();
    // At 1000 x 600 the surface starts at x 76, after the 60-pixel note column at 16. It leaves
    // 980..996 for the vertical bar.
    EXPECT_EQ(page->SqS_Surf()->geometry(), QRect(76, 44, 900, 310));
    EXPECT_EQ(page->SliderT()->geometry(), QRect(980, 44, 16, 310));
    EXPECT_EQ(page->SHC()->geometry(), QRect(76, 24, 900, 19));
    EXPECT_EQ(page->SVC()->geometry(), QRect(16, 44, 60, 310));
    // The lanes stack under the surface: velocity at 356, 127 rows high, then the three caption
    // lanes 22 px apart at 485, 507 and 529, then the horizontal bar at 551.
    const std::pair<QWidget*, int> tops[] = {
        {page->SqS_Vel(), 356}, {page->NVC(), 356},      {page->SqS_CapV(), 485}, {page->LabC_Vel(), 485},
        {page->SqS_CapT(), 507}, {page->LabC_Tie(), 507}, {page->SqS_CapS(), 529}, {page->LabC_Slew(), 529},
        {page->SliderL(), 551},
    };
    for (auto [w, top] : tops) EXPECT_EQ(w->y(), top) << w->metaObject()->className();
    for (QWidget* w : {static_cast<QWidget*>(page->SqS_Vel()), static_cast<QWidget*>(page->SqS_CapV()),
                       static_cast<QWidget*>(page->SqS_CapT()), static_cast<QWidget*>(page->SqS_CapS()),
                       static_cast<QWidget*>(page->SliderL())}) {
        EXPECT_EQ(w->geometry().left(), 76);
        EXPECT_EQ(w->width(), 900);
    }
    EXPECT_EQ(page->NVC()->geometry(), QRect(16, 356, 60, 127));
    // The top strip keeps its place at any size.
    EXPECT_EQ(page->ScrLen()->geometry(), QRect(164, 4, 536, 15));
    EXPECT_EQ(page->SeqFunctions()->geometry(), QRect(706, 2, 69, 17));
    EXPECT_EQ(page->GroupSeq(99)->pos(), QPoint(119, 4));

    // A page 297 high leaves a 10-pixel surface. One pixel less leaves nothing, and smaller pages
    // keep the height at 0 rather than letting it go negative.
    const std::pair<int, int> heights[] = {{297, 10}, {296, 0}, {200, 0}, {0, 0}};
    for (auto [h, surfaceHeight] : heights) {
        page->resize(1000, h);
        page->ResizeMe();
        EXPECT_EQ(page->SqS_Surf()->height(), surfaceHeight) << h;
    }
    page->resize(120, 600);
    page->ResizeMe();
    EXPECT_EQ(page->SqS_Surf()->width(), 0);
    page->resize(2100, 600);
    page->ResizeMe();
    // 1980 px is 66 steps of 30 px, more than the 64 there are, so the horizontal bar has no range
    // left.
    EXPECT_EQ(page->SqS_Surf()->width(), 1980);
    EXPECT_EQ(page->SliderL()->maximum(), 0) << "all 64 steps in view";
}

TEST_F(SeqPage, BarsAndWheelScrollEverythingTogetherAndSendNothing) {
    page->SliderL()->setValue(10);
    EXPECT_EQ(page->SqS_Surf()->pLeft, 10);
    for (sequencer::StepStrip* lane : std::initializer_list<sequencer::StepStrip*>{
             page->SqS_Vel(), page->SqS_CapV(), page->SqS_CapS(), page->SqS_CapT(), page->SHC()})
        EXPECT_EQ(lane->pLeft, 10);
    page->SliderT()->setValue(40);
    EXPECT_EQ(page->SqS_Surf()->pTop, 40);
    EXPECT_EQ(page->SVC()->pTop, 40);
    page->SqS_Surf()->simulateWheel(10, 10, 0, 1);
    EXPECT_EQ(page->SqS_Surf()->pTop, 41);
    EXPECT_EQ(page->SliderT()->value(), 41);
    page->SliderL()->setValue(page->SliderL()->maximum());
    // A 900-pixel surface shows 30 steps, so the last left position is 64 - 30 = 34.
    EXPECT_EQ(page->SqS_Surf()->pLeft, 34);

    // At the bar's minimum the wheel toward higher notes does nothing.
    page->SliderT()->setValue(7);
    page->SqS_Surf()->simulateWheel(10, 10, 0, -1);
    EXPECT_EQ(page->SqS_Surf()->pTop, 7);
    page->SliderT()->setValue(page->SliderT()->maximum());
    page->SqS_Surf()->simulateWheel(10, 10, 0, 1);
    // A 310-pixel surface shows 31 rows of 10 px, so the last top row is 128 - 31 = 97.
    EXPECT_EQ(page->SqS_Surf()->pTop, 97);

    // The surface's own moves may reach rows 0 to 6: the bar shows its minimum and the
    // surface stays where it went.
    page->SqS_Surf()->SetPosition(3, 2, true);
    EXPECT_EQ(page->SqS_Surf()->pTop, 2);
    EXPECT_EQ(page->SVC()->pTop, 2);
    EXPECT_EQ(page->SliderT()->value(), 7);
    EXPECT_EQ(page->SliderL()->value(), 3) << "the horizontal bar follows the surface";
    page->SliderL()->setValue(5);
    EXPECT_EQ(page->SqS_Surf()->pTop, 2);
    EXPECT_TRUE(wire.empty());
    EXPECT_EQ(editRequests, 0);

    // A resize returns the surface to the start and takes every lane and bar with it.
    page->resize(900, 500);
    page->ResizeMe();
    EXPECT_EQ(page->SqS_Vel()->pLeft, 0);
    EXPECT_EQ(page->SliderL()->value(), 0);
}

TEST_F(SeqPage, ShowingTheSequenceMovesTheLengthScrollerOnlyToANewLength) {
    int changed = 0;
    QObject::connect(page->ScrLen(), &HorScrollClass::Changed, [&] { ++changed; });
    // Showing the same length again changes nothing and sends nothing.
    edit().Update_Sequencer();
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(wire.empty());
    edit().setByte(95, 20);
    edit().Update_Sequencer();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(page->ScrLen()->Value, 20);
    // A new length fires Changed once, sends parameter 170 with the length, and asks for the edit
    // buffer.
    EXPECT_EQ(wire, (std::vector<Nrpn>{{170, 20}}));
    EXPECT_EQ(editRequests, 1);
    EXPECT_EQ(ParamControls::ParV(95).xValue, 20) << "the length box shows it";
    EXPECT_EQ(page->SHC()->pLen, 20);

    // A shown program (busy) whose length differs sends nothing but reads back again.
    wire.clear();
    edit().setByte(95, 9);
    // Display_Sound shows a program as busy, so the scroller moves without sending. The edit
    // buffer is still requested again.
    edit().Display_Sound();
    EXPECT_TRUE(wire.empty());
    EXPECT_EQ(editRequests, 2);
    EXPECT_EQ(page->ScrLen()->Value, 9);

    // A length byte above 63 from a dump shows as 63 everywhere.
    edit().setByte(95, 200);
    edit().Display_Sound();
    EXPECT_EQ(page->ScrLen()->Value, 63);
    EXPECT_EQ(page->SqS_Vel()->pLen, 63);
    EXPECT_EQ(ParamControls::ParV(95).xValue, 63);
}

TEST_F(SeqPage, MovingTheLengthScrollerSendsTheLengthAndRepaints) {
    note(20, 60, 100);
    edit().Update_Sequencer();
    page->ScrLen()->SetPosition(25);
    EXPECT_EQ(wire, (std::vector<Nrpn>{{170, 25}}));
    EXPECT_EQ(edit().SequencerLen(), 25);
    // Moving the length scroller also rewrites the steps' velocity high bits: step 25 ends up set
    // and step 26 clear.
    EXPECT_EQ(edit().get_Velocity_HB(25), 1);
    EXPECT_EQ(edit().get_Velocity_HB(26), 0);
    EXPECT_EQ(editRequests, 1);
    // Grey 0x9A is a bar inside the sequence, so step 20 is drawn as in range after the change.
    EXPECT_EQ(QColor(page->SqS_Vel()->strip().pixel(20 * 30 + 10, 120)), QColor(0x9A, 0x9A, 0x9A))
        << "step 20 is inside the sequence now";
}

TEST_F(SeqPage, UpdatesOfOneStepReachEveryLane) {
    note(8, 72, 90);
    edit().Update_Sequencer();
    std::vector<std::pair<int64_t, int64_t>> vel;
    QObject::connect(page->SqS_Vel(), &SqS_Velocity_Control::ValueChanged,
                     [&](int64_t s, int64_t v) { vel.emplace_back(s, v); });
    // Byte 192 + 8 is step 8's velocity byte. The lane reports only the low 7 bits (30), not the
    // flag.
    edit().SetParamChange(192 + 8, 0x80 | 30);
    EXPECT_EQ(vel, (std::vector<std::pair<int64_t, int64_t>>{{8, 30}}));
    edit().SetParamChange(256 + 8, 1);
    EXPECT_EQ(edit().get_Value_Slew(8), 1);
    const QImage& bars = page->SqS_Vel()->strip();
    // A bar fills up from row 126 by its velocity: 30 fills rows 97..126, so row 97 is grey and
    // row 96 is background.
    EXPECT_EQ(QColor(bars.pixel(8 * 30 + 10, 126 - 29)), QColor(0x9A, 0x9A, 0x9A));
    EXPECT_EQ(QColor(bars.pixel(8 * 30 + 10, 126 - 30)), QColor(0x0C, 0x0C, 0x0C));
    EXPECT_TRUE(wire.empty());
}

TEST_F(SeqPage, FunctionsButtonWaitsForItsWindowAndKeysPlayThePiano) {
    page->SeqFunctions()->runOpen();
    EXPECT_EQ(page->SeqFunctions()->Caption, "FUNCTIONS");
    EXPECT_EQ(page->SeqFunctions()->CommandFlag, 9999);
    // The button stays disabled until the page is shown.
    EXPECT_FALSE(page->SeqFunctions()->isEnabled());
    int opened = 0;
    SeqFunAccess = [&] { ++opened; };
    page->ShowMe();
    EXPECT_TRUE(page->SeqFunctions()->isEnabled());
    page->SeqFunctions()->Clicked();
    EXPECT_EQ(opened, 1);
    // The hook is cleared so later tests do not call into this test's lambda.
    SeqFunAccess = nullptr;

    // Keys go on to the editor window, which plays them: the page plays nothing itself,
    // or each key would sound twice.
    const int64_t octave = Key_Piano_Module::octave;
    for (auto [k, text] : {std::pair{Qt::Key_Z, "z"}, std::pair{Qt::Key_P, "p"}}) {
        QKeyEvent key(QEvent::KeyPress, k, Qt::NoModifier, QString::fromLatin1(text));
        QCoreApplication::sendEvent(page.get(), &key);
        // Not accepting the key is what lets it travel on to the parent window.
        EXPECT_FALSE(key.isAccepted()) << text;
    }
    EXPECT_EQ(Key_Piano_Module::notes[size_t('z')], 0);
    EXPECT_EQ(Key_Piano_Module::octave, octave);
}

TEST_F(SeqPage, UndoTakesBackEveryKindOfStepEdit) {
    note(2, 64, 90);
    note(3, 64, 70);
    edit().Update_Sequencer();
    const QByteArray before = edit().GetData();
    auto* surf = page->SqS_Surf();
    // A note drag, a velocity stroke, a tie, a slew, a delete and an insert.
    const int y = int(127 - 64 - surf->pTop) * 10 + 5;
    surf->simulatePress(2 * 30 + 10, y);
    surf->simulateMove(2 * 30 + 10, y - 30);
    surf->simulateRelease(2 * 30 + 10, y - 30);
    page->SqS_Vel()->simulatePress(3 * 30 + 5, 20);
    page->SqS_Vel()->simulateMove(3 * 30 + 5, 30);
    page->SqS_Vel()->simulateRelease(3 * 30 + 5, 30);
    click(page->SqS_CapT(), 3 * 30 + 5, 5);
    click(page->SqS_CapS(), 2 * 30 + 5, 5);
    // The tie on step 3 made it part of step 2's note, which now ends there, so this column is the
    // note's last one and the second click deletes it.
    click(surf, 3 * 30 + 10, y - 30);  // the note now ends on step 3
    click(surf, 3 * 30 + 10, y - 30);  // delete
    click(surf, 6 * 30 + 10, 200);     // insert
    // Six entries, one per edit above.
    ASSERT_EQ(undoCount(), 6);
    EXPECT_NE(edit().GetData(), before);
    for (int i = 0; i < 6; ++i) DA1_Module::UNDO_SEQ->Undo();
    // Velocity undo leaves the step flags as the edits left them.
    QByteArray now = edit().GetData(), expected = before;
    // Masks bit 7 of each velocity byte (192..255), which velocity undo leaves as the edits set
    // it, and compares everything else exactly.
    for (int s = 0; s < 64; ++s) {
        now[192 + s] = char(now[192 + s] & 0x7F);
        expected[192 + s] = char(expected[192 + s] & 0x7F);
    }
    EXPECT_EQ(now, expected);
    EXPECT_EQ(undoCount(), 0);
}
