#include "midi/MIDI_Hooks.h"

#include "core/Declaration_Module.h"
#include "midi/MIDI_Module.h"
#include "performance/Key_Piano_Module.h"

namespace MIDI_Hooks {

namespace {
int ownBank = 0;
int ownProgram = 0;
}  // namespace

std::function<void(const QByteArray&)> MIDIExclRec;
std::function<void()> Poll;
std::function<void(int, int, int)> Dump_Reqest;
int* Cur_SBn = &ownBank;
int* Cur_SPr = &ownProgram;
std::function<int(int)> PAMP;
std::function<void(int)> SetUndo;
std::function<void(int, int)> SetParamChange;
std::function<void()> Display_Sound;
std::function<void(int, int)> MAIN_Parameter;
std::function<void(int, int)> QuickProgram;
std::function<void()> ShowRecWarn;
std::function<void()> CloseRecWarn;
std::function<void(int)> SetMidiChan;
std::function<void()> ShowGlobalSetup;
std::function<void()> ShowMIDISetup;
std::function<void(const QString&)> MessageBox;

void resetAll() {
    ownBank = 0;
    ownProgram = 0;
    MIDIExclRec = nullptr;
    Poll = nullptr;
    Dump_Reqest = nullptr;
    Cur_SBn = &ownBank;
    Cur_SPr = &ownProgram;
    PAMP = nullptr;
    SetUndo = nullptr;
    SetParamChange = nullptr;
    Display_Sound = nullptr;
    MAIN_Parameter = nullptr;
    QuickProgram = nullptr;
    ShowRecWarn = nullptr;
    CloseRecWarn = nullptr;
    SetMidiChan = nullptr;
    ShowGlobalSetup = nullptr;
    ShowMIDISetup = nullptr;
    MessageBox = nullptr;
}

}  // namespace MIDI_Hooks
