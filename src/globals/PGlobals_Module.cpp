/*
 * Fills Global_Module::MprV from constant data. Each kSettings row is passed field by field to
 * InitializeMe, in the slot its position names, so a row's position is both the index written and
 * the index stored. Two loops then lay the quick programs. They get their slots from
 * quickBankPosition and quickProgramPosition, their captions count from 1 while i counts from 0,
 * and their NRPN numbers rise by one per slot from a fixed base.
 */
#include "globals/PGlobals_Module.h"

#include "globals/Global_Module.h"

namespace PGlobals_Module {

namespace {

// One setting: its table slot and caption, then geometry, value range, control kind, value-text
// kind and NRPN, in the order InitializeMe takes them.
struct Row {
    int64_t position;
    const char* caption;
    int64_t left, top, width, height, min, max, kind, textKind, nrpn;
};

// The setting rows, in the order they are set up (the order has no visible effect).
constexpr Row kSettings[] = {
    {0, "Coarse", 30, 60, 64, 65, 0, 24, 3, 1, 1025},
    {1, "Fine", 100, 60, 64, 65, 0, 100, 3, 2, 1024},
    {2, "MIDI Channel:", 330, 50, 100, 22, 0, 16, 0, 3, 1026},
    {10, "Local Control Off/On", 230, 78, 170, 20, 0, 1, 1, 8, 1035},
    {7, "MIDI Controller Enable", 230, 106, 170, 20, 0, 1, 1, 8, 1031},
    {3, "MIDI Clock Mode", 130, 148, 100, 32, 0, 4, 0, 4, 1027},
    {4, "MIDI Clock Cable", 130, 182, 100, 32, 0, 1, 0, 5, 1028},
    {5, "MIDI Param Send", 130, 216, 100, 32, 0, 2, 0, 6, 1029},
    {6, "MIDI Param Recv", 130, 250, 100, 32, 0, 2, 0, 7, 1030},
    {8, "MIDI SysEx Cable", 350, 148, 100, 32, 0, 1, 0, 9, 1032},
    {9, "MIDI Out Select", 350, 182, 100, 32, 0, 2, 0, 10, 1033},
    {15, "MIDI Out/Thru", 350, 216, 100, 32, 0, 1, 0, 18, 1034},
    {47, "MIDI Seq/Arp Out", 250, 248, 150, 20, 0, 1, 1, 8, 1046},
    {11, "Pot Mode:", 570, 148, 100, 32, 0, 2, 0, 11, 1037},
    {19, "Pedal Polarity", 570, 182, 100, 32, 0, 1, 0, 13, 1042},
    {18, "Seq. Jack Mode", 570, 216, 100, 32, 0, 3, 0, 12, 1041},
    {13, "Mono/Stereo", 570, 250, 100, 32, 0, 1, 0, 16, 1043},
    {46, "Scale Mode", 790, 148, 100, 32, 0, 21, 0, 45, 1045},
    {12, "Alternate Tuning", 790, 182, 140, 32, 0, 16, 0, 17, 1044},
    {17, "Key Sens", 790, 216, 60, 32, 0, 9, 0, 46, 1049},
    {14, "ScreenSaver", 690, 248, 170, 20, 0, 1, 1, 8, 1047},
};

}  // namespace

void ConstructMain() {
    using namespace Global_Module;
    // Every record is reset before any is written, so a second call leaves nothing from the first
    // in slots the rows do not name.
    MprV.fill(ParamDescriptor{});
    // position indexes MprV unchecked, so every row's position must lie inside the table.
    for (const Row& r : kSettings)
        MprV[size_t(r.position)].InitializeMe(r.position, kGroup, QString::fromLatin1(r.caption), r.left, r.top,
                                              r.width, r.height, r.min, r.max, r.kind, r.textKind, r.nrpn);
    // The quick programs have no drawn control of their own: the page's slots show them.
    for (int64_t i = 0; i < kQuickPrograms; ++i) {
        const int64_t p = quickBankPosition(i);
        // For i = 0 the caption is " PQ 1 Bank " and the NRPN is 1063. Slot 12 gets 1075. Each
        // bank takes a value from 0 to 9, and its kind argument is -1.
        MprV[size_t(p)].InitializeMe(p, kGroup, QStringLiteral(" PQ %1 Bank ").arg(i + 1), 0, 0, 10, 10, 0, 9, -1, 55,
                                     1063 + i);
    }
    for (int64_t i = 0; i < kQuickPrograms; ++i) {
        const int64_t p = quickProgramPosition(i);
        // Programs take 0..98, and their NRPNs start at 1050, so slot 12's program uses 1062, just
        // below the first bank NRPN, 1063.
        MprV[size_t(p)].InitializeMe(p, kGroup, QStringLiteral(" PQ %1 Program ").arg(i + 1), 0, 0, 10, 10, 0, 98,
                                     -1, 56, 1050 + i);
    }
}

}  // namespace PGlobals_Module
