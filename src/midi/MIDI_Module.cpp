#include "midi/MIDI_Module.h"

#include <algorithm>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/EditBufferRequests.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_OSX_Module.h"
#include "midi/MIDI_PC_Module.h"
#include "platform/midi/LinuxMidiLayer.h"
#include "params/Zuruzov_DA1_Module.h"
#include "core/KeyPianoSettings.h"

namespace MIDI_Module {

int MIDI_IN_NUMBER = -1;
int MIDI_OUT_NUMBER = -1;
int MIDI_KBD_NUMBER = -1;
QString MIDI_IN_STRING;
QString MIDI_OUT_STRING;
QString MIDI_KBD_STRING;
std::array<QString, kMaxPorts + 1> MIDIPORT_IN_NAME;
std::array<QString, kMaxPorts + 1> MIDIPORT_OUT_NAME;
int MIDIPORT_IN_COUNT = 0;
int MIDIPORT_OUT_COUNT = 0;

bool ClockOn = false;
bool RealTmCnt = false;
bool VsysexOn = false;
bool CCMapActive = false;
int Win_MIDI_IO = 0;
int Receive_TYPE = -1;
QByteArray SYSEXSTR;

int PAR_MSB = 255;
int PAR_LSB = 255;
int VAL_MSB = 0;
int VAL_LSB = 0;
int PAR_ON = 0;
ColClass PRMC;
QByteArray sMIDIMes;

int CappedPortCount(int count) { return count < 0 ? 0 : (count > kMaxPorts ? kMaxPorts : count); }

void MatchSavedPorts() {
    auto sameName = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    MIDI_IN_NUMBER = -1;
    MIDI_OUT_NUMBER = -1;
    MIDI_KBD_NUMBER = -1;
    for (int i = 0; i < MIDIPORT_IN_COUNT; ++i) {
        if (sameName(MIDI_IN_STRING, MIDIPORT_IN_NAME[i + 1])) MIDI_IN_NUMBER = i;
        if (sameName(MIDI_KBD_STRING, MIDIPORT_IN_NAME[i + 1])) MIDI_KBD_NUMBER = i;
    }
    for (int j = 0; j < MIDIPORT_OUT_COUNT; ++j)
        if (sameName(MIDI_OUT_STRING, MIDIPORT_OUT_NAME[j + 1])) MIDI_OUT_NUMBER = j;
}

namespace {

inline uint8_t byteOf(int v) { return static_cast<uint8_t>(v & 0xFF); }

}  // namespace

// ------------------------------------------------------------------ senders

namespace {
QByteArray threeBytes(int status, int data1, int data2) {
    QByteArray b;
    b.append(static_cast<char>(byteOf(status)));
    b.append(static_cast<char>(byteOf(data1)));
    b.append(static_cast<char>(byteOf(data2)));
    return b;
}
}  // namespace

Ticket Send_CC(int status, int data1, int data2) {
    StartPendingMIDI();
    return MidiOutQueue::instance().shortMessage(threeBytes(status, data1, data2));
}

Ticket Send_Short(const QByteArray& message) {
    if (message.isEmpty() || message.size() > 3) return 0;
    StartPendingMIDI();
    return MidiOutQueue::instance().shortMessage(message);
}

Ticket Send_NRPN(int number, int value) {
    // An NRPN number has 14 bits; anything else would send a wrong parameter.
    if (number < 0 || number > 16383) return 0;
    const int status = 0xB0 + (Key_Piano_Module::MIDI_CH & 0x0F);
    const int high = number / 128;
    const int low = number - 128 * high;
    int coarse = 0;
    int fine = 0;
    if (value >= 0 && value <= 511) {
        coarse = value / 128;
        fine = value - 128 * coarse;
    }
    // Four control changes, queued as one item so that nothing comes between them.
    StartPendingMIDI();
    const Ticket ticket = MidiOutQueue::instance().shortMessages(
        {threeBytes(status, 99, high), threeBytes(status, 98, low), threeBytes(status, 6, coarse),
         threeBytes(status, 38, fine)});
    if (ticket != 0) EditBufferRequests::nrpnSent(number, coarse * 128 + fine);
    return ticket;
}

Ticket Send_PR(int status, int program) {
    QByteArray two;
    two.append(static_cast<char>(byteOf(status)));
    two.append(static_cast<char>(byteOf(program)));
    StartPendingMIDI();
    return MidiOutQueue::instance().block(two);
}

Ticket Send_sysex(const QByteArray& message) {
    StartPendingMIDI();
    return MidiOutQueue::instance().sysex(message);
}

Ticket Send_Edit_Dump(const QByteArray& message) {
    StartPendingMIDI();
    const Ticket ticket = MidiOutQueue::instance().editBufferDump(message);
    if (ticket != 0) EditBufferRequests::editDumpSent(message);
    return ticket;
}

void Seq_Start_Stop(int) {}

void Show_MIDI_Setup() {
    MIDI_IO_Core::instance();
    if (MIDI_Hooks::ShowMIDISetup) MIDI_Hooks::ShowMIDISetup();
}

// ------------------------------------------------------------------ receive parser

namespace {

void controlChange(int controller, int value) {
    switch (controller) {
        case 99: PAR_MSB = value; break;
        case 98: PAR_LSB = value; break;
        case 6: VAL_MSB = value; break;
        case 38:
            VAL_LSB = value;
            PAR_ON = 1;
            PRMC.Add(PAR_MSB * 128 + PAR_LSB, VAL_MSB * 128 + VAL_LSB);
            MIDI_IO_Core::instance().ArmDrain();
            break;
        case 32:
            // Only the instrument's ten banks address a stored program.
            if (value < 0 || value > 9) break;
            *MIDI_Hooks::Cur_SBn = value;
            PAR_ON = 2;
            PRMC.AddSelection(*MIDI_Hooks::Cur_SBn, *MIDI_Hooks::Cur_SPr);
            MIDI_IO_Core::instance().ArmDrain();
            break;
        default: break;
    }
}

void dispatchSysex() {
    // Emptied before dispatch, so a later orphan continuation is dropped and a
    // dispatcher that fails cannot leave a half-used buffer behind.
    const QByteArray message = sMIDIMes;
    sMIDIMes.clear();
    if (MIDI_Hooks::MIDIExclRec) MIDI_Hooks::MIDIExclRec(message);
}

}  // namespace

void SepMess(const QByteArray& packet) {
    for (qsizetype at = 0; at + 2 < packet.size(); at += 3)
        controlChange(static_cast<uint8_t>(packet[at + 1]), static_cast<uint8_t>(packet[at + 2]));
}

void SysexFilter(const QByteArray& packet) {
    if (packet.isEmpty()) return;
    const auto status = static_cast<uint8_t>(packet[0]);
    const auto at = [&](int i) { return static_cast<uint8_t>(packet[i]); };

    if (status >= 0xB0 && status <= 0xBF) {
        if (packet.size() > 3) {
            SepMess(packet);
        } else if (packet.size() == 3) {
            controlChange(at(1), at(2));
        }
        return;
    }
    if (status >= 0xC0 && status <= 0xCF) {
        if (packet.size() < 2) return;
        const int program = at(1);
        if (program > 98) return;  // no stored program has that number
        *MIDI_Hooks::Cur_SPr = program;
        PAR_ON = 2;
        PRMC.AddSelection(*MIDI_Hooks::Cur_SBn, *MIDI_Hooks::Cur_SPr);
        MIDI_IO_Core::instance().ArmDrain();
        return;
    }
    if (status >= 0x80 && status <= 0x9F) {
        if (packet.size() < 2) return;
        MIDI_Hooks::ShowIncomingNote(status, at(1), packet.size() > 2 ? at(2) : 0);
        return;
    }
    if (status == 0xFA) {
        Seq_Start_Stop(11);
        return;
    }
    if (status == 0xFC) {
        Seq_Start_Stop(10);
        return;
    }
    if (status == 0xF0 || status < 0x80 || status == 0xF7) {
        // Real-time bytes (F8-FF) may come in the middle of a system-exclusive message,
        // and some MIDI services leave them inside its bytes: each is a message of its
        // own, handled after the bytes around it.
        const auto realTime = [](char c) { return static_cast<uint8_t>(c) >= 0xF8; };
        if (std::any_of(packet.begin(), packet.end(), realTime)) {
            QByteArray rest;
            QByteArray singles;
            rest.reserve(packet.size());
            for (char c : packet) (realTime(c) ? singles : rest).append(c);
            if (!rest.isEmpty()) SysexFilter(rest);
            for (char c : singles) SysexFilter(QByteArray(1, c));
            return;
        }
    }
    if (status == 0xF0) {
        if (packet.size() > kMaxSysex) {
            sMIDIMes.clear();
            return;
        }
        sMIDIMes = packet;
        if (at(packet.size() - 1) == 0xF7) dispatchSysex();
        return;
    }
    if (status < 0x80 || status == 0xF7) {
        if (sMIDIMes.isEmpty()) return;  // no message begun
        if (sMIDIMes.size() + packet.size() > kMaxSysex) {
            sMIDIMes.clear();
            return;
        }
        sMIDIMes += packet;
        if (at(packet.size() - 1) == 0xF7) dispatchSysex();
        return;
    }
    // Clock, aftertouch, pitch bend and other system messages: nothing.
}

void ResetReceiveState() {
    PAR_MSB = 255;
    PAR_LSB = 255;
    VAL_MSB = 0;
    VAL_LSB = 0;
    PAR_ON = 0;
    PRMC.Clear();
    sMIDIMes.clear();
}

// ------------------------------------------------------------------ start and stop

void InstallHooks() {
    Zuruzov_DA1_Module::SendNrpnHook = [](int64_t number, int64_t value) {
        Send_NRPN(static_cast<int>(number), static_cast<int>(value));
    };
    Zuruzov_DA1_Module::ResetReceivedNrpnHook = [] {
        PAR_MSB = 255;
        PAR_LSB = 255;
    };
}

namespace {
bool g_startPending = false;
}

void StartMIDILater() { g_startPending = true; }

void PrepareMIDIAhead() {
    if (!g_startPending) return;
    if (!(Declarations::MACX ? MIDI_OSX_Module::UsesLinuxLayer() : MIDI_PC_Module::UsesLinuxLayer())) return;
    LinuxMidi::checkAhead();
}

bool MIDIReadyToStart() { return LinuxMidi::readyToStart(); }

// A message sent before the MIDI stage starts MIDI, but never waits for the service
// check on the event loop (a stopped JACK server answers it only at its bound): until
// the check has answered it is not sent, as while MIDI is off-line.
void StartPendingMIDI() {
    if (g_startPending && MIDIReadyToStart()) StartMIDI();
}

namespace {
bool g_running = false;  // started and not closed yet
}

void StartMIDI() {
    g_startPending = false;
    g_running = true;
    InstallHooks();
    const bool linuxLayer = Declarations::MACX ? MIDI_OSX_Module::UsesLinuxLayer() : MIDI_PC_Module::UsesLinuxLayer();
    // A MIDI service that fails under the editor takes it off-line as a lost port does:
    // the lists are read again (and hold nothing of it) and the instrument is polled.
    if (linuxLayer)
        LinuxMidi::whenServiceLost([] {
            if (g_running) MIDI_IO_Core::instance().DisplayDevices();
        });
    try {
        if (Declarations::MACX)
            MIDI_OSX_Module::Initialize_MIDI_OSX();
        else
            MIDI_PC_Module::Initialize_MIDI_PC();
    } catch (...) {
        // A MIDI system that fails must not stop the editor from starting.
    }
}

bool SaveMIDISettings() {
    if (g_startPending) {
        // Never started: its settings file was never read, so it is not written. Nothing
        // waits for the service check here: CloseMIDI lets it go.
        g_startPending = false;
        return true;
    }
    if (!g_running) return true;
    try {
        return Declaration_Module::ReadWriteMIDI(QStringLiteral("W"));
    } catch (...) {
    }
    return false;
}

void CloseMIDI() {
    if (g_startPending) SaveMIDISettings();  // called off: nothing to write or close
    if (g_running) {
        g_running = false;
        try {
            if (Declarations::MACX)
                MIDI_OSX_Module::KillMIDI_OSX();
            else
                MIDI_PC_Module::KillMIDI_PC();
        } catch (...) {
        }
    }
    LinuxMidi::closeService();
}

void BindSettings() {
    static Declaration_Module::MidiSettings transport{&MIDI_IN_NUMBER, &MIDI_OUT_NUMBER, &MIDI_KBD_NUMBER,
                                                      &MIDI_IN_STRING, &MIDI_KBD_STRING, &MIDI_OUT_STRING,
                                                      &ClockOn,        &RealTmCnt,       &VsysexOn};
    Declaration_Module::midiSettings = &transport;
    // Before the first listing every index from -1 up is kept; the back end matches
    // the stored names when it starts.
    Declaration_Module::PortListed = [](int kind, int index) {
        const int count = kind == 1 ? MIDIPORT_OUT_COUNT : MIDIPORT_IN_COUNT;
        return index >= -1 && (count == 0 || index < count);
    };
}

}  // namespace MIDI_Module
