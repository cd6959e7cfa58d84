/*
 * Tests the bank loader, which stages the programs of a sysex file and sends them on. The file is
 * split into messages, and Stage places each program dump into the backup banks at its own bank
 * and slot. Per-bank counts feed the summary and row listings, and QueueAll or QueueBank turns
 * staged programs into queued dumps. EmptyStaging runs before each Stage so nothing from an
 * earlier file remains.
 */
#include "FilesFixture.h"
#include "files/BankLoader.h"

using da1test::VirtualDA1;

class BankLoaderModel : public FilesTest {
protected:
    // SortSysexFile fills the module's SysexCol with the file's messages, which is then returned
    // as the split.
    static QList<QByteArray> split(const QByteArray& data) {
        VEZ_FileL_Module::SortSysexFile(data);
        return VEZ_FileL_Module::SysexCol;
    }
    // Builds one program dump for each given slot of the bank, with slot s carrying rec(seed + s).
    static QByteArray dumps(int bank, const QList<int>& which, int seed = 0) {
        QByteArray out;
        for (int s : which) out += VirtualDA1::programDump(bank, s, rec(seed + s));
        return out;
    }
    static QList<int> allSlots() {
        QList<int> s;
        for (int i = 0; i < 99; ++i) s << i;
        return s;
    }
    // Bytes 10 and 11 of a queued dump hold its bank and slot, so "0232" means bank 2, slot 50.
    QByteArray queuedBankSlot(int k) const { return VEZ_Format::Q_BANK_SYX[k].mid(10, 2); }
};

// Five full banks stage 495 programs and list as U-1 to U-5. QueueAll sends all of them, shows the
// transmit window and redraws each bank.
TEST_F(BankLoaderModel, TheExportListsFiveUserBanksAndLoadAllSendsThem) {
    QByteArray file;
    for (int b = 0; b < 5; ++b) file += dumps(b, allSlots(), b * 100);
    BankLoader::EmptyStaging();
    EXPECT_EQ(BankLoader::Stage(split(file)), 495);
    EXPECT_EQ(BankLoader::SummaryRows(), QStringList({"Content:", "", "Bank U-1    99", "Bank U-2    99",
                                                      "Bank U-3    99", "Bank U-4    99", "Bank U-5    99"}));
    EXPECT_EQ(BankLoader::QueueAll(), 495);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 11);
    EXPECT_TRUE(BankTransmit::instance().isShown());
    EXPECT_EQ(VEZ_Format::Q_BANK_SYX.first(), VirtualDA1::programDump(0, 0, rec(0)));
    EXPECT_EQ(VEZ_Format::Q_BANK_SYX.last(), VirtualDA1::programDump(4, 98, rec(498)));
    EXPECT_EQ(redrawn, (QList<int>{0, 1, 2, 3, 4}));
    // The loader never writes the editor's banks itself.
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][0].Data, QByteArray(1024, '\0'));
}

// An edit-buffer dump among program dumps is passed over, whichever comes first. Slot 0 of bank 0
// therefore keeps rec(0), not rec(900).
TEST_F(BankLoaderModel, AnEditDumpBesideProgramDumpsTakesNoSlot) {
    QByteArray file;
    for (int b = 0; b < 5; ++b) file += dumps(b, allSlots(), b * 100);
    file += VirtualDA1::editDump(rec(900));
    BankLoader::EmptyStaging();
    EXPECT_EQ(BankLoader::Stage(split(file)), 495);
    EXPECT_EQ(Declaration_Module::BCK_PROG[0][0].Data, rec(0));
    EXPECT_EQ(BankLoader::SummaryRows().at(2), "Bank U-1    99");
    EXPECT_EQ(BankLoader::QueueAll(), 495);
    EXPECT_EQ(VEZ_Format::Q_BANK_SYX.first(), VirtualDA1::programDump(0, 0, rec(0)));

    // Before the program dumps as well: still passed over, whatever the order.
    BankLoader::EmptyStaging();
    EXPECT_EQ(BankLoader::Stage(split(VirtualDA1::editDump(rec(900)) + dumps(0, {0}))), 1);
    EXPECT_EQ(Declaration_Module::BCK_PROG[0][0].Data, rec(0));
}

// Bank 7 is listed as F-3, so factory banks count from 5 (7 − 5 + 1 = 3). QueueAll leaves it out,
// but QueueBank(7, 1) sends its 99 programs addressed to bank 1 and redraws only that bank.
TEST_F(BankLoaderModel, AFactoryBankGoesOnlyWhereItIsSent) {
    BankLoader::EmptyStaging();
    BankLoader::Stage(split(dumps(7, allSlots(), 700)));
    EXPECT_EQ(BankLoader::SummaryRows(), QStringList({"Content:", "", "Bank F-3    99"}));
    EXPECT_EQ(BankLoader::QueueAll(), 0);  // Load All sends user banks only
    EXPECT_FALSE(BankTransmit::instance().isShown());
    EXPECT_TRUE(VEZ_Format::Q_BANK_SYX.isEmpty());
    ASSERT_EQ(BankLoader::QueueBank(7, 1), 99);
    for (int k = 0; k < 99; ++k) ASSERT_EQ(VEZ_Format::Q_BANK_SYX[k], VirtualDA1::programDump(1, k, rec(700 + k)));
    EXPECT_EQ(redrawn, QList<int>{1});
}

// Rows are numbered from 1 and take the name from bytes 107–126 of the record; slots without a
// program list as empty. QueueBank sends only the three staged programs, each to bank 2 at its own
// slot: 0, 1 and 50 (0x32).
TEST_F(BankLoaderModel, APartBankListsEmptySlotsAndSendsOnlyItsPrograms) {
    BankLoader::EmptyStaging();
    BankLoader::Stage(split(dumps(0, {0, 1, 50})));
    EXPECT_EQ(BankLoader::Row(0, 0).number, "U-1  P 1");
    EXPECT_EQ(BankLoader::Row(0, 0).program, QString::fromLatin1(rec(0).mid(107, 20)));
    EXPECT_EQ(BankLoader::Row(0, 8).number, "U-1  P 9");
    EXPECT_EQ(BankLoader::Row(0, 9).number, "U-1  P 10");
    EXPECT_EQ(BankLoader::Row(0, 9).program, "");
    EXPECT_EQ(BankLoader::Row(0, 9).category, "          empty");
    ASSERT_EQ(BankLoader::QueueBank(0, 2), 3);
    EXPECT_EQ(queuedBankSlot(0), QByteArray::fromHex("0200"));
    EXPECT_EQ(queuedBankSlot(1), QByteArray::fromHex("0201"));
    EXPECT_EQ(queuedBankSlot(2), QByteArray::fromHex("0232"));
}

TEST_F(BankLoaderModel, StagingByTheDumpsOwnAddressesOrTheirPlace) {
    const QByteArray r = rec(1);
    // A dump with a shorter header that still carries bank 3 and slot 4 in the two bytes after it;
    // it is staged at exactly that place.
    const QByteArray shortDump =
        QByteArray(1, '\xF0') + QByteArray::fromHex("000102") + char(3) + char(4) + VirtualDA1::pack(rec(2)) + char(0xF7);
    QByteArray file = VirtualDA1::programDump(3, 5, r) + shortDump + VirtualDA1::programDump(3, 5, rec(3));
    // Bank 12 and slot 99 name no staging slot.
    file += VirtualDA1::programDump(12, 0, r) + VirtualDA1::programDump(2, 99, r);  // no place: passed over
    BankLoader::EmptyStaging();
    EXPECT_EQ(BankLoader::Stage(split(file)), 3);
    // The two dumps for bank 3 slot 5 and the short dump give a count of 3, and the later dump for
    // the repeated slot replaces the earlier one.
    EXPECT_EQ(BankLoader::Counts[3], 3);  // a repeated slot counts twice
    EXPECT_EQ(BankLoader::Counts[2], 0);
    EXPECT_EQ(Declaration_Module::BCK_PROG[3][5].Data, rec(3));  // the later dump stays
    EXPECT_EQ(Declaration_Module::BCK_PROG[3][4].Data, rec(2));

    // Edit-buffer dumps name no place: the k-th goes to bank k div 99, slot k mod 99.
    QByteArray edits;
    for (int k = 0; k < 101; ++k) edits += VirtualDA1::editDump(rec(k));
    BankLoader::EmptyStaging();
    EXPECT_EQ(BankLoader::Stage(split(edits)), 101);
    EXPECT_EQ(Declaration_Module::BCK_PROG[0][98].Data, rec(98));
    // Record 100 goes to bank 1, slot 1 (100 = 99 + 1), so the summary shows 99 and 2.
    EXPECT_EQ(Declaration_Module::BCK_PROG[1][1].Data, rec(100));
    EXPECT_EQ(BankLoader::SummaryRows().mid(2), QStringList({"Bank U-1    99", "Bank U-2    2"}));

    // Listing a category byte above 25 shows category 0 and stores 0.
    BankLoader::EmptyStaging();
    BankLoader::Stage(split(VirtualDA1::programDump(0, 0, withCategory(rec(1), 77))));
    // Listing the row is the step that clamps the stored category byte.
    BankLoader::Row(0, 0);
    EXPECT_EQ(uchar(Declaration_Module::BCK_PROG[0][0].Data[106]), 0);
}
