/*
 * Checks SndValDes, which gives the text for a value of a given kind. Its answers are compared
 * with the value_lists fixture, with the rule-based kinds, with extreme values, and with the
 * destination and source lists. LfoSync sets the global sync switch in ParV[61] for kind 10 and
 * restores it when its scope ends, so later tests see the old value.
 */
#include <gtest/gtest.h>

#include "GoldenCsv.h"
#include "params/Zuruzov_DA1_Module.h"

using namespace Zuruzov_DA1_Module;

namespace {

// Sets the LFO sync switch (descriptor 61) for the frequency text and restores it.
class LfoSync {
public:
    // The destructor restores the value even when a failed ASSERT leaves the scope early.
    explicit LfoSync(int64_t v) : m_old(ParV[61].xValue) { ParV[61].xValue = v; }
    ~LfoSync() { ParV[61].xValue = m_old; }

private:
    int64_t m_old;
};

}  // namespace

TEST(ValueTexts, ListsMatchGoldenDataAndEndAfterTheirLastEntry) {
    const golden::Table t = golden::load("value_lists.csv");
    ASSERT_GT(t.rows.size(), 100u);
    // For each kind, the highest value the fixture lists; one past it, and -1, must give an empty
    // text.
    std::map<long long, long long> last;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const long long kind = t.num(r, "kind");
        const long long v = t.num(r, "value");
        EXPECT_EQ(SndValDes(kind, v), t.at(r, "text")) << kind << " " << v;
        last[kind] = std::max(last[kind], v);
    }
    for (auto [kind, v] : last) {
        EXPECT_EQ(SndValDes(kind, v + 1), QString()) << kind;
        EXPECT_EQ(SndValDes(kind, -1), QString()) << kind;
    }
}

TEST(ValueTexts, LfoFrequencyFollowsTheSyncSwitch) {
    const golden::Table t = golden::load("lfo_sync_bands.csv");
    ASSERT_EQ(t.rows.size(), 18u);
    {
        LfoSync on(1);
        for (size_t r = 0; r < t.rows.size(); ++r) {
            for (const char* edge : {"first", "last"}) {
                // Each band is checked at its first and its last value, and one text covers the
                // whole band.
                const long long v = t.num(r, edge);
                EXPECT_EQ(SndValDes(10, v), t.at(r, "text")) << v;
            }
        }
        EXPECT_EQ(SndValDes(10, 84), "3 Qrtr ");
        EXPECT_EQ(SndValDes(10, 85), "1/2 Note");
        // Values far beyond the fixture's bands still get a band text rather than an empty one.
        EXPECT_EQ(SndValDes(10, 1000), "32nd Trip");
        EXPECT_EQ(SndValDes(10, -5), "32 Qrtr");
    }
    {
        LfoSync off(0);
        // With sync off, the value prints as its plain number.
        EXPECT_EQ(SndValDes(10, 200), "200");
        EXPECT_EQ(SndValDes(10, 13), "13");
    }
}

TEST(ValueTexts, RuleKindsAndEdgeCases) {
    struct Case {
        int64_t kind;
        int64_t value;
        const char* text;
    };
    // Worked rules: kind 13 names notes from C0 with 12 per octave (13 is C#1, 60 is C5). Kind 21
    // prints value-127, 22 value-50, 23 value-64 and 31 value+1. Kind 25 prints S: 127-v P: v.
    // Kind 55 prints TRI at 0, SAW at 127 and PULSE at 254, and value-127 in between.
    const Case cases[] = {
        {0, 0, "0"},          {0, 255, "255"},      {0, -3, "-3"},
        {4, 3, "3"},          {4, 4, ""},           {6, 30, "30 bpm"},
        {6, 120, "120 bpm"},  {12, 0, "OFF"},       {12, 1, "ON"},
        {12, 2, ""},          {12, -1, ""},         {13, 0, "C0"},
        {13, 11, "B0"},       {13, 12, "C1"},       {13, 13, "C#1"},
        {13, 60, "C5"},       {13, -1, ""},         {16, 1, "1 Semitones"},
        {16, 11, "11 Semitones"}, {16, 13, ""},     {20, 0, "1 Voice"},
        {20, 1, "2 Voices"},  {20, 5, "6 Voices"},  {20, 6, "Chord"},
        {20, 7, ""},          {21, 0, "-127"},      {21, 127, "0"},
        {21, 254, "127"},     {22, 0, "-50"},       {22, 100, "50"},
        {23, 0, "-64"},       {23, 127, "63"},      {25, 0, "S: 127 P: 0"},
        {25, 127, "S: 0 P: 127"}, {31, 0, "1"},     {31, 63, "64"},
        {55, 0, "TRI"},       {55, 126, "-1"},      {55, 127, "SAW"},
        {55, 128, "1"},       {55, 253, "126"},     {55, 254, "PULSE"},
        {420, 200, "200"},    {421, 7, "7"},        {422, 0, "0"},
        {423, 127, "127"},    {1, 0, ""},           {18, 0, ""},
        {33, 0, ""},          {54, 1, ""},          {424, 5, ""},
        {-1, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SndValDes(c.kind, c.value), QString::fromLatin1(c.text))
            << "kind " << c.kind << " value " << c.value;
}

TEST(ValueTexts, AnyValueGivesATextWithoutOverflow) {
    // Offsets are worked out without wrapping: INT64_MIN - 127 prints as -9223372036854775935 and
    // INT64_MAX + 1 as 9223372036854775808.
    EXPECT_EQ(SndValDes(21, INT64_MIN), "-9223372036854775935");
    EXPECT_EQ(SndValDes(31, INT64_MAX), "9223372036854775808");
    EXPECT_EQ(SndValDes(25, INT64_MIN), "S: 9223372036854775935 P: -9223372036854775808");
    // Kind 13 gives no text for a negative value, however far below zero.
    EXPECT_EQ(SndValDes(13, INT64_MIN), "");
    // Covers every kind from -2 to 4300, including the many with no texts at all.
    for (int64_t kind = -2; kind <= 4300; ++kind)
        for (int64_t v : {INT64_MIN, int64_t{-1}, int64_t{256}, int64_t{16383}, INT64_MAX})
            (void)SndValDes(kind, v);  // must not fault, whatever the kind
}

TEST(ValueTexts, DestinationsAndSourcesMatchGoldenData) {
    for (const char* name : {"destination_texts.csv", "source_texts.csv"}) {
        SCOPED_TRACE(name);
        const golden::Table t = golden::load(name);
        const bool dest = QString::fromLatin1(name).startsWith("destination");
        // There are 144 destination texts and 52 source texts, numbered from 0 with no gaps; kinds
        // 7 and 17 give the same texts through SndValDes.
        ASSERT_EQ(t.rows.size(), dest ? 144u : 52u);
        for (size_t r = 0; r < t.rows.size(); ++r) {
            const long long v = t.num(r, "value");
            EXPECT_EQ(static_cast<long long>(r), v);
            EXPECT_EQ(dest ? ValDes_Destination(v) : ValDes_Sources(v), t.at(r, "text")) << v;
            EXPECT_EQ(SndValDes(dest ? 7 : 17, v), t.at(r, "text")) << v;
        }
        const int64_t past = static_cast<int64_t>(t.rows.size());
        EXPECT_EQ(SndValDes(dest ? 7 : 17, past), QString());
        EXPECT_EQ(SndValDes(dest ? 7 : 17, -1), QString());
    }
}
