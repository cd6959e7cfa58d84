#pragma once
#include "platform/Seam.h"
// The parameter model: one ParamDescriptor per byte of the program record (the
// drawn control of a descriptor is the UI's VekVirCont), the reverse map from
// NRPN number to parameter index, group names and panel rectangles, value texts,
// value menus, bank and program naming and the sequencer on/off state.
#include <QString>
#include <array>
#include <cstdint>

#include "params/ParamDescriptor.h"
#include "params/ParamMenu.h"

namespace Zuruzov_DA1_Module {

constexpr int kParams = 1024;       // one descriptor per program byte
constexpr int kNrpnMapSize = 1025;  // PAMP covers NRPN numbers 0..1024
constexpr int kGroupNames = 31;     // GrpName / GrpNameS slots 0..30
constexpr int kGroupRects = 101;    // GrpLEFT .. GrpHEIGHT slots 0..100

extern std::array<ParamDescriptor, kParams> ParV;
extern std::array<int64_t, kNrpnMapSize> PAMP;
extern std::array<QString, kGroupNames> GrpName;
extern std::array<QString, kGroupNames> GrpNameS;
extern std::array<int64_t, kGroupRects> GrpLEFT;
extern std::array<int64_t, kGroupRects> GrpTOP;
extern std::array<int64_t, kGroupRects> GrpWIDTH;
extern std::array<int64_t, kGroupRects> GrpHEIGHT;
extern int64_t DispIndex;
extern int64_t Seq_ONOFF_Value;
extern int64_t Seq_REC_Value;
extern bool PAR_SYNC;

// Builds the whole table and the reverse map; called once at start-up.
void Load_Orv_Parameters();
// Resets the received NRPN number, names the groups, fills rows and rectangles.
void Construct_DA1();

// Parameter index for a received NRPN number; 0 for any number outside PAMP
// (a number above 0 that answers 0 addresses no parameter).
int64_t ParamForNrpn(int64_t number);

// The step rows 128..319 of the sequencer and the placeholders 320..1023.
void ConstructSeqRows();

// ---- Seams to neighbouring subsystems (unset: nothing happens) ----
// Sends one NRPN message (the MIDI transport).
extern Seam<void(int64_t number, int64_t value)> SendNrpnHook;
// Clears the received NRPN number of the MIDI transport when the table is built.
extern Seam<void()> ResetReceivedNrpnHook;
// Repaints the sequencer switch of the editor's top frame.
extern Seam<void()> RepaintSeqSwitchHook;
// Shows a value on the top frame's ARPEGGIATOR panel (Par_SetValue(index, value, send)).
extern Seam<void(int64_t index, int64_t value, bool send)> ArpPanelSetValueHook;
// Text of a global setting value (the global settings' table); "" when unset.
extern Seam<QString(int64_t kind, int64_t value)> MainValueText;

// ---- Value texts ----
QString SndValDes(int64_t kind, int64_t value);
QString ValDes_arpmode(int64_t v);
QString ValDes_arpTimeSig(int64_t v);
QString ValDes_DlyTmSync(int64_t v);
QString ValDes_GlideMode(int64_t v);
QString ValDes_LfoFrqSync(int64_t v);
QString ValDes_LfoShape(int64_t v);
QString ValDes_OscShape(int64_t v);
QString ValDes_OscWaveLR(int64_t v);
QString ValDes_PitchBR(int64_t v);
QString ValDes_uKeyAss(int64_t v);
QString ValDes_GateSource(int64_t v);
QString ValDes_PlayMode(int64_t v);
QString ValDes_PlaySource(int64_t v);
QString ValDes_KeyMode(int64_t v);
QString ValDes_FX1(int64_t v);
QString ValDes_FX2(int64_t v);
QString ValDes_FX1_Par1(int64_t v);
QString ValDes_FX1_Par2(int64_t v);
QString ValDes_FX2_Par1(int64_t v);
QString ValDes_FX2_Par2(int64_t v);
QString Val_Des_BBDSync(int64_t v);
QString ValDes_Destination(int64_t v);
QString ValDes_Sources(int64_t v);

// ---- Value menus (shown through ParamMenu's chooser; -1 when dismissed) ----
// The offered values are limited to the Min..Max of the parameter paramIndex, or,
// when no index is given, of the value box that carries the kind.
int64_t Menu_Parameter(int64_t kind, int64_t xOffset, int64_t extra, int64_t paramIndex = -1);
int64_t Main_Menu_Parameter(int64_t kind, int64_t xOffset, int64_t third);
int64_t Menu_Destination(int64_t xOffset, int64_t extra);
int64_t Menu_Sources(int64_t xOffset, int64_t extra);
// The menu trees themselves, as plain data.
MenuItem BuildParameterMenu(int64_t kind, int64_t paramIndex = -1);
MenuItem BuildDestinationMenu();
MenuItem BuildSourcesMenu();

// ---- Bank and program naming ----
QString FormatBank(int64_t bank);
QString Get_Bank_Name(int64_t bank);
QString Get_Bank_Name_sp(int64_t bank);
QString FormatPrg(int64_t bank, int64_t program);

// ---- Sequencer switch ----
void Set_Sequencer_OnOff(int64_t value, bool send);

}  // namespace Zuruzov_DA1_Module
