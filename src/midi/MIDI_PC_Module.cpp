/*
 * Runs the device-based MIDI back end. It reads the saved port numbers, lists devices through a
 * platform built on first use, opens the instrument input, the output and the keyboard input by
 * index, and points the shared output queue at the output device. Outgoing bytes reach the device
 * only when the queue calls sendPiece. Incoming short and long messages go to the SysEx filter,
 * and keyboard channel messages are echoed through Send_CC. The open flags and openInIndex track
 * what is open, so each activation closes the previous device first and keeps the keyboard off the
 * instrument's input.
 */
#include "midi/MIDI_PC_Module.h"

#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "core/Declaration_Module.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MidiOutQueue.h"
#include "platform/midi/LinuxMidiLayer.h"

namespace MIDI_PC_Module {

// Each ACTIVATE replaces its pointer with a new object. DEACTIVATE only closes the object, and
// KillMIDI_PC resets or releases them all.
std::unique_ptr<WinMidi::Midi> MIDI_PC_CLIENT;
std::unique_ptr<WinMidi::InputDevice> MIDI_PC_INPUT_IN;
std::unique_ptr<WinMidi::OutputDevice> MIDI_PC_OUTPUT_OUT;
std::unique_ptr<WinMidi::InputDevice> MIDI_PC_INPUT_KBD;

namespace {

// Empty means the system platform is built and UsesLinuxLayer is true.
std::function<std::unique_ptr<WinMidi::Platform>()> platformFactory;
// Built lazily by thePlatform. SetPlatform clears it, so the next call builds it from the new
// factory.
std::unique_ptr<WinMidi::Platform> platform;
// Set only after both Open and Start succeed. The deactivate calls clear them whether or not a
// device existed.
bool inOpen = false;
bool outOpen = false;
bool kbdOpen = false;
// The keyboard check compares against this as well as MIDI_IN_NUMBER, because the number can
// change after the input was opened.
int openInIndex = -1;  // device index the instrument input was opened with

WinMidi::Platform& thePlatform() {
    if (!platform) platform = platformFactory ? platformFactory() : WinMidi::createSystemPlatform();
    return *platform;
}

// Called by the queue's sender. With no device it reports success. A false result makes the queue
// drop everything waiting and mark the output failed.
bool sendPiece(const QByteArray& bytes, bool shortMessage) {
    if (!OutputOpen()) return true;  // no device: nothing to send
    WinMidi::OutputDevice& out = *MIDI_PC_OUTPUT_OUT;
    if (shortMessage) {
        // Short messages are padded to three bytes: a program change C0 05 goes out as C0, 05, 00.
        const auto at = [&](int i) { return i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0; };
        out.SendMessage(at(0), at(1), at(2));
    } else {
        out.SendData(bytes);
    }
    return out.Lasterror() == 0;
}

void useOutputQueue() {
    MidiOutQueue::Port port;
    port.isOpen = [] { return OutputOpen(); };
    port.send = sendPiece;
    // When the platform paces inline, the queue sends on the caller's thread instead of its sender
    // thread.
    port.drainInline = thePlatform().PacedInline();
    // The readiness, late-cycle and message-closing hooks are set only for the default platform.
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

}  // namespace

bool UsesLinuxLayer() { return !platformFactory; }

// Takes effect the next time thePlatform is called, for example in the next GetDeviceNamesPC.
void SetPlatform(std::function<std::unique_ptr<WinMidi::Platform>()> factory) {
    platformFactory = std::move(factory);
    platform.reset();
}

void Initialize_MIDI_PC() {
    using namespace MIDI_Module;
    // The settings are read first so that the saved numbers are known, and the queue gets its port
    // before any device opens.
    Declaration_Module::ReadWriteMIDI(QStringLiteral("R"));
    useOutputQueue();
    MIDI_IO_Core::instance().WinMIDITimer.start();
    GetDeviceNamesPC();

    // Runs after the listing, so it sees the current device names.
    MatchSavedPorts();

    // The output opens before the keyboard, which connects to it. The input also opens before the
    // keyboard, so the keyboard check can see the open input.
    if (MIDI_OUT_NUMBER > -1) MIDI_OUT_PC_ACTIVATE();
    if (MIDI_IN_NUMBER > -1) MIDI_IN_PC_ACTIVATE();
    if (MIDI_KBD_NUMBER > -1) MIDI_KBD_PC_ACTIVATE();

    MIDI_IO_Core::instance().SearchForIF.start();
}

// Builds a new client on each call. Names are stored one slot up: device 0 goes into slot 1. A
// device with no name leaves that slot as it was.
void GetDeviceNamesPC() {
    using namespace MIDI_Module;
    MIDI_PC_CLIENT = thePlatform().NewMidi();
    MIDIPORT_IN_COUNT = MIDI_Module::CappedPortCount(MIDI_PC_CLIENT->NumberOfMidiInputDevices());
    for (int i = 0; i < MIDIPORT_IN_COUNT; ++i)
        if (auto name = MIDI_PC_CLIENT->InputDeviceName(i)) MIDIPORT_IN_NAME[i + 1] = *name;
    MIDIPORT_OUT_COUNT = MIDI_Module::CappedPortCount(MIDI_PC_CLIENT->NumberOfMidiOutputDevices());
    for (int j = 0; j < MIDIPORT_OUT_COUNT; ++j)
        if (auto name = MIDI_PC_CLIENT->OutputDeviceName(j)) MIDIPORT_OUT_NAME[j + 1] = *name;
}

void MIDI_IN_PC_ACTIVATE() {
    using namespace MIDI_Module;
    // The old input is closed first, so any failure below leaves nothing open.
    MIDI_IN_PC_DEACTIVATE();
    if (MIDI_IN_NUMBER < 0 || MIDI_IN_NUMBER >= MIDIPORT_IN_COUNT) return;
    // The instrument's own input is never the keyboard port too.
    if (kbdOpen && MIDI_KBD_NUMBER == MIDI_IN_NUMBER) MIDI_KBD_PC_DEACTIVATE();
    MIDI_PC_INPUT_IN = thePlatform().NewInput();
    MIDI_PC_INPUT_IN->DeviceData = InDeviceData;
    MIDI_PC_INPUT_IN->DeviceLongData = InDeviceLongData;
    MIDI_PC_INPUT_IN->Open(MIDI_IN_NUMBER, 65536);
    if (MIDI_PC_INPUT_IN->Lasterror() != 0) return;
    MIDI_PC_INPUT_IN->Start();
    // A failed Start closes the device, so inOpen stays false.
    if (MIDI_PC_INPUT_IN->Lasterror() != 0) {
        MIDI_PC_INPUT_IN->Close();
        return;
    }
    inOpen = true;
    openInIndex = MIDI_IN_NUMBER;
    MIDI_IN_STRING = MIDIPORT_IN_NAME[MIDI_IN_NUMBER + 1];
}

void MIDI_OUT_PC_ACTIVATE() {
    using namespace MIDI_Module;
    MidiOutQueue& queue = MidiOutQueue::instance();
    {
        // Holding the port lock means the sender hands over no piece while the device is swapped.
        auto portLock = queue.lockPort();
        const QString before = outOpen ? MIDI_OUT_STRING : QString();
        const bool valid = MIDI_OUT_NUMBER >= 0 && MIDI_OUT_NUMBER < MIDIPORT_OUT_COUNT;
        // When the name changes inside an open SysEx message, that message is closed with F7 on
        // the old port.
        queue.leavingPort(before, valid ? MIDIPORT_OUT_NAME[MIDI_OUT_NUMBER + 1] : QString());
        MIDI_OUT_PC_DEACTIVATE();
        if (valid) {
            MIDI_PC_OUTPUT_OUT = thePlatform().NewOutput();
            MIDI_PC_OUTPUT_OUT->Open(MIDI_OUT_NUMBER);
            if (MIDI_PC_OUTPUT_OUT->Lasterror() == 0) {
                outOpen = true;
                MIDI_OUT_STRING = MIDIPORT_OUT_NAME[MIDI_OUT_NUMBER + 1];
            }
        }
        // Messages queued for the device go on to it when it is reopened, never to another
        // (decided before the sender can hand over another piece).
        queue.outputChanged(outOpen && !before.isEmpty() && before.compare(MIDI_OUT_STRING, Qt::CaseInsensitive) == 0);
    }
}

void MIDI_KBD_PC_ACTIVATE() {
    using namespace MIDI_Module;
    // Refuses the index the instrument input uses or has open. Refusing does not close an already
    // open keyboard.
    if (MIDI_KBD_NUMBER < 0 || MIDI_KBD_NUMBER == MIDI_IN_NUMBER ||
        (inOpen && MIDI_KBD_NUMBER == openInIndex) || MIDI_KBD_NUMBER >= MIDIPORT_IN_COUNT)
        return;
    MIDI_KBD_PC_DEACTIVATE();
    MIDI_PC_INPUT_KBD = thePlatform().NewInput();
    MIDI_PC_INPUT_KBD->DeviceData = KbdDeviceData;
    MIDI_PC_INPUT_KBD->Open(MIDI_KBD_NUMBER, 1024);
    // Connected to the output when one is open, otherwise to none.
    if (MIDI_PC_INPUT_KBD->Lasterror() == 0) MIDI_PC_INPUT_KBD->Connect(outOpen ? MIDI_PC_OUTPUT_OUT.get() : nullptr);
    if (MIDI_PC_INPUT_KBD->Lasterror() != 0) return;
    MIDI_PC_INPUT_KBD->Start();
    if (MIDI_PC_INPUT_KBD->Lasterror() != 0) {
        MIDI_PC_INPUT_KBD->Close();
        return;
    }
    kbdOpen = true;
    MIDI_KBD_STRING = MIDIPORT_IN_NAME[MIDI_KBD_NUMBER + 1];
}

void MIDI_IN_PC_DEACTIVATE() {
    if (MIDI_PC_INPUT_IN) MIDI_PC_INPUT_IN->Close();
    inOpen = false;
    openInIndex = -1;
}

void MIDI_OUT_PC_DEACTIVATE() {
    // Takes the port lock so that no piece goes to a device while it closes.
    auto portLock = MidiOutQueue::instance().lockPort();
    if (MIDI_PC_OUTPUT_OUT) MIDI_PC_OUTPUT_OUT->Close();
    outOpen = false;
}

void MIDI_KBD_PC_DEACTIVATE() {
    if (MIDI_PC_INPUT_KBD) MIDI_PC_INPUT_KBD->Close();
    kbdOpen = false;
}

void KillMIDI_PC() {
    // The quit wrote the MIDI settings with every other file before it came here.
    // What is still queued leaves before the devices close.
    if (!MidiOutQueue::instance().shutDown(MIDI_Module::kQuitDrainMs)) {
        // The output never came back from its last piece: what its sender may still use
        // is left as it is for the process end.
        MidiOutQueue::leaveForProcessEnd({MIDI_PC_INPUT_IN.release(), MIDI_PC_INPUT_KBD.release(),
                                          MIDI_PC_OUTPUT_OUT.release(), MIDI_PC_CLIENT.release(), platform.release()});
        return;
    }
    auto portLock = MidiOutQueue::instance().lockPort();
    // Exceptions are swallowed so that one failing close does not skip the others.
    for (auto step : {MIDI_IN_PC_DEACTIVATE, MIDI_OUT_PC_DEACTIVATE, MIDI_KBD_PC_DEACTIVATE}) {
        try {
            step();
        } catch (...) {
        }
    }
    try {
        if (MIDI_IO_Core::exists()) MIDI_IO_Core::instance().WinMIDITimer.stop();
        // The devices are destroyed before the client and the platform that made them.
        MIDI_PC_INPUT_IN.reset();
        MIDI_PC_INPUT_KBD.reset();
        MIDI_PC_OUTPUT_OUT.reset();
        MIDI_PC_CLIENT.reset();
        platform.reset();
    } catch (...) {
    }
}

// The first and last arguments are ignored. Status 0x90, 60, 100 becomes the bytes 90 3C 64.
void InDeviceData(int, int status, int data1, int data2, int) {
    QByteArray b;
    b.append(static_cast<char>(status & 0xFF));
    b.append(static_cast<char>(data1 & 0xFF));
    b.append(static_cast<char>(data2 & 0xFF));
    MIDI_Module::SysexFilter(b);
}

void InDeviceLongData(int, const QByteArray& data) { MIDI_Module::SysexFilter(data); }

void KbdDeviceData(int, int status, int data1, int data2, int) {
    // Thru goes through the output queue like everything else, behind what waits there.
    if (status < 0xF0) MIDI_Module::Send_CC(status, data1, data2);
    MIDI_Hooks::ShowIncomingNote(status, data1, data2);
}

bool KeyboardOpen() { return kbdOpen; }
// False until a platform has been built.
bool PortsNamedByClient() { return platform && platform->PortsNamedByClient(); }
bool OutputOpen() { return outOpen && MIDI_PC_OUTPUT_OUT; }
// Zero before the first listing creates a client.
int CurrentInputCount() { return MIDI_PC_CLIENT ? MIDI_Module::CappedPortCount(MIDI_PC_CLIENT->NumberOfMidiInputDevices()) : 0; }
int CurrentOutputCount() { return MIDI_PC_CLIENT ? MIDI_Module::CappedPortCount(MIDI_PC_CLIENT->NumberOfMidiOutputDevices()) : 0; }

}  // namespace MIDI_PC_Module
