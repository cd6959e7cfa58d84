#pragma once
#include <cstdint>

// Keyboard-piano state shared with the MIDI senders and the settings file.
namespace Key_Piano_Module {

extern int MIDI_CH;          // channel (0-15) of every channel message the editor sends
extern int64_t MIDIVolume;   // note-on velocity of both pianos
extern int64_t octave;       // base note of the computer-keyboard piano

}  // namespace Key_Piano_Module
