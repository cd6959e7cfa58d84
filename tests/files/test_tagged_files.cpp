/*
 * Checks the tag-delimited readers and the whole-file helpers against fixed inputs.
 * GET_DATA_FROM_FILE returns the bytes between a start tag and the first end tag it finds.
 * GetRecords returns the same span but looks for the end tag where a whole record ends. Both give
 * an empty array when no end tag follows. ReadFile, Open_File and Save_Settings run in a temporary
 * directory, where an OpenWatch confirms which files were really opened. The template tests go
 * through Seq_Module's shared collections, so counts build up across loads within one test until
 * Clear empties them.
 */
#include "FilesFixture.h"
#include "support/OpenWatch.h"

#include <sys/stat.h>

using namespace VEZ_FileL_Module;

namespace {
// Each tag is 13 bytes. Start plus end alone make the 26-byte first case, and start, one 1024-byte
// record and end make the 1050-byte second case.
const QByteArray tagStart = QByteArray("Rozav12 Data>");
const QByteArray tagEnd = QByteArray("<Rozav12 Data");
// One-byte tags, used to show the same search works with single-byte delimiters.
const QByteArray byteF0(1, '\xF0'), byteF7(1, '\xF7');
}  // namespace

TEST(TaggedFiles, TagSearchCases) {
    const QByteArray r = da1test::VirtualDA1::testRecord(1);
    // A record whose name holds the end-tag text. The expected payload in the table shows that
    // text beginning 107 bytes into this record.
    const QByteArray named = da1test::VirtualDA1::testRecord(2, "<Rozav12 Data");
    // Indexes are F0 at 0, a at 1 to 12, F7 at 13, b at 14 to 19 and F7 at 20. The test expects
    // the F7 only 13 bytes after the start to be passed over, so the payload is indexes 1 to 19.
    // In the case above, an F7 16 bytes after the start is found.
    const QByteArray early = byteF0 + QByteArray(12, 'a') + byteF7 + QByteArray(6, 'b') + byteF7;  // F7 at byte 14
    struct Case {
        const char* what;
        QByteArray start, end, data, payload;
    } cases[] = {
        {"tags alone (26 bytes)", tagStart, tagEnd, tagStart + tagEnd, {}},
        {"one record (1050 bytes)", tagStart, tagEnd, tagStart + r + tagEnd, r},
        {"bytes before the start tag", tagStart, tagEnd, "junk" + tagStart + "ab" + tagEnd + "cd" + tagEnd, "ab"},
        {"end tag only before the start", tagStart, tagEnd, tagEnd + tagStart + "ab", {}},
        {"no end tag", tagStart, tagEnd, tagStart + r, {}},
        {"lower-case start tag", tagStart, tagEnd, tagStart.toLower() + r + tagEnd, {}},
        {"end tag in a program name cuts the plain search", tagStart, tagEnd, tagStart + r + named + tagEnd, r + named.left(107)},
        {"F0 ... F7", byteF0, byteF7, byteF0 + QByteArray(15, 'x') + byteF7, QByteArray(15, 'x')},
        {"F7 at byte 14 is not seen", byteF0, byteF7, early, early.mid(1, early.size() - 2)},
    };
    // The table pins several rules for the plain search. It skips bytes before the start tag and
    // ends at the first end tag after it, dropping "cd" and the second end tag. It ignores an end
    // tag that comes before the start and matches the start tag case-sensitively.
    for (const Case& c : cases) EXPECT_EQ(GET_DATA_FROM_FILE(c.start, c.end, c.data), c.payload) << c.what;
}

TEST(TaggedFiles, RecordFilesLookForTheEndTagWhereARecordEnds) {
    const QByteArray r = da1test::VirtualDA1::testRecord(1);
    const QByteArray named = da1test::VirtualDA1::testRecord(2, "<Rozav12 Data");
    // The end-tag text inside named's name is passed over here because it does not sit where a
    // record ends, so both 1024-byte records come back.
    EXPECT_EQ(GetRecords(tagStart, tagEnd, tagStart + r + named + tagEnd), r + named);
    // Bytes before the start tag and after the end tag are dropped.
    EXPECT_EQ(GetRecords(tagStart, tagEnd, "xy" + tagStart + named + r + tagEnd + "zz"), named + r);
    // A payload that is not whole records still reads up to the first end tag.
    EXPECT_EQ(GetRecords(tagStart, tagEnd, tagStart + QByteArray(2047, 'q') + tagEnd), QByteArray(2047, 'q'));
    // An empty payload and a missing end tag both give an empty array.
    EXPECT_EQ(GetRecords(tagStart, tagEnd, tagStart + tagEnd), QByteArray());
    EXPECT_EQ(GetRecords(tagStart, tagEnd, tagStart + r), QByteArray());
}

TEST(TaggedFiles, WholeFileReadAndWrite) {
    QTemporaryDir dir;
    const QString p = dir.path() + "/f.dat";
    // Reading a file that does not exist yet gives an empty array.
    EXPECT_EQ(ZZZZZ::Open_File(p, 100), QByteArray());
    ASSERT_TRUE(ZZZZZ::Save_Settings(p, QByteArray(100, 'L')));
    ASSERT_TRUE(ZZZZZ::Save_Settings(p, "short"));
    EXPECT_EQ(ZZZZZ::Open_File(p, 100), "short");  // nothing of the longer file remains
    // An empty save leaves an empty file, which reads back as an empty array.
    ASSERT_TRUE(ZZZZZ::Save_Settings(p, QByteArray()));
    EXPECT_EQ(ZZZZZ::Open_File(p, 100), QByteArray());
    // The save reports failure when the parent folder does not exist.
    EXPECT_FALSE(ZZZZZ::Save_Settings(dir.path() + "/missing/f.dat", "x"));
}

// A read tells a missing file from one that is there but cannot be read, and never
// opens what is no file (a FIFO would block) or what is larger than the reader takes.
TEST(TaggedFiles, AWholeFileReadTellsWhatItFound) {
    // Each status gets its own file: a 10-byte file, an empty file, a folder, a FIFO, a dangling
    // link and a sparse 1 GB file.
    QTemporaryDir dir;
    auto at = [&](const char* name) { return dir.path() + "/" + name; };
    ASSERT_TRUE(ZZZZZ::Save_Settings(at("ten"), QByteArray(10, 't')));
    ASSERT_TRUE(ZZZZZ::Save_Settings(at("empty"), QByteArray()));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(mkfifo(at("fifo").toLocal8Bit().constData(), 0600), 0);
    // The link points at "gone", which is never created. The table expects Unreadable for it, not
    // Missing.
    ASSERT_TRUE(QFile::link(at("gone"), at("link")));
    {
        QFile big(at("big"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(qint64(1) << 30));  // 1 GB, sparse
    }
    using S = ZZZZZ::ReadStatus;
    // A limit equal to the file size is accepted: "ten" reads with limit 10 and is TooLarge with
    // limit 9. "big" exceeds its 4 MB limit (4 << 20 bytes).
    struct Case {
        const char* name;
        qint64 limit;
        S status;
        QByteArray data;
    } cases[] = {
        {"ten", 10, S::Read, QByteArray(10, 't')},  {"ten", 9, S::TooLarge, {}},
        {"empty", 10, S::Read, {}},                 {"nothing", 10, S::Missing, {}},
        {"folder", 10, S::Unreadable, {}},          {"fifo", 10, S::Unreadable, {}},
        {"link", 10, S::Unreadable, {}},            {"big", 4 << 20, S::TooLarge, {}},
    };
    da1test::OpenWatch watch(dir.path());
    ASSERT_TRUE(watch.watching());
    for (const Case& c : cases) {
        const ZZZZZ::FileRead r = ZZZZZ::ReadFile(at(c.name), c.limit);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.data, c.data) << c.name;
        // Only a Read may open the file. TooLarge, Unreadable and Missing must be decided without
        // opening it, which keeps the FIFO from blocking the test.
        EXPECT_EQ(watch.opened(), c.status == S::Read ? QStringList{c.name} : QStringList()) << c.name;
    }
}

// An empty subclass that gives the template tests their own suite name while keeping FilesTest's
// setup.
class TemplateFiles : public FilesTest {};

TEST_F(TemplateFiles, WriteAndReadEachKind) {
    for (const QByteArray& r : records(3, 10)) Seq_Module::SeqTemp_Add(r);
    const QByteArray file = Save_Sequencer_Templates();
    // 3098 bytes is two 13-byte tags around three 1024-byte records.
    ASSERT_EQ(file.size(), 3098);
    EXPECT_EQ(file, tagged("Zud2SeqTempl>", records(3, 10), "<Zud2SeqTempl"));
    // With no arpeggiator templates, the save holds only its two tags.
    EXPECT_EQ(Save_Arp_Templates(), "Zud2ArpTempl><Zud2ArpTempl");

    Load_Arp_Templates(file);  // the arpeggiator reader finds no tag of its own
    EXPECT_EQ(Seq_Module::ARP_COL_count, 0);
    Load_Sequencer_Templates(file);  // adds, twice over
    // Six entries are the three added at the start plus three loaded, so a load appends rather
    // than replaces. Entry 5 is the last loaded record.
    ASSERT_EQ(Seq_Module::SEQ_COL_count, 6);
    EXPECT_EQ(Seq_Module::SEQ_COL[5].Data, rec(12));
    Load_Flt_Templates(Save_Flt_Templates());
    EXPECT_EQ(Seq_Module::FLT_COL_count, 0);

    // Only whole records: 2047 payload bytes give one template, 2048 two.
    Load_Flt_Templates(QByteArray("Zud2FltTempl>") + QByteArray(2047, 'a') + "<Zud2FltTempl");
    EXPECT_EQ(Seq_Module::FLT_COL_count, 1);
    // The _Data form takes an untagged payload. Its 2048 bytes add two templates to the one
    // already loaded.
    Load_Flt_Templates_Data(QByteArray(2048, 'b'));
    EXPECT_EQ(Seq_Module::FLT_COL_count, 3);

    // A template named after the end tag keeps the templates after it.
    Seq_Module::Clear();
    Seq_Module::ArpTemp_Add(rec(1, "<Zud2ArpTempl"));
    Seq_Module::ArpTemp_Add(rec(2));
    Load_Arp_Templates(Save_Arp_Templates());
    // Two added plus two loaded make four. Entry 3 being rec(2) shows the load went on past the
    // record whose name is the end tag.
    ASSERT_EQ(Seq_Module::ARP_COL_count, 4);
    EXPECT_EQ(Seq_Module::ARP_COL[3].Data, rec(2));
}
