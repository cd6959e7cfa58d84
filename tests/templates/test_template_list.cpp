/*
 * Tests TemplateList for its three kinds: removing and adding records, captions by row and column,
 * filling from the bank programs, copy and paste through the shared clipboards, and the autosave
 * file with its tags and keep-aside rule. Records come from VirtualDA1::testRecord, so records
 * built from the same seed compare equal byte for byte. Around each test the fixture clears the
 * templates, clipboards and bank programs, and it points the application path at a temporary
 * folder for the autosave files.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/ProgramHooks.h"
#include "params/Zuruzov_DA1_Module.h"
#include "platform/KeepAside.h"
#include "support/VirtualDA1.h"
#include "files/VEZ_FileL_Module.h"
#include "templates/Seq_Module.h"
#include "templates/TemplateList.h"

using Templates::Kind;
using Templates::TemplateList;

namespace {

QByteArray templateRecord(int seed) { return da1test::VirtualDA1::testRecord(seed); }

class TemplateListTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Seq_Module is cleared because the tests read its per-kind counters. All bank programs are
    // zeroed so tests that read EVL_PROG start from known bytes.
    void SetUp() override {
        Seq_Module::Clear();
        Declaration_Module::SEQ_COPY.reset();
        Declaration_Module::ARP_COPY.reset();
        Declaration_Module::FLT_COPY.reset();
        // Autosave files land in the temporary folder, where the file test looks for them.
        Declarations::App_App_Path = dir.path() + '/';
        AppModel::InitCat();
        // Captions turn values into text through this hook; TearDown restores the default.
        ProgramHooks::valueText = [](int kind, int value) { return Zuruzov_DA1_Module::SndValDes(kind, value); };
        for (auto& bank : Declaration_Module::EVL_PROG)
            for (auto& p : bank) p.SetData(QByteArray(TRZ_program::kSize, '\0'));
    }
    void TearDown() override {
        Seq_Module::Clear();
        Declaration_Module::SEQ_COPY.reset();
        Declaration_Module::ARP_COPY.reset();
        Declaration_Module::FLT_COPY.reset();
        ProgramHooks::resetDefaults();
    }
    static QList<QByteArray> records(const TemplateList& list) {
        QList<QByteArray> out;
        for (int i = 0; i < list.count(); ++i) out << list.at(i)->Data;
        return out;
    }
};

}  // namespace

TEST_F(TemplateListTest, DeleteMovesLaterTemplatesUpAndIgnoresRowsOutsideTheList) {
    struct Case {
        int count, row;
        bool removed;
        QList<int> left;  // seeds that remain, in order
    };
    // Rows 5 and -1 lie outside a five-row list and remove nothing; removing row 0 of a one-row
    // list leaves it empty.
    const Case cases[] = {
        {5, 2, true, {0, 1, 3, 4}},
        {5, 4, true, {0, 1, 2, 3}},
        {5, 5, false, {0, 1, 2, 3, 4}},
        {5, -1, false, {0, 1, 2, 3, 4}},
        {1, 0, true, {}},
        {0, 0, false, {}},
    };
    for (const Case& c : cases) {
        TemplateList list(Kind::Filter);
        list.reset();
        for (int i = 0; i < c.count; ++i) list.add(templateRecord(i));
        EXPECT_EQ(list.remove(c.row), c.removed) << c.count << " " << c.row;
        QList<QByteArray> expected;
        for (int s : c.left) expected << templateRecord(s);
        EXPECT_EQ(records(list), expected) << c.count << " " << c.row;
        // The kind's counter in Seq_Module follows the list after every removal.
        EXPECT_EQ(Seq_Module::FLT_COL_count, list.count());
    }
}

TEST_F(TemplateListTest, AddTakesAWholeCopyAndRefusesOtherBlocks) {
    TemplateList list(Kind::Seq);
    QByteArray block = templateRecord(7);
    list.add(block);
    // Changed after adding, to show the list kept its own copy.
    block[0] = char(99);
    // A block one byte short of a record and an empty block are both refused, so the count stays
    // 1.
    list.add(QByteArray(1023, 'x'));
    list.add(QByteArray());
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0)->Data, templateRecord(7)) << "later changes of the caller's block do not reach it";
    EXPECT_EQ(list.at(1), nullptr);
    EXPECT_EQ(list.at(-1), nullptr);
    list.reset();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(Seq_Module::SEQ_COL_count, 0);
}

TEST_F(TemplateListTest, CaptionsOfTheThreeKinds) {
    QByteArray data = templateRecord(1);
    const QByteArray name = "Warm Pad            ";
    data.replace(107, 20, name);
    data[106] = 24;  // "Pads"
    data[85] = 0;
    data[86] = 0;
    data[87] = 120;
    data[92] = 6;
    data[89] = 0;
    data[91] = 1;
    QByteArray arpOff = data;
    // Byte 91 at 0 gives the arpeggiator captions a leading '*'.
    arpOff[91] = 0;
    QByteArray badCategory = data;
    badCategory[106] = 40;

    TemplateList flt(Kind::Filter), arp(Kind::Arp), seq(Kind::Seq);
    flt.add(data);
    arp.add(data);
    arp.add(arpOff);
    seq.add(data);
    // Nine more rows make row 9 the tenth, and its column 0 shows 10: row numbers count from 1.
    // Category 40 shows as "- Not Assigned -".
    for (int i = 0; i < 9; ++i) seq.add(badCategory);
    struct Case {
        const TemplateList& list;
        int row, column;
        QString text;
    };
    const Case cases[] = {
        {flt, 0, 0, "1"},
        {flt, 0, 1, "Warm Pad            "},
        {flt, 0, 2, "Pads"},
        {flt, 0, 3, "Route: Flt 1"},
        {flt, 0, 4, "Mix: S: 127 P: 0"},
        {flt, 0, 5, ""},
        {arp, 0, 3, "120 BPM  : 1/16 Full"},
        {arp, 0, 4, "Mode: Up"},
        {arp, 1, 3, "*120 BPM  : 1/16 Full"},
        {arp, 1, 4, "*Mode: Up"},
        {seq, 9, 0, "10"},
        {seq, 9, 2, "- Not Assigned -"},
        {seq, 0, 3, ""},
        {seq, 0, 4, ""},
        {seq, 10, 0, ""},
        {flt, -1, 1, ""},
    };
    // Row 10 of the ten-row sequencer list and row -1 both give empty text.
    for (const Case& c : cases) EXPECT_EQ(c.list.caption(c.row, c.column), c.text) << c.row << "," << c.column;
    EXPECT_EQ(uchar(seq.at(1)->Data[106]), 40) << "showing a template does not change it";
}

TEST_F(TemplateListTest, BankEntriesAndActiveArpeggiators) {
    for (int b = 0; b < 10; ++b)
        for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[size_t(b)][size_t(p)].SetData(templateRecord(b * 100 + p));
    TemplateList flt(Kind::Filter);
    flt.add(templateRecord(5000));
    // Appends bank 9's 99 programs after the one template, so row 1 is program 0 (seed 900) and
    // row 99 is program 98 (seed 998).
    flt.addBank(9);
    ASSERT_EQ(flt.count(), 100);
    EXPECT_EQ(flt.at(1)->Data, templateRecord(900));
    EXPECT_EQ(flt.at(99)->Data, templateRecord(998));
    flt.addBank(10);
    flt.addBank(-1);
    EXPECT_EQ(flt.count(), 100) << "only banks 0..9";

    TemplateList arp(Kind::Arp);
    for (auto& bank : Declaration_Module::EVL_PROG)
        for (auto& p : bank) p.setByte(91, 0);
    EXPECT_EQ(arp.addActiveArps(), 0);
    EXPECT_EQ(arp.count(), 0);
    Declaration_Module::EVL_PROG[7][3].setByte(91, 1);
    Declaration_Module::EVL_PROG[0][98].setByte(91, 2);
    // Bank 10 exists in EVL_PROG but lies outside 0..9, so its flag is not counted.
    Declaration_Module::EVL_PROG[10][0].SetData(templateRecord(1));  // the scratch bank is not scanned
    Declaration_Module::EVL_PROG[10][0].setByte(91, 1);
    // Returns the number added, in bank then program order, so bank 0 program 98 comes before bank
    // 7 program 3. Any nonzero byte 91 counts.
    EXPECT_EQ(arp.addActiveArps(), 2);
    EXPECT_EQ(arp.at(0)->Data, Declaration_Module::EVL_PROG[0][98].Data);
    EXPECT_EQ(arp.at(1)->Data, Declaration_Module::EVL_PROG[7][3].Data);
}

TEST_F(TemplateListTest, CopyAndPasteGoThroughTheKindsClipboard) {
    TemplateList seq(Kind::Seq);
    EXPECT_FALSE(seq.paste()) << "nothing copied yet";
    EXPECT_FALSE(seq.copy(0)) << "no template";
    for (int i = 0; i < 3; ++i) seq.add(templateRecord(i));
    EXPECT_TRUE(seq.copy(2));
    ASSERT_TRUE(Declaration_Module::SEQ_COPY.has_value()) << "shared with the editor's Copy Sequencer";
    EXPECT_FALSE(Declaration_Module::FLT_COPY.has_value());
    EXPECT_TRUE(seq.paste());
    ASSERT_EQ(seq.count(), 4);
    EXPECT_EQ(seq.at(3)->Data, templateRecord(2));
    // reset empties the list but not SEQ_COPY, so paste still adds one record.
    seq.reset();
    EXPECT_TRUE(seq.paste()) << "the clipboard outlives Clear All";
    EXPECT_EQ(seq.count(), 1);
    EXPECT_FALSE(seq.copy(1)) << "a row past the end copies nothing";
}

TEST_F(TemplateListTest, AutosaveFileRoundTripAndItsHundredByteBound) {
    TemplateList arp(Kind::Arp);
    for (int i = 0; i < 3; ++i) arp.add(templateRecord(10 + i));
    EXPECT_TRUE(VEZ_FileL_Module::Save_Template_Autosave(Kind::Arp));
    // A 13-byte start tag, three whole records and a 13-byte end tag.
    EXPECT_EQ(QFile(dir.path() + "/da1arplib.ini").size(), 13 + 3 * 1024 + 13);
    arp.reset();
    VEZ_FileL_Module::Load_Template_Autosave(Kind::Arp);
    EXPECT_EQ(records(arp), QList<QByteArray>({templateRecord(10), templateRecord(11), templateRecord(12)}));

    EXPECT_TRUE(VEZ_FileL_Module::Save_Template_Autosave(Kind::Filter));
    EXPECT_EQ(QFile(dir.path() + "/da1fltlib.ini").size(), 26) << "an empty list: the two tags alone";

    // Kept aside is only what the reader cannot take whole: bytes it passes over, before
    // the start tag or after the end tag, are no fault.
    struct Case {
        QByteArray file;
        int added;
        bool keptAside;
    };
    const QByteArray tags = "Zud2SeqTempl>";
    const QByteArray end = "<Zud2SeqTempl";
    // In these cases a file under 100 bytes is never kept aside, while a 100-byte file with tags
    // around a partial record is. A file with no end tag adds nothing, even with whole records
    // inside.
    const Case cases[] = {
        {QByteArray(99, 'a'), 0, false},
        {tags + QByteArray(74, 'a') + end, 0, true},                          // 100 bytes, no whole record
        {tags + templateRecord(1).left(85), 0, false},                        // 98 bytes of a record
        {tags + templateRecord(1) + end + "trailing", 1, false},              // bytes after the tag ignored
        {tags + templateRecord(1) + end + "\n", 1, false},                    // as an editor may leave it
        {"\r\n" + tags + templateRecord(1) + end, 1, false},                  // bytes before the tag ignored
        {tags + templateRecord(1) + templateRecord(2).left(500) + end, 1, true},  // a record cut short
        {tags + templateRecord(1) + templateRecord(2), 0, true},              // no end tag
    };
    TemplateList seq(Kind::Seq);
    // Each case starts from an empty list, an empty keep-aside record and no .bad file, so the
    // checks count only this load.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.size());
        seq.reset();
        KeepAside::clear();
        QFile::remove(dir.path() + "/da1seqlib.ini.bad");
        QFile f(dir.path() + "/da1seqlib.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        VEZ_FileL_Module::Load_Template_Autosave(Kind::Seq);
        EXPECT_EQ(seq.count(), c.added);
        EXPECT_EQ(KeepAside::thisRun().size(), c.keptAside ? 1 : 0);
        EXPECT_EQ(QFile::exists(dir.path() + "/da1seqlib.ini.bad"), c.keptAside);
    }
    KeepAside::clear();
}
