/*
 * Exercises SeqFunCore, the sequencer step functions, by capturing every step change through the
 * static ChangeStep hook instead of letting it write the program. Inputs are seeded into EVL_EDIT:
 * a 16-byte block per sequence from byte 120, and note bytes from 128. Before each test the
 * fixture resets the range, the selected sequence and the undo records. Its TearDown requires
 * EVL_EDIT to be back at the seeded record, so each test restores the data after changing bytes.
 */
#include <gtest/gtest.h>

#include "core/Declaration_Module.h"
#include "sequencer/tools/SeqFunctions.h"
#include "support/VirtualDA1.h"

namespace {

class SeqFunctionsTest : public ::testing::Test {
protected:
    QList<QPair<int, int>> passed;
    SeqFunCore core;
    QByteArray before;
    void SetUp() override {
        SeqFunCore::ChangeStep = [this](int step, int value) { passed.append({step, value}); };
        Declaration_Module::EVL_EDIT.SetData(da1test::VirtualDA1::testRecord(31));
        before = Declaration_Module::EVL_EDIT.Data;
        Seq_Module::SeqFunFrom = Seq_Module::SeqFunTo = Seq_Module::SeqFunSeq = 0;
        Seq_Module::SeqFunUndo.reset();
    }
    void TearDown() override {
        SeqFunCore::ChangeStep.reset();
        Seq_Module::SeqFunUndo.reset();
        EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, before) << "the step change writes nothing";
    }
    static void setBlock(int p, int value) {
        // Block position p of the selected sequence; for sequence 2 and p 0 this is byte 152.
        Declaration_Module::EVL_EDIT.setByte(120 + 16 * Seq_Module::SeqFunSeq + p, uint8_t(value));
    }
    void range(int from, int to) {
        Seq_Module::SeqFunFrom = from;
        Seq_Module::SeqFunTo = to;
    }
    QList<int> values() const {
        QList<int> out;
        for (const auto& p : passed) out << p.second;
        return out;
    }
};

}  // namespace

TEST_F(SeqFunctionsTest, FunctionsPassTheirValuesOverTheRange) {
    struct Case {
        int code, from, to;
        QList<QPair<int, int>> blockBytes;  // position, value
        QList<int> expected;
    };
    // Invert gives 125 minus the value (200 → -75, 0 → 125), code 7 climbs by 2 from the first
    // value, Reverse fills steps 0..2 from block positions 15, 14, 13, and the arrows move a value
    // by one but leave 125 going up and 0 going down in place.
    const Case cases[] = {
        {6, 0, 9, {{0, 120}}, {120, 121, 122, 123, 124, 125}},  // Step Up stops above 125
        {6, 0, 3, {{0, 130}}, {}},
        {7, 2, 5, {{0, 100}}, {100, 102, 104, 106}},
        {3, 0, 1, {{0, 200}, {1, 0}}, {-75, 125}},  // Invert
        {2, 0, 2, {{15, 7}, {14, 8}, {13, 9}}, {7, 8, 9}},  // Reverse
        {101, 3, 4, {{3, 125}, {4, 10}}, {125, 11}},  // up arrow
        {102, 3, 4, {{3, 0}, {4, 10}}, {0, 9}},       // down arrow
        {1, 0, 2, {}, {0, 0, 0}},                      // Paste in a new window: the copy buffer is 0
        {0, 0, 15, {}, {}},                            // Copy passes nothing
        {8, 0, 5, {}, {}},                             // the blank row
    };
    for (const Case& c : cases) {
        Declaration_Module::EVL_EDIT.SetData(before);
        for (const auto& [p, v] : c.blockBytes) setBlock(p, v);
        passed.clear();
        range(c.from, c.to);
        // A fresh core per case, so no copy buffer carries over and Paste passes zeros.
        SeqFunCore fresh;
        fresh.ApplyFunction(c.code);
        EXPECT_EQ(values(), c.expected) << "code " << c.code;
        // Every code, even one that passes nothing, leaves undo enabled.
        EXPECT_TRUE(fresh.undoEnabled);
    }
    Declaration_Module::EVL_EDIT.SetData(before);
}

TEST_F(SeqFunctionsTest, RandomValuesAndTheirBounds) {
    range(0, 3);
    QList<int> draws{0, 125, 50, 7};
    // The injected source receives the bound, and each scripted draw is capped at it.
    core.random = [&draws](int max) { return std::min(draws.takeFirst(), max); };
    core.ApplyFunction(4);
    EXPECT_EQ(values(), QList<int>({0, 125, 50, 7}));
    passed.clear();
    draws = {0, 50, 25, 3};
    // Randomize Q doubles each draw: 50 → 100, 25 → 50, 3 → 6.
    core.ApplyFunction(5);
    EXPECT_EQ(values(), QList<int>({0, 100, 50, 6})) << "Randomize Q: even values up to 100";
    // Without an injected source the core draws on its own; over all 64 steps every value must
    // stay within 0..125.
    core.random = nullptr;
    passed.clear();
    range(0, 63);
    core.ApplyFunction(4);
    for (int v : values()) ASSERT_TRUE(v >= 0 && v <= 125);
}

TEST_F(SeqFunctionsTest, ChordsFromTheRootOfTheFirstStep) {
    Declaration_Module::EVL_EDIT.setByte(128 + 4, 60 + 128);  // tied: the note is read without its flag
    range(4, 9);
    core.ApplyChord(1);
    // Chord 1 repeats root, root+8, root+14 across the range, taking the root from step 4, the
    // first step of the range.
    EXPECT_EQ(passed, (QList<QPair<int, int>>{{4, 60}, {5, 68}, {6, 74}, {7, 60}, {8, 68}, {9, 74}}));
    passed.clear();
    core.ApplyChord(42);
    EXPECT_EQ(values(), QList<int>(6, 60)) << "no pattern: the root everywhere";
    Declaration_Module::EVL_EDIT.SetData(before);
}

TEST_F(SeqFunctionsTest, UndoTakesRecordsNewestFirst) {
    // Sequence 2's block starts at step 32, which each undo record reports as its first step.
    Seq_Module::SeqFunSeq = 2;
    range(0, 0);
    for (int v : {10, 20, 30}) {
        setBlock(0, v);
        core.ApplyFunction(3);
    }
    // One undo record per applied function, each holding all 16 block steps.
    ASSERT_EQ(Seq_Module::SeqFunUndo->size(), 3);
    QList<int> firstValues;
    for (int i = 0; i < 3; ++i) {
        passed.clear();
        core.Undo();
        ASSERT_EQ(passed.size(), 16);
        EXPECT_EQ(passed.first().first, 32) << "block position 0 of sequence 2";
        firstValues << passed.first().second;
    }
    // Records come back newest first, each restoring the block value set before its Invert.
    EXPECT_EQ(firstValues, QList<int>({30, 20, 10}));
    EXPECT_FALSE(core.undoEnabled);
    passed.clear();
    // With the records used up, Undo passes nothing.
    core.Undo();
    EXPECT_TRUE(passed.isEmpty());
    Declaration_Module::EVL_EDIT.SetData(before);
}

TEST_F(SeqFunctionsTest, RangesPastTheBlockReadNothingOutside) {
    // Every function and chord over the widest ranges of every sequence (ASan checks
    // the reads): block-addressed functions stop at step 15, the arrows at entry 20.
    for (int seq = 0; seq < 4; ++seq)
        for (int from : {0, 10, 15, 20, 62}) {
            Seq_Module::SeqFunSeq = seq;
            range(from, 63);
            for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 101, 102}) core.ApplyFunction(code);
            for (int chord = 0; chord < 10; ++chord) core.ApplyChord(chord);
        }
    for (const auto& [step, value] : passed) ASSERT_TRUE(step >= 0 && step < 112) << step;
    passed.clear();
    Seq_Module::SeqFunSeq = 0;
    range(10, 63);
    core.ApplyFunction(3);
    // From step 10, Invert stops at block step 15 (6 steps), while the arrows run on to
    // working-table entry 20 (11 entries).
    EXPECT_EQ(passed.size(), 6) << "Invert: steps 10..15 only";
    passed.clear();
    core.ApplyFunction(101);
    EXPECT_EQ(passed.size(), 11) << "arrows: working-table entries 10..20";
}
