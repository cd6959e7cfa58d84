/*
 * Builds and holds the parameter model. Load_Orv_Parameters clears ParV and runs Construct_DA1,
 * which clears the received NRPN number through a seam, fills GrpName and GrpNameS, then runs
 * Construct_Par, ConstructSeqRows and Set_Group_LTWH in that order. It then derives PAMP from the
 * NRPN field of every row, and ParamForNrpn reads that map. Bank and program names are built from
 * plain numbers. Set_Sequencer_OnOff keeps Seq_ONOFF_Value and reaches the MIDI transport and the
 * top frame only through seams, which do nothing when unset.
 */
#include "params/Zuruzov_DA1_Module.h"

#include "params/SoundRows.h"

namespace Zuruzov_DA1_Module {

// Rebuilt as a whole by Load_Orv_Parameters, so a row that no constructor writes keeps a
// default-built descriptor.
std::array<ParamDescriptor, kParams> ParV;
// NRPN number to parameter index; a number that no row carries maps to 0.
std::array<int64_t, kNrpnMapSize> PAMP{};
std::array<QString, kGroupNames> GrpName;
std::array<QString, kGroupNames> GrpNameS;
std::array<int64_t, kGroupRects> GrpLEFT{};
std::array<int64_t, kGroupRects> GrpTOP{};
std::array<int64_t, kGroupRects> GrpWIDTH{};
std::array<int64_t, kGroupRects> GrpHEIGHT{};
int64_t DispIndex = 0;
int64_t Seq_ONOFF_Value = 0;
int64_t Seq_REC_Value = 0;
bool PAR_SYNC = false;

Seam<void(int64_t, int64_t)> SendNrpnHook{"Zuruzov_DA1_Module::SendNrpnHook"};
Seam<void()> ResetReceivedNrpnHook{"Zuruzov_DA1_Module::ResetReceivedNrpnHook"};
Seam<void()> RepaintSeqSwitchHook{"Zuruzov_DA1_Module::RepaintSeqSwitchHook"};
Seam<void(int64_t, int64_t, bool)> ArpPanelSetValueHook{"Zuruzov_DA1_Module::ArpPanelSetValueHook"};
Seam<QString(int64_t, int64_t)> MainValueText{"Zuruzov_DA1_Module::MainValueText"};

namespace {

// Sent by Set_Sequencer_OnOff only; no ParV row carries it, so PAMP never maps it.
constexpr int kSeqOnOffNrpn = 168;  // the instrument's sequencer run state; no program byte

struct GroupNames {
    int group;
    const char* longName;
    const char* shortName;
};

// Each entry's group number is its slot in GrpName and GrpNameS; slot 0 and slots 20..30 stay
// empty strings.
constexpr GroupNames kGroupNameTable[] = {
    {1, "OSCILLATOR 1", "OSC1"},
    {2, "OSCILLATOR 2", "OSC2"},
    {3, "AMPLIFIER ENVELOPE", "EVCA"},
    {4, "MIXER", "MIX"},
    {5, "DISTORT", "DIST"},
    {6, "EFFECT 1", "FX1"},
    {7, "LOW FREQUENCY OSCILLATORS", "LFO"},
    {8, "AFTERTOUCH", "PRES"},
    {9, "MODULATION", "PMOD"},
    {10, "HIGH PASS FILTER", "HPF"},
    {11, "LOW PASS FILTER", "LPF"},
    {12, "FILTER ENVELOPE", "FENV"},
    {13, "EFFECT 2", "FX2"},
    {14, "GLIDE", "GLIDE"},
    {15, "MISCELLANEOUS", "MISC"},
    {16, "SLIDER", "SLID"},
    {17, "CLOCK", "CLK"},
    {18, "SEQUENCER", "SEQ"},
    {19, "ARPEGGIATOR", "ARP"},
};

}  // namespace

void Construct_DA1() {
    // No NRPN number has been received yet.
    ResetReceivedNrpnHook();
    for (const GroupNames& g : kGroupNameTable) {
        GrpName[static_cast<size_t>(g.group)] = QString::fromLatin1(g.longName);
        GrpNameS[static_cast<size_t>(g.group)] = QString::fromLatin1(g.shortName);
    }
    DA1_Module::Construct_Par();
    ConstructSeqRows();
    DA1_Module::Set_Group_LTWH();
}

void ConstructSeqRows() {
    // Step s gets three rows: note 128+s, velocity 192+s and slew 256+s, all at one top 30*s+40,
    // e.g. step 1 at 40 and step 64 at 1930.
    for (int s = 0; s < 64; ++s) {
        const QString step = QStringLiteral("Seq Step ") + QString::number(s + 1);
        const int64_t top = 30 * s + 40;
        ParV[static_cast<size_t>(128 + s)].InitializeMe(128 + s, 22, step + QStringLiteral(" Note "),
                                                        1000, top, 100, 30, 0, 255, -1, 0, 256 + s);
        ParV[static_cast<size_t>(192 + s)].InitializeMe(192 + s, 22, step + QStringLiteral(" Vel "),
                                                        1000, top, 100, 30, 0, 255, -1, 0, 320 + s);
        ParV[static_cast<size_t>(256 + s)].InitializeMe(256 + s, 22, step + QStringLiteral(" Slew "),
                                                        1000, top, 100, 30, 0, 255, -1, 0, 384 + s);
    }
    const QString unused = QStringLiteral("---SEQ_UNUSED_1");
    // Rows 320..1023 all get the same placeholder name.
    for (int i = 320; i < kParams; ++i)
        ParV[static_cast<size_t>(i)].Reserved(i, 0, unused, 0, 0);
}


void Load_Orv_Parameters() {
    // Clearing first means nothing from an earlier build survives in rows the constructors skip.
    ParV.fill(ParamDescriptor{});
    Construct_DA1();
    // Reverse map: the higher index wins where two rows share a number.
    PAMP.fill(0);
    // The loop runs upward, so when two rows carry one number the later write, the higher index,
    // stays.
    for (int j = 0; j < kParams; ++j) {
        const int64_t n = ParV[static_cast<size_t>(j)].NRPN;
        // Negative numbers and numbers above 1024 are left out of the map.
        if (n >= 0 && n < kNrpnMapSize)
            PAMP[static_cast<size_t>(n)] = j;
    }
    // Every placeholder carries 0; number 0 belongs to parameter 0.
    PAMP[0] = 0;
}

int64_t ParamForNrpn(int64_t number) {
    // An out-of-range number answers 0, the same answer an unmapped number gets.
    if (number < 0 || number >= kNrpnMapSize)
        return 0;
    return PAMP[static_cast<size_t>(number)];
}

// ---- Bank and program naming ----

QString FormatBank(int64_t bank) {
    static const char* const kTitles[] = {"USER 1",    "USER 2",    "USER 3",    "USER 4",
                                          "USER 5",    "FACTORY 1", "FACTORY 2", "FACTORY 3",
                                          "FACTORY 4", "FACTORY 5"};
    // Only banks 0..9 have a title; any other bank gives the empty text.
    if (bank < 0 || bank > 9)
        return QString();
    return QString::fromLatin1(kTitles[bank]);
}

namespace {
QString bankName(int64_t bank, bool spaced) {
    // Banks 0..4 become U-1..U-5 and the rest count from F-1, e.g. bank 7 gives "F-3", or "F- 3"
    // spaced.
    if (bank < 5)
        return (spaced ? QStringLiteral("U- ") : QStringLiteral("U-")) + QString::number(bank + 1);
    return (spaced ? QStringLiteral("F- ") : QStringLiteral("F-")) + QString::number(bank - 4);
}
}  // namespace

QString Get_Bank_Name(int64_t bank) { return bankName(bank, false); }

QString Get_Bank_Name_sp(int64_t bank) { return bankName(bank, true); }

QString FormatPrg(int64_t bank, int64_t program) {
    // Programs are shown from 1; a huge number must not overflow.
    const QString number = program < INT64_MAX ? QString::number(program + 1)
                                               : QStringLiteral("9223372036854775808");
    // Programs -1..8 show as 00..09, e.g. bank 0 program 3 gives "U-1 P 04", while program 9 gives
    // "10".
    const QString shown = (program >= -1 && program < 9) ? QStringLiteral("0") + number : number;
    return Get_Bank_Name(bank) + QStringLiteral(" P ") + shown;
}

// ---- Sequencer switch ----

void Set_Sequencer_OnOff(int64_t value, bool send) {
    // The new state is stored and repainted before anything is sent.
    Seq_ONOFF_Value = value;
    RepaintSeqSwitchHook();
    // The sequencer and the arpeggiator exclude each other: show the arpeggiator off.
    if (value == 1)
        ArpPanelSetValueHook(91, 0, false);
    if (send) {
        // A value the message cannot carry goes out as 0, as every NRPN does.
        const bool fits = value >= 0 && value <= 511;
        SendNrpnHook(kSeqOnOffNrpn, fits ? value : 0);
    }
}

}  // namespace Zuruzov_DA1_Module
