/*
 * Piano defaults: channel 0, velocity 100, base note 60.
 */
#include "core/KeyPianoSettings.h"

namespace Key_Piano_Module {

int MIDI_CH = 0;
int64_t MIDIVolume = 100;
int64_t octave = 60;

}  // namespace Key_Piano_Module
