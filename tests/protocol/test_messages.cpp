/*
 * Checks the pure message builders and codecs byte for byte: requests, program and edit dumps, the
 * 7-bit packing of a 1024-byte record into 1171 bytes and back, name padding, hex display and bank
 * names. No instrument link is used. Each test calls static functions and compares their output
 * with expected bytes.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "protocol/BankNames.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "protocol/VEZ_Zip.h"
#include "protocol/ZZZZZ.h"
#include "support/VirtualDA1.h"

namespace {
// QByteArray::fromHex skips characters that are not hex digits, so the expected bytes can be
// spaced out for reading.
QByteArray h(const char* text) { return QByteArray::fromHex(text); }
TRZ_program record(const QByteArray& data) {
    TRZ_program p;
    p.SetData(data);
    return p;
}
}  // namespace

TEST(SysexMessages, RequestsAreByteExact) {
    // The program request carries command 05, then the bank and the program (98 is 0x62).
    EXPECT_EQ(VEZ_MIDI_Module::BuildRequest(5, 7, 98), h("F0004005000001081005 07 62 F7"));
    // The edit request has no bank or program bytes, so its last two arguments are ignored.
    EXPECT_EQ(VEZ_MIDI_Module::BuildRequest(6, 3, 4), h("F0004005000001081006F7"));
    EXPECT_EQ(VEZ_MIDI_Module::BuildRequest(14, 0, 0), h("F000400500000108100EF7"));
    // Command 7 and bank 128 both give an empty message instead of a request.
    EXPECT_TRUE(VEZ_MIDI_Module::BuildRequest(7, 0, 0).isEmpty());
    EXPECT_TRUE(VEZ_MIDI_Module::BuildRequest(5, 128, 0).isEmpty());
}

TEST(SysexMessages, ProgramAndEditDumpsAreByteExact) {
    const QByteArray data = da1test::VirtualDA1::testRecord(42);
    const QByteArray program = ZZZZZ::Format_TRZ_program(record(data), 3, 0);
    ASSERT_EQ(program.size(), 1184);
    EXPECT_EQ(program, da1test::VirtualDA1::programDump(3, 0, data));
    const QByteArray edit = ZZZZZ::Format_TRZ_program_Edit(record(data));
    ASSERT_EQ(edit.size(), 1182);
    EXPECT_EQ(edit, da1test::VirtualDA1::editDump(data));

    // All-zero record: header, 02 03 00, 1171 zero bytes, F7.
    const QByteArray zero = ZZZZZ::Format_TRZ_program(record(QByteArray(1024, '\0')), 3, 0);
    // 12 header bytes, 1171 packed bytes and F7 make the 1184 bytes of a program dump.
    EXPECT_EQ(zero, h("F000400500000108100203 00") + QByteArray(1171, '\0') + char(0xF7));
}

TEST(SysexMessages, RecordsOfWrongLengthBuildNothing) {
    for (int size : {0, 1023, 1025}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(ZZZZZ::Format_TRZ_program(record(QByteArray(size, '\1')), 0, 0).isEmpty());
        EXPECT_TRUE(ZZZZZ::Format_TRZ_program_Edit(record(QByteArray(size, '\1'))).isEmpty());
    }
    TRZ_program none;
    EXPECT_TRUE(ZZZZZ::Format_TRZ_program_Edit(none).isEmpty());
}

TEST(Packing, KnownVectors) {
    // Each group of 7 record bytes packs as one byte of their top bits followed by their seven low
    // 7-bit parts. 1024 bytes are 146 full groups plus 2 left over, so the packed size is 146 * 8
    // + 3 = 1171.
    EXPECT_EQ(VEZ_Zip::PackData(QByteArray(1024, '\0')), QByteArray(1171, '\0'));
    // The final group holds only two bytes, so its top-bit byte is 03 rather than 7F.
    EXPECT_EQ(VEZ_Zip::PackData(QByteArray(1024, '\xFF')), QByteArray(1168, '\x7F') + h("037F7F"));

    QByteArray last(1024, '\0');
    last[1023] = char(0x80);
    QByteArray expected(1171, '\0');
    // Byte 1023 is the second byte of the last group, so bit 1 of that group's top-bit byte (index
    // 1168) is set, giving 02.
    expected[1168] = 0x02;
    EXPECT_EQ(VEZ_Zip::PackData(last), expected);

    QByteArray six(1024, '\0');
    six[6] = char(0xFF);
    const QByteArray packed = VEZ_Zip::PackData(six);
    // Byte 6 is the seventh byte of group 0. It sets bit 6 (0x40) of packed[0] and leaves 7F as
    // its low bits at packed[7].
    EXPECT_EQ(packed[0], 0x40);
    EXPECT_EQ(packed[7], 0x7F);
}

TEST(Packing, RoundTripOfRandomRecordsThroughEveryDumpForm) {
    auto* rng = QRandomGenerator::global();
    for (int n = 0; n < 50; ++n) {
        QByteArray r(1024, '\0');
        for (auto& c : r) c = char(rng->bounded(256));
        const QByteArray packed = VEZ_Zip::PackData(r);
        ASSERT_EQ(packed.size(), 1171);
        for (char c : packed) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
        // Unpacking accepts packed data after a 12, 10, 6 or 4-byte header with F7 at the end, for
        // totals of 1184, 1182, 1178 and 1176.
        EXPECT_EQ(VEZ_Zip::UnPackData(QByteArray(12, '\0') + packed + char(0xF7)), r);  // 1184
        EXPECT_EQ(VEZ_Zip::UnPackData(QByteArray(10, '\0') + packed + char(0xF7)), r);  // 1182
        EXPECT_EQ(VEZ_Zip::UnPackData(QByteArray(6, '\0') + packed + char(0xF7)), r);   // 1178
        EXPECT_EQ(VEZ_Zip::UnPackData(QByteArray(4, '\0') + packed + char(0xF7)), r);   // 1176
    }
}

TEST(Packing, WrongLengthsGiveNothing) {
    for (int size : {0, 1, 1023, 1025}) EXPECT_TRUE(VEZ_Zip::PackData(QByteArray(size, '\0')).isEmpty()) << size;
    // A bare 1171 bytes of packed data, with no header or F7, is refused.
    for (int size : {0, 1177, 1183, 1185, 1171}) EXPECT_TRUE(VEZ_Zip::UnPackData(QByteArray(size, '\0')).isEmpty()) << size;
}

TEST(Packing, TopBitByteSevenFSetsAllSevenAndStrayHighBitsStayInRange) {
    QByteArray m(1184, '\0');
    m[12] = 0x7F;
    const QByteArray r = VEZ_Zip::UnPackData(m);
    // Offset 12 is the first packed byte after a 12-byte header. A 7F there sets bit 7 in each of
    // the group's seven bytes.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(static_cast<unsigned char>(r[k]), 0x80) << k;
    EXPECT_EQ(r[7], 0);
    // Bytes of 80 or more (possible in files) never give more than 8 bits.
    QByteArray bad(1184, '\xFF');
    // Every byte of 0xFF still unpacks to a single 0xFF per record byte.
    EXPECT_EQ(VEZ_Zip::UnPackData(bad), QByteArray(1024, '\xFF'));
}

TEST(SysexMessages, FormatNamePadsOrKeepsTheLast16Bytes) {
    EXPECT_EQ(VEZ_MIDI_Module::Format_Name(QByteArray()), QByteArray(16, ' '));
    EXPECT_EQ(VEZ_MIDI_Module::Format_Name(QByteArray("Bass")), QByteArray("Bass            "));
    EXPECT_EQ(VEZ_MIDI_Module::Format_Name(QByteArray("ABCDEFGHIJKLMNOP")), QByteArray("ABCDEFGHIJKLMNOP"));
    // A longer name keeps its last 16 characters, so "AB" is dropped.
    EXPECT_EQ(VEZ_MIDI_Module::Format_Name(QByteArray("ABCDEFGHIJKLMNOPQR")), QByteArray("CDEFGHIJKLMNOPQR"));
    EXPECT_EQ(VEZ_MIDI_Module::Format_Name(QStringLiteral("Lead")), QStringLiteral("Lead            "));
}

TEST(SysexMessages, DisplayExclIsHexWithoutLeadingZeros) {
    // Each byte is shown as uppercase hex without a leading zero, separated by single spaces.
    EXPECT_EQ(VEZ_MIDI_Module::Display_Excl(h("010810 0200F7")), "1 8 10 2 0 F7");
    EXPECT_EQ(VEZ_MIDI_Module::Display_Excl(QByteArray()), "");
}

TEST(BankNames, ShortLongAndSlotNames) {
    // Banks 0 to 4 are U-1 to U-5. From 5 on, banks are F-n counted from 5, so 10 gives F-6.
    EXPECT_EQ(Window_Menus::GetBankName(0), "U-1");
    EXPECT_EQ(Window_Menus::GetBankName(4), "U-5");
    EXPECT_EQ(Window_Menus::GetBankName(5), "F-1");
    EXPECT_EQ(Window_Menus::GetBankName(10), "F-6");
    EXPECT_EQ(Window_Menus::GetBankProgram(0, 0), "U-1: 01");
    // The program index is shown one-based with two digits, so 98 gives 99 and 0 gives 01.
    EXPECT_EQ(Window_Menus::GetBankProgram(9, 98), "F-5: 99");
    EXPECT_EQ(Window_Menus::GetBankNameLong(0), "User Bank 1");
    EXPECT_EQ(Window_Menus::GetBankNameLong(9), "Factory Bank 5");
}
