#include "performance/Key_Piano_Module.h"

#include "midi/KeyState.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"

namespace Key_Piano_Module {

std::array<int, 257> notes{};
bool VPiano_Win = false;
Seam<void(int)> VPianoNoteON{"Key_Piano_Module::VPianoNoteON"};
Seam<void(int)> VPianoNoteOFF{"Key_Piano_Module::VPianoNoteOFF"};

int Semitone(int code) {
    static const char keys[] = "zsxdcvgbhnjm";
    for (int i = 0; i < 12; ++i)
        if (keys[i] == code) return i;
    return -1;
}

void PlayNoteON(int code) {
    const int semi = Semitone(code);
    if (semi < 0 || code < 0 || code >= static_cast<int>(notes.size())) return;
    const int note = static_cast<int>(octave) + semi;
    MIDI_Module::Send_CC(0x90 + MIDI_CH, note, static_cast<int>(MIDIVolume));
    notes[code] = 1;
    if (VPiano_Win && VPianoNoteON) VPianoNoteON(note);
    QTimer& poll = MIDI_IO_Core::instance().TimerNote;
    if (!poll.isActive()) poll.start();
}

void PlayNoteOff(int code) {
    const int semi = Semitone(code);
    if (semi < 0 || code < 0 || code >= static_cast<int>(notes.size())) return;
    const int note = static_cast<int>(octave) + semi;
    notes[code] = 0;
    MIDI_Module::Send_CC(0x80 + MIDI_CH, note, static_cast<int>(MIDIVolume));
    if (VPiano_Win && VPianoNoteOFF) VPianoNoteOFF(note);
}

bool PollKeys() {
    bool held = false;
    for (int k = 'b'; k <= 'z'; ++k) {
        if (KeyState::isDown(k))
            held = true;
        else if (notes[size_t(k)] == 1)
            PlayNoteOff(k);
    }
    return held;
}

void ShowIncomingNote(int note, bool on) {
    if (!VPiano_Win) return;
    if (on)
        VPianoNoteON(note);
    else
        VPianoNoteOFF(note);
}

}  // namespace Key_Piano_Module
