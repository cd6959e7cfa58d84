#include <gtest/gtest.h>

#include "core/TRZ_program.h"

TEST(ProgramRecord, NewRecordIsNotValidUntilItHas1024Bytes) {
    TRZ_program p;
    EXPECT_FALSE(p.OK());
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
    p.SetNameA("");
    EXPECT_EQ(p.Name(), QString(20, ' '));
    p.SetNameA("ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(p.Name(), "ABCDEFGHIJKLMNOPQRST");
}

TEST(ProgramRecord, CategoryAbove25ReadsAsZeroAndIsCorrected) {
    TRZ_program p;
    p.SetData(QByteArray(1024, '\0'));
    p.SetCat(25);
    EXPECT_EQ(p.Cat(), 25);
    p.SetCat(26);
    EXPECT_EQ(p.Cat(), 0);
    p.Data[106] = char(200);
    EXPECT_EQ(p.Cat(), 0);
    EXPECT_EQ(static_cast<uint8_t>(p.Data[106]), 0);
}

TEST(ProgramRecord, CopiesNeverShareTheBlock) {
    TRZ_program a, b;
    QByteArray block(1024, '\x05');
    a.SetData(block);
    block[0] = 9;
    EXPECT_EQ(a.Data[0], 5);
    QByteArray out = a.GetData();
    out[1] = 9;
    EXPECT_EQ(a.Data[1], 5);
    b.CopyFrom(a);
    b.Data[2] = 9;
    EXPECT_EQ(a.Data[2], 5);
}
