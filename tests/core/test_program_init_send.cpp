/*
 * Checks how a program record resets parts of its 1024-byte block from the bundled init program,
 * and how it builds and sends a program dump. Each test calls a record method, then reads what the
 * CoreTest fixture captured: the sysex list, the NRPN list and views.calls. The shared edit buffer
 * EVL_EDIT is the target whenever a record is sent with the option to show it.
 */
#include "core/InitProgram.h"
#include "CoreTestSupport.h"

using namespace coretest;
using Declaration_Module::EVL_EDIT;

class ProgramInitSend : public CoreTest {};

TEST_F(ProgramInitSend, PartialInitialisationsTouchOnlyTheirBytes) {
    const QByteArray& init = InitProgram::bytes();
    TRZ_program p = programCounting();
    const QByteArray before = p.Data;
    // Initialize_Voice leaves every byte of this record as it was.
    p.Initialize_Voice();
    EXPECT_EQ(p.Data, before);

    // Only bytes 846 and 847 take the init program's values; the other 1022 keep the counting
    // pattern.
    p.Initialize_Seq();
    for (int i = 0; i < 1024; ++i)
        EXPECT_EQ(p.Data[i], (i == 846 || i == 847) ? init[i] : before[i]) << i;

    p = programCounting();
    // Initialize_Seq_OK also resets bytes 128 to 319, which are the three 64-byte step rows at
    // 128, 192 and 256, on top of bytes 846 and 847.
    p.Initialize_Seq_OK();
    for (int i = 0; i < 1024; ++i) {
        const bool fromInit = i == 846 || i == 847 || (i >= 128 && i <= 319);
        EXPECT_EQ(p.Data[i], fromInit ? init[i] : before[i]) << i;
    }
    TRZ_program shortRecord;
    // A 500-byte block ends before byte 846, so Initialize_Seq throws, and the next check shows
    // that no byte was written before the throw.
    shortRecord.SetData(QByteArray(500, '\x07'));
    EXPECT_THROW(shortRecord.Initialize_Seq(), std::out_of_range);
    EXPECT_EQ(shortRecord.Data, QByteArray(500, '\x07'));
}

TEST_F(ProgramInitSend, ProgramDumpMessage) {
    const TRZ_program p = programFilledWith(0xFF);
    const QByteArray m = p.Format_Program_ROM(3, 10);
    // Worked size: 1024 data bytes packed seven to a group make 146 full groups of 8 bytes (1168
    // bytes) and one last group of 2 data bytes plus its top-bit byte (3 bytes). That gives 12
    // header bytes + 1168 + 3 + the closing F7 = 1184.
    ASSERT_EQ(m.size(), 1184);
    EXPECT_EQ(m.left(9), QByteArray::fromHex("F00040050000010810"));
    // Bytes 9 to 11 are 0x02 and then the two arguments as given: bank 3 and program 10.
    EXPECT_EQ(uint8_t(m[9]), 0x02);
    EXPECT_EQ(uint8_t(m[10]), 0x03);
    EXPECT_EQ(uint8_t(m[11]), 0x0A);
    EXPECT_EQ(uint8_t(m[1183]), 0xF7);
    // All-FF data packs to top-bit bytes and data bytes of 7F, then 03 7F 7F.
    EXPECT_EQ(m.mid(12, 1168), QByteArray(1168, '\x7F'));
    EXPECT_EQ(m.mid(1180, 3), QByteArray::fromHex("037F7F"));
}

TEST_F(ProgramInitSend, SendEditProgramShowsOnlyWhenAsked) {
    TRZ_program source = programCounting();
    source.SetCat(3);
    const QByteArray editBefore = EVL_EDIT.Data;
    // With false, one dump goes out, two bytes shorter than the ROM dump, with the category at
    // byte 9. MIDIOutXBuffer holds the same bytes, and neither the edit buffer nor any view
    // changes.
    EVL_EDIT.Send_Edit_Program(source, false);
    ASSERT_EQ(sysex.size(), 1u);
    EXPECT_EQ(sysex[0].size(), 1182);
    EXPECT_EQ(uint8_t(sysex[0][9]), 0x03);
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, sysex[0]);
    EXPECT_EQ(EVL_EDIT.Data, editBefore);
    EXPECT_TRUE(views.calls.isEmpty());

    // With true, the record is also copied into the edit buffer and the sequencer view is
    // refreshed.
    EVL_EDIT.Send_Edit_Program(source, true);
    EXPECT_EQ(EVL_EDIT.Data, source.Data);
    EXPECT_EQ(sysex.size(), 2u);
    EXPECT_TRUE(views.calls.contains("sequencer"));
}

// The record's own dumps come from the one builder of each message, so a record the
// builder refuses (not 1024 bytes) is refused here too: nothing sent, nothing shown.
TEST_F(ProgramInitSend, DumpsOfAShortRecordAreRefusedLikeEverywhereElse) {
    TRZ_program whole = programCounting();
    // For a whole record, the record's own dump is byte for byte the builder's output for the same
    // bank and program.
    EXPECT_EQ(whole.Format_Program_ROM(4, 98), ZZZZZ::Format_TRZ_program(whole, 4, 98));
    // The sizes cover an empty block and sizes just around 1024 on both sides.
    for (int size : {0, 1, 1000, 1023, 1025}) {
        SCOPED_TRACE(size);
        TRZ_program bad;
        bad.SetData(QByteArray(size, '\x11'));
        EXPECT_TRUE(bad.Format_Program_ROM(0, 0).isEmpty());
        const QByteArray editBefore = EVL_EDIT.Data;
        // A marker value, so the test can tell that a refused send never overwrote the buffer.
        Declaration_Module::MIDIOutXBuffer = "kept";
        EVL_EDIT.Send_Edit_Program(bad, true);
        EXPECT_TRUE(sysex.empty());
        EXPECT_EQ(EVL_EDIT.Data, editBefore);
        EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, QByteArray("kept"));
        Declaration_Module::SendWriteProgram(bad, 1, 1);
        EXPECT_TRUE(sysex.empty());
    }
}
