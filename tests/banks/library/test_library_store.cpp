// The program library: appends, removals, the category cap and the count texts.
#include <gtest/gtest.h>

#include <functional>

#include "banks/library/LibraryStore.h"
#include "support/VirtualDA1.h"

using namespace PROG_Lib_Module;

namespace {

TRZ_program libProgram(int seed) {
    TRZ_program p;
    p.SetData(da1test::VirtualDA1::testRecord(seed));
    return p;
}

struct RecordingView : LibraryView {
    QList<int> shown, labels;
    void showCategory(int c) override { shown << c; }
    void showCountLabel(int c) override { labels << c; }
};

class LibraryStore : public ::testing::Test {
protected:
    void SetUp() override {
        Clear();
        Cur_Cat = 0;
        libraryView = [this]() -> LibraryView* { return &view; };
    }
    void TearDown() override {
        libraryView.reset();
        Clear();
        Cur_Cat = 0;
    }
    RecordingView view;
};

}  // namespace

TEST_F(LibraryStore, AppendStoresAnOwnCopyInTheTargetCategory) {
    TRZ_program source = libProgram(1);
    source.setByte(106, 7);
    ASSERT_TRUE(Libra_AddItem(source, 4));
    ASSERT_EQ(LIB_SIZE[4], 1);
    EXPECT_EQ(LIB_PRG[4][0].Cat(), 4);
    EXPECT_EQ(source.Cat(), 7);  // the source keeps its own byte
    EXPECT_EQ(LIB_PRG[4][0].Data.mid(0, 106), source.Data.mid(0, 106));
    EXPECT_EQ(view.labels, QList<int>{4});  // not the current category: only its count label
    EXPECT_TRUE(view.shown.isEmpty());
    Libra_AddItem(source, 0);
    EXPECT_EQ(view.shown, QList<int>{0});

    TRZ_program shortRecord;
    shortRecord.SetData(QByteArray(1000, '\0'));
    EXPECT_FALSE(Libra_AddItem(shortRecord, 4));
    EXPECT_FALSE(Libra_AddItem(TRZ_program(), 4));
    EXPECT_EQ(LIB_SIZE[4], 1);
}

// The copying and the taking-over append store the same records in the same order, and
// neither leaves the stored block shared with, or written through to, the caller's bytes.
TEST_F(LibraryStore, CopyingAndTakingOverAppendsStoreTheSame) {
    using AppendFn = std::function<bool(TRZ_program&, int)>;
    const struct {
        const char* path;
        AppendFn append;
    } paths[] = {
        {"copy", [](TRZ_program& p, int c) { return Append(p, c); }},
        {"take over", [](TRZ_program& p, int c) { return Append(std::move(p), c); }},
    };
    static const char raw[TRZ_program::kSize] = {};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.path);
        Clear();
        std::vector<QByteArray> expected;
        const struct {
            int seed, ownByte, category;
        } adds[] = {{1, 7, 4}, {2, 40, 4}, {3, 4, 4}, {4, 0, 31}};
        for (const auto& a : adds) {
            TRZ_program p = libProgram(a.seed);
            p.setByte(106, uint8_t(a.ownByte));
            const QByteArray callerCopy = p.Data;  // shares the block with p
            ASSERT_TRUE(path.append(p, a.category));
            EXPECT_EQ(uint8_t(callerCopy[106]), a.ownByte);  // nothing written through
            QByteArray want = callerCopy;
            want[106] = char(a.category);
            if (a.category == 4) expected.push_back(want);
        }
        ASSERT_EQ(LIB_SIZE[4], 3);
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(LIB_PRG[4][i].Data, expected[i]);
        EXPECT_EQ(LIB_PRG[31][0].byteAt(106), 31);

        // A block borrowed from outside gets its own copy.
        TRZ_program borrowed;
        borrowed.Data = QByteArray::fromRawData(raw, TRZ_program::kSize);
        ASSERT_TRUE(path.append(borrowed, 6));
        EXPECT_NE(LIB_PRG[6][0].Data.constData(), raw);
        EXPECT_EQ(raw[106], 0);
        EXPECT_EQ(LIB_PRG[6][0].byteAt(106), 6);

        // Refusals store nothing and leave the caller's program whole.
        TRZ_program shortRecord;
        shortRecord.SetData(QByteArray(1000, '\0'));
        EXPECT_FALSE(path.append(shortRecord, 4));
        TRZ_program refused = libProgram(5);
        EXPECT_FALSE(path.append(refused, 32));
        EXPECT_FALSE(path.append(refused, -1));
        for (int i = 0; i < kCategoryCapacity; ++i) Append(libProgram(6), 7);
        EXPECT_FALSE(path.append(refused, 7));
        EXPECT_EQ(refused.Data, libProgram(5).Data);
        EXPECT_EQ(LIB_SIZE[4], 3);
        EXPECT_EQ(LIB_SIZE[7], kCategoryCapacity);
    }
}

TEST_F(LibraryStore, AFullCategoryRefusesTheNextProgram) {
    const TRZ_program p = libProgram(2);
    for (int i = 0; i < kCategoryCapacity; ++i) ASSERT_TRUE(Append(p, 3));
    EXPECT_FALSE(Append(p, 3));
    EXPECT_FALSE(Libra_AddItem(p, 3));
    EXPECT_EQ(LIB_SIZE[3], 10001);
    EXPECT_EQ(int(LIB_PRG[3].size()), 10001);
}

TEST_F(LibraryStore, DeletingPositionsKeepsTheOrderOfTheRest) {
    struct Case {
        std::vector<int> positions;
        std::vector<int> left;  // seeds left, in order
    };
    const Case cases[] = {
        {{2, 0}, {1, 3}},          // A B C D -> B D
        {{}, {0, 1, 2, 3}},        // nothing removed
        {{3, 3, 9, -1}, {0, 1, 2}},  // a repeat counts once, out-of-range ignored
        {{0, 1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        Clear();
        for (int seed = 0; seed < 4; ++seed) Append(libProgram(seed), 5);
        const std::vector<TRZ_program> before = LIB_PRG[5];
        Libra_DeleteItemS(c.positions, 5);
        ASSERT_EQ(LIB_SIZE[5], int(c.left.size()));
        for (size_t i = 0; i < c.left.size(); ++i) EXPECT_EQ(LIB_PRG[5][i].Data, before[size_t(c.left[i])].Data);
    }
    Libra_DeleteItem(0, 5);  // empty now: out of range, nothing happens
    Append(libProgram(9), 5);
    Libra_DeleteItem(0, 5);
    EXPECT_EQ(LIB_SIZE[5], 0);
    EXPECT_EQ(CountText(5), "-");
}

TEST_F(LibraryStore, CountTexts) {
    EXPECT_EQ(CountText(2), "-");
    Append(libProgram(0), 2);
    EXPECT_EQ(CountText(2), "(1)");
    for (int i = 0; i < 11; ++i) Append(libProgram(i), 2);
    EXPECT_EQ(CountText(2), "(12)");
}
