#pragma once
// The generator object: the table of generator rows (the program bytes that
// breeding and morphing may change), the exclusion flags of one page, the XY pad
// record kept with them, the two morph parents, the parent record and the morph
// graph. Each generator page owns one through its exclusion panel; the XY pad's
// preset list owns one for the table and the grouped menu.
#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "core/Declaration_Module.h"
#include "core/TRZ_program.h"
#include "platform/Seam.h"

class QPainter;

// The morph steps of the last morph: step s (0 parent A .. 100 parent B) at index s.
namespace MorpherModule {
constexpr int kSteps = 101;
constexpr int kSlots = 128;
extern std::vector<TRZ_program> Morphers;  // kSlots entries, empty until a morph
extern std::array<int64_t, 11> UseCurMph;  // kept for the record; nothing reads it
}  // namespace MorpherModule

// Random whole numbers between two bounds, both included.
namespace GeneratorDraws {
using InclusiveDraw = std::function<int64_t(int64_t low, int64_t high)>;
// Spans wider than 32 bits: two words per draw.
int64_t BoundedWide(std::mt19937& gen, int64_t low, int64_t high);
// Our own bounded rule over the twister's 32-bit words (rejection, then remainder),
// so a seed gives the same numbers with every standard library. low <= high.
// Inline: breeding draws once per row and kid, and a 64-bit division per draw would
// cost more than the twister itself.
inline int64_t Bounded(std::mt19937& gen, int64_t low, int64_t high) {
    if (high <= low) return low;
    const uint64_t range = uint64_t(high) - uint64_t(low) + 1;  // 0 only for the full 64-bit span
    if (range == 0 || range > (uint64_t(1) << 32)) return BoundedWide(gen, low, high);
    // A power of two divides 2^32: no word is rejected and the remainder is a mask.
    if ((range & (range - 1)) == 0) return int64_t(uint64_t(low) + (uint64_t(gen()) & (range - 1)));
    // Words below the threshold, (2^32 - range) mod range, would make the low remainders likelier.
    const uint32_t r = uint32_t(range);
    const uint32_t threshold = uint32_t(0u - r) % r;
    uint32_t x;
    do x = uint32_t(gen());
    while (x < threshold);
    return int64_t(uint64_t(low) + x % r);
}
// A draw from a twister seeded once with seed (tests, reproducible runs).
InclusiveDraw Seeded(uint32_t seed);
}  // namespace GeneratorDraws

class GeneratParClass {
public:
    static constexpr int kRows = 108;
    static constexpr int kFlagBytes = 1000;
    static constexpr int kPadBytes = 100;
    static constexpr int kMomDadBytes = 100;
    static constexpr int kFileBytes = 2100;     // what a save writes
    static constexpr int kFileMinBytes = 1000;  // the least a load accepts
    static constexpr int kButtonFlagsRead = 121;  // group-button flags 0..120 are loaded
    static constexpr int kLargestFile = 64 * 1024;  // a larger settings file is not read
    static constexpr int64_t kChannelGenerator = 77;
    static constexpr int64_t kChannelMorpher = 88;
    static constexpr int64_t kMenuNone = -1;      // Pad_Pop: "NONE" chosen
    static constexpr int64_t kMenuClosed = 10000;  // Pad_Pop: closed without a choice
    static constexpr int kColours = 257;

    GeneratParClass();

    // ---- generator table (built once by the constructor)
    std::vector<int64_t> GenPar_Inx;    // program byte of each row
    std::vector<QString> GenPar_Desc;   // text of each row
    std::vector<int64_t> GenPar_Group;  // group of each row (the table's own numbers)
    int64_t GenPar_Count = 0;           // index of the last row (107)
    int64_t GenUsablePar_Count = 0;     // index of the last sound row (80)

    // ---- morph parents: set by the morpher page before Morph_Function
    TRZ_program MOM_P12;
    TRZ_program DAD_P12;

    // ---- morph graph
    int64_t mh_Height = 0;
    std::array<QRgb, kColours> mh_Kolory{};
    int64_t mh_Left = 0;
    std::vector<int64_t> mh_Par_DA;
    int64_t mh_Par_End = 0;
    std::vector<int64_t> mh_Par_G;
    std::vector<int64_t> mh_Par_MA;
    std::vector<int64_t> mh_Par_RA;
    QImage mh_PPP_image;
    float mh_Spacer = 0;
    int64_t mh_Top = 0;
    int64_t mh_Width = 0;

    // ---- settings
    bool Pref_Loaded = false;  // the page switch has tried to read the settings file
    std::array<uint8_t, kFlagBytes> GF_BUTSET{};  // one byte per group LED, by the LED's index
    std::array<uint8_t, kFlagBytes> GF_FILTER{};  // one byte per row: not 0 = excluded
    QByteArray GF_PADSET;                        // the page's XY pad record, always kPadBytes
    std::array<uint8_t, kMomDadBytes> GF_MOMDAD{};  // parent record
    bool PadFromFile = false;  // the last load took GF_PADSET from the file

    // ---- grouped parameter menu
    // The menu's items under the root: "NONE" (-1), then one submenu per group.
    std::vector<Declaration_Module::MenuItem> GroupedMenu() const;
    // Pops the grouped menu up at the pointer: -1 "NONE", a row, or 10000 when closed.
    int64_t Pad_Pop(int64_t x, int64_t y);

    // ---- breeding: 99 kids into Declaration_Module::MW_Kid. Refuses (false, nothing
    // changed) unless both parents are 1024-byte records in banks 0..10, programs
    // 0..98. Mode 0 Mix, 1 Morph, 2 Mutate, 3 Random; another mode copies parent 1.
    // Without a draw, each call uses a fresh twister seeded from the system.
    bool Generate_DA1(int64_t mode, int64_t bank1, int64_t program1, int64_t bank2, int64_t program2,
                      const GeneratorDraws::InclusiveDraw& draw = {});

    // ---- morph steps 0..100 from MOM_P12 to DAD_P12 into MorpherModule::Morphers.
    // Refuses (false, nothing changed) unless both parents hold 1024 bytes.
    bool Morph_Function();

    // ---- morph graph
    void mh_InitializeMe(int64_t left, int64_t top, int64_t width, int64_t height);
    // Plots the parents and step amount (0..100, a computed step) onto g. Refuses
    // (false, nothing changed) for another amount or missing parents.
    bool mh_SetGraph(QPainter& g, int64_t amount);
    void mh_PaintGraph(QPainter& g);
    void mh_SetParams();
    // The background of the graph (the bundle picture "morphpic.png").
    static Seam<QImage()> MorphPicture;

    // ---- settings files: 77 "soundGen.prfn", 88 "soundMorph.prfn"
    static QString SettingsFileName(int64_t channel);  // "" for any other channel
    // True when a file of at least 1000 bytes was read; a shorter one, or one that
    // cannot be read, is kept aside. Copies only the bytes the file holds; the pad
    // record only when the file holds all of it (PadFromFile).
    bool File_Load_Instance(int64_t channel);
    // Writes 2100 bytes: row flags, group-button flags, pad record. False when nothing
    // could be written (the old file then stays whole) or the channel names no file.
    bool File_Save_Instance(int64_t channel);

    // ---- flag setters (index 0..999; another index changes nothing)
    void set_ButFilter(int64_t index, bool on);
    void set_ParFilter(int64_t row, bool on);

    // ---- parent record; a set operation with marker 0 changes nothing
    void set_MOMDAD(int64_t marker, const QByteArray& name, int64_t bankA, int64_t programA, int64_t bankB,
                    int64_t programB, int64_t function, int64_t percentage);
    void set_MOMDAD_mom(int64_t marker, int64_t bank, int64_t program);
    void set_MOMDAD_dad(int64_t marker, int64_t bank, int64_t program);
    void set_MOMDAD_fun(int64_t marker, int64_t function);
    void set_MOMDAD_perc(int64_t marker, int64_t percentage);
    void set_MOMDAD_name(int64_t marker, const QByteArray& name);
    int64_t get_MOMDAD_BN_dad() const;
    int64_t get_MOMDAD_PR_dad() const;
    int64_t get_MOMDAD_BN_mom() const;
    int64_t get_MOMDAD_PR_mom() const;
    int64_t get_MOMDAD_fun() const;
    int64_t get_MOMDAD_perc() const;
    QByteArray get_MOMDAD_name() const;
    void default_MOMDAD(int64_t channel);

    // Replaces the pad record, cut or padded with zeros to kPadBytes.
    void SetPadRecord(const QByteArray& record);

private:
    void Init_Generator();
    void addRow(const QString& desc, int64_t byte, int64_t group);
    bool rowExcluded(int64_t row) const { return GF_FILTER[size_t(row)] != 0; }
};

// What the editor's page switch does with a generator page's settings file.
namespace GeneratorSettings {

struct Page {
    GeneratParClass* gen = nullptr;
    int64_t channel = 0;
    std::function<void()> showFlags;                 // the exclusion panel's LoadPref
    std::function<void(const QByteArray&)> loadPad;  // the XY pad's LoadPad
    std::function<QByteArray()> savePad;             // the XY pad's SavePad
};

// First showing: reads the file once and shows what it held: the flags, and the pad
// record when the file held one.
void ReadOnFirstShow(const Page& page);
// Leaving the page (and at quit): once the file was read, stores the pad's record
// and writes the file. Answers the message to show when the write failed ("" none).
QString WriteOnLeave(const Page& page);

}  // namespace GeneratorSettings
