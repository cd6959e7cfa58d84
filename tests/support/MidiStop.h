#pragma once
#include "midi/MIDI_Module.h"

namespace da1test {

// MIDI stopped as the quit does it: the settings file first, then the ports; whether
// the file was written.
inline bool stopMidi() {
    const bool saved = MIDI_Module::SaveMIDISettings();
    MIDI_Module::CloseMIDI();
    return saved;
}

}  // namespace da1test
