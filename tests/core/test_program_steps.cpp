/*
 * Checks the step sequencer accessors on the edit buffer EVL_EDIT. Step s keeps its note at 128+s,
 * with the top bit as its tie; its velocity at 192+s, with the top bit set while the step is
 * within the length; and its slew at 256+s. The last step index is byte 95. The fixture routes the
 * ProgramHooks undo and edit-buffer request calls into local counters, so each test can check undo
 * entries, NRPN sends, view refreshes and the GONOT busy flag, which stores values without sending
 * them.
 */
#include "core/TRZ_program.h"
#include "CoreTestSupport.h"

using namespace coretest;
using Declaration_Module::EVL_EDIT;

namespace {

// One captured step-undo call: kind, step, the old value and the text shown for it.
struct UndoEntry {
    int kind, step, value;
    QString text;
    bool operator==(const UndoEntry&) const = default;
};

class ProgramSteps : public CoreTest {
protected:
    std::vector<UndoEntry> undo;
    int editRequests = 0;

    void SetUp() override {
        CoreTest::SetUp();
        // Set after CoreTest::SetUp, so these hooks replace the fixture's hooks for each test.
        ProgramHooks::addStepUndo = [this](int k, int s, int v, const QString& t) { undo.push_back({k, s, v, t}); };
        ProgramHooks::startEditBufferRequest = [this] { ++editRequests; };
        // A clean sequence: 64 steps, no notes, no ties, no slews.
        EVL_EDIT.setByte(95, 63);
        for (int s = 0; s < 64; ++s) {
            EVL_EDIT.setByte(128 + s, 60);
            EVL_EDIT.setByte(192 + s, 0);
            EVL_EDIT.setByte(256 + s, 0);
        }
    }
    void tie(std::initializer_list<int> steps) {
        // A tie is bit 7 of the step's note byte; the note in the low bits is kept.
        for (int s : steps) EVL_EDIT.setByte(128 + s, EVL_EDIT.byteAt(128 + s) | 0x80);
    }
};

}  // namespace

TEST_F(ProgramSteps, StepBytesReadWithoutTheirFlagBits) {
    // 188 is 0x80|60, a tied note 60, and 218 is 0x80|90, velocity 90 with its flag set. get_STEP
    // passes the note byte through whole (188) but returns the velocity masked (90).
    EVL_EDIT.setByte(128 + 3, 188);
    EVL_EDIT.setByte(192 + 3, 218);
    EVL_EDIT.setByte(256 + 3, 7);
    EXPECT_EQ(EVL_EDIT.get_Value_Note(3), 60);
    EXPECT_EQ(EVL_EDIT.get_Value_Tie(3), 1);
    EXPECT_TRUE(EVL_EDIT.is_Tie(3));
    EXPECT_EQ(EVL_EDIT.get_Value_Vel(3), 90);
    EXPECT_EQ(EVL_EDIT.get_Velocity_HB(3), 1);
    EXPECT_EQ(EVL_EDIT.get_Value_Slew(3), 7);
    int note = 0, vel = 0, slew = 0;
    bool flag = false;
    EVL_EDIT.get_STEP(3, note, vel, flag, slew);
    EXPECT_EQ(note, 188);
    EXPECT_EQ(vel, 90);
    EXPECT_TRUE(flag);
    EXPECT_EQ(slew, 7);
}

TEST_F(ProgramSteps, WritersKeepTheFlagBitAndWrapAtEightBits) {
    // Each case sets one byte, runs one writer, and gives the only value that byte may hold
    // afterwards.
    struct Case {
        const char* what;
        int index, before;
        std::function<void()> write;
        int after;
    };
    const Case cases[] = {
        {"note keeps tie", 138, 188, [] { EVL_EDIT.set_Value_Note(10, 62); }, 190},
        {"note untied", 138, 60, [] { EVL_EDIT.set_Value_Note(10, 62); }, 62},
        {"tie on", 138, 62, [] { EVL_EDIT.set_Value_TIE(10, 1); }, 190},
        {"tie off", 138, 190, [] { EVL_EDIT.set_Value_TIE(10, 0); }, 62},
        {"vel keeps flag", 197, 192, [] { EVL_EDIT.set_Value_Vel(5, 100); }, 228},
        {"vel unflagged", 197, 64, [] { EVL_EDIT.set_Value_Vel(5, 100); }, 100},
        {"vel 128 on flag wraps", 197, 128, [] { EVL_EDIT.set_Value_Vel(5, 128); }, 0},
        {"flag on", 197, 90, [] { EVL_EDIT.set_Value_VHB(5, 1); }, 218},
        {"flag off", 197, 218, [] { EVL_EDIT.set_Value_VHB(5, 0); }, 90},
        {"slew any non-zero", 259, 0, [] { EVL_EDIT.set_Value_Slew(3, 5); }, 1},
        {"slew off", 259, 1, [] { EVL_EDIT.set_Value_Slew(3, 0); }, 0},
    };
    for (const Case& c : cases) {
        EVL_EDIT.setByte(c.index, static_cast<uint8_t>(c.before));
        // A snapshot taken before each write, so the check can prove that no other byte moved.
        const QByteArray before = EVL_EDIT.GetData();
        c.write();
        EXPECT_EQ(EVL_EDIT.byteAt(c.index), c.after) << c.what;
        QByteArray expected = before;
        expected[c.index] = static_cast<char>(c.after);
        EXPECT_EQ(EVL_EDIT.GetData(), expected) << c.what << ": only one byte changes";
    }
    // These writers only store: they send no NRPN and refresh no view.
    EXPECT_TRUE(nrpns.empty());
    EXPECT_TRUE(views.calls.isEmpty());
}

TEST_F(ProgramSteps, IsNoteNeedsLengthAndVelocityAndALongLengthByteReadsAs63) {
    // With 7 as the last index, step 10 is outside the sequence and is no note even with velocity
    // 90; step 7 with velocity 1 is a note.
    EVL_EDIT.setByte(95, 7);
    EVL_EDIT.setByte(192 + 10, 90);
    EXPECT_FALSE(EVL_EDIT.is_Note(10));
    EVL_EDIT.setByte(192 + 7, 1);
    EXPECT_TRUE(EVL_EDIT.is_Note(7));
    EVL_EDIT.setByte(192 + 7, 128);  // flag alone is no note
    EXPECT_FALSE(EVL_EDIT.is_Note(7));

    // A dump or file may carry a length byte above 63: it reads as the last step.
    for (int stored : {64, 100, 255}) {
        // 64, 100 and 255 all read as 63, so step 10 counts again and step 64 never counts.
        EVL_EDIT.setByte(95, static_cast<uint8_t>(stored));
        EXPECT_EQ(EVL_EDIT.SequencerLen(), 63) << stored;
        EXPECT_TRUE(EVL_EDIT.is_Note(10)) << stored;
        EXPECT_FALSE(EVL_EDIT.is_Note(64)) << "nothing past step 63, stored " << stored;
    }
}

TEST_F(ProgramSteps, TieRootsAndNoteLengths) {
    // With steps 6 to 8 tied, the root of steps 8 and 9 is step 5, the nearest step before them
    // that is not tied. get_NoteLength counts the tied steps that follow: 3 from step 5, 2 from
    // step 6, and 0 from step 4, because step 5 is not tied.
    tie({6, 7, 8});
    EXPECT_EQ(EVL_EDIT.find_TieRoot(9), 5);
    EXPECT_EQ(EVL_EDIT.find_TieRoot(8), 5);
    EXPECT_EQ(EVL_EDIT.find_TieRoot(0), 0);
    EXPECT_EQ(EVL_EDIT.get_NoteLength(5), 3);
    EXPECT_EQ(EVL_EDIT.get_NoteLength(6), 2);
    EXPECT_EQ(EVL_EDIT.get_NoteLength(4), 0);
    EVL_EDIT.set_Value_TIE(8, 0);
    // Once step 8 is untied, step 8 becomes the root of step 9.
    EXPECT_EQ(EVL_EDIT.find_TieRoot(9), 8);

    tie({61, 62, 63});
    // The count stops at step 63: 3 tied steps follow step 60, and none follow step 63. Untying
    // step 62 cuts the length from step 60 to 1.
    EXPECT_EQ(EVL_EDIT.get_NoteLength(60), 3);
    EXPECT_EQ(EVL_EDIT.get_NoteLength(63), 0);
    EVL_EDIT.set_Value_TIE(62, 0);
    EXPECT_EQ(EVL_EDIT.get_NoteLength(60), 1);

    // Received data may tie step 0 (and everything after it): the root is step 0.
    tie({0, 1, 2});
    EXPECT_EQ(EVL_EDIT.find_TieRoot(0), 0);
    EXPECT_EQ(EVL_EDIT.find_TieRoot(2), 0);
    EXPECT_EQ(EVL_EDIT.find_TieRoot(3), 0);

    // The note length reads the edit buffer whatever record it is called on.
    TRZ_program other = programFilledWith(0x80);
    // A record of all 0x80 bytes would be tied everywhere, yet the result is 1 because EVL_EDIT
    // still has step 61 tied and step 62 untied.
    EXPECT_EQ(other.get_NoteLength(60), 1);
}

TEST_F(ProgramSteps, LengthFlagsAndWholeRecordCopy) {
    // Velocities s*5 mod 256 give a mix of flagged and unflagged bytes. Set_SeqLength(15) sets the
    // flag on steps 0 to 15 and clears it on 16 to 63, keeping the low bits. No other byte
    // changes, not even byte 95, which stays 40.
    for (int s = 0; s < 64; ++s) EVL_EDIT.setByte(192 + s, static_cast<uint8_t>((s * 5) % 256));
    EVL_EDIT.setByte(95, 40);
    const QByteArray before = EVL_EDIT.GetData();
    EVL_EDIT.Set_SeqLength(15);
    for (int i = 0; i < 1024; ++i) {
        const int s = i - 192;
        const int expected = (s >= 0 && s < 64) ? ((s <= 15) ? (before[i] | 0x80) : (before[i] & 0x7F)) & 0xFF
                                                : static_cast<uint8_t>(before[i]);
        ASSERT_EQ(EVL_EDIT.byteAt(i), expected) << "byte " << i;
    }
    // A length of -1 leaves step 0 unflagged too.
    EVL_EDIT.Set_SeqLength(-1);
    EXPECT_EQ(EVL_EDIT.get_Velocity_HB(0), 0);

    TRZ_program p = programCounting();
    const QByteArray kept = p.GetData();
    p.mNoteVelocity = 33;
    // CopyFromStr takes only exactly 1024 bytes; 1023 or 1025 leave the block as it was. A taken
    // block keeps mNoteVelocity as set and leaves Dirty false.
    p.CopyFromStr(QByteArray(1023, '\x11'));
    p.CopyFromStr(QByteArray(1025, '\x11'));
    EXPECT_EQ(p.GetData(), kept);
    p.CopyFromStr(QByteArray(1024, '\x11'));
    EXPECT_EQ(p.GetData(), QByteArray(1024, '\x11'));
    EXPECT_EQ(p.mNoteVelocity, 33);
    EXPECT_FALSE(p.Dirty);
}

TEST_F(ProgramSteps, UndoRecordsCarryTheOldValueAndTheStepText) {
    EVL_EDIT.setByte(128 + 0, 188);
    EVL_EDIT.setByte(192 + 4, 228);
    EVL_EDIT.setByte(192 + 7, 218);
    EVL_EDIT.setByte(256 + 2, 1);
    // The undo values are the old values with their flags masked off: note 60 from 188, velocity
    // 100 from 228 and 90 from 218. The step text counts from 1.
    EVL_EDIT.UNDO_Set_Key(0, 64);
    EVL_EDIT.UNDO_Set_Vel(4);
    EVL_EDIT.UNDO_Set_Slew(2);
    // Steps 10 and 63 are untied here, so both tie entries record 0.
    EVL_EDIT.UNDO_Set_Tie(10);
    EVL_EDIT.UNDO_Set_Tie(63);
    EVL_EDIT.UNDO_Set_NoteDelete(7);
    EVL_EDIT.UNDO_Set_NoteInsert(9);
    // Negative steps or notes record nothing.
    EVL_EDIT.UNDO_Set_Vel(-1);
    EVL_EDIT.UNDO_Set_Key(3, -1);
    EVL_EDIT.UNDO_Set_Key(-1, 3);
    const std::vector<UndoEntry> expected = {
        {2, 0, 60, "Step 1 Note"},         {6, 4, 100, "Step 5 Vel."},
        {7, 2, 1, "Step 3 Slew"},          {8, 10, 0, "Step 11 Tie"},
        {8, 63, 0, "Step 64 Tie"},         {9, 7, 90, "Step 8 note delete"},
        {10, 9, 0, "Step 10 note insert"},
    };
    EXPECT_EQ(undo, expected);
}

TEST_F(ProgramSteps, ProgramUndoRecordsTheSlotProgramWhole) {
    int target = -1;
    QByteArray data;
    QString name;
    ProgramHooks::addProgramUndo = [&](int t, const QByteArray& d, const QString& n) {
        target = t;
        data = d;
        name = n;
    };
    TRZ_program p = programCounting();
    p.SetNameA("Pad");
    // The undo target is bank*1000 + program: bank 3, program 98 gives 3098, and bank 0, program 5
    // gives 5.
    p.set_PRG_UNDO(3, 98);
    EXPECT_EQ(target, 3098);
    EXPECT_EQ(data, p.GetData());
    // The name is recorded padded to 20 characters, as Name() reads it.
    EXPECT_EQ(name, QString("Pad").leftJustified(20, ' '));
    p.set_PRG_UNDO(0, 5);
    EXPECT_EQ(target, 5);
}

TEST_F(ProgramSteps, StepRefreshWalksANoteAndSkipsTiedSteps) {
    tie({61, 62, 63});
    // Refreshing root 60 walks it and its tied steps 61 to 63; refreshing tied step 62 refreshes
    // nothing.
    EVL_EDIT.Update_Seq_Step(60);
    EXPECT_EQ(views.calls, QStringList({"step 60", "step 61", "step 62", "step 63"}));
    views.calls.clear();
    EVL_EDIT.Update_Seq_Step(62);
    EXPECT_TRUE(views.calls.isEmpty());
    EVL_EDIT.set_Value_TIE(61, 0);
    // With step 61 untied, the walk from 60 stops at once, even though 62 is still tied.
    EVL_EDIT.Update_Seq_Step(60);
    EXPECT_EQ(views.calls, QStringList({"step 60"}));

    // A stored note byte of a tied step reaches no view; its root's refresh shows it.
    views.calls.clear();
    // Byte 190 is step 62's note byte, and 190 is 0x80|62, a tied note 62; the view gets only the
    // control call.
    EVL_EDIT.SetParamChange(128 + 62, 190);
    EXPECT_EQ(views.calls, QStringList({"control 190 190"}));
}

TEST_F(ProgramSteps, NoteCreateAndDeleteSendTheWholeVelocityByte) {
    // On an empty step, Note_Create stores flag + 100 = 228 and sends the whole byte on NRPN 320+4
    // = 324. It also records an insert undo and refreshes step 4.
    EVL_EDIT.Note_Create(4);
    EXPECT_EQ(EVL_EDIT.byteAt(196), 228);
    EXPECT_EQ(EVL_EDIT.mNoteVelocity, 100);
    EXPECT_EQ(nrpns, (std::vector<std::pair<int, int>>{{324, 228}}));
    EXPECT_EQ(undo, (std::vector<UndoEntry>{{10, 4, 0, "Step 5 note insert"}}));
    EXPECT_TRUE(views.calls.contains("step 4"));

    nrpns.clear();
    EVL_EDIT.setByte(192 + 5, 64);  // velocity 64, flag clear: the velocity stays
    // The kept velocity 64 plus the flag gives 192, sent on NRPN 325, and mNoteVelocity follows it
    // to 64.
    EVL_EDIT.Note_Create(5);
    EXPECT_EQ(EVL_EDIT.byteAt(197), 192);
    EXPECT_EQ(EVL_EDIT.mNoteVelocity, 64);
    EXPECT_EQ(nrpns, (std::vector<std::pair<int, int>>{{325, 192}}));

    for (int before : {218, 90}) {
        nrpns.clear();
        undo.clear();
        EVL_EDIT.setByte(192 + 7, static_cast<uint8_t>(before));
        // The byte is cleared to 0 whether or not the flag was set. The undo records velocity 90,
        // and NRPN 327 carries 0.
        EVL_EDIT.Note_Delete(7);
        EXPECT_EQ(EVL_EDIT.byteAt(199), 0) << before;
        EXPECT_EQ(nrpns, (std::vector<std::pair<int, int>>{{327, 0}})) << before;
        EXPECT_EQ(undo, (std::vector<UndoEntry>{{9, 7, 90, "Step 8 note delete"}})) << before;
        EXPECT_FALSE(EVL_EDIT.is_Note(7));
    }
}

TEST_F(ProgramSteps, TieLengthSlewAndBusy) {
    // Steps 11 and 12 are flagged notes of velocity 100, so step 11 is step 12's root once the tie
    // is on.
    EVL_EDIT.setByte(192 + 11, 0x80 | 100);
    EVL_EDIT.setByte(192 + 12, 0x80 | 100);
    // Tying step 12 stores 0x80|60 = 188 at byte 140 and sends it on NRPN 256+12 = 268. It records
    // no undo.
    EVL_EDIT.Change_and_Send_Seq_Tie(12, 1);
    EXPECT_EQ(EVL_EDIT.byteAt(140), 188);
    EXPECT_EQ(nrpns, (std::vector<std::pair<int, int>>{{268, 188}}));
    // The tied step's own refresh shows nothing; the root's shows root and step.
    EXPECT_EQ(views.calls, QStringList({"control 140 188", "step 11", "step 12"}));
    EXPECT_TRUE(undo.empty());

    nrpns.clear();
    views.calls.clear();
    // A length change sends NRPN 170, stores byte 95 and sets the flags on steps 0 to 15. It asks
    // once for the edit buffer and refreshes the length view after the control.
    EVL_EDIT.Change_and_Send_Seq_Length(15);
    EXPECT_EQ(nrpns, (std::vector<std::pair<int, int>>{{170, 15}}));
    EXPECT_EQ(EVL_EDIT.byteAt(95), 15);
    for (int s = 0; s < 64; ++s) EXPECT_EQ(EVL_EDIT.get_Velocity_HB(s), s <= 15 ? 1 : 0) << s;
    EXPECT_EQ(editRequests, 1);
    EXPECT_EQ(views.calls, QStringList({"control 95 15", "length"}));

    nrpns.clear();
    // A slew of 3 is sent as 1 on NRPN 384+7 = 391.
    EVL_EDIT.Change_and_Send_Seq_Slew(7, 3);
    EXPECT_EQ(nrpns, (std::vector<std::pair<int, int>>{{391, 1}}));

    // Busy: stored and shown, nothing sent; a length change still reads the program back.
    nrpns.clear();
    views.calls.clear();
    // With GONOT set, the velocity is stored and step 3 is refreshed, but no NRPN goes out; the
    // length change still raises editRequests from 1 to 2.
    Declarations::GONOT = true;
    EVL_EDIT.Change_and_Send_Seq_Vel(3, 50);
    EVL_EDIT.Change_and_Send_Seq_Length(20);
    Declarations::GONOT = false;
    EXPECT_EQ(EVL_EDIT.get_Value_Vel(3), 50);
    EXPECT_TRUE(views.calls.contains("step 3"));
    EXPECT_TRUE(nrpns.empty());
    EXPECT_EQ(editRequests, 2);
}
