/*
 * The macOS-style MIDI back end. Initialize_MIDI_OSX reads the saved settings, creates a client
 * with one output port and two input ports (instrument and controller keyboard), lists sources and
 * destinations into MIDI_Module's name arrays, matches the saved names and connects the matched
 * endpoints. Outgoing bytes reach the client only through the MidiOutQueue port callbacks set in
 * UseOutputQueue, which end in MSBMIDIActionOutBytes. The instrument port hands every packet to
 * SysexFilter, while the keyboard port splits packets into short messages and forwards them with
 * Send_Short. Row i of realSources and realDestinations matches name position i+1, and the current
 * endpoints record what is connected (empty means none).
 */
#include "midi/MIDI_OSX_Module.h"

#include <cstring>

#include "core/Declaration_Module.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiOutQueue.h"
#include "platform/midi/LinuxMidiLayer.h"

namespace MIDI_OSX_Module {

std::unique_ptr<CoreMidi::Client> client;
std::unique_ptr<CoreMidi::OutputPort> outport;
std::unique_ptr<CoreMidi::InputPort> MIDIOSXPortIN;
std::unique_ptr<CoreMidi::InputPort> MIDIOSXPortKbd;
// Refilled together with the name arrays at each listing, so a row index from the setup window
// picks the same endpoint and name; the Object vectors hold the connected device per row, possibly
// empty.
std::vector<CoreMidi::Endpoint> realSources;
std::vector<CoreMidi::Endpoint> realDestinations;
std::vector<CoreMidi::Object> realSObjects;
std::vector<CoreMidi::Object> realDObjects;
// Empty endpoints test false; every connect, disconnect and current-row check tests them first.
CoreMidi::Endpoint currentSource;
CoreMidi::Endpoint currentSourceKBD;
CoreMidi::Endpoint currentDest;

namespace {

// Set by SetPlatform; while it is empty the system client and the Linux layer are used.
std::function<std::unique_ptr<CoreMidi::Client>()> platformFactory;

// Builds "model:name", adding ":device" when a connected device has a name, e.g. model "M", name
// "Port 1", device "Synth" gives "M:Port 1:Synth"; a missing property counts as an empty string.
// Also fills connected for the caller.
QString displayName(const CoreMidi::Endpoint& endpoint, CoreMidi::Object& connected) {
    const QString name = client->StringProperty(endpoint, CoreMidi::Property::Name).value_or(QString());
    const QString model = client->StringProperty(endpoint, CoreMidi::Property::Model).value_or(QString());
    const QString device = MSBGetDeviceNames(endpoint, connected);
    QString shown = model + QLatin1Char(':') + name;
    if (!device.isEmpty()) shown += QLatin1Char(':') + device;
    return shown;
}

}  // namespace

void SetPlatform(std::function<std::unique_ptr<CoreMidi::Client>()> factory) { platformFactory = std::move(factory); }
bool UsesLinuxLayer() { return !platformFactory; }

void Initialize_MIDI_OSX() {
    using namespace MIDI_Module;
    // Settings are read first so the saved port names exist before MatchSavedPorts compares them.
    Declaration_Module::ReadWriteMIDI(QStringLiteral("R"));

    client = platformFactory ? platformFactory() : CoreMidi::createSystemClient();
    client->Init(QStringLiteral("CoreMIDI"));
    // A client without a handle is only reported; start-up goes on.
    if (client->Handle() == 0 && MIDI_Hooks::MessageBox)
        MIDI_Hooks::MessageBox(QStringLiteral("Couldn't create a MIDI Client..."));

    outport = client->CreateOutputPort(QStringLiteral("outport"));
    // Needs client to exist, because drainInline is read from it.
    UseOutputQueue();
    MIDIOSXPortIN = client->CreateInputPort(QStringLiteral("inport"), InPortRead);
    // Both input ports share one name and differ only in their read callback.
    MIDIOSXPortKbd = client->CreateInputPort(QStringLiteral("inport"), KbdPortRead);

    GetDeviceNamesOSX();

    // Needs the listing just made: rows and names come from GetDeviceNamesOSX.
    MatchSavedPorts();

    if (MIDI_OUT_NUMBER > -1) MIDI_OUT_OSX_ACTIVATE();
    if (MIDI_IN_NUMBER > -1) MIDI_IN_OSX_ACTIVATE();
    if (MIDI_KBD_NUMBER > -1) MIDI_KBD_OSX_ACTIVATE();

    // Arms the one-shot instrument search whether or not any port matched.
    MIDI_IO_Core::instance().SearchForIF.start();
}

void GetDeviceNamesOSX() {
    MSBSetupDestinations();
    MSBSetupSources();
}

void MSBSetupSources() {
    if (!client) return;
    // Clipping keeps every row within the kMaxPorts slots that GetOSXSource accepts.
    MIDI_Module::MIDIPORT_IN_COUNT = MIDI_Module::CappedPortCount(client->NumberOfSources());
    realSources.clear();
    realSObjects.clear();
    for (int i = 0; i < MIDI_Module::MIDIPORT_IN_COUNT; ++i) GetOSXSource(i);
    // A source that vanished while listing leaves the count at what was named.
    MIDI_Module::MIDIPORT_IN_COUNT = static_cast<int>(realSources.size());
}

void MSBSetupDestinations() {
    if (!client) return;
    MIDI_Module::MIDIPORT_OUT_COUNT = MIDI_Module::CappedPortCount(client->NumberOfDestinations());
    realDestinations.clear();
    realDObjects.clear();
    for (int j = 0; j < MIDI_Module::MIDIPORT_OUT_COUNT; ++j) GetOSXDestination(j);
    MIDI_Module::MIDIPORT_OUT_COUNT = static_cast<int>(realDestinations.size());
}

void GetOSXSource(int index) {
    if (index < 0 || index >= MIDI_Module::kMaxPorts) return;
    const CoreMidi::Endpoint endpoint = client->GetSource(index);
    CoreMidi::Object connected;
    const QString shown = displayName(endpoint, connected);
    realSObjects.push_back(connected);
    // Position 0 of the name array is unused, so row index goes to index+1.
    MIDI_Module::MIDIPORT_IN_NAME[index + 1] = shown;
    realSources.push_back(endpoint);
}

void GetOSXDestination(int index) {
    if (index < 0 || index >= MIDI_Module::kMaxPorts) return;
    const CoreMidi::Endpoint endpoint = client->GetDestination(index);
    CoreMidi::Object connected;
    const QString shown = displayName(endpoint, connected);
    realDObjects.push_back(connected);
    MIDI_Module::MIDIPORT_OUT_NAME[index + 1] = shown;
    realDestinations.push_back(endpoint);
}

// Always resets connected first. The connection data is read as native-order 4-byte IDs; zero and
// unknown IDs are skipped, and the first found object gives both connected and the returned name.
// With 10 bytes, offsets 0 and 4 are read and the last 2 are ignored.
QString MSBGetDeviceNames(const CoreMidi::Endpoint& endpoint, CoreMidi::Object& connected) {
    connected = CoreMidi::Object{};
    if (!client) return QString();
    const std::optional<QByteArray> data = client->ConnectionUniqueID(endpoint);
    if (!data) return QString();
    // Whole 4-byte IDs only: a short tail is not read past the end of the data.
    for (qsizetype offset = 0; offset + 4 <= data->size(); offset += 4) {
        int32_t id = 0;
        std::memcpy(&id, data->constData() + offset, 4);
        if (id == 0) continue;
        const CoreMidi::Object object = client->FindObjectByUniqueID(id);
        if (!object) continue;
        connected = object;
        return client->StringProperty(object, CoreMidi::Property::Name).value_or(QString());
    }
    return QString();
}

void MIDI_IN_OSX_ACTIVATE() {
    using namespace MIDI_Module;
    // The previous source is disconnected before any new one is chosen.
    MIDI_IN_OSX_DEACTIVATE();
    if (MIDI_IN_NUMBER < 0) {
        currentSource = CoreMidi::Endpoint{};
        MIDI_IN_STRING.clear();
        return;
    }
    // An unlisted row or a missing port connects nothing and keeps the saved name.
    if (MIDI_IN_NUMBER >= static_cast<int>(realSources.size()) || !MIDIOSXPortIN) return;
    currentSource = realSources[MIDI_IN_NUMBER];
    // The instrument's own input is never the keyboard port too: thru would loop the
    // instrument back to itself.
    if (currentSourceKBD && currentSourceKBD == currentSource) {
        MIDI_KBD_OSX_DEACTIVATE();
        currentSourceKBD = CoreMidi::Endpoint{};
    }
    MIDIOSXPortIN->ConnectSource(currentSource);
    MIDI_IN_STRING = MIDIPORT_IN_NAME[MIDI_IN_NUMBER + 1];
}

void MIDI_KBD_OSX_ACTIVATE() {
    using namespace MIDI_Module;
    // If the keyboard row is the instrument's own source, the call returns before the current
    // keyboard connection is closed.
    if (MIDI_KBD_NUMBER >= 0 && MIDI_KBD_NUMBER < static_cast<int>(realSources.size()) && currentSource &&
        realSources[MIDI_KBD_NUMBER] == currentSource)
        return;  // the instrument's input: nothing opens, nothing closes
    MIDI_KBD_OSX_DEACTIVATE();
    if (MIDI_KBD_NUMBER < 0) {
        currentSourceKBD = CoreMidi::Endpoint{};
        MIDI_KBD_STRING.clear();
        return;
    }
    if (MIDI_KBD_NUMBER >= static_cast<int>(realSources.size()) || !MIDIOSXPortKbd) {
        currentSourceKBD = CoreMidi::Endpoint{};
        return;
    }
    currentSourceKBD = realSources[MIDI_KBD_NUMBER];
    MIDIOSXPortKbd->ConnectSource(currentSourceKBD);
    MIDI_KBD_STRING = MIDIPORT_IN_NAME[MIDI_KBD_NUMBER + 1];
}

void MIDI_OUT_OSX_ACTIVATE() {
    using namespace MIDI_Module;
    MidiOutQueue& queue = MidiOutQueue::instance();
    auto portLock = queue.lockPort();
    // The old name counts only while a destination is actually connected.
    const QString before = currentDest ? MIDI_OUT_STRING : QString();
    const bool valid = MIDI_OUT_NUMBER >= 0 && MIDI_OUT_NUMBER < static_cast<int>(realDestinations.size()) && outport;
    // Tells the queue which port is left and which comes next while the port lock is held, before
    // the old destination is disconnected.
    queue.leavingPort(before, valid ? MIDIPORT_OUT_NAME[MIDI_OUT_NUMBER + 1] : QString());
    MIDI_OUT_OSX_DEACTIVATE();
    if (MIDI_OUT_NUMBER < 0) {
        currentDest = CoreMidi::Endpoint{};
        MIDI_OUT_STRING.clear();
    } else if (MIDI_OUT_NUMBER >= static_cast<int>(realDestinations.size()) || !outport) {
        currentDest = CoreMidi::Endpoint{};
    } else {
        currentDest = realDestinations[MIDI_OUT_NUMBER];
        outport->ConnectSource(currentDest);
        MIDI_OUT_STRING = MIDIPORT_OUT_NAME[MIDI_OUT_NUMBER + 1];
    }
    // Messages queued for the port go on to it when it is reopened, never to another
    // (decided before the sender can hand over another piece).
    queue.outputChanged(currentDest && !before.isEmpty() && before.compare(MIDI_OUT_STRING, Qt::CaseInsensitive) == 0);
}

void MIDI_IN_OSX_DEACTIVATE() {
    if (MIDIOSXPortIN && currentSource) MIDIOSXPortIN->DisconnectSource(currentSource);
}

void MIDI_KBD_OSX_DEACTIVATE() {
    if (MIDIOSXPortKbd && currentSourceKBD) MIDIOSXPortKbd->DisconnectSource(currentSourceKBD);
    // Nothing is connected any more: the setup window's box reads this back.
    currentSourceKBD = CoreMidi::Endpoint{};
}

void MIDI_OUT_OSX_DEACTIVATE() {
    auto portLock = MidiOutQueue::instance().lockPort();
    if (outport && currentDest) outport->DisconnectSource(currentDest);
}

void ReconnectPorts() {
    // Only endpoints that are currently connected are reconnected.
    if (outport && currentDest) outport->Reconnect();
    if (MIDIOSXPortIN && currentSource) MIDIOSXPortIN->Reconnect();
    if (MIDIOSXPortKbd && currentSourceKBD) MIDIOSXPortKbd->Reconnect();
}

void KillMIDI_OSX() {
    // The quit wrote the MIDI settings with every other file before it came here.
    // What is still queued leaves before the ports close.
    if (!MidiOutQueue::instance().shutDown(MIDI_Module::kQuitDrainMs)) {
        // The output never came back from its last piece: what its sender may still use
        // is left as it is for the process end.
        MidiOutQueue::leaveForProcessEnd(
            {MIDIOSXPortIN.release(), MIDIOSXPortKbd.release(), outport.release(), client.release()});
        return;
    }
    // Holding the port lock keeps the queue from sending while ports close; each step has its own
    // try, so one that throws does not skip the rest.
    auto portLock = MidiOutQueue::instance().lockPort();
    for (auto step : {MIDI_OUT_OSX_DEACTIVATE, MIDI_IN_OSX_DEACTIVATE, MIDI_KBD_OSX_DEACTIVATE}) {
        try {
            step();
        } catch (...) {
        }
    }
    currentSource = currentSourceKBD = currentDest = CoreMidi::Endpoint{};
    try {
        MIDIOSXPortIN.reset();
        MIDIOSXPortKbd.reset();
        outport.reset();
        // The client is closed before it is destroyed; the ports were released just before.
        if (client) client->Close();
        client.reset();
    } catch (...) {
    }
}

// ------------------------------------------------------------------ output

bool MSBMIDIActionOutBytes(const QByteArray& bytes) {
    // Returns true with no client or destination, so the queue gets a success result for bytes
    // that go nowhere.
    if (!client || !currentDest) return true;  // no port chosen: nothing to send
    return client->Send(outport.get(), currentDest, CoreMidi::PacketList{bytes});
}

// The send result is dropped here.
void MSBMIDIActionOutSYX(const QByteArray& message) { MSBMIDIActionOutBytes(message); }

void MSBMIDIActionOutCC(int status, int data1, int data2) {
    QByteArray b;
    b.append(static_cast<char>(status & 0xFF));
    b.append(static_cast<char>(data1 & 0xFF));
    b.append(static_cast<char>(data2 & 0xFF));
    MSBMIDIActionOutBytes(b);
}

void MSBMIDIActionOutPR(int status, int data) {
    QByteArray b;
    b.append(static_cast<char>(status & 0xFF));
    b.append(static_cast<char>(data & 0xFF));
    MSBMIDIActionOutBytes(b);
}

void UseOutputQueue() {
    MidiOutQueue::Port port;
    // Open only when client, output port and destination all exist.
    port.isOpen = [] { return client && outport && static_cast<bool>(currentDest); };
    // The second argument is ignored.
    port.send = [](const QByteArray& bytes, bool) { return MSBMIDIActionOutBytes(bytes); };
    port.pause = [](double seconds) { Delay(seconds); };
    port.drainInline = client && client->PacedInline();
    // The Linux layer's readiness, delivery and close callbacks are added only when no platform
    // factory is set.
    if (UsesLinuxLayer()) {
        port.awaitReady = LinuxMidi::awaitOutput;
        port.ready = LinuxMidi::outputReady;
        port.lateCycles = LinuxMidi::lateCycles;
        port.awaitDelivered = LinuxMidi::awaitDelivered;
        port.lateSpell = LinuxMidi::lateSpell;
        port.closeMessage = LinuxMidi::closeOutputMessage;
    }
    MidiOutQueue::instance().setPort(std::move(port));
}

void Delay(double seconds) {
    if (client) client->Delay(seconds);
}

// ------------------------------------------------------------------ input

void InPortRead(const CoreMidi::Endpoint&, const CoreMidi::PacketList& packets) {
    // Every packet goes to the parser in the order the client delivers it.
    for (const QByteArray& p : packets) MIDI_Module::SysexFilter(p);
}

namespace {

// Length of a message by its status byte: for example 0x90 gives 3, 0xC5 gives 2 and 0xF8 gives 1.
// Data bytes, 0xF0 and 0xF7 give 0, so they are never forwarded.
int messageLength(uint8_t status) {
    if (status < 0x80) return 0;
    if (status < 0xC0) return 3;
    if (status < 0xE0) return 2;
    if (status < 0xF0) return 3;
    switch (status) {
        case 0xF0:
        case 0xF7: return 0;  // SysEx and its fragments are never passed on
        case 0xF1:
        case 0xF3: return 2;
        case 0xF2: return 3;
        default: return 1;
    }
}

}  // namespace

void KbdPortRead(const CoreMidi::Endpoint&, const CoreMidi::PacketList& packets) {
    for (const QByteArray& p : packets) {
        qsizetype i = 0;
        bool inSysex = false;
        // Walks each packet message by message. A byte is skipped alone when it has no length,
        // sits inside a SysEx run without being real-time, or starts a message cut short by the
        // packet end. For example 90 3C 64 F8 sends the note, then F8 only when ClockOn is set.
        while (i < p.size()) {
            const auto status = static_cast<uint8_t>(p[i]);
            if (status == 0xF0) inSysex = true;
            if (status == 0xF7) inSysex = false;
            const int len = messageLength(status);
            // Only real-time bytes may sit inside a SysEx run.
            if (len == 0 || (inSysex && status < 0xF8) || i + len > p.size()) {
                ++i;
                continue;
            }
            const QByteArray message = p.mid(i, len);
            i += len;
            // System messages from 0xF1 up pass through only while clock thru is on.
            if (status >= 0xF1 && !MIDI_Module::ClockOn) continue;
            MIDI_Module::Send_Short(message);
            // Note messages always have length 3, so message[2] exists.
            if (status <= 0x9F)
                MIDI_Hooks::ShowIncomingNote(status, static_cast<uint8_t>(message[1]), static_cast<uint8_t>(message[2]));
        }
    }
}

namespace {
// A row is current only when it is inside the listing and its endpoint equals the connected one.
bool isCurrent(const std::vector<CoreMidi::Endpoint>& listed, int row, const CoreMidi::Endpoint& current) {
    return current && row >= 0 && row < static_cast<int>(listed.size()) && listed[row] == current;
}
}  // namespace

bool OutputIsCurrent(int row) { return isCurrent(realDestinations, row, currentDest); }
bool InputIsCurrent(int row) { return isCurrent(realSources, row, currentSource); }
bool KeyboardIsCurrent(int row) { return isCurrent(realSources, row, currentSourceKBD); }

bool PortsNamedByClient() { return client && client->PortsNamedByClient(); }

// Open only while the client, the keyboard port and a keyboard source all exist.
bool KeyboardOpen() { return client && MIDIOSXPortKbd && static_cast<bool>(currentSourceKBD); }

// Reads the live counts from the client, clipped as the listings are, without touching the stored
// lists.
int CurrentSourceCount() { return client ? MIDI_Module::CappedPortCount(client->NumberOfSources()) : 0; }
int CurrentDestinationCount() { return client ? MIDI_Module::CappedPortCount(client->NumberOfDestinations()) : 0; }

}  // namespace MIDI_OSX_Module
