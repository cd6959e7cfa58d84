/*
 * Tests the sequencer page's drawn lanes through the SeqPage fixture: the velocity lane, the
 * caption rows for velocity, slew and tie, the ruler, the note-name column and the draw-mode
 * selector. Presses, moves and releases are simulated at pixel positions, with each step a
 * 30-pixel column. Results are read from the edit buffer, the captured NRPN list, the step undo
 * history and the pixels of the drawn strips. Each test starts from an empty sequence of length
 * 15, with the velocity lane scrolled to its left edge.
 */
#include "SeqFixture.h"
#include "sequencer/win/SeqFrame.h"
#include "sequencer/win/SqS_Surface_Control.h"
#include "sequencer/win/SqS_Velocity_Control.h"
#include "sequencer/win/StepRows.h"
#include "ui/toolkit/Seams.h"

using namespace seqtest;

namespace {

class Lanes : public SeqPage {
protected:
    SqS_Velocity_Control* vel = nullptr;
    void SetUp() override {
        SeqPage::SetUp();
        vel = page->SqS_Vel();
        // Scrolls to step 0 so that x = step * 30 addresses a step directly.
        page->SqS_Surf()->SetPosition(0, 0, true);
    }
    static QColor at(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }
    static const QColor& back() {
        static const QColor c(0x0C, 0x0C, 0x0C);
        return c;
    }
    // Whether a row's column holds any pixel of the caption colour.
    static bool hasText(const QImage& strip, int step) {
        // Caption pixels are told from the 0x0C background by a red channel above 0x60, within the
        // step's 28 columns left of its separator.
        for (int y = 0; y < strip.height(); ++y)
            for (int x = step * 30; x < step * 30 + 28; ++x)
                if (QColor(strip.pixel(x, y)).red() > 0x60) return true;
        return false;
    }
    static bool hasSeparator(const QImage& strip, int step) {
        // The separator is drawn in the last column of a step, x = step * 30 + 29.
        return at(strip, step * 30 + 29, 10) == QColor(0x4E, 0x4E, 0x4E);
    }
};

}  // namespace

TEST_F(Lanes, LaneRowsGiveTheirVelocityAndDrawAsBars) {
    note(2, 60, 50);
    show();
    // The velocity is 127 minus the row, clamped to 0..127: row 126 gives 1, 200 gives 0, -5 gives
    // 127.
    const std::pair<int, int> rows[] = {{0, 127}, {126, 1}, {127, 0}, {200, 0}, {-5, 127}};
    for (auto [y, v] : rows) EXPECT_EQ(vel->getValue(y), v) << y;

    EXPECT_TRUE(vel->simulatePress(3 * 30 + 5, 27));
    vel->simulateRelease(3 * 30 + 5, 27);
    EXPECT_EQ(edit().get_Value_Vel(3), 100);
    // Row 27 gives velocity 100; step 3's NRPN is 323, and its value keeps the play flag 0x80 that
    // the empty sequence sets on steps up to the length 15.
    EXPECT_EQ(wire.back(), Nrpn(323, 0x80 | 100));
    // Separator at 29, bar x 8..21 over rows 27..126.
    const QImage& strip = vel->strip();
    EXPECT_EQ(at(strip, 3 * 30 + 29, 5), QColor(0x4E, 0x4E, 0x4E));
    EXPECT_EQ(at(strip, 3 * 30 + 8, 27), QColor(0x9A, 0x9A, 0x9A));
    EXPECT_EQ(at(strip, 3 * 30 + 21, 126), QColor(0x9A, 0x9A, 0x9A));
    EXPECT_EQ(at(strip, 3 * 30 + 22, 126), back());
    EXPECT_EQ(at(strip, 3 * 30 + 8, 26), back());
    EXPECT_EQ(page->SqS_CapV()->strip().pixel(3 * 30 + 29, 10), QColor(0x4E, 0x4E, 0x4E).rgb());
}

TEST_F(Lanes, ClicksPastTheEndDoNothingAndAStrokeLeavesOneEntryPerStep) {
    edit().setByte(95, 7);
    show();
    wire.clear();
    // With the length at 7, step 10 is past the sequence: the press is refused, with no undo entry
    // and nothing sent.
    EXPECT_FALSE(vel->simulatePress(10 * 30 + 5, 50));
    EXPECT_EQ(undoCount(), 0);
    EXPECT_TRUE(wire.empty());

    // Pen mode: one stroke over steps 1 to 4, passing step 2 twice in a row.
    page->SMC()->Seq_SelectPenMode(0);
    ASSERT_EQ(vel->Draw_Mode, 0);
    vel->simulatePress(1 * 30 + 5, 27);
    vel->simulateMove(2 * 30 + 5, 37);
    vel->simulateMove(2 * 30 + 9, 47);
    vel->simulateMove(3 * 30 + 5, 57);
    vel->simulateMove(4 * 30 + 5, 67);
    vel->simulateMove(70 * 30, 67);  // right of step 63: nothing
    vel->simulateRelease(4 * 30 + 5, 67);
    // Rows 27, 37 and 47, 57, 67 give 100, 90 then 80, 70, 60; step 2 is met twice yet still gets
    // a single undo entry.
    EXPECT_EQ(undoCount(), 4);
    // Entry 1 is step index 2, whose description names it 1-based.
    EXPECT_EQ(DA1_Module::UNDO_SEQ->Description[1], "Step 3 Vel.");
    EXPECT_EQ(DA1_Module::UNDO_SEQ->Value[1], 0) << "the value from before the stroke";
    EXPECT_EQ(edit().get_Value_Vel(2), 80);
    EXPECT_EQ(edit().get_Value_Vel(4), 60);

    // Slider mode keeps changing the clicked step.
    page->SMC()->Seq_SelectPenMode(1);
    vel->simulatePress(5 * 30 + 5, 27);
    vel->simulateMove(6 * 30 + 5, 77);
    vel->simulateRelease(6 * 30 + 5, 77);
    // The move to row 77 sets 127 - 77 = 50 on step 5, the pressed step, while step 6 keeps 0.
    EXPECT_EQ(edit().get_Value_Vel(5), 50);
    EXPECT_EQ(edit().get_Value_Vel(6), 0);
}

TEST_F(Lanes, ATiedStepIsEditedThroughItsRootAndTheSelectionTints) {
    note(4, 60, 40);
    note(5, 60, 0, true);
    show();
    vel->simulatePress(5 * 30 + 5, 27);
    vel->simulateRelease(5 * 30 + 5, 27);
    // Clicking tied step 5 sets velocity 100 on its root step 4 and leaves step 5 at 0.
    EXPECT_EQ(edit().get_Value_Vel(4), 100);
    EXPECT_EQ(edit().get_Value_Vel(5), 0);
    const QImage& strip = vel->strip();
    EXPECT_EQ(at(strip, 5 * 30 + 0, 126), QColor(0x9A, 0x9A, 0x9A)) << "the root's height on the tied column";
    EXPECT_EQ(at(strip, 4 * 30 + 29, 126), QColor(0x9A, 0x9A, 0x9A)) << "no separator inside the note";

    const QRgb plain = strip.pixel(10 * 30 + 5, 5);
    // Selecting 3..10 marks exactly those steps and tints their columns; step 11 stays plain.
    vel->SelectRange(3, 10);
    for (int s = 0; s < 64; ++s) EXPECT_EQ(Seqen_Module::step_Selected[size_t(s)], s >= 3 && s <= 10) << s;
    EXPECT_NE(strip.pixel(10 * 30 + 5, 5), plain);
    EXPECT_EQ(strip.pixel(11 * 30 + 5, 5), plain);
    vel->SelectRange(5, 5);
    EXPECT_EQ(strip.pixel(10 * 30 + 5, 5), plain) << "a range given up leaves no tint";
    // A reversed range selects nothing.
    vel->SelectRange(10, 3);
    for (bool b : Seqen_Module::step_Selected) EXPECT_FALSE(b);
}

TEST_F(Lanes, PositionsClampAndReportAsAsked) {
    SqS_Velocity_Control lane;
    lane.resize(736, 127);
    std::vector<int64_t> pos, max;
    QObject::connect(&lane, &SqS_Velocity_Control::PositionChanged, [&](int64_t p) { pos.push_back(p); });
    QObject::connect(&lane, &SqS_Velocity_Control::SetMaxArea, [&](int64_t m) { max.push_back(m); });
    lane.SetPosition(100);
    // The asked 100 is clamped to 40 for pLeft, while PositionChanged reports the asked 100 and
    // SetMaxArea the limit 40.
    EXPECT_EQ(lane.pLeft, 40);
    EXPECT_EQ(pos, std::vector<int64_t>{100});
    EXPECT_EQ(max, std::vector<int64_t>{40});
    lane.SetPosition(-3);
    EXPECT_EQ(lane.pLeft, 0);
    lane.SetPosition(5);
    // Columns count from pLeft 5: x 45 is one column in, giving 6, and x -10 gives 5.
    EXPECT_EQ(lane.getCol(-10), 5);
    EXPECT_EQ(lane.getCol(45), 6);
}

TEST_F(Lanes, RulerShadesThePastStepsAndTheColumnShowsNoteNames) {
    SqS_Hor_Control ruler;
    ruler.runOpen();
    ruler.resize(690, 19);
    edit().setByte(95, 15);
    QImage img = ruler.grab().toImage();
    // At length 15 the sequence covers 16 steps of 30 pixels and ends at x 480, so x 479 is
    // unshaded while 485 is shaded, as is the right edge.
    const QRgb bg = img.pixel(475, 1), shaded = img.pixel(485, 1);
    EXPECT_LT(qRed(shaded), qRed(bg));
    EXPECT_EQ(img.pixel(689, 1), shaded);
    EXPECT_EQ(img.pixel(479, 1), bg);
    ruler.SetPosition(100, true);
    // The ruler's asked 100 is clamped to 41.
    EXPECT_EQ(ruler.pLeft, 41);
    edit().setByte(95, 63);
    img = ruler.grab().toImage();
    EXPECT_EQ(img.pixel(689, 1), img.pixel(5, 1)) << "nothing shaded at length 63";

    SqS_Ver_Control names;
    names.runOpen();
    names.ResizeMe(60, 330);
    names.SetPosition(7, true);
    EXPECT_EQ(names.pTop, 7);
    names.SetPosition(200, true);
    // pTop is clamped to 95.
    EXPECT_EQ(names.pTop, 95);
    // The C names sit in column x 4..30 on the row of their note.
    const QImage& panel = names.panel();
    auto textIn = [&](int top) {
        for (int y = top; y < top + 10; ++y)
            for (int x = 4; x < 25; ++x)
                if (qRed(panel.pixel(x, y)) > 0xC0) return true;
        return false;
    };
    // Rows are 10 pixels high, counted down from note 127: note 60's row starts at y 670 and shows
    // a C name, while note 63's row shows none.
    EXPECT_TRUE(textIn((127 - 60) * 10));
    EXPECT_FALSE(textIn((127 - 63) * 10));
    // The name column does not take presses.
    EXPECT_TRUE(names.simulatePress(5, 5) == false);
}

TEST_F(Lanes, RowsShowCaptionsOnNoteStepsAndToggleWithOneUndoEntry) {
    note(3, 60, 100);
    note(4, 60, 70);
    note(5, 60, 0, true);
    note(6, 60, 0, true);
    note(63, 60, 90);
    edit().setByte(256 + 3, 5);  // a loaded slew above 1 shows as on
    show();
    SqS_CapVel_Control* capV = page->SqS_CapV();
    SqS_CapSlew_control* capS = page->SqS_CapS();
    SqS_CapTie_control* capT = page->SqS_CapT();
    EXPECT_TRUE(hasText(capV->strip(), 3));
    // Step 3 is followed by a new note at step 4, so it keeps its separator; step 4's note
    // continues through tied steps 5 and 6, which have neither separator nor caption.
    EXPECT_TRUE(hasSeparator(capV->strip(), 3));
    EXPECT_TRUE(hasText(capV->strip(), 4));
    EXPECT_FALSE(hasSeparator(capV->strip(), 4)) << "the note goes on";
    EXPECT_FALSE(hasText(capV->strip(), 5));
    EXPECT_FALSE(hasSeparator(capV->strip(), 6));
    EXPECT_FALSE(hasText(capV->strip(), 20)) << "past the sequence";
    EXPECT_TRUE(hasSeparator(capS->strip(), 7)) << "a step without a note keeps its separator";
    EXPECT_FALSE(hasText(capS->strip(), 7));
    EXPECT_TRUE(hasText(capS->strip(), 3));

    // The slew row toggles note steps only.
    EXPECT_FALSE(capS->simulatePress(7 * 30 + 5, 5));
    EXPECT_FALSE(capS->simulatePress(20 * 30 + 5, 5));
    EXPECT_TRUE(capS->simulatePress(3 * 30 + 5, 5));
    capS->simulateRelease(3 * 30 + 5, 5);
    EXPECT_EQ(edit().get_Value_Slew(3), 0) << "a stored slew above 1 clicks off";
    capS->simulatePress(3 * 30 + 5, 5);
    capS->simulateRelease(3 * 30 + 5, 5);
    EXPECT_EQ(edit().get_Value_Slew(3), 1);
    // Step 3's slew NRPN is 387; the two toggles go 5 → 0 → 1 and leave one undo entry holding the
    // original 5.
    EXPECT_EQ(wire, (std::vector<Nrpn>{{387, 0}, {387, 1}}));
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(DA1_Module::UNDO_SEQ->Value[0], 5);

    // The tie row: never step 0; a tie sends the whole note byte.
    note(0, 60, 100);
    show();
    wire.clear();
    // Step 0 cannot be tied.
    EXPECT_FALSE(capT->simulatePress(5, 5));
    capT->simulatePress(3 * 30 + 5, 5);
    capT->simulateRelease(3 * 30 + 5, 5);
    EXPECT_TRUE(edit().is_Tie(3));
    // Tying step 3 sends its whole note byte, 60 | 0x80 = 188, on NRPN 259.
    EXPECT_EQ(wire, (std::vector<Nrpn>{{259, 188}}));
    EXPECT_FALSE(hasText(capV->strip(), 3)) << "the tied step loses its velocity caption";
    EXPECT_TRUE(hasText(capT->strip(), 3));
}

TEST_F(Lanes, TheRestToggleRemembersTheVelocityAndRecordsNoUndo) {
    note(2, 60, 80);
    note(3, 60, 60);
    note(4, 60, 0, true);
    show();
    SqS_CapVel_Control* capV = page->SqS_CapV();
    auto clickStep = [&](int s) { click(capV, s * 30 + 5, 5); };
    // A velocity-caption click toggles between 0 and the remembered velocity, sending the value
    // with play flag 128 and recording no undo entry.
    clickStep(2);
    EXPECT_EQ(edit().get_Value_Vel(2), 0);
    clickStep(2);
    EXPECT_EQ(edit().get_Value_Vel(2), 80);
    clickStep(2);
    EXPECT_EQ(edit().get_Value_Vel(2), 0);
    clickStep(7);  // never silenced here
    // Step 7 has no remembered velocity, so it comes on at 100.
    EXPECT_EQ(edit().get_Value_Vel(7), 100);
    clickStep(4);  // the tied column acts on its note's first step
    EXPECT_EQ(edit().get_Value_Vel(3), 0);
    EXPECT_EQ(edit().get_Value_Vel(4), 0);
    clickStep(30);  // past the sequence
    EXPECT_EQ(edit().get_Value_Vel(30), 0);
    EXPECT_EQ(undoCount(), 0);
    EXPECT_EQ(wire, (std::vector<Nrpn>{{322, 128}, {322, 128 + 80}, {322, 128}, {327, 128 + 100}, {323, 128}}));

    // Another program: step 2 still comes back with the velocity it was silenced with.
    edit().SetData(emptySequence());
    show();
    clickStep(2);
    // The remembered velocity survives loading another program.
    EXPECT_EQ(edit().get_Value_Vel(2), 80);

    // Received data may tie step 0: its column acts on step 0.
    note(0, 60, 70, true);
    show();
    clickStep(0);
    EXPECT_EQ(edit().get_Value_Vel(0), 0);
}

TEST_F(Lanes, TheModeSelectorPopsBothModesAndDrivesTheLane) {
    std::optional<int> answer;
    QList<toolkit::MenuEntry> shown;
    toolkit::ScopedPopupRunner runner([&](const QList<toolkit::MenuEntry>& e, const QPoint&) {
        shown = e;
        return answer;
    });
    SqS_Mode_Control* smc = page->SMC();
    // The selector and the lane both start in Slider mode, 1.
    EXPECT_EQ(smc->Draw_Mode, 1);
    EXPECT_EQ(vel->Draw_Mode, 1) << "both start in Slider mode";
    int changes = 0;
    QObject::connect(smc, &SqS_Mode_Control::Draw_Mode_Change, [&](int64_t) { ++changes; });
    answer = 11;
    // The press opens the popup and is not claimed; answer 11 switches the lane to Pen, mode 0.
    EXPECT_FALSE(smc->simulatePress(5, 5));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, "Slider");
    EXPECT_TRUE(shown[0].checked);
    EXPECT_EQ(shown[1].text, "Pen");
    EXPECT_EQ(vel->Draw_Mode, 0);
    answer = std::nullopt;
    smc->simulatePress(5, 5);
    EXPECT_EQ(vel->Draw_Mode, 0) << "a dismissed menu changes nothing";
    EXPECT_TRUE(shown[1].checked);
    answer = 11;
    smc->simulatePress(5, 5);
    // Draw_Mode_Change fired for both picks of 11, including the second, made while Pen was
    // already checked; the dismissed menu fired none.
    EXPECT_EQ(changes, 2) << "picking the checked mode still reports it";
}
