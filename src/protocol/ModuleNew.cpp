#include "protocol/ModuleNew.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "protocol/MidiOut.h"
#include "protocol/ProtocolHooks.h"

namespace ModuleNew {

bool Updating = false;
int64_t CurParNo = 0;
int64_t EditWidth = 0;

namespace {
constexpr int kArpOnOff = 91;

void storeInEditBuffer(int index, int value) {
    TRZ_program& edit = Declaration_Module::EVL_EDIT;
    if (index < 0 || index >= edit.Data.size()) return;
    edit.setByte(index, static_cast<uint8_t>(value & 0xFF));
    if (ProtocolHooks::paramChanged) ProtocolHooks::paramChanged(index, value);
}
}  // namespace

void SendParamChange(int kind, int index, int valueKind, int nrpn, int value, bool send) {
    if (kind == 99) {
        const int chosen = ProtocolHooks::menuParameter ? ProtocolHooks::menuParameter(valueKind) : -1;
        if (chosen < 0) return;
        value = chosen;
    }
    if (index == kArpOnOff && value > 0 && ProtocolHooks::setSequencerOnOff)
        ProtocolHooks::setSequencerOnOff(0, false);
    storeInEditBuffer(index, value);
    if (!Declarations::GONOT && send) MidiOut::nrpn(nrpn, value);
}

void SendCommandMessage(int, int, int, int) {}

}  // namespace ModuleNew
