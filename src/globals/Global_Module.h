#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "midi/MIDI_Hooks.h"
#include "params/ParamDescriptor.h"
#include "platform/Seam.h"

// The instrument's global settings, by position: a setting's position is its byte
// offset in the value part of the instrument's global dump (command 0F).
//
// MprV describes each position (caption, place on the global page, range, control
// kind, value-text kind, NRPN number); MAIN_PAR holds the values as last received
// from the instrument. Edits made on the global page are sent and shown, and do not
// write MAIN_PAR: the next dump shows the instrument's values again.
//
// The global page is reached through the GlbC seam, so dumps and NRPN work (and are
// tested) without any window.
namespace Global_Module {

constexpr int kPositions = 101;
constexpr int kQuickPrograms = 13;
constexpr int64_t kGroup = 77;            // group of every row shown on the page
constexpr int64_t kLastListed = 70;       // the page lists positions 0..70 only
constexpr int64_t kChannelPosition = 2;   // "MIDI Channel:"
constexpr int64_t kChannelNrpn = 1026;

// Position of quick program n's program (0..98) and bank (0..9), n = 0..12.
constexpr int64_t quickProgramPosition(int64_t n) { return 20 + n; }
constexpr int64_t quickBankPosition(int64_t n) { return 33 + n; }

extern std::array<ParamDescriptor, kPositions> MprV;
extern std::array<int64_t, kPositions> MAIN_PAR;

// What the model needs of the global page.
class Page {
public:
    virtual ~Page() = default;
    // Shows every stored value (MAIN_PAR) on its control and on the 13 slots, sending nothing.
    virtual void Display_Main() = 0;
    // Shows one value on the control at a position, sending nothing.
    virtual void Par_SetValue(int64_t position, int64_t value) = 0;
    // Gives quick program `slot` a bank and a program and repaints its slot; with send,
    // bank then program go to the instrument.
    virtual void SelectQuickProgram(int64_t slot, int64_t bank, int64_t program, bool send) = 0;
};

// The editor's global page, or null while there is none.
extern Seam<Page*()> GlbC;
// Shows a channel (0 all, 1..16) on the MIDI setup window's channel selector; called
// only while that window exists (MIDI_Module::Win_MIDI_IO is 1).
extern Seam<void(int64_t channel)> ShowSetupChannel;

// ---- value texts
// Text of a value of a value-text kind; empty when the kind has no text for it.
QString MainValDes(int64_t kind, int64_t value);
// Name of alternate tuning number `value`; empty for any other number.
QString MasterScale(int64_t value);

// ---- positions
// Positions 0..70 whose row belongs to the page (group 77), ascending: what the page lists.
std::vector<int64_t> ListedPositions();
// Position that a received global NRPN number addresses (1024..1049 and the quick
// programs 1050..1075), or -1 for a number that addresses none (1036, 1038..1040, ...).
int64_t PositionOfNrpn(int64_t number);
// A value limited to the range of the row at a position.
int64_t Clamp(int64_t position, int64_t value);

// ---- the editor's MIDI channel
// The channel rule: the instrument's global channel v (0 all channels, 1..16) sets the
// editor's channel to v - 1, or 0 for 0. Any other v would make invalid status bytes
// and leaves the channel alone. Answers whether the rule applied.
bool ApplyChannelRule(int64_t v);

// ---- traffic
// A received global dump without its first six bytes (01 08 10 0F, then the values,
// then F7), handed over by the SysEx dispatcher with the busy flag set. Stores the
// value bytes at positions 0.. (at most 0..100; bytes beyond are ignored), applies the
// channel rule, shows the channel in the setup window and redisplays the page.
void Main_Dump(const QByteArray& message);
// Shows a setting on the page and, unless busy or send is false, sends it as an NRPN
// (position 2 also moves the editor's channel). Call type 99 first asks for the value
// with the kind's value menu; a dismissed menu changes nothing.
void SendGlobalChange(int64_t callType, int64_t position, int64_t kind, int64_t nrpn, int64_t value,
                      bool send);
// A channel (0 all, 1..16) chosen in the MIDI setup window: sends NRPN 1026 (whatever the
// busy flag) and applies the channel rule. The page and MAIN_PAR stay as they are.
void SetMidiChan(int64_t channel);
// A received global setting, NRPN 1024..1049: stored and shown; numbers that address no
// setting are ignored.
void MAIN_Parameter(int64_t number, int64_t value);
// A received quick-program bank or program, NRPN 1050..1075: stored at number - 1030 and
// shown on its slot; nothing is sent back.
void QuickProgram(int64_t number, int64_t value);

// The traffic half of the transport's global-settings seam: dumps, received settings,
// quick programs and the channel chosen in the setup window go to the calls above.
// The windows' half (notices, help) is added where the windows are known.
class Traffic : public MIDI_Hooks::GlobalSettings {
public:
    void dump(const QByteArray& trimmed) override { Main_Dump(trimmed); }
    void parameter(int number, int value) override { MAIN_Parameter(number, value); }
    void quickProgram(int number, int value) override { QuickProgram(number, value); }
    void setMidiChannel(int channel) override { SetMidiChan(channel); }
};

}  // namespace Global_Module
