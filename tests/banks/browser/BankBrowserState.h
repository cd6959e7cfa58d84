#pragma once
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "performance/Key_Piano_Module.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"

// The shared state the bank browser reads, as a fresh editor has it: no hooks, not
// busy, on line, channel 1, no transfer, the default category names.
inline void resetBankBrowserState() {
    ProtocolHooks::reset();
    MIDI_Hooks::resetAll();
    Declarations::GONOT = false;
    Declaration_Module::offline = false;
    Key_Piano_Module::MIDI_CH = 0;
    Program_Module::Receive_ON = false;
    AppModel::InitCat();
}
