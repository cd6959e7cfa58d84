#pragma once
#include "support/Hex.h"
#include <gtest/gtest.h>

#include <QFile>
#include <vector>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/KeyState.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "midi/MIDI_PC_Module.h"
#include "performance/Key_Piano_Module.h"
#include "platform/AppPaths.h"
#include "platform/midi/LoopbackMidi.h"

namespace miditest {

using ::hex;

// Every MIDI test starts from a fresh transport on the loopback ports, with no seams
// set but the pianos', no saved settings and the macOS-style back end unless it says otherwise.
class MidiTest : public ::testing::Test {
protected:
    void SetUp() override {
        MIDI_Hooks::resetAll();
        // The keyboard piano's poll and the on-screen piano, as the start-up wiring sets them.
        MIDI_Hooks::PollPianoKeys = Key_Piano_Module::PollKeys;
        MIDI_Hooks::ShowIncomingNote = Key_Piano_Module::ShowIncomingNote;
        LoopbackMidi::Bus::instance().resetOptions();
        LoopbackMidi::Bus::instance().delivery = LoopbackMidi::Delivery::Immediate;
        MIDI_OSX_Module::SetPlatform(LoopbackMidi::createCoreMidiClient);
        MIDI_PC_Module::SetPlatform(LoopbackMidi::createWinMidiPlatform);
        // The settings file is the program's own, read and written by its one reader.
        Declarations::App_App_Path = AppPaths::appFolder();
        MIDI_Module::BindSettings();
        QFile::remove(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());
        Declarations::MACX = true;
        Declarations::GONOT = false;
        Declaration_Module::offline = false;
        Declaration_Module::RecWarn_ON = false;
        Key_Piano_Module::MIDI_CH = 0;
        Key_Piano_Module::VPiano_Win = false;
        Key_Piano_Module::VPianoNoteON = nullptr;
        Key_Piano_Module::VPianoNoteOFF = nullptr;
        Key_Piano_Module::resetHeld();
        KeyState::releaseAll();
        using namespace MIDI_Module;
        ResetReceiveState();
        MIDI_IN_NUMBER = MIDI_OUT_NUMBER = MIDI_KBD_NUMBER = -1;
        MIDI_IN_STRING.clear();
        MIDI_OUT_STRING.clear();
        MIDI_KBD_STRING.clear();
        MIDIPORT_IN_COUNT = MIDIPORT_OUT_COUNT = 0;
        ClockOn = RealTmCnt = VsysexOn = CCMapActive = false;
        MIDI_IO_Core::instance().reset();
    }
    void TearDown() override {
        MIDI_OSX_Module::KillMIDI_OSX();
        MIDI_PC_Module::KillMIDI_PC();
        LoopbackMidi::Bus::instance().flush();
        MIDI_IO_Core::instance().reset();
        MIDI_IO_Core::instance().TimerConn.stop();
        MIDI_Hooks::resetAll();
        LoopbackMidi::Bus::instance().resetOptions();
        Declarations::MACX = false;
    }

    // Starts the back end and opens the given device as instrument input and output.
    void startWith(const LoopbackMidi::Device& device) {
        MIDI_Module::StartMIDI();
        using namespace MIDI_Module;
        const auto sources = LoopbackMidi::Bus::instance().sources();
        const auto dests = LoopbackMidi::Bus::instance().destinations();
        for (int i = 0; i < static_cast<int>(sources.size()); ++i)
            if (sources[i] == &device) MIDI_IN_NUMBER = i;
        for (int i = 0; i < static_cast<int>(dests.size()); ++i)
            if (dests[i] == &device) MIDI_OUT_NUMBER = i;
        if (Declarations::MACX) {
            MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
            MIDI_OSX_Module::MIDI_IN_OSX_ACTIVATE();
        } else {
            MIDI_PC_Module::MIDI_OUT_PC_ACTIVATE();
            MIDI_PC_Module::MIDI_IN_PC_ACTIVATE();
        }
    }
};

}  // namespace miditest
