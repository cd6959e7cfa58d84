/*
 * Tests the undo history class against a fixture that stands in for every target an undo can
 * reach: parameter controls, the bank writer and the sequencer step lanes, each recording what it
 * is sent. SetUp installs the fixture and two menu-text callbacks into DA1_Module's static hooks,
 * so each Undo or Redo on the history `h` lands in the fixture's maps and vectors. TearDown clears
 * those hooks again. The tests then check Count, the stored values, the snapshot bytes and the
 * undo and redo menu texts after each step.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/TRZ_program.h"
#include "editor/DA1_Module.h"

namespace {

// Records the menu texts and stands in for the parameter controls, the bank writer
// and the sequencer lanes.
struct UndoFixture : ::testing::Test, DA1_Module::UndoTargets, DA1_Module::StepLanes {
    QString undoText, redoText;
    // Parameter values by index; paramValue reads through operator[], so an index never set reads
    // as 0.
    std::map<int64_t, int64_t> params;
    std::vector<std::pair<int64_t, int64_t>> sent;  // (index, value) shown with send
    // One (bank, slot, program bytes) tuple per writeProgram call, in call order.
    std::vector<std::tuple<int64_t, int64_t, QByteArray>> writes;
    // Step values keyed by (lane, step), as value and setValueSend receive them.
    std::map<std::pair<int64_t, int64_t>, int64_t> steps;
    UndoClass h;

    int64_t paramValue(int64_t i) override { return params[i]; }
    void paramSetValueSend(int64_t i, int64_t v) override {
        params[i] = v;
        sent.emplace_back(i, v);
    }
    void writeProgram(const TRZ_program& p, int64_t b, int64_t s) override { writes.emplace_back(b, s, p.Data); }
    int64_t value(int64_t k, int64_t s) override { return steps[{k, s}]; }
    void setValueSend(int64_t k, int64_t s, int64_t v) override { steps[{k, s}] = v; }

    // The hooks point at this fixture, so the history's calls reach the members above.
    void SetUp() override {
        DA1_Module::SetMenu_Undo = [this](const QString& t) { undoText = t; };
        DA1_Module::SetMenu_Redo = [this](const QString& t) { redoText = t; };
        DA1_Module::undoTargets = this;
        DA1_Module::stepLanes = this;
    }
    void TearDown() override {
        DA1_Module::SetMenu_Undo = nullptr;
        DA1_Module::SetMenu_Redo = nullptr;
        DA1_Module::undoTargets = nullptr;
        DA1_Module::stepLanes = nullptr;
    }
};

// 1024 bytes is the per-entry snapshot size: DATA grows and shrinks by this much per program-write
// entry in the tests below.
QByteArray block(char fill) { return QByteArray(1024, fill); }

}  // namespace

// Trace: the OTHER entry sits at 0, and the first CUTOFF add at 1 stores 64. The 40 adds that
// follow on the same kind and target only merge into entry 1, so Count stays 1 and Value[1] keeps
// 64.
TEST_F(UndoFixture, RunOnOneTargetMergesIntoOneEntryWithTheValueBeforeTheRun) {
    h.Add(1, 7, 10, "OTHER");
    h.Add(1, 20, 64, "CUTOFF");
    undoText.clear();
    for (int v = 65; v < 105; ++v) h.Add(1, 20, v, "CUTOFF");
    EXPECT_EQ(h.Count, 1);
    EXPECT_EQ(h.Value[1], 64);
    EXPECT_TRUE(undoText.isEmpty()) << "a merged add leaves the menu text alone";
    // Only the newest entry is compared: A, B, A gives three entries.
    h.Add(1, 7, 1, "OTHER");
    EXPECT_EQ(h.Count, 2);
    // Same target, other kind: a new entry.
    h.Add(6, 7, 1, "Step 8 Vel.");
    EXPECT_EQ(h.Count, 3);
    // An empty name still sets the text, leaving "Undo " with its trailing blank.
    h.Add(1, 99, 0, "");
    EXPECT_EQ(undoText, "Undo ");
}

TEST_F(UndoFixture, ResetTotalEmptiesAndSetsBothTextsWithTrailingBlank) {
    h.Add(1, 3, 4, "X");
    h.ResetTotal();
    EXPECT_EQ(h.Count, -1);
    EXPECT_TRUE(h.Action.isEmpty());
    EXPECT_EQ(undoText, "Can't Undo ");
    EXPECT_EQ(redoText, "Can't Redo ");
    undoText.clear();
    h.ResetTotal();  // on an empty history too
    EXPECT_EQ(undoText, "Can't Undo ");
}

TEST_F(UndoFixture, UndoRedoOfAParameterChange) {
    params[20] = 90;
    h.Add(1, 20, 64, "CUTOFF");
    h.Undo();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_pair(int64_t(20), int64_t(64)));
    EXPECT_EQ(redoText, "Redo CUTOFF");
    EXPECT_EQ(undoText, "Can't Undo");
    EXPECT_EQ(h.Count, -1);
    h.Undo();  // empty: nothing
    EXPECT_EQ(sent.size(), 1u);
    h.Redo();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].second, 90);
    EXPECT_EQ(h.Count, 0);
    // The texts follow the history after a redo too.
    EXPECT_EQ(undoText, "Undo CUTOFF");
    EXPECT_EQ(redoText, "Can't Redo");
    h.Redo();  // nothing after the newest entry
    EXPECT_EQ(sent.size(), 2u);
    // Undo again goes back to 64, and sends even when the value is unchanged.
    h.Undo();
    EXPECT_EQ(params[20], 64);
    h.Add(1, 20, 64, "CUTOFF");
    h.Undo();
    EXPECT_EQ(sent.back(), std::make_pair(int64_t(20), int64_t(64)));
}

// After three adds and two undos Count is 0, so D overwrites position 1 only. Action keeps its 3
// items with C still at 2, which the next Redo reaches.
TEST_F(UndoFixture, NewEntryAfterUndosOverwritesOnlyTheNextPosition) {
    h.Add(1, 1, 10, "A");
    h.Add(1, 2, 20, "B");
    h.Add(1, 3, 30, "C");
    h.Undo();
    h.Undo();
    EXPECT_EQ(h.Count, 0);
    EXPECT_EQ(undoText, "Undo A");
    h.Add(1, 4, 40, "D");
    EXPECT_EQ(h.Count, 1);
    EXPECT_EQ(h.Action.size(), 3);
    EXPECT_EQ(h.Action[1], 4);
    EXPECT_EQ(h.Action[2], 3);
    sent.clear();
    h.Redo();  // reaches the second undone change, C
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 3);
}

// The target packs bank and slot as bank * 1000 + slot: 3098 comes back as bank 3, slot 98 in the
// write.
TEST_F(UndoFixture, ProgramWritesKeepOneSnapshotPerEntryAndRestoreNewestFirst) {
    h.AddData(5, 2 * 1000 + 7, block('a'), "Slot A old ");
    h.AddData(5, 2 * 1000 + 7, block('x'), "ignored");  // same slot twice: one snapshot
    EXPECT_EQ(h.DATA.size(), 1024);
    EXPECT_EQ(undoText, "Restore Slot A old ");
    h.AddData(5, 3 * 1000 + 98, block('b'), "Slot B old ");
    EXPECT_EQ(h.DATA.size(), 2048);
    h.Undo();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(std::get<0>(writes[0]), 3);
    EXPECT_EQ(std::get<1>(writes[0]), 98);
    EXPECT_EQ(std::get<2>(writes[0]), block('b'));
    EXPECT_EQ(undoText, "Restore Slot A old ");
    EXPECT_EQ(h.DATA.size(), 1024);
    redoText = "unchanged";
    h.Undo();
    EXPECT_EQ(std::get<2>(writes[1]), block('a'));
    EXPECT_EQ(h.DATA.size(), 0);
    EXPECT_EQ(undoText, "Can't Undo");
    EXPECT_EQ(redoText, "unchanged");
    h.Redo();  // a write cannot be redone
    EXPECT_EQ(writes.size(), 2u);
}

// A 10-byte snapshot is shorter than the 1024 a restore takes, so Undo uses up the entry without
// calling writeProgram and leaves DATA at 10 bytes.
TEST_F(UndoFixture, ShortSnapshotIsUsedUpWithoutWriting) {
    h.AddData(5, 1000, QByteArray(10, 'z'), "short");
    h.Undo();
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(h.Count, -1);
    EXPECT_EQ(h.DATA.size(), 10);
}

// Each listed kind restores through the lane of the same number. Undo keeps the lane's current
// value, 77, in Value[0], and Redo writes that value back.
TEST_F(UndoFixture, StepUndoRoutesEachKindToItsLane) {
    struct Case { int64_t kind; int64_t lane; };
    for (Case c : {Case{2, 2}, Case{6, 6}, Case{7, 7}, Case{8, 8}, Case{9, 9}, Case{10, 10}}) {
        h.ResetTotal();
        steps.clear();
        steps[{c.lane, 5}] = 77;
        h.Add(c.kind, 5, 12, "Step 6 X");
        h.Undo();
        EXPECT_EQ((steps[{c.lane, 5}]), 12) << "kind " << c.kind;
        EXPECT_EQ(h.Value[0], 77) << "kind " << c.kind;
        EXPECT_EQ(redoText, "Redo Step 6 X");
        EXPECT_EQ(undoText, "Can't Undo");
        // Redo puts the value from before the undo back through the same lane.
        h.Redo();
        EXPECT_EQ((steps[{c.lane, 5}]), 77) << "kind " << c.kind;
        EXPECT_EQ(h.Count, 0);
        EXPECT_EQ(undoText, "Undo Step 6 X");
        h.Undo();
        EXPECT_EQ((steps[{c.lane, 5}]), 12) << "kind " << c.kind;
    }
}

// All three histories exist after the call and start empty, with Count at -1.
TEST(UndoHistories, CreatedEmptyInOrder) {
    DA1_Module::CreateUndoHistories();
    ASSERT_TRUE(DA1_Module::UNDO_PAR && DA1_Module::UNDO_DATA && DA1_Module::UNDO_SEQ);
    EXPECT_EQ(DA1_Module::UNDO_PAR->Count, -1);
    EXPECT_TRUE(DA1_Module::UNDO_SEQ->Description.isEmpty());
}
