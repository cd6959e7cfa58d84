/*
 * Pins down the parameter table of GeneratParClass: which program byte each row names, with its
 * description and group, the per-object exclusion and parent-record arrays, the grouped pop-up
 * menu built from the rows, and how Pad_Pop turns menu answers into numbers. A fresh object is
 * checked first. Each setter is then driven with good and out-of-range arguments, and the raw
 * arrays are read back. The menu tests replace the global Declaration_Module::PopupMenuHook with a
 * capture object, so no real menu opens and the answer is chosen in advance.
 */
#include <algorithm>
#include <numeric>
#include <optional>
#include <set>
#include <vector>

#include "generators/engine/GeneratorFixture.h"

using GeneratorTable = GeneratorTest;

// The three lists hold 108 rows while GenPar_Count is 107, the last row index. GenUsablePar_Count
// of 80 equals the highest row the grouped menu offers further down.
TEST_F(GeneratorTable, RowsCountsAndAFreshObject) {
    GeneratParClass g;
    ASSERT_EQ(g.GenPar_Inx.size(), 108u);
    ASSERT_EQ(g.GenPar_Desc.size(), 108u);
    ASSERT_EQ(g.GenPar_Group.size(), 108u);
    EXPECT_EQ(g.GenPar_Count, 107);
    EXPECT_EQ(g.GenUsablePar_Count, 80);
    // One sampled row with its expected description, program byte and group. Rows 88..107 carry
    // group 100 and name characters 1..20 at bytes 107..126.
    struct Case {
        int row;
        const char* desc;
        int byte;
        int group;
    };
    const Case cases[] = {
        {0, "Osc 1 Frequency", 0, 1},   {8, "Keyboard", 12, 1},          {15, "Env VCA  amount", 31, 3},
        {26, "High Pass  Resonance", 24, 10}, {57, "LFO High Pass  On/Off", 68, 7}, {80, "Arp On/Off", 91, 19},
        {81, "SLIDER OSC 1 Freq.", 97, 16}, {87, "SLIDER HPF Amount", 103, 16}, {88, "Name Char 1", 107, 100},
        {107, "Name Char 20", 126, 100},
    };
    // Each assertion streams the row number, so a failure names the sample that broke.
    for (const Case& c : cases) {
        EXPECT_EQ(g.GenPar_Desc[size_t(c.row)], c.desc) << c.row;
        EXPECT_EQ(g.GenPar_Inx[size_t(c.row)], c.byte) << c.row;
        EXPECT_EQ(g.GenPar_Group[size_t(c.row)], c.group) << c.row;
    }
    // Byte 12 is an oscillator 2 parameter; the table files it with oscillator 1.
    EXPECT_EQ(Zuruzov_DA1_Module::ParV[12].Group, 2);

    // Every byte at most once; of 0..126 exactly these are in no row.
    std::set<int64_t> named(g.GenPar_Inx.begin(), g.GenPar_Inx.end());
    // 108 distinct values from 108 rows means no byte is named by two rows.
    EXPECT_EQ(named.size(), 108u);
    // Bytes 0..126 are 127 values, so 127 - 108 leaves exactly the 19 listed below.
    std::vector<int> uncovered;
    for (int b = 0; b <= 126; ++b)
        if (!named.count(b)) uncovered.push_back(b);
    EXPECT_EQ(uncovered, (std::vector<int>{28, 32, 33, 34, 47, 55, 57, 58, 60, 84, 85, 88, 93, 94, 95, 96, 104,
                                           105, 106}));
    // The set is ordered, so rbegin is the highest byte any row names.
    EXPECT_LE(*named.rbegin(), 126);

    // A fresh object starts with every exclusion, group-button and parent byte cleared and the pad
    // set as 100 zero bytes.
    for (auto b : g.GF_FILTER) ASSERT_EQ(b, 0);
    for (auto b : g.GF_BUTSET) ASSERT_EQ(b, 0);
    for (auto b : g.GF_MOMDAD) ASSERT_EQ(b, 0);
    EXPECT_EQ(g.GF_PADSET, QByteArray(100, '\0'));
    EXPECT_FALSE(g.Pref_Loaded);
    EXPECT_EQ(MorpherModule::Morphers.size(), 128u);
}

// set_ParFilter and set_ButFilter write 1 or 0 at exactly the given index of a 1000-entry array,
// and leave every other entry untouched.
TEST_F(GeneratorTable, FlagSettersTouchOneByteAndIgnoreOtherIndexes) {
    GeneratParClass g, other;
    g.set_ParFilter(5, true);
    g.set_ButFilter(16, true);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(g.GF_FILTER[size_t(i)], i == 5 ? 1 : 0) << i;
        ASSERT_EQ(g.GF_BUTSET[size_t(i)], i == 16 ? 1 : 0) << i;
    }
    EXPECT_EQ(other.GF_FILTER[5], 0);  // each page's object has its own flags
    g.set_ParFilter(5, false);
    EXPECT_EQ(g.GF_FILTER[5], 0);
    // The copy lets the bad calls below be shown to leave the whole array as it was.
    const auto before = g.GF_FILTER;
    // -1, 1000 (one past the last entry) and 2^40 (beyond 32 bits) are each ignored rather than
    // written or wrapped.
    for (const int64_t bad : {int64_t(-1), int64_t(1000), int64_t(1) << 40}) {
        g.set_ParFilter(bad, true);
        g.set_ButFilter(bad, true);
    }
    EXPECT_EQ(g.GF_FILTER, before);
    // 999, the last entry, is still accepted.
    g.set_ParFilter(999, true);
    EXPECT_EQ(g.GF_FILTER[999], 1);
}

// Every MOMDAD setter takes a marker first. When the marker is non-zero it is stored in byte 99 as
// its low 8 bits, so 256 gives 0 and 3 gives 3. Values are stored one byte each.
TEST_F(GeneratorTable, ParentRecord) {
    GeneratParClass g;
    // Marker 0 changes nothing, byte 99 included.
    g.set_MOMDAD(0, "abc", 1, 2, 3, 4, 5, 6);
    g.set_MOMDAD_mom(0, 1, 2);
    g.set_MOMDAD_name(0, "x");
    for (auto b : g.GF_MOMDAD) ASSERT_EQ(b, 0);

    // 300 keeps its low 8 bits, 300 - 256 = 44, and -1 becomes 255.
    g.set_MOMDAD_mom(1, 300, -1);
    EXPECT_EQ(g.GF_MOMDAD[60], 44);
    EXPECT_EQ(g.GF_MOMDAD[61], 255);
    EXPECT_EQ(g.get_MOMDAD_BN_mom(), 44);
    g.set_MOMDAD_dad(256, 7, 8);  // 256 is not 0: written, and byte 99 holds its low 8 bits
    EXPECT_EQ(g.GF_MOMDAD[99], 0);
    EXPECT_EQ(g.get_MOMDAD_BN_dad(), 7);
    EXPECT_EQ(g.get_MOMDAD_PR_dad(), 8);
    g.set_MOMDAD_fun(3, 9);
    g.set_MOMDAD_perc(3, 41);
    EXPECT_EQ(g.get_MOMDAD_fun(), 9);
    EXPECT_EQ(g.get_MOMDAD_perc(), 41);
    EXPECT_EQ(g.GF_MOMDAD[99], 3);

    // The name is read back up to its last non-zero byte.
    g.set_MOMDAD_name(1, QByteArray("a\0b\0\0", 5));
    EXPECT_EQ(g.get_MOMDAD_name(), QByteArray("a\0b", 3));  // inner zero kept, trailing ones dropped
    // Names are capped at 60 bytes: 70 are written and 60 come back.
    g.set_MOMDAD_name(1, QByteArray(70, 'n'));
    EXPECT_EQ(g.get_MOMDAD_name(), QByteArray(60, 'n'));
    // An empty name clears the stored one while the other fields of the same call, such as PR mom
    // 2, are still written.
    g.set_MOMDAD(1, "", 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(g.get_MOMDAD_name(), QByteArray());
    EXPECT_EQ(g.get_MOMDAD_PR_mom(), 2);
    const auto before = g.GF_MOMDAD;
    g.default_MOMDAD(77);
    EXPECT_EQ(g.GF_MOMDAD, before);
}

namespace {
// Installs a hook that records the items offered and returns the preset answer, where nullopt
// stands for a menu closed without a choice. The lambda captures this, so the object must outlive
// every pop-up call. The destructor clears the global hook so later tests open no captured menu.
struct GroupedMenuCapture {
    std::vector<Declaration_Module::MenuItem> shown;
    std::optional<int> answer;
    GroupedMenuCapture() {
        Declaration_Module::PopupMenuHook = [this](const std::vector<Declaration_Module::MenuItem>& items) {
            shown = items;
            return answer;
        };
    }
    ~GroupedMenuCapture() { Declaration_Module::PopupMenuHook = nullptr; }
};
}  // namespace

// GroupedMenu returns 17 top items: "NONE", tagged -1 with no children, followed by 16 groups in a
// fixed order. Each leaf's tag is a row index and its text that row's description.
TEST_F(GeneratorTable, GroupedMenuFilesRowsUnderTheirGroups) {
    GeneratParClass g;
    const auto items = g.GroupedMenu();
    ASSERT_EQ(items.size(), 17u);
    EXPECT_EQ(items[0].text, "NONE");
    EXPECT_EQ(items[0].tag, -1);
    EXPECT_TRUE(items[0].children.empty());
    const char* order[] = {"OSCILLATOR 1", "OSCILLATOR 2", "MIXER", "AMPLIFIER ENVELOPE", "FILTER ENVELOPE",
                           "HIGH PASS FILTER", "LOW PASS FILTER", "EFFECT 1", "EFFECT 2", "GLIDE",
                           "LOW FREQUENCY OSCILLATORS", "AFTERTOUCH", "MODULATION", "MISCELLANEOUS", "CLOCK",
                           "ARPEGGIATOR"};
    std::vector<int> seen;
    // Starting at 1 skips "NONE", so order[i - 1] lines up with items[i].
    for (size_t i = 1; i < items.size(); ++i) {
        EXPECT_EQ(items[i].text, order[i - 1]);
        ASSERT_FALSE(items[i].children.empty()) << i;
        for (const auto& leaf : items[i].children) {
            EXPECT_TRUE(leaf.children.empty());
            EXPECT_EQ(leaf.text, g.GenPar_Desc[size_t(leaf.tag)]);
            seen.push_back(leaf.tag);
        }
    }
    // Rows 0..80 each once, in row order within a group; 81..107 never offered.
    std::vector<int> sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> usable(81);
    std::iota(usable.begin(), usable.end(), 0);
    EXPECT_EQ(sorted, usable);
    // items[8] is "EFFECT 1" (order index 7 plus the leading "NONE"). Its children show rows kept
    // in row order.
    std::vector<QString> effect1;
    for (const auto& leaf : items[8].children) effect1.push_back(leaf.text);
    EXPECT_EQ(effect1, (std::vector<QString>{"FX 1 Type", "FX On/Off", "FX 1 Mix", "FX 1 PARAM 1", "FX 1 PARAM 2",
                                             "FX Sync", "FX Sync Time"}));
    // items[4] is "AMPLIFIER ENVELOPE", whose rows are group 3. The first of them is row 15.
    EXPECT_EQ(items[4].children[0].text, "Env VCA  amount");
}

// Pad_Pop opens the grouped menu at the given point and returns -1 for "NONE", the row for a leaf,
// and 10000 when the menu is closed. This lets a caller tell a choice of none from a dismissal.
TEST_F(GeneratorTable, PadPopTellsNoneFromClosed) {
    GeneratParClass g;
    GroupedMenuCapture popup;
    const std::pair<std::optional<int>, int64_t> cases[] = {
        {-1, -1}, {0, 0}, {77, 77}, {80, 80}, {std::nullopt, 10000}};
    for (const auto& [answer, result] : cases) {
        popup.answer = answer;
        EXPECT_EQ(g.Pad_Pop(100, 200), result);
    }
    // All 17 top items reached the hook.
    EXPECT_EQ(popup.shown.size(), 17u);
    // The root stays until the next pop-up replaces it.
    ASSERT_EQ(Declaration_Module::BaseMenu.size(), 17u);
    EXPECT_EQ(Declaration_Module::BaseMenu[16].text, "ARPEGGIATOR");
    // The flat menus keep their answer: closed is -1.
    popup.answer = std::nullopt;
    // PopUp takes a flat list. It replaces BaseMenu with that list, here of one item.
    EXPECT_EQ(Declaration_Module::PopUp({{"a", 1}}), -1);
    EXPECT_EQ(Declaration_Module::BaseMenu.size(), 1u);
}
