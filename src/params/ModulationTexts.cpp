// Modulation destinations and sources: their texts and their menu trees.
#include "params/Zuruzov_DA1_Module.h"

namespace Zuruzov_DA1_Module {

namespace {

// Position in this array is the destination value: 0 is Off, 31 F1 Cutoff, 142 Seq 2 Ch Out 16.
// The layout spans below name these positions, so inserting a text shifts every later value and
// every span after it.
const char* const kDestinations[] = {
    "Off",
    "Osc 1 Freq",
    "Osc 2 Freq",
    "Osc 3 Freq",
    "Osc 4 Freq",
    "Osc All Freq",
    "Osc 1 Level",
    "Osc 2 Level",
    "Osc 3 Level",
    "Osc 4 Level",
    "Osc 1 Shape Mod",
    "Osc 2 Shape Mod",
    "Osc 3 Shape Mod",
    "Osc 4 Shape Mod",
    "Sub Osc Level",
    "Osc 1 FM",
    "Osc 2 FM",
    "Osc 3 FM",
    "Osc 4 FM",
    "Osc All FM",
    "Osc 1 AM",
    "Osc 2 AM",
    "Osc 3 AM",
    "Osc 4 AM",
    "Osc All AM",
    "Osc All Slop",
    "Air",
    "Girth",
    "Hack",
    "Decimate",
    "Drive",
    "F1 Cutoff",
    "F1 Resonance",
    "F2 Cutoff",
    "F2 Resonance",
    "F2 LP-Notch-HP",
    "F2 Normal-BP",
    "Filter Out Mix",
    "Serial-Parallel",
    "VCA",
    "Pan",
    "Distortion",
    "Feedback Amount",
    "Feedback Tuning",
    "Delay 1 Amount",
    "Delay 2 Amount",
    "Delay 3 Amount",
    "Delay 4 Amount",
    "Delay 1 Time",
    "Delay 2 Time",
    "Delay 3 Time",
    "Delay 4 Time",
    "Delay 1 Feedback",
    "Delay 2 Feedback",
    "Delay 3 Feedback",
    "Delay 4 Feedback",
    "Delay 1 Pan",
    "Delay 2 Pan",
    "Delay 3 Pan",
    "Delay 4 Pan",
    "LFO 1 Freq",
    "LFO 2 Freq",
    "LFO 3 Freq",
    "LFO 4 Freq",
    "LFO 1 Amount",
    "LFO 2 Amount",
    "LFO 3 Amount",
    "LFO 4 Amount",
    "F1 Env Amount",
    "F2 Env Amount",
    "Amp Env Amount",
    "Env 4 Amount",
    "Env 5 Amount",
    "F1 Env Attack",
    "F2 Env Attack",
    "Amp Env Attack",
    "Env 4 Attack",
    "Env 5 Attack",
    "All Env Attack",
    "F1 Env Decay",
    "F2 Env Decay",
    "Amp Env Decay",
    "Env 4 Decay",
    "Env 5 Decay",
    "All Env Decay",
    "F1 Env Release",
    "F2 Env Release",
    "Amp Env Release",
    "Env 4 Release",
    "Env 5 Release",
    "All Env Release",
    "Mod 1 Amount",
    "Mod 2 Amount",
    "Mod 3 Amount",
    "Mod 4 Amount",
    "Mod 5 Amount",
    "Mod 6 Amount",
    "Mod 7 Amount",
    "Mod 8 Amount",
    "Mod 9 Amount",
    "Mod 10 Amount",
    "Mod 11 Amount",
    "Mod 12 Amount",
    "Mod 13 Amount",
    "Mod 14 Amount",
    "Mod 15 Amount",
    "Mod 16 Amount",
    "Ext CV Out 1",
    "Ext CV Out 2",
    "Ext CV Out 3",
    "Ext CV Out 4",
    "Seq 1 Ch Out 1",
    "Seq 1 Ch Out 2",
    "Seq 1 Ch Out 3",
    "Seq 1 Ch Out 4",
    "Seq 1 Ch Out 5",
    "Seq 1 Ch Out 6",
    "Seq 1 Ch Out 7",
    "Seq 1 Ch Out 8",
    "Seq 1 Ch Out 9",
    "Seq 1 Ch Out 10",
    "Seq 1 Ch Out 11",
    "Seq 1 Ch Out 12",
    "Seq 1 Ch Out 13",
    "Seq 1 Ch Out 14",
    "Seq 1 Ch Out 15",
    "Seq 1 Ch Out 16",
    "Seq 2 Ch Out 1",
    "Seq 2 Ch Out 2",
    "Seq 2 Ch Out 3",
    "Seq 2 Ch Out 4",
    "Seq 2 Ch Out 5",
    "Seq 2 Ch Out 6",
    "Seq 2 Ch Out 7",
    "Seq 2 Ch Out 8",
    "Seq 2 Ch Out 9",
    "Seq 2 Ch Out 10",
    "Seq 2 Ch Out 11",
    "Seq 2 Ch Out 12",
    "Seq 2 Ch Out 13",
    "Seq 2 Ch Out 14",
    "Seq 2 Ch Out 15",
    "Seq 2 Ch Out 16",
    "Sequencer Note"
};
// Fails the build when a text is added or removed without updating this count.
static_assert(sizeof(kDestinations) / sizeof(kDestinations[0]) == 144);

// Position is the source value, e.g. 14 Pitchbend, 24 Velocity, 51 Seq Track 16; kSourceLayout
// names these positions.
const char* const kSources[] = {
    "Off",
    "Osc 1",
    "Osc 2",
    "Osc 3",
    "Osc 4",
    "LFO 1",
    "LFO 2",
    "LFO 3",
    "LFO 4",
    "Flt 1 Env",
    "Flt 2 Env",
    "VCA Env",
    "Env 4",
    "Env 5",
    "Pitchbend",
    "Mod Wheel",
    "Slider 1 Pos.",
    "Slider 2 Pos.",
    "Slider 1 Press.",
    "Slider 2 Press.",
    "Aftertouch",
    "CC#2 Breath",
    "CC#2 Foot Pedal",
    "CC#2 Expression",
    "Velocity",
    "Note Number",
    "Random",
    "DC",
    "Audio Out",
    "Ext Audio In",
    "Env Follower",
    "Peak hold",
    "CV Input 1",
    "CV Input 2",
    "CV Input 3",
    "CV Input 4",
    "Seq Track 1",
    "Seq Track 2",
    "Seq Track 3",
    "Seq Track 4",
    "Seq Track 5",
    "Seq Track 6",
    "Seq Track 7",
    "Seq Track 8",
    "Seq Track 9",
    "Seq Track 10",
    "Seq Track 11",
    "Seq Track 12",
    "Seq Track 13",
    "Seq Track 14",
    "Seq Track 15",
    "Seq Track 16"
};
static_assert(sizeof(kSources) / sizeof(kSources[0]) == 52);

// One top-level entry of a modulation menu: a plain item (no title) for a single
// value, or a submenu of the values first..last.
struct MenuSpan {
    // Null for a plain top-level item, which uses only first; otherwise the submenu caption.
    const char* title;
    // Bounds are inclusive; a span with last below first would yield an empty submenu.
    int64_t first;
    int64_t last;
};

// Spans run in order over 0..142 with no gap or overlap, so every offered value appears exactly
// once; 39 VCA and 40 Pan sit as plain items between the FILTERS and FEEDBACK / DIST submenus.
constexpr MenuSpan kDestinationLayout[] = {
    {nullptr, 0, 0},
    {"OSCILLATORS", 1, 25},
    {"CHARACTER", 26, 30},
    {"FILTERS", 31, 38},
    {nullptr, 39, 39},
    {nullptr, 40, 40},
    {"FEEDBACK / DIST", 41, 43},
    {"DELAY", 44, 59},
    {"LFO", 60, 67},
    {"ENVELOPE", 68, 90},
    {"MODULATION", 91, 106},
    {"EXTERNAL CV", 107, 110},
    {"SEQUENCER 1", 111, 126},
    {"SEQUENCER 2", 127, 142},  // 143 has a text but is not offered
};

// Covers every source 0..51 once; single-value rows such as 14 Pitchbend, 15 Mod Wheel, 20
// Aftertouch and 24 to 31 appear directly in the root between the submenus.
constexpr MenuSpan kSourceLayout[] = {
    {nullptr, 0, 0},
    {"OSCILLATORS", 1, 4},
    {"LFO", 5, 8},
    {"ENVELOPES", 9, 13},
    {nullptr, 14, 14},
    {nullptr, 15, 15},
    {"SLIDERS", 16, 19},
    {nullptr, 20, 20},
    {"CONTROLLERS", 21, 23},
    {nullptr, 24, 24},
    {nullptr, 25, 25},
    {nullptr, 26, 26},
    {nullptr, 27, 27},
    {nullptr, 28, 28},
    {nullptr, 29, 29},
    {nullptr, 30, 30},
    {nullptr, 31, 31},
    {"CV INPUTS", 32, 35},
    {"SEQ TRACK", 36, 51},
};

// Turns a layout into a root MenuItem whose children follow layout order; each item's text comes
// from the text function and its tag is the value itself, so a chosen tag is directly the
// destination or source number.
template <size_t N>
MenuItem buildTree(const MenuSpan (&layout)[N], QString (*text)(int64_t)) {
    MenuItem root;
    for (const MenuSpan& span : layout) {
        if (!span.title) {
            // A plain item's tag is its first value, e.g. 39 for VCA.
            root.Children.push_back(MenuItem::item(text(span.first), span.first));
            continue;
        }
        MenuItem sub = MenuItem::submenu(QString::fromLatin1(span.title));
        // One item per value from first to last inclusive; OSCILLATORS in the destination layout
        // gets 25 items, 1 to 25.
        for (int64_t v = span.first; v <= span.last; ++v)
            sub.Children.push_back(MenuItem::item(text(v), v));
        root.Children.push_back(std::move(sub));
    }
    return root;
}

}  // namespace

// Valid values are 0..143; anything else, such as -1 or 144, gives an empty string rather than
// reading past the array.
QString ValDes_Destination(int64_t v) {
    if (v < 0 || v >= static_cast<int64_t>(std::size(kDestinations)))
        return QString();
    return QString::fromLatin1(kDestinations[v]);
}

// Same bounds rule over 0..51.
QString ValDes_Sources(int64_t v) {
    if (v < 0 || v >= static_cast<int64_t>(std::size(kSources)))
        return QString();
    return QString::fromLatin1(kSources[v]);
}

// The tree is rebuilt on every call; nothing is cached.
MenuItem BuildDestinationMenu() { return buildTree(kDestinationLayout, &ValDes_Destination); }

MenuItem BuildSourcesMenu() { return buildTree(kSourceLayout, &ValDes_Sources); }

// Answers the chosen destination value or -1; the second argument is ignored.
int64_t Menu_Destination(int64_t xOffset, int64_t /*extra*/) {
    return ParamMenu::popUp(BuildDestinationMenu(), xOffset);
}

// Answers the chosen source value or -1; the second argument is ignored.
int64_t Menu_Sources(int64_t xOffset, int64_t /*extra*/) {
    return ParamMenu::popUp(BuildSourcesMenu(), xOffset);
}

}  // namespace Zuruzov_DA1_Module
