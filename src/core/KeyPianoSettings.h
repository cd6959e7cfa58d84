#pragma once
#include <cstdint>

// The keyboard piano's settings that the main settings file, the MIDI senders and
// the protocol share. The piano itself (performance/Key_Piano_Module.h) adds its keys.
namespace Key_Piano_Module {

extern int MIDI_CH;          // channel (0-15) of every channel message the editor sends
extern int64_t MIDIVolume;   // note-on velocity of both pianos, release velocity of the keyboard piano
extern int64_t octave;       // base note: the note that the key z plays

}  // namespace Key_Piano_Module
