/*
 * Checks the TRZ_program record on its own. A record is valid only with exactly 1024 bytes; its
 * name is bytes 107 to 126, padded or cut to 20; its category is byte 106; and byte 91 is its
 * arpeggiator switch. Copies never share the block, and a record without a block throws rather
 * than make up data. The bundled init program is a neutral program whose sound bytes all stay
 * within their row limits.
 */
#include <gtest/gtest.h>

#include "banks/library/PROG_Lib_Module.h"
#include "core/InitProgram.h"
#include "params/SoundRows.h"
#include "core/TRZ_program.h"

TEST(ProgramRecord, NewRecordIsNotValidUntilItHas1024Bytes) {
    TRZ_program p;
    EXPECT_FALSE(p.OK());
    // A new record holds an empty block, not a null one.
    EXPECT_FALSE(p.Data.isNull());
    EXPECT_EQ(p.Data.size(), 0);
    p.SetData(QByteArray(1024, '\0'));
    EXPECT_TRUE(p.OK());
    p.SetData(QByteArray(1025, '\0'));
    EXPECT_FALSE(p.OK());
}

TEST(ProgramRecord, NamePadsAndCutsToTwentyBytes) {
    TRZ_program p;
    p.SetData(QByteArray(1024, '\0'));
    // An empty name reads back as 20 spaces, and a 25-character name keeps only its first 20
    // characters.
    p.SetNameA("");
    EXPECT_EQ(p.Name(), QString(20, ' '));
    p.SetNameA("ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(p.Name(), "ABCDEFGHIJKLMNOPQRST");
    p.SetNameA("12345678901234567890");
    EXPECT_EQ(p.Name(), "12345678901234567890");
}

TEST(ProgramRecord, TypedNamesBecomePrintableAsciiOneBytePerCharacter) {
    TRZ_program p;
    p.SetData(QByteArray(1024, '\0'));
    // Two-byte, three-byte and four-byte characters, a tab: each is one '?'.
    p.SetNameA(QString::fromUtf8("Bäss\t€ \xF0\x9F\x8E\xB9!"));
    EXPECT_EQ(p.Name(), QString("B?ss?? ?!").leftJustified(20, ' '));
    // Stored names are read back byte for byte, whatever they hold, and put back so.
    p.Data[107] = char(0xE9);
    p.Data[126] = char(0x01);
    // Byte 0xE9 reads back as U+00E9, so stored names are read one byte per character;
    // SetNameStored writes that string back as the same bytes, while SetNameA would turn it into
    // '?'.
    EXPECT_EQ(p.Name().at(0).unicode(), 0xE9);
    const QByteArray stored = p.Data.mid(107, 20);
    const QString name = p.Name();
    p.SetNameA("Other");
    p.SetNameStored(name);
    EXPECT_EQ(p.Data.mid(107, 20), stored);
}

TEST(ProgramRecord, CategoryAbove25ReadsAsZeroAndIsCorrected) {
    TRZ_program p;
    p.SetData(QByteArray(1024, '\0'));
    // 25 is the highest category that reads back as itself.
    p.SetCat(25);
    EXPECT_EQ(p.Cat(), 25);
    p.SetCat(26);
    EXPECT_EQ(p.Cat(), 0);
    // Byte 200 is out of range, so Category() gives label 0 and also writes 0 back into byte 106.
    p.Data[106] = char(200);
    PROG_Lib_Module::CatLabel[0] = "- Not Assigned -";
    EXPECT_EQ(p.Category(), "- Not Assigned -");
    EXPECT_EQ(static_cast<uint8_t>(p.Data[106]), 0);
}

TEST(ProgramRecord, CopiesNeverShareTheBlock) {
    TRZ_program a, b;
    QByteArray block(1024, '\x05');
    a.SetData(block);
    // Changing the source array, the array from GetData, or a copy never changes the other record.
    block[0] = 9;
    EXPECT_EQ(a.Data[0], 5);
    QByteArray out = a.GetData();
    out[1] = 9;
    EXPECT_EQ(a.Data[1], 5);
    b.CopyFrom(a);
    b.Data[2] = 9;
    EXPECT_EQ(a.Data[2], 5);
    // A copy from itself leaves the block as it was.
    b.CopyFrom(b);
    EXPECT_EQ(b.Data[2], 9);
}

TEST(ProgramRecord, RecordWithoutBlockFailsInsteadOfInventingData) {
    TRZ_program empty, p;
    // Each reader throws on an empty block: Name and Arp_ON throw out_of_range, GetData and
    // CopyFrom throw invalid_argument.
    EXPECT_THROW(empty.Name(), std::out_of_range);
    EXPECT_THROW(empty.GetData(), std::invalid_argument);
    EXPECT_THROW(p.CopyFrom(empty), std::invalid_argument);
    EXPECT_THROW(empty.Arp_ON(), std::out_of_range);
}

TEST(ProgramRecord, ArpeggiatorSwitch) {
    TRZ_program p;
    p.SetData(QByteArray(1024, '\0'));
    // Any non-zero byte 91 reads as on; TurnOn_Seq clears it, and TurnOn_Arp stores exactly 1.
    p.Data[91] = 2;
    EXPECT_TRUE(p.Arp_ON());
    p.TurnOn_Seq();
    EXPECT_FALSE(p.Arp_ON());
    p.TurnOn_Arp();
    EXPECT_TRUE(p.Arp_ON());
    EXPECT_EQ(p.Data[91], 1);
}

TEST(InitProgram, BundledInitProgramIsTheNeutralProgram) {
    const QByteArray& bundled = InitProgram::BasicProgram_DA1();
    ASSERT_EQ(bundled.size(), 1024);
    // The resource file on disk must equal the copy built into the program.
    EXPECT_EQ(bundled, InitProgram::compiledCopy()) << "resources/BasicProgram_DA1.da1_p is out of date";

    TRZ_program p;
    p.INITIALIZE();
    ASSERT_TRUE(p.OK());
    EXPECT_EQ(p.Name(), "Basic Program       ");
    EXPECT_EQ(p.Cat(), 0);
    EXPECT_EQ(p.byteAt(87), 120);
    EXPECT_FALSE(p.Arp_ON());
    for (int i = 0; i < DA1_Module::kSoundRowCount; ++i) {
        EXPECT_GE(p.byteAt(i), DA1_Module::SoundRowLimitsOf(i).min) << "byte " << i;
        EXPECT_LE(p.byteAt(i), DA1_Module::SoundRowLimitsOf(i).max) << "byte " << i;
    }
    // The velocity bytes agree with the sequence length.
    for (int s = 0; s < 64; ++s) EXPECT_EQ((p.byteAt(192 + s) & 0x80) != 0, s <= p.byteAt(95)) << "step " << s;
}
