/*
 * Opens the sequencer functions window and the note-list window over a zeroed edit buffer, with
 * sent NRPNs captured in a list and edit-buffer requests ignored. The functions test checks that
 * the from and to sliders keep from below to, mirror the range into Seq_Module and the marked
 * steps, and that Done deletes the window and its undo records. The note-list test checks the cell
 * texts, that each control edit is logged and sent as one NRPN, and the log's line limit. TearDown
 * deletes any window still open and restores the hooks and the shared range.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "sequencer/Seqen_Module.h"
#include "sequencer/tools/win/DebSeq.h"
#include "sequencer/tools/win/SeqFun.h"
#include "sequencer/win/SqS_Velocity_Control.h"
#include "support/VirtualDA1.h"
#include "ui/toolkit/ListBox.h"

namespace {

void seqToolsShot(QWidget* w, const QString& name) {
    // Screenshots are saved only when DA1_SCREENSHOTS names a folder.
    if (const QByteArray dir = qgetenv("DA1_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + '/' + name);
}

QList<int> markedSteps() {
    QList<int> out;
    for (int s = 0; s < 64; ++s)
        if (Seqen_Module::step_Selected[size_t(s)]) out << s;
    return out;
}

class SeqToolsWindows : public ::testing::Test {
protected:
    SqS_Velocity_Control lane;
    QList<QPair<int, int>> nrpns;
    void SetUp() override {
        Seq_Module::SeqFunFrom = Seq_Module::SeqFunTo = Seq_Module::SeqFunSeq = 0;
        Declaration_Module::EVL_EDIT.SetData(QByteArray(TRZ_program::kSize, '\0'));
        ProgramHooks::sendNRPN = [this](int n, int v) { nrpns.append({n, v}); };
        ProgramHooks::startEditBufferRequest = [] {};
    }
    void TearDown() override {
        delete SeqFun::existing();
        delete DebSeq::existing();
        ProgramHooks::resetDefaults();
        Seqen_Module::step_Selected.fill(false);
        Seq_Module::SeqFunFrom = Seq_Module::SeqFunTo = Seq_Module::SeqFunSeq = 0;
    }
};

}  // namespace

TEST_F(SeqToolsWindows, RangeSlidersKeepFromBelowTo) {
    SeqFun* w = SeqFun::SeqFun_(&lane);
    w->Event_Activate();
    w->qSv(1)->setValue(5);
    w->qSv(0)->setValue(10);
    // Setting from to 10, above a to of 5, pushes to up to 11; the labels show 1-based steps (11,
    // 12) and steps 10 and 11 are marked.
    EXPECT_EQ(w->qSv(1)->value(), 11);
    EXPECT_EQ(Seq_Module::SeqFunTo, 11);
    EXPECT_EQ(w->Qsp(0)->text(), "11");
    EXPECT_EQ(w->Qsp(1)->text(), "12");
    EXPECT_EQ(markedSteps(), QList<int>({10, 11}));

    w->qSv(0)->setValue(7);
    w->qSv(1)->setValue(3);
    // Moving to down to 3, below a from of 7, pulls from down to 2.
    EXPECT_EQ(Seq_Module::SeqFunFrom, 2);
    EXPECT_EQ(w->Qsp(0)->text(), "3");
    EXPECT_EQ(w->Qsp(1)->text(), "4");

    w->Event_Deactivate();
    // Deactivating clears the marks; activating again puts the stored range 2..3 back.
    EXPECT_TRUE(markedSteps().isEmpty());
    w->Event_Activate();
    EXPECT_EQ(markedSteps(), QList<int>({2, 3}));
    seqToolsShot(w, "sequencer_functions.png");

    // Done ends the window and its undo records; the range stays.
    w->List2_CellClick(3);
    EXPECT_TRUE(Seq_Module::SeqFunUndo.has_value());
    w->PushD()->click();
    // Done schedules the deletion; sending the deferred deletes carries it out, so existing() is
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SeqFun::existing(), nullptr);
    EXPECT_FALSE(Seq_Module::SeqFunUndo.has_value());
    SeqFun* again = SeqFun::SeqFun_(&lane);
    again->Event_Activate();
    EXPECT_EQ(again->qSv(0)->value(), 2);
    // The new window starts with an all-zero copy buffer while the range from 2 is kept.
    EXPECT_EQ(again->core.CopyST, (std::array<int, 16>{}));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, QByteArray(TRZ_program::kSize, '\0'));
    EXPECT_TRUE(nrpns.isEmpty()) << "the functions send nothing";
}

TEST_F(SeqToolsWindows, NoteListEditsStepsAndLogsEachChange) {
    TRZ_program& e = Declaration_Module::EVL_EDIT;
    e.setByte(128 + 2, 60 + 128);  // step 3: note 60, tied
    e.setByte(128 + 4, 60 + 128);  // step 5: note 60, tied
    e.setByte(192, 100);           // step 1: velocity 100, play flag clear
    e.setByte(128 + 10, 61);
    e.setByte(128 + 11, 127);
    e.setByte(192 + 7, 128);
    DebSeq::ShowAndFill();
    DebSeq* w = DebSeq::existing();
    ASSERT_NE(w, nullptr);
    toolkit::ListBox* list = w->seqL();
    EXPECT_EQ(list->cell(0, 63), "64");
    // Note names use octave note/12: 61 is C#5, 127 is G10, and 60 shows as C5.
    EXPECT_EQ(list->cell(1, 10), "C#5");
    EXPECT_EQ(list->cell(1, 11), "G10");
    EXPECT_EQ(list->cell(2, 2), "ON");
    // Velocity byte 128 at step 8 (flag set, velocity 0) shows RST in column 3 and ON in column 4;
    // byte 100 at step 1 shows its velocity in column 3.
    EXPECT_EQ(list->cell(3, 7), "RST");
    EXPECT_EQ(list->cell(4, 7), "ON");
    EXPECT_EQ(list->cell(3, 0), "100");
    EXPECT_EQ(w->NStat()->text(), "Step 1");
    EXPECT_TRUE(w->LT()->rowCount() == 0) << "loading the controls logs nothing";
    EXPECT_TRUE(nrpns.isEmpty());

    w->Set_Current(2);
    w->NoteVal()->setValue(62);
    w->Set_Current(4);
    w->PushNHB()->click();
    w->Set_Current(0);
    w->PushVHB()->click();
    w->Set_Current(63);
    w->PushSLEW()->click();
    w->Set_Current(0);
    w->SeqLN()->setValue(15);
    // In each step line the NRPN is the parameter plus 128. The values carry 128 where the flag is
    // set: note 62 still tied is 190, the untied note is 60, velocity 100 with its play flag is
    // 228.
    const QStringList expected{
        "Sent Note#  Par: 130 Step: 3 NRPN: 258 Val 190", "Sent Note Tie Par: 132 Step: 5 NRPN: 260 Val 60",
        "Sent Note Play Par: 192 Step: 1 NRPN: 320 Val 228", "Sent Slew Par: 319 Step: 64 NRPN: 447 Val 1",
        "Sent Seq Len Par: -1 Step: 1 NRPN: 170 Val 15"};
    QStringList log;
    for (int r = 0; r < w->LT()->rowCount(); ++r) log << w->LT()->cell(r, 0);
    EXPECT_EQ(log, expected);
    EXPECT_EQ(nrpns, (QList<QPair<int, int>>{{258, 190}, {260, 60}, {320, 228}, {447, 1}, {170, 15}}));
    // A length value of 15 is shown as 16 steps.
    EXPECT_EQ(w->SeqLNLAb()->text(), "16");
    EXPECT_EQ(list->cell(1, 2), "C5") << "the cells wait for the next fill";
    seqToolsShot(w, "sequencer_note_list.png");

    // The log holds 101 lines at most: the next one finds it emptied.
    for (int i = 0; i < 96; ++i) w->NRPN_LIST("x", 0, 0, 0, i);
    // The 5 logged edits plus 96 lines make 101.
    EXPECT_EQ(w->LT()->rowCount(), 101);
    w->NRPN_LIST("x", 0, 0, 0, 0);
    EXPECT_EQ(w->LT()->rowCount(), 1);
}
