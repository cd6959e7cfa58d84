#pragma once
#include <QString>
#include <array>
#include <cstdint>

#include "core/KeyPianoSettings.h"
#include "platform/Seam.h"

// The computer-keyboard piano: twelve letter keys play an octave on the instrument,
// space silences every channel, o/p move the octave and u/i the velocity. The
// channel and velocity that the whole editor sends with are in core/KeyPianoSettings.h.
namespace Key_Piano_Module {

// 1 while the computer key with that character code holds a note, else 0.
extern std::array<int, 257> notes;
// Set once the on-screen piano window has been opened; gates drawing on it.
extern bool VPiano_Win;

// Draw a key of the on-screen piano pressed or released, sending nothing.
extern Seam<void(int note)> VPianoNoteON;
extern Seam<void(int note)> VPianoNoteOFF;
// Shows a one-second status line ("Octave 3", "Note Velocity: 105").
extern Seam<void(const QString& text)> ShowStatus;

// Semitone (0-11) that a piano key z s x d c v g b h n j m plays, or -1.
int Semitone(int code);

// A key-down's text; only its first byte counts. Capitals and unlisted keys do nothing.
void PlayNoteON(const QString& key);
// The key with that character code was let go (called by the key-release poll).
void PlayNoteOff(int code);
// The key-release poll: ends the note of every piano key no longer held down and
// answers whether a key still holds one.
bool PollKeys();
// All notes off (control change 123) on the sixteen channels, B0 to BF.
void Set_Silence();

// A note message that arrived from the instrument or the controller keyboard: drawn
// on the on-screen piano when that window exists and the channel is the editor's.
// A note-on with velocity 0 is a release.
void ShowIncomingNote(int status, int note, int velocity);

// Back to the start state: no key held, nothing drawn (tests).
void resetHeld();

}  // namespace Key_Piano_Module
