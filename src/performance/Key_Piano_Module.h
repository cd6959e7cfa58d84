#pragma once
#include <array>
#include <cstdint>
#include <functional>

// Keyboard-piano state shared with the MIDI senders and the settings file.
namespace Key_Piano_Module {

extern int MIDI_CH;          // channel (0-15) of every channel message the editor sends
extern int64_t MIDIVolume;   // note-on velocity of both pianos
extern int64_t octave;       // base note of the computer-keyboard piano

// 1 while the computer key with that character code holds a note, else 0.
extern std::array<int, 257> notes;
// Set once the on-screen piano window has been opened; gates drawing on it.
extern bool VPiano_Win;
// Draw a key of the on-screen piano pressed or released (set by that window).
extern std::function<void(int note)> VPianoNoteON;
extern std::function<void(int note)> VPianoNoteOFF;

// Semitone (0-11) that a piano key z s x d c v g b h n j m plays, or -1.
int Semitone(int code);
// Plays the note of a piano key, marks the key and starts the key-release poll.
void PlayNoteON(int code);
// Ends the note of a piano key: clears the mark, sends the note-off, draws it released.
void PlayNoteOff(int code);

}  // namespace Key_Piano_Module
