#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/InitProgram.h"
#include "platform/FileIO.h"
#include "files/VEZ_FileL_Module.h"

using namespace VEZ_FileL_Module;

namespace {
QByteArray record(int seed) {
    QByteArray r(1024, '\0');
    for (int i = 0; i < 1024; ++i) r[i] = static_cast<char>((i + seed) % 256);
    return r;
}
QByteArray bankFile(int seedBase) {
    QByteArray payload;
    for (int k = 0; k < 495; ++k) payload += record(seedBase + k);
    return kBankStartTag + payload + kBankEndTag;
}
}  // namespace

TEST(TaggedFiles, TagSearch) {
    const QByteArray s = kBankStartTag, e = kBankEndTag;
    EXPECT_EQ(GET_DATA_FROM_FILE(s, e, s + e), QByteArray());
    EXPECT_EQ(GET_DATA_FROM_FILE(s, e, s + record(1) + e), record(1));
    EXPECT_EQ(GET_DATA_FROM_FILE(s, e, "junk" + s + "ab" + e + "cd" + e), "ab");
    EXPECT_EQ(GET_DATA_FROM_FILE(s, e, e + s + "ab"), QByteArray());
    EXPECT_EQ(GET_DATA_FROM_FILE(s, e, s.toLower() + "ab" + e), QByteArray());
    EXPECT_EQ(GET_DATA_FROM_FILE("\xF0", "\xF7", QByteArray::fromHex("F00102030405060708090A0B0C0D0E0FF7")),
              QByteArray::fromHex("0102030405060708090A0B0C0D0E0F"));
    EXPECT_EQ(GET_DATA_FROM_FILE("\xF0", "\xF7", QByteArray::fromHex("F00102F7")), QByteArray());
}

TEST(BankFiles, LoadBankDataRepeatsOrIgnoresShortData) {
    auto& store = Declaration_Module::BCK_PROG;
    store[3][0] = TRZ_program();
    Load_Synth_Bank_Data(store, 3, QByteArray(1023, 'x'));
    EXPECT_TRUE(store[3][0].Data.isNull());
    Load_Synth_Bank_Data(store, 3, record(7));
    EXPECT_EQ(store[3][98].Data, record(7));
    QByteArray five;
    for (int k = 0; k < 5; ++k) five += record(k);
    Load_Synth_Bank_Data(store, 3, five);
    EXPECT_EQ(store[3][4].Data, record(4));
    EXPECT_EQ(store[3][5].Data, record(0));
    const QByteArray odd = record(9) + QByteArray(476, 'z');
    Load_Synth_Bank_Data(store, 3, odd);
    EXPECT_EQ(store[3][1].Data, QByteArray(476, 'z') + record(9).left(548));
}

TEST(BankFiles, PreloadUsesTheFileOrFallsBack) {
    PreLoad_App(bankFile(0));
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][0].Data, record(0));
    EXPECT_EQ(Declaration_Module::EVL_PROG[4][98].Data, record(494));
    // A user bank file loads into the factory banks unchanged.
    PreLoad_Factory(bankFile(0));
    EXPECT_EQ(Declaration_Module::EVL_PROG[5][0].Data, record(0));

    // 494 records, or nothing at all: every slot still holds a whole program.
    QByteArray shortFile = bankFile(0);
    shortFile.remove(13, 1024);
    for (const QByteArray& bad : {shortFile, QByteArray()}) {
        PreLoad_App(bad);
        for (int b = 0; b < 5; ++b)
            for (int p = 0; p < 99; ++p) EXPECT_TRUE(Declaration_Module::EVL_PROG[b][p].OK());
        EXPECT_NE(Declaration_Module::EVL_PROG[0][0].Data, record(0));
    }
}

TEST(BankFiles, SaveWritesTaggedFileAndAFailedSaveKeepsTheOldOne) {
    QTemporaryDir dir;
    Declarations::App_App_Path = dir.path() + "/";
    PreLoad_App(bankFile(3));
    PreLoad_Factory(bankFile(5));
    ASSERT_TRUE(PreSave_App());
    ASSERT_TRUE(PreSave_Factory());
    EXPECT_EQ(ZZZZZ::Open_File(dir.path() + "/vorn_user.dat"), bankFile(3));
    EXPECT_EQ(ZZZZZ::Open_File(dir.path() + "/vorn_factory.dat"), bankFile(5));

    // A program without a record fails before the file is touched.
    Declaration_Module::EVL_PROG[2][2] = TRZ_program();
    EXPECT_THROW(PreSave_App(), std::invalid_argument);
    EXPECT_EQ(ZZZZZ::Open_File(dir.path() + "/vorn_user.dat"), bankFile(3));
    EXPECT_FALSE(ZZZZZ::Save_Settings(dir.path() + "/missing/x.dat", "x"));
    EXPECT_EQ(ZZZZZ::Open_File(dir.path() + "/nothing.dat"), QByteArray());
    Declarations::App_App_Path.clear();
}
