/*
 * Checks how GeneratParClass breeds 99 kids into Declaration_Module::MW_Kid with Generate_DA1 and
 * builds morph steps 0 to 100 in MorpherModule::Morphers with Morph_Function. Breeding takes its
 * parents from EVL_PROG slots, and morphing takes them from MOM_P12 and DAD_P12. The tests expect
 * bytes outside the GenPar_Inx rows to come from parent 1. Draws can be passed in: CountingDraws
 * counts them, and a seeded twister makes runs repeatable, so SHA-1 digests can pin whole results.
 * Tests that bend a descriptor rely on the fixture's TearDown to reload the table.
 */
#include <QCryptographicHash>

#include "generators/engine/GeneratorFixture.h"

namespace {

// A record whose bytes all lie in their descriptors' ranges, varied by seed.
QByteArray recordInRange(int seed) {
    QByteArray r(TRZ_program::kSize, '\0');
    for (int b = 0; b < TRZ_program::kSize; ++b) {
        const ParamDescriptor& d = Zuruzov_DA1_Module::ParV[size_t(b)];
        // Spreads values by byte and seed. For example, byte 0 with seed 1 gives 101, which is
        // clamped to 60 by byte 0's range 0..60.
        int64_t v = (b * 37 + seed * 101) % 256;
        // Only a non-empty range is applied, first cut to 0..255 so the result fits a byte. An
        // empty range (Min above Max) leaves v as computed.
        if (d.Min <= d.Max) v = std::clamp<int64_t>(v, std::max<int64_t>(d.Min, 0), std::min<int64_t>(d.Max, 255));
        r[b] = char(v);
    }
    return r;
}

// Counts the draws a run makes and answers them from a seeded twister.
struct CountingDraws {
    int count = 0;
    // Seed 7 keeps the answers repeatable between runs.
    GeneratorDraws::InclusiveDraw inner = GeneratorDraws::Seeded(7);
    // The returned function captures this, so the CountingDraws must outlive every run that uses
    // it.
    GeneratorDraws::InclusiveDraw fn() {
        return [this](int64_t lo, int64_t hi) {
            ++count;
            return inner(lo, hi);
        };
    }
};

const std::vector<TRZ_program>& kids() { return Declaration_Module::MW_Kid; }

// Takes a SHA-1 over all 99 kids in order, as hex, so a whole run can be compared or pinned as one
// value.
QByteArray bredKidsDigest() {
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int k = 0; k < 99; ++k) h.addData(kids()[size_t(k)].Data);
    return h.result().toHex();
}

}  // namespace

using KidBreeding = GeneratorTest;
using MorphSteps = GeneratorTest;

TEST_F(KidBreeding, MorphKidsRoundDownAndReachBothParents) {
    QByteArray a = recordInRange(1), b = recordInRange(2);
    // (P1, P2, kid, value) on four bytes whose range is 0..255.
    struct Case {
        int byte, p1, p2, kid, value;
    };
    // Each row gives byte, parent 1 value, parent 2 value, kid index and expected value. The
    // expected values pin the rounding down between the parents.
    const Case cases[] = {{5, 0, 49, 2, 0}, {6, 196, 0, 53, 89}, {20, 10, 0, 1, 9}, {24, 200, 249, 2, 200}};
    for (const Case& c : cases) {
        a[c.byte] = char(c.p1);
        b[c.byte] = char(c.p2);
    }
    putParent(0, 0, a);
    putParent(0, 1, b);
    GeneratParClass g;
    // Mode 1 with the default draws, using parents at bank 0 slots 0 and 1.
    ASSERT_TRUE(g.Generate_DA1(1, 0, 0, 0, 1));
    for (const Case& c : cases) EXPECT_EQ(at(kids()[size_t(c.kid)], c.byte), c.value) << c.byte;
    // Kid 0 is exactly parent 1.
    EXPECT_EQ(kids()[0].Data, a);
    // Kid 98 carries parent 2 on every row and parent 1 elsewhere.
    QByteArray expected = a;
    for (int r = 0; r <= g.GenPar_Count; ++r) {
        const int i = int(g.GenPar_Inx[size_t(r)]);
        expected[i] = b[i];
    }
    EXPECT_EQ(kids()[98].Data, expected);
    EXPECT_FALSE(kids()[98].Dirty);
    EXPECT_EQ(kids()[98].mNoteVelocity, 100);
}

TEST_F(KidBreeding, MixAndMutateTakeEachRowFromOneParent) {
    const QByteArray a = recordInRange(3), b = recordInRange(4);
    putParent(1, 10, a);
    putParent(2, 20, b);
    GeneratParClass g;
    // Modes 0 and 2, each with the same fixed seed.
    for (const int mode : {0, 2}) {
        ASSERT_TRUE(g.Generate_DA1(mode, 1, 10, 2, 20, GeneratorDraws::Seeded(99)));
        int fromB = 0, rowsThatDiffer = 0;
        for (int k = 0; k < 99; ++k)
            for (int r = 0; r <= g.GenPar_Count; ++r) {
                const int i = int(g.GenPar_Inx[size_t(r)]);
                const char v = kids()[size_t(k)].Data[i];
                // Each row byte must equal one parent's byte, never a blend.
                ASSERT_TRUE(v == a[i] || v == b[i]) << mode << " kid " << k << " byte " << i;
                if (a[i] != b[i]) {
                    ++rowsThatDiffer;
                    fromB += v == b[i];
                }
            }
        // Where the parents differ, parent 2's share must fall between a quarter and three
        // quarters. This shows both parents contribute without pinning an exact ratio.
        EXPECT_GT(fromB, rowsThatDiffer / 4) << mode;
        EXPECT_LT(fromB, rowsThatDiffer * 3 / 4) << mode;
    }
}

TEST_F(KidBreeding, BytesOutsideTheRowsAreParentOnesInEveryMode) {
    const QByteArray a = recordInRange(5), b = recordInRange(6);
    putParent(3, 0, a);
    putParent(4, 0, b);
    GeneratParClass g;
    // Bytes that lie outside the rows, plus every byte from 127 on.
    std::vector<int> untouched = {28, 32, 33, 34, 47, 55, 57, 58, 60, 84, 85, 88, 93, 94, 95, 96, 104, 105, 106};
    for (int i = 127; i < 1024; ++i) untouched.push_back(i);
    // The loop ends with -1, so the check after it sees that mode's kids. Mode 4 is checked only
    // on the untouched bytes.
    for (const int mode : {0, 1, 2, 3, 4, -1}) {
        ASSERT_TRUE(g.Generate_DA1(mode, 3, 0, 4, 0));
        for (int k = 0; k < 99; k += 7)
            for (const int i : untouched) ASSERT_EQ(kids()[size_t(k)].Data[i], a[i]) << mode << " byte " << i;
    }
    // A mode outside 0..3 gives copies of parent 1.
    for (int k = 0; k < 99; ++k) ASSERT_EQ(kids()[size_t(k)].Data, a);
}

TEST_F(KidBreeding, ExcludedRowsKeepParentOneAndDrawNothing) {
    QByteArray a = recordInRange(7), b = recordInRange(8);
    a[0] = char(100);  // outside byte 0's range 0..60
    putParent(0, 5, a);
    putParent(0, 6, b);
    GeneratParClass g;
    ASSERT_TRUE(g.Generate_DA1(1, 0, 5, 0, 6));
    EXPECT_EQ(at(kids()[0], 0), 60);  // taking part: clamped even in kid 0

    // With every row excluded, no row takes part.
    excludeAll(g);
    for (const int mode : {0, 1, 2, 3}) {
        CountingDraws draw;
        ASSERT_TRUE(g.Generate_DA1(mode, 0, 5, 0, 6, draw.fn()));
        EXPECT_EQ(draw.count, 0) << mode;
        // Kids equal parent 1 exactly, including byte 0's out-of-range 100, so an excluded row is
        // not clamped.
        for (int k = 0; k < 99; ++k) ASSERT_EQ(kids()[size_t(k)].Data, a) << mode << " kid " << k;
    }
}

TEST_F(KidBreeding, EmptyRangeGivesMinWithoutADrawAndBytesStayBytes) {
    putParent(0, 0, recordInRange(9));
    putParent(0, 1, recordInRange(10));
    GeneratParClass g;
    ParamDescriptor& pw = Zuruzov_DA1_Module::ParV[5];
    // Min above Max makes byte 5's range empty. TearDown reloads the table afterwards.
    pw.Min = 200;
    pw.Max = 100;
    for (const int mode : {0, 1, 2, 3}) {
        CountingDraws draw;
        ASSERT_TRUE(g.Generate_DA1(mode, 0, 0, 0, 1, draw.fn()));
        // Every kid gets Min, 200, in every mode.
        for (int k = 0; k < 99; ++k) ASSERT_EQ(at(kids()[size_t(k)], 5), 200) << mode;
        // Mode 3 draws once per taking-part row per kid: 107 rows times 99 kids.
        if (mode == 3) {
            EXPECT_EQ(draw.count, 99 * 107);  // every row taking part but byte 5
        }
    }
    // A range reaching past a byte still gives byte values.
    pw.Min = -50;
    pw.Max = 400;
    for (const bool high : {false, true}) {
        // The draw answers with the bound it is given. The kid's 0 or 255, never -50 or 400, shows
        // the range is cut to a byte before drawing.
        ASSERT_TRUE(g.Generate_DA1(3, 0, 0, 0, 1, [high](int64_t lo, int64_t hi) { return high ? hi : lo; }));
        EXPECT_EQ(at(kids()[17], 5), high ? 255 : 0);
    }
}

TEST_F(KidBreeding, RefusedInputLeavesTheKidsAsTheyWere) {
    putParent(0, 0, recordInRange(11));
    putParent(0, 1, recordInRange(12));
    GeneratParClass g;
    ASSERT_TRUE(g.Generate_DA1(0, 0, 0, 0, 1));
    const QByteArray before = bredKidsDigest();
    // An empty program with no data block.
    Declaration_Module::EVL_PROG[5][3] = TRZ_program{};  // no block
    putParent(5, 4, QByteArray(500, '\1'));              // short block
    // Each row gives bank 1, slot 1, bank 2 and slot 2. The refused cases are bank -1 and 11,
    // slots 99, -1 and 1 << 20, an empty parent and a 500-byte parent.
    const int64_t bad[][4] = {{-1, 0, 0, 1}, {11, 0, 0, 1}, {0, 99, 0, 1}, {0, 0, 0, -1},
                              {5, 3, 0, 1},  {0, 0, 5, 4},  {0, 0, 10, 1 << 20}};
    for (const auto& c : bad) EXPECT_FALSE(g.Generate_DA1(3, c[0], c[1], c[2], c[3])) << c[0] << "," << c[1];
    // A refused call leaves every kid as it was.
    EXPECT_EQ(bredKidsDigest(), before);
    // The scratch bank is a valid source.
    putParent(10, 98, recordInRange(13));
    EXPECT_TRUE(g.Generate_DA1(1, 10, 98, 0, 0));
    EXPECT_EQ(kids()[0].Data, recordInRange(13));
}

TEST_F(KidBreeding, SeededDrawsGiveTheSameKidsEverywhere) {
    // The twister is fully specified; our bounded rule maps its words by remainder.
    std::mt19937 gen;  // default seed 5489
    // The test expects the full 32-bit range to return the twister's first word unchanged.
    EXPECT_EQ(GeneratorDraws::Bounded(gen, 0, 0xFFFFFFFFLL), 3499211612LL);
    // A one-value range gives that value.
    EXPECT_EQ(GeneratorDraws::Bounded(gen, 5, 5), 5);

    putParent(0, 0, recordInRange(21));
    putParent(0, 1, recordInRange(22));
    GeneratParClass g;
    // The same seed with modes 0 and 3. Each digest pins all 99 kids.
    ASSERT_TRUE(g.Generate_DA1(0, 0, 0, 0, 1, GeneratorDraws::Seeded(20240611)));
    EXPECT_EQ(bredKidsDigest(), QByteArray("35f8f792a16716cd035bd355fd1a5b55f016db64"));
    ASSERT_TRUE(g.Generate_DA1(3, 0, 0, 0, 1, GeneratorDraws::Seeded(20240611)));
    EXPECT_EQ(bredKidsDigest(), QByteArray("1430edea5780348016499def1bef5265103698b3"));
    // Twenty bytes of kid 4 from byte 107 are also pinned directly.
    EXPECT_EQ(kids()[4].Data.mid(107, 20), QByteArray(";IWtK!m|Dm`K6j,_t]H{"));
}

TEST_F(MorphSteps, InterpolationRoundsAsWritten) {
    QByteArray a = recordInRange(30), b = recordInRange(31);
    struct Case {
        int byte, p1, p2, step, value;
    };
    // Each row gives byte, A value, B value, step and expected value. Step 29 from 0 to 100 gives
    // 28, not 29, and step 50 from 255 to 0 gives 127, pinning the rounding down.
    const Case cases[] = {{5, 0, 100, 29, 28},  {5, 0, 100, 57, 56},  {6, 0, 50, 58, 28},   {20, 200, 250, 58, 229},
                          {24, 0, 255, 50, 127}, {50, 255, 0, 50, 127}, {59, 10, 0, 1, 9},   {63, 0, 10, 1, 0},
                          {107, 65, 67, 50, 66}};
    for (const Case& c : cases) {
        a[c.byte] = char(c.p1);
        b[c.byte] = char(c.p2);
    }
    GeneratParClass g;
    g.MOM_P12 = program(a);
    g.DAD_P12 = program(b);
    ASSERT_TRUE(g.Morph_Function());
    const auto& steps = MorpherModule::Morphers;
    for (const Case& c : cases) EXPECT_EQ(at(steps[size_t(c.step)], c.byte), c.value) << c.byte << " @" << c.step;
    EXPECT_EQ(steps[0].Data, a);
    QByteArray expected = a;
    for (int r = 0; r <= g.GenPar_Count; ++r) expected[int(g.GenPar_Inx[size_t(r)])] = b[int(g.GenPar_Inx[size_t(r)])];
    EXPECT_EQ(steps[100].Data, expected);  // parent B on the rows, parent A (category, steps) elsewhere
    // Step 101 stays null, so only steps 0 to 100 are filled.
    EXPECT_TRUE(steps[101].Data.isNull());
}

TEST_F(MorphSteps, ExclusionsEmptyRangesAndRefusals) {
    QByteArray a = recordInRange(32);
    a[0] = char(100);  // outside 0..60
    const QByteArray b = recordInRange(33);
    GeneratParClass g;
    g.MOM_P12 = program(a);
    g.DAD_P12 = program(b);
    Zuruzov_DA1_Module::ParV[5].Min = 200;
    Zuruzov_DA1_Module::ParV[5].Max = 100;
    ASSERT_TRUE(g.Morph_Function());
    // Byte 0's 100 is clamped to the top of its range, 60, even at step 0.
    EXPECT_EQ(at(MorpherModule::Morphers[0], 0), 60);
    // The empty range on byte 5 gives Min, 200, at every step.
    for (int s = 0; s <= 100; s += 10) EXPECT_EQ(at(MorpherModule::Morphers[size_t(s)], 5), 200);

    excludeAll(g);
    ASSERT_TRUE(g.Morph_Function());
    // With every row excluded, each step equals A, including the unclamped 100 in byte 0.
    for (int s = 0; s <= 100; ++s) ASSERT_EQ(MorpherModule::Morphers[size_t(s)].Data, a) << s;

    const QByteArray before = MorpherModule::Morphers[50].Data;
    g.DAD_P12 = TRZ_program{};
    // A parent without data is refused, and so is one of 1023 bytes.
    EXPECT_FALSE(g.Morph_Function());
    g.DAD_P12 = program(QByteArray(1023, '\0'));
    EXPECT_FALSE(g.Morph_Function());
    // A refusal leaves the steps as they were.
    EXPECT_EQ(MorpherModule::Morphers[50].Data, before);
}
