#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/midi/CoreMidiLayer.h"

// The packet-based back end (used while Declarations::MACX is true): one client, one
// output port and two input ports (instrument and controller keyboard). A port is
// listed as model ":" name, with ":" and the connected device's name when there is one.
namespace MIDI_OSX_Module {

extern std::unique_ptr<CoreMidi::Client> client;
extern std::unique_ptr<CoreMidi::OutputPort> outport;
extern std::unique_ptr<CoreMidi::InputPort> MIDIOSXPortIN;
extern std::unique_ptr<CoreMidi::InputPort> MIDIOSXPortKbd;
extern std::vector<CoreMidi::Endpoint> realSources;
extern std::vector<CoreMidi::Endpoint> realDestinations;
extern std::vector<CoreMidi::Object> realSObjects;
extern std::vector<CoreMidi::Object> realDObjects;
extern CoreMidi::Endpoint currentSource;
extern CoreMidi::Endpoint currentSourceKBD;
extern CoreMidi::Endpoint currentDest;

// Which MIDI service the next start-up uses (default: real ports, through the Linux layer).
void SetPlatform(std::function<std::unique_ptr<CoreMidi::Client>()> factory);
// Whether MIDI goes through the Linux layer (no other platform set).
bool UsesLinuxLayer();

void Initialize_MIDI_OSX();
void GetDeviceNamesOSX();
void MSBSetupDestinations();
void MSBSetupSources();
void GetOSXDestination(int index);
void GetOSXSource(int index);
QString MSBGetDeviceNames(const CoreMidi::Endpoint& endpoint, CoreMidi::Object& connected);
void MIDI_OUT_OSX_ACTIVATE();
void MIDI_IN_OSX_ACTIVATE();
void MIDI_KBD_OSX_ACTIVATE();
void MIDI_OUT_OSX_DEACTIVATE();
void MIDI_IN_OSX_DEACTIVATE();
void MIDI_KBD_OSX_DEACTIVATE();
// Drains the output queue (bounded) and closes the ports and the client.
void KillMIDI_OSX();
// The ports open are connected again where another program took their connections away.
void ReconnectPorts();

// Senders: each call sends one packet with exactly these bytes to the current output
// at once. The MIDI_Module senders reach them through the output queue, which calls
// them from its sender thread. MSBMIDIActionOutBytes is false when the port failed.
void MSBMIDIActionOutSYX(const QByteArray& message);
void MSBMIDIActionOutCC(int status, int data1, int data2);
void MSBMIDIActionOutPR(int status, int data);
bool MSBMIDIActionOutBytes(const QByteArray& bytes);
// Points the output queue at this back end's output port (done at start-up).
void UseOutputQueue();
// The blocking pause between SysEx slices.
void Delay(double seconds);

// Read events of the two input ports.
void InPortRead(const CoreMidi::Endpoint& source, const CoreMidi::PacketList& packets);
void KbdPortRead(const CoreMidi::Endpoint& source, const CoreMidi::PacketList& packets);

// Whether the service names ports under their device's name (the search then also
// takes a port by its device's name).
bool PortsNamedByClient();
// Whether row `row` of the last listing is the endpoint the role is connected to now
// (false for a port of the same name made again, as after a re-plug).
bool OutputIsCurrent(int row);
bool InputIsCurrent(int row);
bool KeyboardIsCurrent(int row);
// Whether the keyboard port has a source connected now.
bool KeyboardOpen();
// Current number of sources and destinations of the service (for the device watch).
int CurrentSourceCount();
int CurrentDestinationCount();

}  // namespace MIDI_OSX_Module
