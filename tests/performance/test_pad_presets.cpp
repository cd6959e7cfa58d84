#include <gtest/gtest.h>

#include <set>

#include "generators/engine/GeneratParClass.h"
#include "params/Zuruzov_DA1_Module.h"
#include "performance/PadPresetClass.h"
#include "support/Hex.h"

namespace {

PadPresetClass newPadList() {
    PadPresetClass list;
    list.Constructor();
    return list;
}

QByteArray padRecordWithRows(uint8_t hi, uint8_t lo) {
    QByteArray r(PadPresetClass::kRecordBytes, '\0');
    r[0] = 'N';
    for (int at : {60, 70, 80, 90}) {
        r[at] = char(hi);
        r[at + 1] = char(lo);
    }
    return r;
}

}  // namespace

TEST(PadPresets, ANewListHoldsTheTenFactoryPresets) {
    PadPresetClass list = newPadList();
    EXPECT_EQ(list.Size(), 9);
    EXPECT_EQ(list.PST_Factory_Size, 9);
    EXPECT_EQ(list.Cur_Pad, 0);
    EXPECT_EQ(list.get_Pad_Name(), "Osc 1 Shaping");
    EXPECT_EQ(list.get_Pad_XA(), 5);
    EXPECT_EQ(list.Par_Pad_YA(), 6);
    EXPECT_EQ(list.PST_Name[5], "Low Pass  / High Pass");

    list.set_CurPad(9);
    EXPECT_EQ(list.get_Pad_Name(), "Arp");
    EXPECT_EQ(list.Par_Pad_XA(), 89);
    EXPECT_EQ(list.Par_Pad_XB(), -1);
    EXPECT_EQ(list.Par_Pad_YA(), -1);
    EXPECT_EQ(list.Par_Pad_YB(), 92);

    // A change to a factory preset lasts for the run; a new list starts from the table.
    list.set_CurPad(1);
    list.set_Pad_XA(40);
    list.set_CurPad(2);
    list.set_CurPad(1);
    EXPECT_EQ(list.get_Pad_XA(), 40);
    EXPECT_EQ(newPadList().PST_XA[1], 5);

    list.PST_Clear();
    EXPECT_EQ(list.Size(), -1);
}

TEST(PadPresets, RecordOfPresetThreeAndItsReadBack) {
    PadPresetClass list = newPadList();
    list.set_CurPad(3);
    const QByteArray r = list.Pad_Collect();
    QByteArray expected(100, '\0');
    expected.replace(0, 21, "LP Cutoff / Resonance");
    expected[61] = char(30);
    expected[71] = char(34);
    expected[81] = char(31);
    expected[90] = char(0xFF);
    expected[91] = char(0xFF);
    EXPECT_EQ(r, expected);

    list.Pad_Add(r);
    EXPECT_EQ(list.Size(), 10);
    EXPECT_EQ(list.Cur_Pad, 10);
    EXPECT_EQ(list.get_Pad_Name(), "LP Cutoff / Resonance");
    EXPECT_EQ((std::array<int64_t, 4>{list.get_Pad_XA(), list.get_Pad_XB(), list.get_Pad_YA(), list.get_Pad_YB()}),
              (std::array<int64_t, 4>{30, 31, 34, -1}));

    // The same record again is a second preset; one too short changes nothing.
    list.Pad_Add(r);
    EXPECT_EQ(list.Size(), 11);
    list.Pad_Add(r.left(99));
    EXPECT_EQ(list.Size(), 11);
    EXPECT_EQ(list.Cur_Pad, 11);

    // Only the first 100 bytes of a longer block are read.
    QByteArray longer = r + QByteArray(2000, 'x');
    list.Pad_Add(longer);
    EXPECT_EQ(list.get_Pad_Name(), "LP Cutoff / Resonance");

    // Pad_Apply replaces in place and leaves the current preset alone.
    list.Pad_Apply(padRecordWithRows(0, 7), 0);
    EXPECT_EQ(list.PST_Name[0], "N");
    EXPECT_EQ(list.PST_YB[0], 7);
    EXPECT_EQ(list.Cur_Pad, 12);
    list.Pad_Apply(padRecordWithRows(0, 7), 99);  // no such preset: nothing
}

TEST(PadPresets, RecordFieldsReadAsStored) {
    struct Case {
        uint8_t hi, lo;
        int64_t row;
    } const cases[] = {{39, 16, 10000}, {39, 17, -1}, {255, 255, -1}, {0, 0, 0}, {0, 107, 107}, {1, 0, 256}};
    for (const Case& c : cases) {
        PadPresetClass list = newPadList();
        list.Pad_Add(padRecordWithRows(c.hi, c.lo));
        EXPECT_EQ(list.get_Pad_XA(), c.row) << int(c.hi) << " " << int(c.lo);
        EXPECT_EQ(list.get_Pad_YB(), c.row);
        // A row kept in the preset goes back into the record as it was read.
        if (c.row >= 0) {
            EXPECT_EQ(list.Pad_Collect().mid(60, 2), padRecordWithRows(c.hi, c.lo).mid(60, 2));
        }
    }

    // All zero: an empty name and row 0 everywhere.
    PadPresetClass zero = newPadList();
    zero.Pad_Add(QByteArray(100, '\0'));
    EXPECT_EQ(zero.get_Pad_Name(), "");
    EXPECT_EQ(zero.get_Pad_YA(), 0);

    // Names: 60 bytes at most; zero bytes inside the name stay.
    PadPresetClass names = newPadList();
    names.AddPreset(QByteArray(75, 'n'), 1, 2, 3, 4);
    names.set_CurPad(10);
    const QByteArray r = names.Pad_Collect();
    EXPECT_EQ(r.left(60), QByteArray(60, 'n'));
    names.Pad_Add(r);
    EXPECT_EQ(names.get_Pad_Name(), QByteArray(60, 'n'));
    QByteArray inner(100, '\0');
    inner[0] = 'a';
    inner[2] = 'b';
    names.Pad_Add(inner);
    EXPECT_EQ(names.get_Pad_Name(), QByteArray("a\0b", 3));
}

TEST(PadPresets, RowsWithoutAByteOfTheirOwnDriveNothing) {
    PadPresetClass list = newPadList();
    const GeneratParClass& g = *list.GPC;
    // Rows past the table and the name-character rows count as none.
    for (int64_t row : {int64_t(108), int64_t(10000)}) EXPECT_EQ(list.programByte(row), -1) << row;
    for (int64_t row = 0; row <= g.GenPar_Count; ++row) {
        const int64_t expected = g.GenPar_Group[size_t(row)] == 100 ? -1 : g.GenPar_Inx[size_t(row)];
        EXPECT_EQ(list.programByte(row), expected) << row;
    }
    EXPECT_EQ(list.programByte(88), -1);
    EXPECT_EQ(list.programByte(107), -1);
    // The row itself stays in the preset.
    list.set_Pad_XA(10000);
    EXPECT_EQ(list.get_Pad_XA(), 10000);
    EXPECT_EQ(list.Par_Pad_XA(), -1);
}

TEST(PadPresets, PresetTextListsOnlyAddedPresets) {
    PadPresetClass list = newPadList();
    EXPECT_EQ(list.CollectXYPresets(), "");
    list.set_CurPad(9);
    list.Pad_Add(list.Pad_Collect());
    const QByteArray text = list.CollectXYPresets();
    ASSERT_EQ(text.size(), 300);
    EXPECT_EQ(text.left(3), "Arp");
    EXPECT_EQ(text.mid(100, 16), "0078-001-0010077");
    EXPECT_TRUE(list.XY_fileName().endsWith("XY_tembrolt.ini"));
}

TEST(PadPresets, MenuListsEveryPresetAndClosingAnswersMinusOne) {
    PadPresetClass list = newPadList();
    list.Pad_Add(QByteArray(100, '\0'));
    std::vector<Declaration_Module::MenuItem> shown;
    Declaration_Module::PopupMenuHook = [&](const std::vector<Declaration_Module::MenuItem>& items) {
        shown = items;
        return std::optional<int>(4);
    };
    EXPECT_EQ(list.Select_Preset(0, 0), 4);
    ASSERT_EQ(shown.size(), 11u);
    EXPECT_EQ(shown[0].text, "Osc 1 Shaping");
    EXPECT_EQ(shown[10].tag, 10);
    Declaration_Module::PopupMenuHook = [](const std::vector<Declaration_Module::MenuItem>&) {
        return std::optional<int>();
    };
    EXPECT_EQ(list.Select_Preset(0, 0), -1);
    EXPECT_EQ(list.Cur_Pad, 10);
    Declaration_Module::PopupMenuHook.reset();
}

// ---------------------------------------------------------------- evaluation

namespace {
class PadEval : public ::testing::Test {
protected:
    void SetUp() override { Zuruzov_DA1_Module::Load_Orv_Parameters(); }
    static int64_t paramWithMax(int64_t max) {
        for (int64_t p = 0; p < Zuruzov_DA1_Module::kParams; ++p)
            if (Zuruzov_DA1_Module::ParV[size_t(p)].Max == max) return p;
        return -1;
    }
};
}  // namespace

TEST_F(PadEval, AxisValuesForEveryMaxInTheTable) {
    struct Case {
        int64_t max, distance, value;
    } const cases[] = {{127, 0, 0},    {127, 85, 63},   {127, 169, 126}, {127, 170, 127},
                       {255, 85, 127}, {255, 169, 253}, {255, 170, 255}, {1, 169, 0},
                       {1, 170, 1}};
    for (const Case& c : cases) {
        const int64_t p = paramWithMax(c.max);
        ASSERT_GE(p, 0) << c.max;
        EXPECT_EQ(PadEvaluation::axisValue(c.distance, p), c.value) << c.max << " at " << c.distance;
    }
    // Every Max the table holds: the left edge gives 0, the right edge Max (a few Max
    // values land one below it in single precision), and the values only rise.
    std::set<int64_t> maxima;
    for (const auto& d : Zuruzov_DA1_Module::ParV) maxima.insert(d.Max);
    for (int64_t max : maxima) {
        const int64_t p = paramWithMax(max);
        EXPECT_EQ(PadEvaluation::axisValue(0, p), 0) << max;
        EXPECT_LE(PadEvaluation::axisValue(170, p), max) << max;
        EXPECT_GE(PadEvaluation::axisValue(170, p), max - 1) << max;
        for (int64_t d = 1; d <= 170; ++d)
            ASSERT_LE(PadEvaluation::axisValue(d - 1, p), PadEvaluation::axisValue(d, p)) << max << " " << d;
    }
    // None: the negated distance.
    EXPECT_EQ(PadEvaluation::axisValue(42, -1), -42);
}

TEST_F(PadEval, AnAxisIsSentAsAPairOnlyWhenItsAValueChanges) {
    const int64_t p127 = paramWithMax(127);
    const int64_t p255 = paramWithMax(255);
    using Sends = std::vector<std::pair<int64_t, int64_t>>;
    auto sends = [](const PadEvaluation::Result& r) {
        Sends out;
        for (const auto& c : r.sends) out.push_back({c.param, c.value});
        return out;
    };
    PadEvaluation e;
    // The same parameter on both X assignments: sent twice.
    auto r = e.Pad_Drag(85, 170, {p127, p127, p255, -1});
    EXPECT_EQ(sends(r), (Sends{{p127, 63}, {p127, 63}}));
    EXPECT_TRUE(r.repaint);
    // The same values again: nothing, no repaint.
    r = e.Pad_Drag(85, 170, {p127, p127, p255, -1});
    EXPECT_TRUE(r.sends.empty());
    EXPECT_FALSE(r.repaint);
    EXPECT_EQ(e.Pad_X, 85);
    // A vertical move sends only the Y pair (B-Y none).
    r = e.Pad_Drag(85, 0, {p127, p127, p255, -1});
    EXPECT_EQ(sends(r), (Sends{{p255, 255}}));
    // A-X none, B-X assigned: B-X follows every change of x.
    r = e.Pad_Drag(87, 0, {-1, p127, p255, -1});
    EXPECT_EQ(sends(r), (Sends{{p127, 64}}));
    r = e.Pad_Drag(88, 0, {-1, p127, p255, -1});
    EXPECT_EQ(sends(r), (Sends{{p127, 65}}));
    // All none: nothing sent, yet the crosshair follows.
    r = e.Pad_Drag(10, 20, {-1, -1, -1, -1});
    EXPECT_TRUE(r.sends.empty());
    EXPECT_TRUE(r.repaint);
}
