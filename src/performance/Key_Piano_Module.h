#pragma once
#include <array>
#include <cstdint>

#include "core/KeyPianoSettings.h"
#include "platform/Seam.h"

// The computer-keyboard piano (its channel, velocity and base note are in
// core/KeyPianoSettings.h, shared with the MIDI senders and the settings file).
namespace Key_Piano_Module {

// 1 while the computer key with that character code holds a note, else 0.
extern std::array<int, 257> notes;
// Set once the on-screen piano window has been opened; gates drawing on it.
extern bool VPiano_Win;
// Draw a key of the on-screen piano pressed or released (set by that window).
extern Seam<void(int note)> VPianoNoteON;
extern Seam<void(int note)> VPianoNoteOFF;

// Semitone (0-11) that a piano key z s x d c v g b h n j m plays, or -1.
int Semitone(int code);
// Plays the note of a piano key, marks the key and starts the key-release poll.
void PlayNoteON(int code);
// Ends the note of a piano key: clears the mark, sends the note-off, draws it released.
void PlayNoteOff(int code);
// The key-release poll: ends the note of every piano key no longer held down and
// answers whether a key still holds one.
bool PollKeys();
// An incoming note drawn on the on-screen piano while that window has been opened.
void ShowIncomingNote(int note, bool on);

}  // namespace Key_Piano_Module
