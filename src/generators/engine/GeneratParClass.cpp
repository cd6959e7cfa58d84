/*
 * Defines the generator's shared morph stores and draw helpers, and the generator object's row
 * table, flags, grouped menu and parent record. The constructor zero-fills the pad record and
 * builds the row table once, from two constant tables plus twenty name-character rows; the
 * exclusion flags and the grouped menu both refer to rows by their index in that table. The flag
 * setters write one byte per index into fixed 1000-byte arrays and ignore any index outside them.
 * The parent record is a 100-byte block with fixed offsets: the name in bytes 0..59, parent A's
 * bank and program at 60 and 61, parent B's at 70 and 71, the function at 80, the percentage at 90
 * and the marker at 99. Every setter refuses marker 0 and stamps the marker first.
 */
#include "generators/engine/GeneratParClass.h"

#include <algorithm>
#include <memory>

#include "params/Zuruzov_DA1_Module.h"

namespace MorpherModule {
// 128 default-constructed slots; a morph fills the first 101.
std::vector<TRZ_program> Morphers(kSlots);
std::array<int64_t, 11> UseCurMph{};
}  // namespace MorpherModule

namespace GeneratorDraws {

// Bounded calls this for spans wider than 2^32 and for the full 64-bit span. Each candidate is
// built from two twister words, the high word first. The full span (where range wraps to 0) takes
// one candidate as it is. Otherwise, candidates below (2^64 - range) mod range are rejected so
// that every remainder is equally likely. Example: for low 0 and high 2^33-1 the range is 2^33 and
// the threshold is 0, so nothing is rejected.
int64_t BoundedWide(std::mt19937& gen, int64_t low, int64_t high) {
    if (high <= low) return low;
    const uint64_t range = uint64_t(high) - uint64_t(low) + 1;  // 0 only for the full 64-bit span
    auto word64 = [&gen] { return (uint64_t(gen()) << 32) | uint64_t(gen()); };
    if (range == 0) return int64_t(word64());
    const uint64_t threshold = (0 - range) % range;
    uint64_t x;
    do x = word64();
    while (x < threshold);
    return int64_t(uint64_t(low) + x % range);
}

InclusiveDraw Seeded(uint32_t seed) {
    auto gen = std::make_shared<std::mt19937>(seed);
    // The twister sits behind a shared pointer, so every copy of the returned function draws from
    // one sequence instead of each copy restarting from the seed.
    return [gen](int64_t low, int64_t high) { return Bounded(*gen, low, high); };
}

}  // namespace GeneratorDraws

namespace {

// One table row: its text, the program byte it edits, and its group number, which picks the row's
// submenu in the grouped menu.
struct Row {
    const char* desc;
    int byte;
    int group;
};

// The sound rows in the order the exclusion panel lists them and the XY pad stores
// them; row numbers are kept in files, so this order never changes.
constexpr Row kSoundRows[] = {
    {"Osc 1 Frequency", 0, 1},        {"Osc 2 Frequency", 1, 2},       {"Osc 2 Fine", 2, 2},
    {"Osc 1 Shape", 3, 1},            {"Osc 2 Shape", 4, 2},           {"Osc 1 Pulse Width", 5, 1},
    {"Osc 2 Pulse Width", 6, 2},      {"Osc Sync", 11, 1},             {"Keyboard", 12, 1},
    {"Osc 2 Low Frequency", 13, 2},   {"Slop Amount", 18, 1},          {"Osc 1 Level", 7, 4},
    {"Osc 2 Level", 8, 4},            {"Osc 1 Sub", 9, 4},             {"Noise", 10, 4},
    {"Env VCA  amount", 31, 3},       {"Env VCA Attack", 36, 3},       {"Env VCA Decay", 38, 3},
    {"Env VCA Sustain", 40, 3},       {"Env VCA Release", 42, 3},      {"Env VCA Velocity On/Off", 43, 3},
    {"Env Filter Attack", 35, 12},    {"Env Filter Decay", 37, 12},    {"Env Filter Sustain", 39, 12},
    {"Env Filter Release", 41, 12},   {"High Pass Cutoff", 23, 10},    {"High Pass  Resonance", 24, 10},
    {"High Pass  Keyboard", 25, 10},  {"High Pass  Velocity", 26, 10}, {"High Pass Env Amount", 30, 10},
    {"Low Pass Cutoff", 19, 11},      {"Low Pass  Resonance", 20, 11}, {"Low Pass  Keyboard", 21, 11},
    {"Low Pass  Velocity", 22, 11},   {"Low Pass Env  Amount", 29, 11}, {"FX 1 Type", 44, 6},
    {"FX 2 Type", 45, 13},            {"FX On/Off", 46, 6},            {"FX 1 Mix", 48, 6},
    {"FX 2 Mix", 49, 13},             {"FX 1 PARAM 1", 50, 6},         {"FX 2 PARAM 1", 51, 13},
    {"FX 1 PARAM 2", 52, 6},          {"FX 2 PARAM 2", 53, 13},        {"FX Sync", 54, 6},
    {"FX Sync Time", 56, 6},          {"Glide Rate", 14, 14},          {"Glide Mode", 15, 14},
    {"Glide On/Off", 16, 14},         {"LFO Frequency", 59, 7},        {"LFO Sync", 61, 7},
    {"LFO Shape", 62, 7},             {"LFO Initial Amount", 63, 7},   {"LFO Frequency 1", 64, 7},
    {"LFO Frequency 2", 65, 7},       {"LFO PW 1+2 On/Off", 66, 7},    {"LFO Low Pass On/Off", 67, 7},
    {"LFO High Pass  On/Off", 68, 7}, {"LFO Amp On/Off", 69, 7},       {"Press Amount", 70, 8},
    {"Press Freq 1 On/Off", 71, 8},   {"Press Freq 2 On/Off", 72, 8},  {"Press LP On/Off", 73, 8},
    {"Press HP On/Off", 74, 8},       {"Press VCA On/Off", 75, 8},     {"Press LFO Amount", 76, 8},
    {"Poly Filter Env", 77, 9},       {"Poly Mod OSC 2 Amount", 78, 9}, {"Poly Mod Freq 1", 79, 9},
    {"Poly Mod Shape 1", 80, 9},      {"Poly Mod PW 1", 81, 9},        {"Poly Mod Low Pass", 82, 9},
    {"Poly Mod High Pass", 83, 9},    {"PB Wheel Range", 17, 15},      {"Program Volume", 27, 15},
    {"Key Mode", 86, 15},             {"BPM", 87, 17},                 {"Time Signature", 92, 17},
    {"Arp Mode", 89, 19},             {"Arp Range", 90, 19},           {"Arp On/Off", 91, 19},
};

// The sliders share group 16 and come after the sound rows, so GenUsablePar_Count leaves them out.
// Group 16 is not in kMenuGroups, so they never show in the grouped menu.
constexpr Row kSliderRows[] = {
    {"SLIDER OSC 1 Freq.", 97, 16}, {"SLIDER OSC 2 Freq.", 98, 16}, {"SLIDER LFO Amount", 99, 16},
    {"SLIDER FX 1 MIX", 100, 16},   {"SLIDER FX 2 MIX", 101, 16},   {"SLIDER LPF Amount", 102, 16},
    {"SLIDER HPF Amount", 103, 16},
};

// Name characters 1..20 map to program bytes 107..126. All of them are in group 100, which the
// grouped menu also leaves out.
constexpr int kNameFirstByte = 107;
constexpr int kNameChars = 20;
constexpr int kNameGroup = 100;

// The grouped menu's submenus, top to bottom, by group number.
constexpr int kMenuGroups[] = {1, 2, 4, 3, 12, 10, 11, 6, 13, 14, 7, 8, 9, 15, 17, 19};

// Keeps the low 8 bits for the one-byte record fields: 300 becomes 44, and -1 becomes 255.
uint8_t low8(int64_t v) { return uint8_t(uint64_t(v) & 0xFF); }

}  // namespace

// GF_PADSET starts as 100 zero bytes, so it already has the size that SetPadRecord keeps.
GeneratParClass::GeneratParClass() : GF_PADSET(kPadBytes, '\0') { Init_Generator(); }

void GeneratParClass::addRow(const QString& desc, int64_t byte, int64_t group) {
    GenPar_Desc.push_back(desc);
    GenPar_Inx.push_back(byte);
    GenPar_Group.push_back(group);
}

void GeneratParClass::Init_Generator() {
    GenPar_Desc.clear();
    GenPar_Inx.clear();
    GenPar_Group.clear();
    for (const Row& r : kSoundRows) addRow(QString::fromLatin1(r.desc), r.byte, r.group);
    // The 81 sound rows end at index 80. Adding 7 slider rows and 20 name rows makes GenPar_Count
    // 107, the last of 108 rows (kRows).
    GenUsablePar_Count = int64_t(GenPar_Inx.size()) - 1;
    for (const Row& r : kSliderRows) addRow(QString::fromLatin1(r.desc), r.byte, r.group);
    for (int n = 1; n <= kNameChars; ++n)
        addRow(QStringLiteral("Name Char ") + QString::number(n), kNameFirstByte - 1 + n, kNameGroup);
    GenPar_Count = int64_t(GenPar_Inx.size()) - 1;
}

// ---------------------------------------------------------------- flags

void GeneratParClass::set_ButFilter(int64_t index, bool on) {
    // Only indices 0..999 are accepted, and the stored byte is always 1 or 0.
    if (index < 0 || index >= kFlagBytes) return;
    GF_BUTSET[size_t(index)] = on ? 1 : 0;
}

void GeneratParClass::set_ParFilter(int64_t row, bool on) {
    if (row < 0 || row >= kFlagBytes) return;
    GF_FILTER[size_t(row)] = on ? 1 : 0;
}

void GeneratParClass::SetPadRecord(const QByteArray& record) {
    // The result is exactly kPadBytes long: a 30-byte record gets 70 zeros appended, and a
    // 150-byte one loses its last 50 bytes.
    QByteArray r = record.left(kPadBytes);
    r.append(QByteArray(kPadBytes - r.size(), '\0'));
    GF_PADSET = r;
}

// ---------------------------------------------------------------- grouped menu

std::vector<Declaration_Module::MenuItem> GeneratParClass::GroupedMenu() const {
    std::vector<Declaration_Module::MenuItem> items;
    // Item ids are -1 for NONE and each child's row index; the submenu entries themselves carry 0.
    items.push_back({QStringLiteral("NONE"), int(kMenuNone)});
    for (const int group : kMenuGroups) {
        Declaration_Module::MenuItem sub{Zuruzov_DA1_Module::GrpName[size_t(group)], 0};
        // Within each submenu, rows keep their table order. A group that is not in kMenuGroups,
        // such as 16 or 100, never appears.
        for (int64_t r = 0; r <= GenPar_Count; ++r)
            if (GenPar_Group[size_t(r)] == group) sub.children.push_back({GenPar_Desc[size_t(r)], int(r)});
        items.push_back(std::move(sub));
    }
    return items;
}

int64_t GeneratParClass::Pad_Pop(int64_t /*x*/, int64_t /*y*/) {
    // The menu opens at the pointer's current position, read by the pop-up itself.
    const std::optional<int> chosen = Declaration_Module::PopUpChoice(GroupedMenu());
    // A closed menu answers 10000, which lies outside both -1 and the row indices, so callers can
    // tell it apart from NONE.
    if (!chosen) return kMenuClosed;
    return *chosen;
}

// ---------------------------------------------------------------- parent record

void GeneratParClass::set_MOMDAD(int64_t marker, const QByteArray& name, int64_t bankA, int64_t programA,
                                 int64_t bankB, int64_t programB, int64_t function, int64_t percentage) {
    // The name goes through set_MOMDAD_name, which re-checks and restamps the marker before the
    // numeric fields are written.
    if (marker == 0) return;
    GF_MOMDAD[99] = low8(marker);
    set_MOMDAD_name(marker, name);
    GF_MOMDAD[60] = low8(bankA);
    GF_MOMDAD[61] = low8(programA);
    GF_MOMDAD[70] = low8(bankB);
    GF_MOMDAD[71] = low8(programB);
    GF_MOMDAD[80] = low8(function);
    GF_MOMDAD[90] = low8(percentage);
}

void GeneratParClass::set_MOMDAD_mom(int64_t marker, int64_t bank, int64_t program) {
    if (marker == 0) return;
    GF_MOMDAD[99] = low8(marker);
    GF_MOMDAD[60] = low8(bank);
    GF_MOMDAD[61] = low8(program);
}

void GeneratParClass::set_MOMDAD_dad(int64_t marker, int64_t bank, int64_t program) {
    if (marker == 0) return;
    GF_MOMDAD[99] = low8(marker);
    GF_MOMDAD[70] = low8(bank);
    GF_MOMDAD[71] = low8(program);
}

void GeneratParClass::set_MOMDAD_fun(int64_t marker, int64_t function) {
    if (marker == 0) return;
    GF_MOMDAD[99] = low8(marker);
    GF_MOMDAD[80] = low8(function);
}

void GeneratParClass::set_MOMDAD_perc(int64_t marker, int64_t percentage) {
    if (marker == 0) return;
    GF_MOMDAD[99] = low8(marker);
    GF_MOMDAD[90] = low8(percentage);
}

void GeneratParClass::set_MOMDAD_name(int64_t marker, const QByteArray& name) {
    if (marker == 0) return;
    GF_MOMDAD[99] = low8(marker);
    const int n = std::min<int>(int(name.size()), 60);
    // Copies at most 60 bytes and zero-fills the rest, so a shorter name leaves no trace of a
    // longer earlier one.
    for (int i = 0; i < 60; ++i) GF_MOMDAD[size_t(i)] = i < n ? uint8_t(name[i]) : 0;
}

int64_t GeneratParClass::get_MOMDAD_BN_dad() const { return GF_MOMDAD[70]; }
int64_t GeneratParClass::get_MOMDAD_PR_dad() const { return GF_MOMDAD[71]; }
int64_t GeneratParClass::get_MOMDAD_BN_mom() const { return GF_MOMDAD[60]; }
int64_t GeneratParClass::get_MOMDAD_PR_mom() const { return GF_MOMDAD[61]; }
int64_t GeneratParClass::get_MOMDAD_fun() const { return GF_MOMDAD[80]; }
int64_t GeneratParClass::get_MOMDAD_perc() const { return GF_MOMDAD[90]; }

QByteArray GeneratParClass::get_MOMDAD_name() const {
    // Trailing zeros are dropped by finding the last nonzero byte, while zeros inside the name are
    // kept. An all-zero block gives an empty array.
    int last = -1;
    for (int i = 0; i < 60; ++i)
        if (GF_MOMDAD[size_t(i)] != 0) last = i;
    return QByteArray(reinterpret_cast<const char*>(GF_MOMDAD.data()), last + 1);
}

void GeneratParClass::default_MOMDAD(int64_t /*channel*/) {
    // A file without a parent record leaves the record as it is.
}
