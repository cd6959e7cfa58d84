/*
 * Fills the module's ParV parameter table from a fixed row table and lays out the group panels.
 * Construct_Par walks every row, sending placeholders through Reserved and the rest through
 * InitializeMe, then overwrites the name-character slots. SoundRowLimitsOf answers group, NRPN and
 * range straight from the same table by position, which the compile-time checks keep equal to the
 * row index. Set_Group_LTWH writes the GrpLEFT, GrpTOP, GrpWIDTH and GrpHEIGHT arrays, reading
 * back panels it set earlier, so its call order matters.
 */
#include "params/SoundRows.h"

#include "params/Zuruzov_DA1_Module.h"

namespace DA1_Module {

namespace {

// One row of the table; fields line up with InitializeMe's arguments, type as the control type and
// kind as the value-text kind, and placeholder picks Reserved instead.
struct SoundRow {
    int index;
    int group;
    const char* caption;
    int left, top, width, height;
    int min, max;
    int type, kind, nrpn;
    bool placeholder;
};

// The instrument's sound parameters, bytes 0..106 of the program record. These
// numbers are what the instrument speaks: a wrong NRPN here silently edits
// another parameter.
constexpr SoundRow kSoundRows[] = {
    {0, 1, "FREQUENCY", 24, 34, 54, 56, 0, 60, 3, 13, 0, false},
    {1, 2, "FREQUENCY", 24, 34, 54, 56, 0, 60, 3, 13, 5, false},
    {2, 2, "FINE", 102, 34, 54, 56, 0, 254, 3, 21, 6, false},
    {3, 1, "SHAPE", 180, 34, 54, 56, 0, 254, 3, 55, 3, false},
    {4, 2, "SHAPE", 180, 34, 54, 56, 0, 254, 3, 55, 8, false},
    {5, 1, "PULSE WIDTH", 260, 34, 54, 56, 0, 255, 3, 0, 4, false},
    {6, 2, "PULSE WIDTH", 260, 34, 54, 56, 0, 255, 3, 0, 9, false},
    {7, 4, "OSC 1", 33, 34, 54, 56, 0, 127, 3, 0, 2, false},
    {8, 4, "OSC 2", 120, 34, 54, 56, 0, 127, 3, 0, 7, false},
    {9, 4, "SUB LEVEL", 33, 134, 54, 56, 0, 127, 3, 0, 27, false},
    {10, 4, "NOISE", 120, 134, 54, 56, 0, 127, 3, 0, 32, false},
    {11, 1, "SYNC", 90, 52, 78, 26, 0, 1, 101, 12, 1, false},
    {12, 2, "KEYBOARD", 390, 52, 76, 26, 0, 1, 101, 12, 11, false},
    {13, 2, "LOW FREQ", 320, 52, 76, 26, 0, 1, 101, 12, 10, false},
    {14, 14, "RATE", 26, 34, 54, 56, 0, 127, 3, 0, 30, false},
    {15, 14, "MODE", 148, 36, 74, 74, 0, 3, 307, 9, 28, false},
    {16, 14, "ON/OFF", 82, 52, 65, 26, 0, 1, 101, 12, 29, false},
    {17, 15, "P. B. RANGE", 118, 34, 54, 56, 0, 12, 3, 0, 31, false},
    {18, 1, "AMOUNT", 404, 34, 54, 56, 0, 127, 3, 0, 33, false},
    {19, 11, "CUTOFF", 28, 34, 54, 56, 0, 164, 3, 0, 45, false},
    {20, 11, "RESONANCE", 104, 34, 54, 56, 0, 255, 3, 0, 46, false},
    {21, 11, "KEYBOARD", 326, 48, 65, 24, 0, 2, 102, 12, 47, false},
    {22, 11, "VELOCITY", 250, 52, 65, 26, 0, 1, 101, 12, 48, false},
    {23, 10, "CUTOFF", 28, 34, 54, 56, 0, 127, 3, 0, 49, false},
    {24, 10, "RESONANCE ", 104, 34, 54, 56, 0, 255, 3, 0, 50, false},
    {25, 10, "KEYBOARD", 326, 48, 65, 24, 0, 2, 102, 12, 51, false},
    {26, 10, "VELOCITY", 250, 52, 65, 26, 0, 1, 101, 0, 52, false},
    {27, 15, "PRG VOL", 184, 34, 54, 56, 0, 127, 3, 0, 62, false},
    {28, 0, "--", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {29, 11, "ENV AMOUNT", 180, 34, 54, 56, 0, 254, 3, 21, 77, false},
    {30, 10, "ENV AMOUNT", 180, 34, 54, 56, 0, 254, 3, 21, 82, false},
    {31, 3, "ENV AMOUNT", 22, 34, 54, 56, 0, 127, 3, 0, 66, false},
    {32, 0, "---V_OSC_UNUSED_1", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {33, 0, "---V_OSC_UNUSED_2", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {34, 0, "---V_OSC_UNUSED_3", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {35, 12, "ATTACK", 106, 34, 54, 56, 0, 127, 3, 0, 78, false},
    {36, 3, "ATTACK", 158, 34, 54, 56, 0, 127, 3, 0, 67, false},
    {37, 12, "DECAY", 176, 34, 54, 56, 0, 127, 3, 0, 79, false},
    {38, 3, "DECAY", 228, 34, 54, 56, 0, 127, 3, 0, 68, false},
    {39, 12, "SUSTAIN", 246, 34, 54, 56, 0, 127, 3, 0, 80, false},
    {40, 3, "SUSTAIN", 298, 34, 54, 56, 0, 127, 3, 0, 69, false},
    {41, 12, "RELEASE", 316, 34, 54, 56, 0, 127, 3, 0, 81, false},
    {42, 3, "RELEASE", 368, 34, 54, 56, 0, 127, 3, 0, 70, false},
    {43, 3, "VELOCITY", 86, 52, 65, 26, 0, 1, 101, 12, 71, false},
    {44, 6, "FX 1 TYPE", 98, 70, 70, 22, 0, 3, 0, 40, 119, false},
    {45, 13, "FX 2 TYPE", 9, 70, 70, 22, 0, 4, 0, 41, 127, false},
    {46, 6, "ON/OFF", 18, 58, 70, 22, 0, 1, 101, 12, 135, false},
    {47, 0, "---V_OSC_UNUSED_1", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {48, 6, "MIX", 170, 34, 54, 56, 0, 127, 3, 0, 120, false},
    {49, 13, "MIX", 81, 34, 54, 56, 0, 127, 3, 0, 128, false},
    {50, 6, "PARAM 1", 230, 34, 54, 70, 0, 255, 3, 420, 121, false},
    {51, 13, "PARAM 1", 141, 34, 54, 70, 0, 127, 3, 422, 129, false},
    {52, 6, "PARAM 2", 290, 34, 54, 70, 0, 127, 3, 421, 122, false},
    {53, 13, "PARAM 2", 201, 34, 54, 70, 0, 127, 3, 423, 130, false},
    {54, 6, "SYNC", 112, 31, 44, 26, 0, 1, 101, 12, 123, false},
    {55, 0, "--", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {56, 6, "SYNC TIME", 230, 34, 54, 70, 0, 11, 3, 4201, 124, false},
    {57, 0, "---V_OSC_UNUSED_2", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {58, 0, "---V_OSC_UNUSED_2", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {59, 7, "FREQUENCY", 22, 34, 54, 56, 0, 255, 3, 10, 88, false},
    {60, 0, "---FREQ EXT SYN_1", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {61, 7, "SYNC", 92, 52, 40, 26, 0, 1, 101, 12, 91, false},
    {62, 7, "SHAPE", 140, 30, 80, 79, 0, 4, 308, 11, 90, false},
    {63, 7, "INITIAL AMT", 226, 34, 54, 56, 0, 255, 3, 0, 89, false},
    {64, 7, "FREQ 1", 286, 52, 52, 26, 0, 1, 101, 12, 93, false},
    {65, 7, "FREQ 2", 354, 52, 52, 26, 0, 1, 101, 12, 94, false},
    {66, 7, "PW 1+2", 422, 52, 52, 26, 0, 1, 101, 12, 95, false},
    {67, 7, "LP", 542, 48, 28, 26, 0, 1, 103, 12, 97, false},
    {68, 7, "HP", 570, 48, 28, 26, 0, 1, 103, 12, 98, false},
    {69, 7, "VCA", 490, 52, 44, 26, 0, 1, 101, 12, 96, false},
    {70, 8, "AMOUNT", 22, 34, 54, 56, 0, 254, 3, 21, 109, false},
    {71, 8, "FREQ 1", 90, 52, 54, 26, 0, 1, 101, 12, 110, false},
    {72, 8, "FREQ 2", 158, 52, 54, 26, 0, 1, 101, 12, 111, false},
    {73, 8, "LP", 356, 48, 24, 26, 0, 1, 103, 12, 112, false},
    {74, 8, "HP", 384, 48, 24, 26, 0, 1, 103, 12, 113, false},
    {75, 8, "VCA", 294, 52, 54, 26, 0, 1, 101, 12, 114, false},
    {76, 8, "LFO AMT", 226, 52, 54, 26, 0, 1, 101, 12, 115, false},
    {77, 9, "FILTER ENV", 22, 34, 54, 56, 0, 254, 3, 21, 143, false},
    {78, 9, "OSC 2", 90, 34, 54, 56, 0, 254, 3, 21, 144, false},
    {79, 9, "FREQ 1", 160, 52, 52, 26, 0, 1, 101, 12, 145, false},
    {80, 9, "SHAPE 1", 228, 52, 52, 26, 0, 1, 101, 12, 146, false},
    {81, 9, "PW 1", 296, 52, 52, 26, 0, 1, 101, 12, 147, false},
    {82, 9, "LP", 358, 48, 24, 26, 0, 1, 103, 12, 148, false},
    {83, 9, "HP", 386, 48, 24, 26, 0, 1, 103, 12, 149, false},
    {84, 0, "---UNISON_1", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {85, 0, "---UNISON_2", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {86, 15, "KEY MODE", 18, 70, 84, 22, 0, 5, 0, 32, 158, false},
    {87, 17, "BPM", 24, 34, 54, 56, 30, 250, 3, 6, 167, false},
    {88, 0, "---EXT On/Off", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {89, 19, "MODE", 140, 30, 80, 80, 0, 4, 305, 2, 161, false},
    {90, 19, "OCTAVES", 66, 44, 70, 51, 0, 2, 306, 3, 162, false},
    {91, 19, "ON/OFF", 10, 46, 50, 30, 0, 1, 101, 12, 160, false},
    {92, 17, "TIME SIG", 78, 30, 158, 78, 0, 9, 309, 5, 163, false},
    {93, 0, "--", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {94, 0, "---", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {95, 99, "Seq Length", 0, 16, 40, 22, 0, 63, 0, 31, 170, false},
    {96, 0, "---", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {97, 16, "OSC 1 FREQ", 16, 34, 54, 56, 0, 254, 3, 21, 180, false},
    {98, 16, "OSC 2 FREQ", 82, 34, 54, 56, 0, 254, 3, 21, 181, false},
    {99, 16, "LFO AMT", 280, 34, 54, 56, 0, 254, 3, 21, 182, false},
    {100, 16, "FX 1 MIX", 346, 34, 54, 56, 0, 254, 3, 21, 183, false},
    {101, 16, "FX 2 MIX", 412, 34, 54, 56, 0, 254, 3, 21, 184, false},
    {102, 16, "LPF AMT", 148, 34, 54, 56, 0, 254, 3, 21, 185, false},
    {103, 16, "HPF AMT", 214, 34, 54, 56, 0, 254, 3, 21, 186, false},
    {104, 0, "---V_NULL", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {105, 0, "---M_SOUND_VERSION", 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
    {106, 101, "Category", 0, 0, 0, 0, 0, 127, 0, 0, 0, true},
};

static_assert(sizeof(kSoundRows) / sizeof(kSoundRows[0]) == kSoundRowCount);

// Evaluated at compile time: each row's index must equal its position, so a row cannot be dropped,
// reordered or duplicated without the build failing.
constexpr bool rowsInIndexOrder() {
    for (int i = 0; i < kSoundRowCount; ++i)
        if (kSoundRows[i].index != i)
            return false;
    return true;
}
static_assert(rowsInIndexOrder(), "SoundRowLimitsOf looks rows up by position");

}  // namespace

// Reads group, NRPN and range from the row at that position; row 19 gives group 11, NRPN 45, range
// 0..164.
SoundRowLimits SoundRowLimitsOf(int index) {
    // An out-of-range index answers all zeros, the same as an empty placeholder row such as 28.
    if (index < 0 || index >= kSoundRowCount)
        return {0, 0, 0, 0};
    const SoundRow& r = kSoundRows[index];
    return {r.group, r.nrpn, r.min, r.max};
}

void Construct_Par() {
    using Zuruzov_DA1_Module::ParV;
    // Placeholders keep their range and group, so row 106 Category becomes invisible yet carries
    // group 101 and 0..127.
    for (const SoundRow& r : kSoundRows) {
        // Each row writes the slot named by its own index field, so order does not matter here;
        // only SoundRowLimitsOf depends on it.
        ParamDescriptor& d = ParV[static_cast<size_t>(r.index)];
        const QString caption = QString::fromLatin1(r.caption);
        if (r.placeholder)
            d.Reserved(r.index, r.group, caption, r.min, r.max);
        else
            d.InitializeMe(r.index, r.group, caption, r.left, r.top, r.width, r.height, r.min,
                           r.max, r.type, r.kind, r.nrpn);
        // Set after Reserved or InitializeMe, neither of which touches LED_TYPE, so this value is
        // not undone.
        if (r.index == 91)
            d.LED_TYPE = 2;  // the arpeggiator switch has its own pictures
    }
    // Name characters: printable ASCII only, so a generated name never holds a
    // control character.
    for (int j = kNameFirst; j <= kNameLast; ++j) {
        // Runs after the table, so these fields win for any index the two share; only Min, Max,
        // NRPN, Caption and Group are set, leaving Visible, xIndex and geometry as they were.
        ParamDescriptor& d = ParV[static_cast<size_t>(j)];
        d.Min = kNameCharMin;
        d.Max = kNameCharMax;
        // NRPN and caption both follow the index: index 107 would get NRPN 343 and the caption
        // Name Char 1.
        d.NRPN = j + 236;
        d.Caption = QStringLiteral("Name Char ") + QString::number(j - 106);
        d.Group = 100;
    }
}

// Several calls below read entries set earlier, so reordering them changes the positions.
void Set_Group_LTWH() {
    using namespace Zuruzov_DA1_Module;
    // Stores all four values of group g at once.
    auto set = [](int g, int64_t l, int64_t t, int64_t w, int64_t h) {
        GrpLEFT[g] = l;
        GrpTOP[g] = t;
        GrpWIDTH[g] = w;
        GrpHEIGHT[g] = h;
    };
    // Every panel set here is one row of 100 high except group 4, which spans two. Header panels
    // chain left to right: 17 at 280, 240 wide, then 19 at 520, 18 at 750, 15 at 866. On the voice
    // page group 4 starts at 480, 10 and 11 at 681, and later rows start at tops 200, 300, 400 and
    // 500.
    constexpr int64_t row = 100;
    // Header frame: CLOCK, ARPEGGIATOR, SEQUENCER, MISCELLANEOUS side by side.
    set(17, 280, 0, 240, row);
    set(19, GrpLEFT[17] + GrpWIDTH[17], 0, 230, row);
    set(18, GrpLEFT[19] + GrpWIDTH[19], 0, 116, row);
    set(15, GrpLEFT[18] + GrpWIDTH[18], 0, 260, row);
    // Voice page.
    set(1, 0, 0, 480, row);
    set(2, 0, row, 480, row);
    set(4, GrpWIDTH[1], 0, 201, 2 * row);
    set(10, GrpLEFT[4] + GrpWIDTH[4], 0, 432, row);
    set(11, GrpLEFT[10], row, 432, row);
    set(12, 0, 2 * row, 680, row);
    set(9, GrpWIDTH[12], 2 * row, 432, row);
    set(3, 0, 3 * row, 680, row);
    set(8, GrpWIDTH[3], 3 * row, 432, row);
    set(6, 0, 4 * row, 349, row);
    set(13, GrpWIDTH[6], 4 * row, 277, row);
    set(16, GrpLEFT[13] + GrpWIDTH[13], 4 * row, 496, row);
    set(7, 0, 5 * row, 616, row);
    set(14, GrpWIDTH[7], 5 * row, 496, row);
    GrpLEFT[5] = -2000;  // DISTORT has no panel: outside every visible area
    // Group 99 gets 40 x 22 at (0, 2), the same size as the Seq Length row 95, whose stored Top
    // works out to 0.
    GrpWIDTH[99] = 40;
    GrpHEIGHT[99] = 22;
    GrpLEFT[99] = 0;
    GrpTOP[99] = 2;
}

}  // namespace DA1_Module
