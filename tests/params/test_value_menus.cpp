/*
 * Checks the pop-up menus offered for parameter values: BuildParameterMenu's flat lists, the
 * destination and source trees, and Menu_Parameter's path from building a menu to showing it near
 * the pointer and returning the chosen tag. FakeChooser fills both seams, PointerHook and
 * ChooserHook. Every call through them overwrites shown and shownAt and bumps calls, so each check
 * sees only the latest menu. TearDown unsets both seams so a later test without the fixture gets
 * no chooser.
 */
#include <gtest/gtest.h>

#include "GoldenCsv.h"
#include "params/Zuruzov_DA1_Module.h"

using namespace Zuruzov_DA1_Module;

namespace {

// Stands in for the on-screen pop-up: records what was shown and where, and
// answers the item whose text it is told to pick (nothing when told nothing).
class FakeChooser : public ::testing::Test {
protected:
    void SetUp() override {
        Load_Orv_Parameters();
        ParamMenu::PointerHook = [] { return QPoint(500, 300); };
        ParamMenu::ChooserHook = [this](const MenuItem& root, QPoint at) -> std::optional<int64_t> {
            shown = root;
            shownAt = at;
            ++calls;
            return find(root);
        };
    }
    void TearDown() override {
        ParamMenu::PointerHook = nullptr;
        ParamMenu::ChooserHook = nullptr;
    }
    // Depth-first search in tree order: the first tagged item whose text equals pick wins.
    // Untagged entries are titled submenus and are searched in place; tagged items are never
    // descended into.
    std::optional<int64_t> find(const MenuItem& m) const {
        for (const MenuItem& c : m.Children) {
            if (c.Tag && c.Text == pick)
                return c.Tag;
            if (!c.Tag)
                if (auto t = find(c))
                    return t;
        }
        return std::nullopt;
    }
    static QStringList texts(const MenuItem& m) {
        QStringList out;
        for (const MenuItem& c : m.Children)
            out << c.Text;
        return out;
    }

    QString pick;
    MenuItem shown;
    QPoint shownAt;
    int calls = 0;
};

}  // namespace

TEST_F(FakeChooser, ValueBoxMenusListTheirTextsWithValueTags) {
    pick = "PHASER L";
    // Kind 41 lists five texts, and choosing the fourth answers 3, because each item's tag is its
    // value.
    EXPECT_EQ(Menu_Parameter(41, 0, 0), 3);
    EXPECT_EQ(texts(shown), QStringList({"OFF", "CHORUS", "PHASER H", "PHASER L", "PHASER M"}));
    for (size_t i = 0; i < shown.Children.size(); ++i) {
        EXPECT_EQ(shown.Children[i].Tag, static_cast<int64_t>(i));
        EXPECT_TRUE(shown.Children[i].Children.empty());
    }
    pick = "Last Retrig";
    EXPECT_EQ(Menu_Parameter(32, 0, 0), 5);
    EXPECT_EQ(shown.Children.size(), 6u);  // stops at the first value without a text
    // pick is still "Last Retrig", which kind 40's four texts do not contain, so Menu_Parameter
    // answers -1.
    EXPECT_EQ(Menu_Parameter(40, 0, 0), -1);
    EXPECT_EQ(texts(shown), QStringList({"OFF", "BB DELAY", "DISTORT", "RING MOD"}));
}

TEST_F(FakeChooser, EntryCountsByKind) {
    // Kinds whose texts are plain numbers, such as 0, 6, 21, 55 and 420, offer 102 entries; kinds
    // 1 and 18 have no texts and give an empty menu.
    const std::pair<int64_t, size_t> cases[] = {
        {0, 102}, {6, 102}, {21, 102}, {55, 102}, {420, 102}, {3, 3},  {4, 4},   {9, 4},
        {11, 5},  {16, 13}, {20, 7},   {2, 5},    {5, 10},    {4201, 12}, {14, 33}, {1, 0},
        {18, 0},
    };
    for (auto [kind, count] : cases)
        EXPECT_EQ(BuildParameterMenu(kind).Children.size(), count) << kind;
}

TEST_F(FakeChooser, SeqLengthMenuOffersOnlyTheParameterRange) {
    // The second argument names the value box, here 95, whose range cuts the list to 64 entries
    // tagged 0 to 63 and labelled 1 to 64.
    const MenuItem m = BuildParameterMenu(31, 95);
    ASSERT_EQ(m.Children.size(), 64u);
    EXPECT_EQ(m.Children.front().Text, "1");
    EXPECT_EQ(m.Children.back().Text, "64");
    EXPECT_EQ(m.Children.back().Tag, 63);
    pick = "65";
    EXPECT_EQ(Menu_Parameter(31, 0, 0, 95), -1);  // 65 steps is not on offer
    pick = "64";
    EXPECT_EQ(Menu_Parameter(31, 0, 0, 95), 63);
    // A caller that names only the kind gets the range of the value box carrying it.
    pick = "102";
    EXPECT_EQ(Menu_Parameter(31, 0, 0), -1);
    EXPECT_EQ(shown.Children.size(), 64u);
    // The value boxes whose lists end first keep their whole list.
    EXPECT_EQ(BuildParameterMenu(41, 45).Children.size(), 5u);
    EXPECT_EQ(BuildParameterMenu(32, 86).Children.size(), 6u);
}

TEST_F(FakeChooser, DismissedMenuAnswersMinusOneAndOpensAtThePointerLessTheOffset) {
    pick.clear();
    // The pointer answers (500, 300); the second argument is taken off x only, so 30 gives (470,
    // 300).
    EXPECT_EQ(Menu_Parameter(40, 0, 0), -1);
    EXPECT_EQ(shownAt, QPoint(500, 300));
    EXPECT_EQ(Menu_Parameter(40, 30, 0), -1);
    EXPECT_EQ(shownAt, QPoint(470, 300));
    pick = "Pan";
    // The third argument, 99, does not move the menu; kind 7 shows the destination tree, where
    // "Pan" carries tag 40.
    EXPECT_EQ(Menu_Parameter(7, 30, 99), 40);
    EXPECT_EQ(shownAt, QPoint(470, 300));
    pick = "OFF";
    EXPECT_EQ(Menu_Parameter(1, 0, 0), -1);  // a kind without texts: an empty menu
    EXPECT_TRUE(shown.Children.empty());
    EXPECT_EQ(Main_Menu_Parameter(1, 0, 0), -1);
}

TEST(ParamMenuSeam, NoChooserMeansNoChoice) {
    // With no chooser, each of the three entry points answers -1 without showing anything.
    ParamMenu::ChooserHook = nullptr;
    EXPECT_EQ(Menu_Parameter(41, 0, 0), -1);
    EXPECT_EQ(Menu_Destination(0, 0), -1);
    EXPECT_EQ(Menu_Sources(0, 0), -1);
}

TEST_F(FakeChooser, ModulationMenusAreTreesAfterTheGoldenLayout) {
    for (const char* name : {"destination_menu.csv", "source_menu.csv"}) {
        SCOPED_TRACE(name);
        // One loop checks both trees; dest picks the text function and the expected count of
        // choices.
        const bool dest = QString::fromLatin1(name).startsWith("destination");
        const golden::Table t = golden::load(name);
        const MenuItem root = dest ? BuildDestinationMenu() : BuildSourcesMenu();
        EXPECT_TRUE(root.Text.isEmpty());
        EXPECT_FALSE(root.Tag.has_value());
        ASSERT_EQ(root.Children.size(), t.rows.size());
        size_t choices = 0;
        for (size_t r = 0; r < t.rows.size(); ++r) {
            const MenuItem& e = root.Children[r];
            const long long first = t.num(r, "first");
            const long long last = t.num(r, "last");
            auto text = [&](long long v) { return dest ? ValDes_Destination(v) : ValDes_Sources(v); };
            // A top-level "item" row is a choice in its own right, tagged with first; every other
            // row is a titled submenu holding first to last.
            if (t.at(r, "entry") == "item") {
                EXPECT_EQ(e.Tag, first);
                EXPECT_EQ(e.Text, text(first));
                EXPECT_TRUE(e.Children.empty());
                ++choices;
                continue;
            }
            EXPECT_EQ(e.Text, t.at(r, "title"));
            EXPECT_FALSE(e.Tag.has_value());
            ASSERT_EQ(e.Children.size(), static_cast<size_t>(last - first + 1));
            for (long long v = first; v <= last; ++v) {
                EXPECT_EQ(e.Children[v - first].Tag, v);
                EXPECT_EQ(e.Children[v - first].Text, text(v));
            }
            choices += e.Children.size();
        }
        // The destination tree offers 143 choices although 144 destination texts exist; the source
        // tree offers all 52.
        EXPECT_EQ(choices, dest ? 143u : 52u);
    }
}

TEST_F(FakeChooser, ChoicesFromTheModulationMenus) {
    // "Sequencer Note" answers -1 because the destination menu does not offer it; kind 17 goes
    // through the source tree.
    const std::tuple<int64_t, const char*, int64_t> cases[] = {
        {7, "Pan", 40},          {7, "Osc All Slop", 25}, {7, "Seq 2 Ch Out 1", 127},
        {7, "Off", 0},           {7, "Sequencer Note", -1}, {17, "Aftertouch", 20},
        {17, "VCA Env", 11},     {17, "Seq Track 1", 36}, {17, "Peak hold", 31},
    };
    for (auto [kind, text, tag] : cases) {
        pick = QString::fromLatin1(text);
        EXPECT_EQ(Menu_Parameter(kind, 0, 5), tag) << text;
    }
}
