// Compares the built parameter table and the modulation vocabularies with a
// second, separately typed copy of the reference tables (fixtures/params/independent).
// The CSVs were written by hand without looking at the code or the other fixtures,
// so a slip in either copy shows up here as a mismatch.
#include <gtest/gtest.h>

#include <string>

#include "GoldenCsv.h"
#include "params/Zuruzov_DA1_Module.h"

using namespace Zuruzov_DA1_Module;

namespace {

// Plain strings, so a failing comparison prints readable text.
std::string str(const QString& q) { return q.toStdString(); }

golden::Table loadIndependent(const char* name) {
    return golden::load(QStringLiteral("independent/") + QString::fromLatin1(name));
}

class IndependentGolden : public ::testing::Test {
protected:
    void SetUp() override { Load_Orv_Parameters(); }
};

// Every value the vocabulary knows answers its text; neighbours outside it answer "".
void expectTexts(const golden::Table& t, size_t count, QString (*text)(int64_t), int64_t kind) {
    ASSERT_EQ(t.rows.size(), count);
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const int64_t v = t.num(r, "value");
        SCOPED_TRACE(v);
        ASSERT_EQ(v, static_cast<int64_t>(r));
        EXPECT_EQ(str(text(v)), str(t.at(r, "text")));
        EXPECT_EQ(str(SndValDes(kind, v)), str(t.at(r, "text")));
    }
    const auto past = static_cast<int64_t>(count);
    for (int64_t v : {int64_t{-1}, past, past + 1, int64_t{1000}}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(str(text(v)), "");
        EXPECT_EQ(str(SndValDes(kind, v)), "");
    }
}

// The top level of the menu, entry by entry; each submenu holds its range in order,
// every item text taken from the value's own text.
void expectMenu(const MenuItem& root, const golden::Table& layout, QString (*text)(int64_t)) {
    EXPECT_TRUE(root.Text.isEmpty());
    EXPECT_FALSE(root.Tag.has_value());
    ASSERT_EQ(root.Children.size(), layout.rows.size());
    for (size_t r = 0; r < layout.rows.size(); ++r) {
        SCOPED_TRACE(layout.at(r, "position").toStdString());
        const MenuItem& e = root.Children[r];
        const int64_t first = layout.num(r, "first");
        const int64_t last = layout.num(r, "last");
        if (layout.at(r, "entry") == QStringLiteral("item")) {
            ASSERT_EQ(first, last);
            ASSERT_TRUE(e.Tag.has_value());
            EXPECT_EQ(*e.Tag, first);
            EXPECT_EQ(str(e.Text), str(text(first)));
            EXPECT_TRUE(e.Children.empty());
        } else {
            EXPECT_EQ(str(e.Text), str(layout.at(r, "title")));
            EXPECT_FALSE(e.Tag.has_value());
            ASSERT_EQ(e.Children.size(), static_cast<size_t>(last - first + 1));
            for (int64_t v = first; v <= last; ++v) {
                const MenuItem& c = e.Children[static_cast<size_t>(v - first)];
                SCOPED_TRACE(v);
                ASSERT_TRUE(c.Tag.has_value());
                EXPECT_EQ(*c.Tag, v);
                EXPECT_EQ(str(c.Text), str(text(v)));
                EXPECT_TRUE(c.Children.empty());
            }
        }
    }
}

}  // namespace

TEST_F(IndependentGolden, SoundRowsMatchEveryColumn) {
    const golden::Table t = loadIndependent("sound_rows.csv");
    ASSERT_EQ(t.rows.size(), 107u);
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const int64_t index = t.num(r, "index");
        SCOPED_TRACE(index);
        ASSERT_EQ(index, static_cast<int64_t>(r));
        const ParamDescriptor& d = ParV.at(static_cast<size_t>(index));
        EXPECT_EQ(d.xIndex, index);
        EXPECT_EQ(d.Group, t.num(r, "group"));
        EXPECT_EQ(str(d.Caption), str(t.at(r, "caption")));
        EXPECT_EQ(d.Min, t.num(r, "min"));
        EXPECT_EQ(d.Max, t.num(r, "max"));
        EXPECT_EQ(d.xValue, 0);
        EXPECT_EQ(d.LED_TYPE, index == 91 ? 2 : 0);
        if (t.at(r, "type") == QStringLiteral("placeholder")) {
            // A placeholder keeps everything a new descriptor has beyond its range.
            EXPECT_FALSE(d.Visible);
            EXPECT_EQ(d.Left, 0);
            EXPECT_EQ(d.Top, 0);
            EXPECT_EQ(d.Width, 0);
            EXPECT_EQ(d.Height, 0);
            EXPECT_EQ(d.CntType, 0);
            EXPECT_EQ(d.Param, 0);
            EXPECT_EQ(d.NRPN, 0);
        } else {
            EXPECT_TRUE(d.Visible);
            EXPECT_EQ(d.Left, t.num(r, "left"));
            EXPECT_EQ(d.Top, t.num(r, "top") - 16);  // stored as the row's top minus 16
            EXPECT_EQ(d.Width, t.num(r, "width"));
            EXPECT_EQ(d.Height, t.num(r, "height"));
            EXPECT_EQ(d.CntType, t.num(r, "type"));
            EXPECT_EQ(d.Param, t.num(r, "kind"));
            EXPECT_EQ(d.NRPN, t.num(r, "nrpn"));
        }
    }
}

TEST_F(IndependentGolden, SoundRowNrpnNumbersMapBackToTheirRows) {
    const golden::Table t = loadIndependent("sound_rows.csv");
    ASSERT_EQ(t.rows.size(), 107u);
    for (size_t r = 0; r < t.rows.size(); ++r) {
        if (t.at(r, "type") == QStringLiteral("placeholder"))
            continue;
        const int64_t nrpn = t.num(r, "nrpn");
        SCOPED_TRACE(nrpn);
        EXPECT_EQ(PAMP.at(static_cast<size_t>(nrpn)), t.num(r, "index"));
    }
}

TEST_F(IndependentGolden, NameCharacterRowsFollowTheirIndex) {
    for (int64_t j = 107; j <= 126; ++j) {
        SCOPED_TRACE(j);
        const ParamDescriptor& d = ParV.at(static_cast<size_t>(j));
        EXPECT_EQ(d.Group, 100);
        EXPECT_EQ(str(d.Caption), "Name Char " + std::to_string(j - 106));
        EXPECT_EQ(d.NRPN, j + 236);
        EXPECT_FALSE(d.Visible);
        EXPECT_EQ(d.Width, 0);
        EXPECT_EQ(d.CntType, 0);
        EXPECT_EQ(d.Param, 0);
    }
}

TEST_F(IndependentGolden, DestinationTextsMatch) {
    expectTexts(loadIndependent("mod_destinations.csv"), 144, &ValDes_Destination, 7);
}

TEST_F(IndependentGolden, SourceTextsMatch) {
    expectTexts(loadIndependent("mod_sources.csv"), 52, &ValDes_Sources, 17);
}

TEST_F(IndependentGolden, DestinationMenuMatchesLayout) {
    expectMenu(BuildDestinationMenu(), loadIndependent("mod_destination_menu.csv"),
               &ValDes_Destination);
}

TEST_F(IndependentGolden, SourceMenuMatchesLayout) {
    expectMenu(BuildSourcesMenu(), loadIndependent("mod_source_menu.csv"), &ValDes_Sources);
}
