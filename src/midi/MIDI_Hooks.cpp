/*
 * Defines every hook seam with its registration name. Four of them have a default: the current
 * bank and program point at two file-local ints, and the edit-buffer hooks forward to
 * Declaration_Module::EVL_EDIT when it reports OK. resetAll zeroes those ints and resets all
 * thirteen seams.
 */
#include "midi/MIDI_Hooks.h"

#include "core/Declaration_Module.h"

namespace MIDI_Hooks {

namespace {
int ownBank = 0;
int ownProgram = 0;
}  // namespace

Seam<void(const QByteArray&)> MIDIExclRec{"MIDI_Hooks::MIDIExclRec"};
Seam<void()> Poll{"MIDI_Hooks::Poll"};
Seam<void(int, int, int)> Dump_Reqest{"MIDI_Hooks::Dump_Reqest"};
Seam<int*> Cur_SBn{"MIDI_Hooks::Cur_SBn", &ownBank};
Seam<int*> Cur_SPr{"MIDI_Hooks::Cur_SPr", &ownProgram};
Seam<void(int)> SetUndo{"MIDI_Hooks::SetUndo"};
Seam<void(int, int)> SetParamChange{"MIDI_Hooks::SetParamChange", [](int index, int value) {
                                        // Checking OK first means a change received before the
                                        // edit buffer is ready is dropped rather than stored.
                                        TRZ_program& edit = Declaration_Module::EVL_EDIT;
                                        if (edit.OK()) edit.SetParamChange(index, value);
                                    }};
Seam<void()> Display_Sound{"MIDI_Hooks::Display_Sound", [] {
                               TRZ_program& edit = Declaration_Module::EVL_EDIT;
                               if (edit.OK()) edit.Display_Sound();
                           }};
Seam<GlobalSettings*> globalSettings{"MIDI_Hooks::globalSettings"};
Seam<void()> ShowMIDISetup{"MIDI_Hooks::ShowMIDISetup"};
Seam<void(const QString&)> MessageBox{"MIDI_Hooks::MessageBox"};
Seam<bool()> PollPianoKeys{"MIDI_Hooks::PollPianoKeys"};
Seam<void(int, int, int)> ShowIncomingNote{"MIDI_Hooks::ShowIncomingNote"};

void resetAll() {
    // Zeroed here because resetting Cur_SBn and Cur_SPr restores only the pointers, not the values
    // they point at.
    ownBank = 0;
    ownProgram = 0;
    MIDIExclRec.reset();
    Poll.reset();
    Dump_Reqest.reset();
    Cur_SBn.reset();
    Cur_SPr.reset();
    SetUndo.reset();
    SetParamChange.reset();
    Display_Sound.reset();
    globalSettings.reset();
    ShowMIDISetup.reset();
    MessageBox.reset();
    PollPianoKeys.reset();
    ShowIncomingNote.reset();
}

}  // namespace MIDI_Hooks
