#pragma once
#include <QString>

// The MIDI settings file "vekdsipas.ini": ten lines, one value each (input, output and
// keyboard numbers; input, keyboard and output names; clock thru, real-time update,
// SysEx parameter and XP switches as "on"/"off").
namespace MIDI_Settings {

constexpr const char* kFileName = "vekdsipas.ini";

// "R" sets the values from the file (nothing changes when it cannot be read; a line
// that is missing or not a number leaves its value as it was); "W" writes the file
// whole from the current values. Any other mode does nothing.
void ReadWriteMIDI(const QString& mode);

// Reads or writes through the hook when one is set, else as above.
void readWrite(const QString& mode);

}  // namespace MIDI_Settings
