/*
 * Holds the instrument's global settings by position and moves them between the instrument, the
 * model and the global page. Received dumps and NRPNs land in MAIN_PAR and are shown through the
 * page from the GlbC seam. Without a page, shown values go into the descriptors' xValue instead,
 * clamped to their range. Edits go the other way: shown, then sent as NRPNs unless busy, without
 * touching MAIN_PAR. The channel rule ties position 2 to the editor's MIDI channel whenever a
 * channel arrives or is sent.
 */
#include "globals/Global_Module.h"

#include <algorithm>
#include <initializer_list>

#include "core/Declarations.h"
#include "midi/MIDI_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "performance/Key_Piano_Module.h"

namespace Global_Module {

std::array<ParamDescriptor, kPositions> MprV;
std::array<int64_t, kPositions> MAIN_PAR{};

Seam<Page*()> GlbC("Global_Module::GlbC");
Seam<void(int64_t)> ShowSetupChannel("Global_Module::ShowSetupChannel");

namespace {

// Returns the text at index value, or an empty string for a negative or too large value, so an
// unknown value shows blank instead of reading past the list.
QString pick(std::initializer_list<const char*> texts, int64_t value) {
    if (value < 0 || value >= int64_t(texts.size())) return QString();
    return QString::fromLatin1(texts.begin()[value]);
}

bool validPosition(int64_t p) { return p >= 0 && p < kPositions; }

// Shows a value on the page; without a page the descriptor still takes it, so the
// quick-program slots and the value menus read what was last set.
void showValue(int64_t position, int64_t value) {
    if (!validPosition(position)) return;
    if (Page* page = GlbC()) {
        page->Par_SetValue(position, value);
        return;
    }
    MprV[size_t(position)].xValue = Clamp(position, value);
}

}  // namespace

// ------------------------------------------------------------------ value texts

QString MasterScale(int64_t value) {
    // Seventeen names for 0..16; any other value gives an empty string.
    return pick({"Equal Temperam.", "HrmA1-60", "HrmA-12T", "Meantone", "1/4 Tone Equal Temp.",
                 "19 Tone Equal Temp.", "31 Tone Equal Temp.", "Pythagorean C", "JI A7/5D", "3-5 Latt A",
                 "3-7 Latt A", "7 Lim Blk C", "Pel Slen B", "JI Maj Yam", "JI Min Yam", "Partch 11", "Arabian C"},
                value);
}

QString MainValDes(int64_t kind, int64_t value) {
    switch (kind) {
    // Kind 1 shows value - 12, so 12 reads 0 and 0 reads -12; kind 2 centres on 50 the same way.
    case 1: return QString::number(value - 12);
    case 2: return QString::number(value - 50);
    case 3:
        if (value == 0) return QStringLiteral("All Channels");
        if (value > 0 && value < 17) return QStringLiteral("Channel ") + QString::number(value);
        return QString();
    case 4: return pick({"OFF", "Out Master", "Slave", "Slave Thru", "Slave No S/S"}, value);
    case 5: return pick({"MIDI port", "USB"}, value);
    case 6:
    case 7: return pick({"OFF", "CC", "NRPN"}, value);
    case 8: return pick({"OFF", "ON"}, value);
    case 9: return pick({"MIDI", "USB"}, value);
    case 10: return pick({"MIDI", "USB", "MIDI/USB"}, value);
    case 11: return pick({"Relative", "PassThru", "Jump"}, value);
    case 12: return pick({"Pedal", "Trigger", "Gate", "Gate+Trigger"}, value);
    case 13: return pick({"Normal", "Reverse"}, value);
    case 16: return pick({"Stereo", "Mono"}, value);
    case 17: return MasterScale(value);
    case 18: return pick({"Out", "Thru"}, value);
    case 45:
        return pick({"Normal", "Ionian", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Aeolian", "Locrian",
                     "MajPenta", "MinPenta", "WholeTone", "Diminished", "ComboDim", "Altered", "MajBlues",
                     "MinBlues", "RegaB.", "RegaG.", "RegaT.", "Hawaiian", "Ryukyu", "JP Miyakob"},
                    value);
    // Kind 46 shows value + 1, so 0..9 read 1..10; above 9 there is no text.
    case 46: return value <= 9 ? QString::number(value + 1) : QString();
    default: return QString();  // 55, 56 (the quick programs) and unknown kinds
    }
}

// ------------------------------------------------------------------ positions

std::vector<int64_t> ListedPositions() {
    std::vector<int64_t> list;
    // Ascending because positions are walked in order; positions 71..100 are never listed, even
    // with group 77.
    for (int64_t p = 0; p <= kLastListed; ++p)
        if (MprV[size_t(p)].Group == kGroup) list.push_back(p);
    return list;
}

int64_t PositionOfNrpn(int64_t number) {
    // The instrument's own numbering: not 1024 + position throughout.
    static constexpr int64_t kSettings[26] = {
        1,  0,  2,  3,  4,  5,  6,  7,  8,  9,  15, 10, -1,  // 1024..1036
        11, -1, -1, -1, 18, 19, 13, 12, 46, 47, 14, 16, 17,  // 1037..1049
    };
    // For example 1026 gives kSettings[2] = 2, the channel position, and 1034 gives 15; a -1 entry
    // means the number addresses no setting.
    if (number >= 1024 && number <= 1049) return kSettings[number - 1024];
    // Quick programs follow a plain rule: 1050 + n is program position 20 + n and 1063 + n is bank
    // position 33 + n, both equal to number - 1030.
    if (number >= 1050 && number <= 1062) return quickProgramPosition(number - 1050);
    if (number >= 1063 && number <= 1075) return quickBankPosition(number - 1063);
    return -1;
}

int64_t Clamp(int64_t position, int64_t value) {
    if (!validPosition(position)) return value;
    const ParamDescriptor& d = MprV[size_t(position)];
    // Max is applied before Min, so Min wins if a row's Min exceeds its Max.
    if (value > d.Max) value = d.Max;
    if (value < d.Min) value = d.Min;
    return value;
}

// ------------------------------------------------------------------ channel

bool ApplyChannelRule(int64_t v) {
    if (v < 0 || v > 16) return false;
    // Both 0 (all channels) and 1 give channel 0; 16 gives 15.
    Key_Piano_Module::MIDI_CH = v == 0 ? 0 : int(v - 1);
    return true;
}

// ------------------------------------------------------------------ traffic

void Main_Dump(const QByteArray& message) {
    constexpr int kFirstValue = 4;  // after 01 08 10 0F
    int position = 0;
    // Copying stops at the first byte with bit 7 set or after 101 values; positions past a short
    // dump keep their earlier values.
    for (int i = kFirstValue; i < message.size() && position < kPositions; ++i) {
        const auto b = static_cast<unsigned char>(message[i]);
        if (b & 0x80) break;  // the closing F7: values are 7-bit
        MAIN_PAR[size_t(position++)] = b;
    }
    const int64_t channel = MAIN_PAR[kChannelPosition];
    // The setup window is told only when the channel was valid and that window is open.
    if (ApplyChannelRule(channel) && MIDI_Module::Win_MIDI_IO == 1) ShowSetupChannel(channel);
    // The page, when there is one, redraws every value from MAIN_PAR.
    if (Page* page = GlbC()) page->Display_Main();
}

void SendGlobalChange(int64_t callType, int64_t position, int64_t kind, int64_t nrpn, int64_t value, bool send) {
    if (!validPosition(position)) return;
    // Type 99 replaces value with the menu's choice; a negative answer means the menu was
    // dismissed, and nothing is shown or sent.
    if (callType == 99) {
        const int64_t chosen = Zuruzov_DA1_Module::Main_Menu_Parameter(kind, 0, 0);
        if (chosen < 0) return;
        value = chosen;
    }
    // Shown before the busy check, so the page follows the change even when nothing is sent.
    showValue(position, value);
    if (Declarations::GONOT || !send) return;
    // The value sent is held to -1..16384; the editor's channel moves only after the NRPN went
    // out, and only for position 2.
    MIDI_Module::Send_NRPN(int(nrpn), int(std::clamp<int64_t>(value, -1, 16384)));
    if (position == kChannelPosition) ApplyChannelRule(value);
}

void SetMidiChan(int64_t channel) {
    // Unlike SendGlobalChange, this ignores the busy flag and leaves the page alone.
    MIDI_Module::Send_NRPN(int(kChannelNrpn), int(std::clamp<int64_t>(channel, -1, 16384)));
    ApplyChannelRule(channel);
}

void MAIN_Parameter(int64_t number, int64_t value) {
    // Quick-program numbers are QuickProgram's; numbers with no position stop before anything is
    // stored.
    if (number < 1024 || number > 1049) return;
    const int64_t position = PositionOfNrpn(number);
    if (position < 0) return;
    if (number == kChannelNrpn && ApplyChannelRule(value) && MIDI_Module::Win_MIDI_IO == 1)
        ShowSetupChannel(value);
    MAIN_PAR[size_t(position)] = value;
    // The control is found by its NRPN among the listed rows, not by position, so a setting whose
    // row is not listed is stored but not shown.
    for (int64_t p : ListedPositions()) {
        if (MprV[size_t(p)].NRPN == number) {
            showValue(p, value);
            break;
        }
    }
}

void QuickProgram(int64_t number, int64_t value) {
    if (number < 1050 || number > 1075) return;
    // 1050..1062 carry the program of slot 0..12 and 1063..1075 its bank; for example 1065 is slot
    // 2's bank, stored at 35 = quickBankPosition(2).
    const int64_t slot = number <= 1062 ? number - 1050 : number - 1063;
    MAIN_PAR[size_t(number - 1030)] = value;
    // Both halves are read back from MAIN_PAR, so the slot shows the new value beside the other
    // half as last received.
    const int64_t bank = MAIN_PAR[size_t(quickBankPosition(slot))];
    const int64_t program = MAIN_PAR[size_t(quickProgramPosition(slot))];
    if (Page* page = GlbC()) {
        // send is false, so a value received from the instrument is not sent back to it.
        page->SelectQuickProgram(slot, bank, program, false);
        return;
    }
    // Without a page, the slot's two descriptors take the clamped values, as showValue does for
    // single settings.
    MprV[size_t(quickBankPosition(slot))].xValue = Clamp(quickBankPosition(slot), bank);
    MprV[size_t(quickProgramPosition(slot))].xValue = Clamp(quickProgramPosition(slot), program);
}

}  // namespace Global_Module
