#include "performance/Key_Piano_Module.h"

#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"

namespace Key_Piano_Module {

int MIDI_CH = 0;
int64_t MIDIVolume = 100;
int64_t octave = 60;
std::array<int, 257> notes{};
bool VPiano_Win = false;
std::function<void(int)> VPianoNoteON;
std::function<void(int)> VPianoNoteOFF;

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

}  // namespace Key_Piano_Module
