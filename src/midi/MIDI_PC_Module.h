#pragma once
#include <functional>
#include <memory>

#include "platform/midi/WinMidiLayer.h"

// The device-based back end (used while Declarations::MACX is false): devices are
// listed by the names the service gives, opened by index, and the instrument's input
// reaches the receive parser as short and long messages.
namespace MIDI_PC_Module {

extern std::unique_ptr<WinMidi::Midi> MIDI_PC_CLIENT;
extern std::unique_ptr<WinMidi::InputDevice> MIDI_PC_INPUT_IN;
extern std::unique_ptr<WinMidi::OutputDevice> MIDI_PC_OUTPUT_OUT;
extern std::unique_ptr<WinMidi::InputDevice> MIDI_PC_INPUT_KBD;

// Which MIDI service the next start-up uses (default: real ports, through the Linux layer).
void SetPlatform(std::function<std::unique_ptr<WinMidi::Platform>()> factory);
// Whether MIDI goes through the Linux layer (no other platform set).
bool UsesLinuxLayer();

void Initialize_MIDI_PC();
void GetDeviceNamesPC();
void MIDI_IN_PC_ACTIVATE();
void MIDI_OUT_PC_ACTIVATE();
void MIDI_KBD_PC_ACTIVATE();
void MIDI_IN_PC_DEACTIVATE();
void MIDI_OUT_PC_DEACTIVATE();
void MIDI_KBD_PC_DEACTIVATE();
// Drains the output queue (bounded) and closes the ports and the client.
void KillMIDI_PC();

// Input events of the instrument's device and the keyboard's device.
void InDeviceData(int, int status, int data1, int data2, int);
void InDeviceLongData(int, const QByteArray& data);
void KbdDeviceData(int, int status, int data1, int data2, int);

bool KeyboardOpen();
// Whether the service names ports under their device's name.
bool PortsNamedByClient();
// Output device open and usable.
bool OutputOpen();
int CurrentInputCount();
int CurrentOutputCount();

}  // namespace MIDI_PC_Module
