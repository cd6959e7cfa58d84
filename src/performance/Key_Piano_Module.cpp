/*
 * Plays notes from computer keys. PlayNoteON maps a key's first byte to a semitone above octave
 * and sends a note-on on MIDI_CH at MIDIVolume. It records the key in notes and held and starts
 * the TimerNote poll. PollKeys ends each note whose key is no longer down through PlayNoteOff,
 * which sends the note and channel stored in held. Other keys adjust the shared octave and
 * velocity, and ShowIncomingNote only draws on the on-screen piano.
 */
#include "performance/Key_Piano_Module.h"

#include "midi/KeyState.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"

namespace Key_Piano_Module {

std::array<int, 257> notes{};
bool VPiano_Win = false;
Seam<void(int)> VPianoNoteON("Key_Piano_Module::VPianoNoteON");
Seam<void(int)> VPianoNoteOFF("Key_Piano_Module::VPianoNoteOFF");
Seam<void(const QString&)> ShowStatus("Key_Piano_Module::ShowStatus");

namespace {

// What each held key started, so its note-off ends that very note even when the
// octave or the channel changed while the key was down.
struct Held {
    int note = 0;
    int channel = 0;
};
std::array<Held, 257> held{};

void showOctave() { ShowStatus(QStringLiteral("Octave ") + QString::number(octave / 12 - 2)); }
void showVelocity() { ShowStatus(QStringLiteral("Note Velocity: ") + QString::number(MIDIVolume)); }

}  // namespace

int Semitone(int code) {
    static const char keys[] = "zsxdcvgbhnjm";
    for (int i = 0; i < 12; ++i)
        if (keys[i] == code) return i;
    return -1;
}

void PlayNoteON(const QString& key) {
    const QByteArray bytes = key.toUtf8();
    if (bytes.isEmpty()) return;
    const int c = static_cast<uint8_t>(bytes[0]);
    if (c == ' ') {
        Set_Silence();
        return;
    }
    const int semi = Semitone(c);
    // A key whose notes slot is already set is skipped, so auto-repeat key-downs send no second
    // note-on.
    if (semi >= 0 && notes[size_t(c)] == 0) {
        // For example, octave 60 with 'x' (semitone 2) gives note 62; a note above 127 sends
        // nothing.
        const int note = static_cast<int>(octave) + semi;
        if (note > 127) return;
        const int channel = MIDI_CH & 0x0F;
        MIDI_Module::Send_CC(0x90 + channel, note, static_cast<int>(MIDIVolume));
        notes[size_t(c)] = 1;
        held[size_t(c)] = {note, channel};
        if (VPiano_Win) VPianoNoteON(note);
        QTimer& poll = MIDI_IO_Core::instance().TimerNote;
        if (!poll.isActive()) poll.start();
        return;
    }
    switch (c) {
        case 'o':
            // The octave moves in steps of 12 within 0..127, and showOctave shows octave/12-2,
            // e.g. 60 shows "Octave 3".
            if (octave > 0) octave -= 12;
            showOctave();
            break;
        case 'p':
            if (octave < 115) octave += 12;
            showOctave();
            break;
        case 'u':
            // The velocity moves in steps of 5 without going below 0 or above 126.
            if (MIDIVolume > 4) MIDIVolume -= 5;
            showVelocity();
            break;
        case 'i':
            if (MIDIVolume < 122) MIDIVolume += 5;
            showVelocity();
            break;
        default: break;
    }
}

void PlayNoteOff(int code) {
    if (Semitone(code) < 0 || notes[size_t(code)] == 0) return;
    notes[size_t(code)] = 0;
    const Held h = held[size_t(code)];
    // The stored note and channel are used, but the velocity is the current MIDIVolume.
    MIDI_Module::Send_CC(0x80 + h.channel, h.note, static_cast<int>(MIDIVolume));
    if (VPiano_Win) VPianoNoteOFF(h.note);
}

bool PollKeys() {
    bool down = false;
    // 'b'..'z' covers all twelve piano letters, which are all lowercase.
    for (int k = 'b'; k <= 'z'; ++k) {
        if (KeyState::isDown(k))
            down = true;
        else if (notes[size_t(k)] == 1)
            PlayNoteOff(k);
    }
    return down;
}

void Set_Silence() {
    for (int channel = 0; channel < 16; ++channel) MIDI_Module::Send_CC(0xB0 + channel, 123, 0);
}

void ShowIncomingNote(int status, int note, int velocity) {
    // Only note-off and note-on messages (0x80..0x9F) on the editor's channel are drawn.
    if (!VPiano_Win || status < 0x80 || status > 0x9F || (status & 0x0F) != MIDI_CH) return;
    if (status >= 0x90 && velocity > 0)
        VPianoNoteON(note);
    else
        VPianoNoteOFF(note);
}

void resetHeld() {
    notes.fill(0);
    held.fill({});
}

}  // namespace Key_Piano_Module
