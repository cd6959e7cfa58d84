/*
 * Routes control changes into the edit buffer and out as NRPN, and hands button codes to the
 * command table seam. SendParamChange may first resolve the value through a menu, turns the
 * sequencer off before an arp-on value, stores the value in the edit buffer only when the index is
 * in range, then sends.
 */
#include "protocol/ModuleNew.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "protocol/MidiOut.h"
#include "params/Zuruzov_DA1_Module.h"
#include "protocol/ProtocolHooks.h"

namespace ModuleNew {

bool Updating = false;
int64_t EditWidth = 0;

namespace {
constexpr int kArpOnOff = 91;

void storeInEditBuffer(int index, int value) {
    TRZ_program& edit = Declaration_Module::EVL_EDIT;
    if (index < 0 || index >= edit.Data.size()) return;
    edit.SetParamChange(index, value);
}
}  // namespace

void SendParamChange(int kind, int index, int valueKind, int nrpn, int value, bool send) {
    if (kind == 99) {
        const int64_t chosen = Zuruzov_DA1_Module::Menu_Parameter(valueKind, 0, 0, index);
        // A negative menu result cancels the change, so nothing is stored or sent.
        if (chosen < 0) return;
        value = static_cast<int>(chosen);
    }
    if (index == kArpOnOff && value > 0) Zuruzov_DA1_Module::Set_Sequencer_OnOff(0, false);
    storeInEditBuffer(index, value);
    if (!Declarations::GONOT && send) MidiOut::nrpn(nrpn, value);
}

Seam<void(int, int, int)> CommandDispatch{"ModuleNew::CommandDispatch"};

void SendCommandMessage(int, int code, int a, int b) {
    if (code != 0) CommandDispatch(code, a, b);
}

}  // namespace ModuleNew
