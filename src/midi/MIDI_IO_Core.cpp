/*
 * Runs the MIDI transport's timers and port choices in one QObject owned by the application.
 * Received NRPNs and program selections wait in MIDI_Module::PRMC until a single-shot 10 ms timer
 * drains them to the edit buffer, the sequencer state or the global-settings hooks. The instrument
 * search, the 500 ms status blink with its device relisting, and the port list and checkbox
 * handlers open ports and emit selectionChanged or listsChanged for the window. Status text,
 * colour, weight and visibility go out together through emitStatus.
 */
#include "midi/MIDI_IO_Core.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/EditBufferRequests.h"
#include "midi/KeyState.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "midi/MIDI_PC_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "core/KeyPianoSettings.h"

namespace {
// Owned by the application object, so it goes before Qt does.
QPointer<MIDI_IO_Core>& holder() {
    // QPointer turns null once the application object deletes the core, so exists() then reports
    // false and instance() creates another.
    static QPointer<MIDI_IO_Core> core;
    return core;
}

// The back end in use, as Declarations::MACX chooses it.
void activateIn() { Declarations::MACX ? MIDI_OSX_Module::MIDI_IN_OSX_ACTIVATE() : MIDI_PC_Module::MIDI_IN_PC_ACTIVATE(); }
void activateOut() {
    Declarations::MACX ? MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE() : MIDI_PC_Module::MIDI_OUT_PC_ACTIVATE();
}
void activateKbd() {
    Declarations::MACX ? MIDI_OSX_Module::MIDI_KBD_OSX_ACTIVATE() : MIDI_PC_Module::MIDI_KBD_PC_ACTIVATE();
}
void deactivateKbd() {
    Declarations::MACX ? MIDI_OSX_Module::MIDI_KBD_OSX_DEACTIVATE() : MIDI_PC_Module::MIDI_KBD_PC_DEACTIVATE();
}
bool keyboardOpen() { return Declarations::MACX ? MIDI_OSX_Module::KeyboardOpen() : MIDI_PC_Module::KeyboardOpen(); }
void poll() {
    if (MIDI_Hooks::Poll) MIDI_Hooks::Poll();
}

// Row of the saved name in a fresh listing (the current row when it still bears the
// name, since two ports may share one), or -1.
int rowOfName(const QString& saved, int current, const std::array<QString, MIDI_Module::kMaxPorts + 1>& names,
              int count) {
    // An empty saved name means no port was chosen, so no row is selected.
    if (saved.isEmpty()) return -1;
    // names is offset by one, so row r's name sits at names[r + 1]. Preferring the current row
    // keeps a choice among same-named ports: with two ports named X and current 1, the result
    // stays 1 instead of becoming 0.
    if (current >= 0 && current < count && names[current + 1].compare(saved, Qt::CaseInsensitive) == 0) return current;
    for (int i = 0; i < count; ++i)
        if (names[i + 1].compare(saved, Qt::CaseInsensitive) == 0) return i;
    return -1;
}
}  // namespace

MIDI_IO_Core& MIDI_IO_Core::instance() {
    auto& core = holder();
    if (!core) core = new MIDI_IO_Core();
    return *core;
}

bool MIDI_IO_Core::exists() { return !holder().isNull(); }

MIDI_IO_Core::MIDI_IO_Core() : QObject(QCoreApplication::instance()) {
    // The drain waits 10 ms after the first queued input and the search waits 1 s. The connection
    // timer ticks every 500 ms for the status blink, and the PC idle call runs every 100 ms.
    PArMIDITimer.setInterval(10);
    PArMIDITimer.setSingleShot(true);
    SearchForIF.setInterval(1000);
    SearchForIF.setSingleShot(true);
    TimerConn.setInterval(500);
    WinMIDITimer.setInterval(100);
    TimerNote.setInterval(10);
    TimerNote.setTimerType(Qt::PreciseTimer);  // a released key's note-off within about 10 ms
    connect(&PArMIDITimer, &QTimer::timeout, this, &MIDI_IO_Core::PArMIDITimer_Action);
    connect(&SearchForIF, &QTimer::timeout, this, &MIDI_IO_Core::SearchForIF_Action);
    connect(&TimerConn, &QTimer::timeout, this, &MIDI_IO_Core::TimerConn_Action);
    connect(&WinMIDITimer, &QTimer::timeout, this, &MIDI_IO_Core::WinMIDITimer_Action);
    connect(&TimerNote, &QTimer::timeout, this, &MIDI_IO_Core::TimerNote_Action);
    reset();
}

void MIDI_IO_Core::reset() {
    PArMIDITimer.stop();
    SearchForIF.stop();
    WinMIDITimer.stop();
    TimerNote.stop();
    RecordingOn = 0;
    m_lostIn = m_lostOut = m_lostKbd = false;
    SelIn = SelOut = SelKbd = -1;
    KbdTicked = false;
    MIDI_Module::Win_MIDI_IO = 1;
    // Nothing has answered this start yet: the search looks for the instrument again.
    Declaration_Module::offline = false;
    TimerConn.start();
    StatC_Open();
}

void MIDI_IO_Core::StatC_Open() {
    StatText = Declarations::MACX ? QString::fromLatin1(kMacHint) : QString::fromLatin1(kNeutralText);
    StatColor = 0xFFFFFF;
    StatBold = false;
    StatVisible = true;
    emitStatus();
}

// ------------------------------------------------------------------ drain

void MIDI_IO_Core::ArmDrain() {
    // Not restarted while armed, so a steady stream of input cannot postpone the drain.
    if (!PArMIDITimer.isActive()) PArMIDITimer.start();
}

void MIDI_IO_Core::PArMIDITimer_Action() {
    PArMIDITimer.stop();
    MIDI_Module::PAR_ON = 0;
    ColClass& queue = MIDI_Module::PRMC;
    if (queue.Count() == 0) return;
    // The busy guard is taken only when there is work and is held for the whole drain. Each entry
    // is copied and removed before it runs, so work that queues more entries is drained by the
    // same loop.
    Declarations::BusyGuard busy;
    while (queue.Count() > 0) {
        const ColClass::Entry entry = queue.Front();
        queue.Remove();
        try {
            if (entry.selection)
                loadSelection(entry.A, entry.B);
            else
                FirePar(entry.A, entry.B);
        } catch (...) {
            // One change that cannot be applied must not block the ones behind it.
        }
    }
}

void MIDI_IO_Core::loadSelection(int64_t bank, int64_t program) {
    // Banks 0-9 and programs 0-98 are the stored slots. Any other slot, or a stored program whose
    // data is not exactly TRZ_program::kSize bytes, leaves the edit buffer untouched.
    if (bank < 0 || bank > 9 || program < 0 || program > 98) return;
    const TRZ_program& stored = Declaration_Module::EVL_PROG[bank][program];
    if (stored.Data.size() != TRZ_program::kSize) return;
    Declaration_Module::EVL_EDIT.CopyFrom(stored);
    MIDI_Hooks::Display_Sound();
}

void MIDI_IO_Core::FirePar(int64_t number, int64_t value) {
    const int n = static_cast<int>(number);
    const int v = static_cast<int>(value);
    auto requestEditBuffer = [] {
        MIDI_Hooks::Dump_Reqest(6, 0, 0);
    };
    auto closeNotice = [] {
        if (Declaration_Module::RecWarn_ON) MIDI_Hooks::globalSettings->closeRecWarn();
    };
    // NRPN 168 sets the sequencer state. While RecordingOn is 1, it also ends recording: the
    // notice closes and the edit buffer is requested with command 6.
    if (number == 168) {
        Zuruzov_DA1_Module::Set_Sequencer_OnOff(v, false);
        if (RecordingOn == 1) {
            RecordingOn = 0;
            closeNotice();
            requestEditBuffer();
        }
        return;
    }
    // NRPN 172 carries the recording state itself: any nonzero value opens the notice unless it is
    // already open, and 0 closes it and requests the edit buffer, as 168 does.
    if (number == 172) {
        RecordingOn = value;
        if (value != 0) {
            if (!Declaration_Module::RecWarn_ON) MIDI_Hooks::globalSettings->showRecWarn();
        } else {
            closeNotice();
            requestEditBuffer();
        }
        return;
    }
    // Numbers below 1024 are program parameters: the value must fit a byte and the number must map
    // to a program byte. A value of 300, or an unmapped number, is dropped before any undo step.
    if (number >= 0 && number < 1024) {
        if (value < 0 || value > 255) return;  // a program byte holds 0-255
        const int index = EditBufferRequests::programByteOf(n);
        if (index < 0) return;
        if (index < 100) MIDI_Hooks::SetUndo(index);
        MIDI_Hooks::SetParamChange(index, v);
        return;
    }
    // Globals 1024-1049 and quick-program slots 1050-1075 go to the global-settings hooks;
    // negative numbers and those above 1075 fall through and are ignored.
    if (number >= 1024 && number <= 1049) {
        MIDI_Hooks::globalSettings->parameter(n, v);
        return;
    }
    if (number >= 1050 && number <= 1075) {
        MIDI_Hooks::globalSettings->quickProgram(n, v);
        return;
    }
}

// ------------------------------------------------------------------ search and status

void MIDI_IO_Core::SearchForIF_Action() {
    using namespace MIDI_Module;
    SearchForIF.stop();
    if (Declaration_Module::offline) return;
    const QString sought = Declarations::MACX ? QStringLiteral("vavede da-1:vavede da-1") : QStringLiteral("vavede da-1");
    // Where a device's ports bear names of their own under the device's name ("Vavede
    // DA-1:Vavede DA-1 MIDI 1" on ALSA), the device's name alone is enough.
    const bool byClient =
        Declarations::MACX ? MIDI_OSX_Module::PortsNamedByClient() : MIDI_PC_Module::PortsNamedByClient();
    // A port matches on its whole name, ignoring case, or, where ports are named by client, on the
    // part before the first colon.
    const auto matches = [&](const QString& name) {
        if (name.compare(sought, Qt::CaseInsensitive) == 0) return true;
        return byClient && name.section(QLatin1Char(':'), 0, 0).compare(QLatin1String("vavede da-1"),
                                                                        Qt::CaseInsensitive) == 0;
    };
    // Port names are stored one-based, so list index i becomes port number i - 1. Every matching
    // input is opened in turn, which leaves the last match chosen, while only the first matching
    // output is opened and polled.
    for (int i = 1; i <= MIDIPORT_IN_COUNT; ++i) {
        if (matches(MIDIPORT_IN_NAME[i])) {
            MIDI_IN_NUMBER = i - 1;
            activateIn();
        }
    }
    for (int j = 1; j <= MIDIPORT_OUT_COUNT; ++j) {
        if (matches(MIDIPORT_OUT_NAME[j])) {
            MIDI_OUT_NUMBER = j - 1;
            activateOut();
            poll();
            break;
        }
    }
    KbdTicked = keyboardOpen();
    emit selectionChanged();
}

// The connection timer is restarted only when it is idle, so repeated calls do not reset the blink
// phase.
void MIDI_IO_Core::SetOffLine() {
    StatVisible = true;
    StatText = QString::fromLatin1(kNotConnected);
    StatColor = 0xFF5959;
    StatBold = true;
    if (!TimerConn.isActive()) TimerConn.start();
    emitStatus();
}

void MIDI_IO_Core::SetOnLine() {
    StatVisible = true;
    StatText = QString::fromLatin1(kOnline);
    StatColor = 0xFFFFFF;
    StatBold = false;
    TimerConn.stop();
    emitStatus();
}

void MIDI_IO_Core::SetStatusText(const QString& text) {
    StatText = text;
    emitStatus();
}

void MIDI_IO_Core::TimerConn_Action() {
    // While the status text begins with N, ignoring case, each tick toggles visibility and checks
    // for added or removed devices. Any other text is shown solid white once, and then the timer
    // stops.
    if (StatText.startsWith(QLatin1Char('N'), Qt::CaseInsensitive)) {
        StatVisible = !StatVisible;
        emitStatus();
        if (DeviceList_Changed()) DisplayDevices();
        return;
    }
    StatColor = 0xFFFFFF;
    StatBold = false;
    StatVisible = true;
    TimerConn.stop();
    emitStatus();
}

bool MIDI_IO_Core::DeviceList_Changed() {
    using namespace MIDI_Module;
    // Only counts are compared: a change is seen when the number of sources or destinations
    // differs from the last listing.
    if (Declarations::MACX)
        return MIDI_OSX_Module::CurrentDestinationCount() != MIDIPORT_OUT_COUNT ||
               MIDI_OSX_Module::CurrentSourceCount() != MIDIPORT_IN_COUNT;
    return MIDI_PC_Module::CurrentOutputCount() != MIDIPORT_OUT_COUNT ||
           MIDI_PC_Module::CurrentInputCount() != MIDIPORT_IN_COUNT;
}

void MIDI_IO_Core::WinMIDITimer_Action() {
    if (MIDI_PC_Module::MIDI_PC_CLIENT) MIDI_PC_Module::MIDI_PC_CLIENT->Idle();
}

void MIDI_IO_Core::TimerNote_Action() {
    // The note timer runs only while PollPianoKeys reports a key still held, and it stops itself
    // on the first false.
    if (!MIDI_Hooks::PollPianoKeys()) TimerNote.stop();
}

// ------------------------------------------------------------------ port lists and options

void MIDI_IO_Core::DisplayDevices() {
    using namespace MIDI_Module;
    StartPendingMIDI();
    // A chosen port that was not listed (gone, or absent at start-up) and is listed
    // again, or that is listed as another port of the same name (gone and back between
    // two listings), is opened anew: whatever connection the editor had to it is dead.
    const bool inLost = !MIDI_IN_STRING.isEmpty() && (m_lostIn || MIDI_IN_NUMBER < 0);
    const bool outLost = !MIDI_OUT_STRING.isEmpty() && (m_lostOut || MIDI_OUT_NUMBER < 0);
    const bool kbdLost = !MIDI_KBD_STRING.isEmpty() && (m_lostKbd || MIDI_KBD_NUMBER < 0);
    if (Declarations::MACX)
        MIDI_OSX_Module::GetDeviceNamesOSX();
    else
        MIDI_PC_Module::GetDeviceNamesPC();
    {
        Declarations::BusyGuard busy;
        // Rows follow the saved names, so ports that came or went do not shift a choice
        // onto another port; a port that is gone leaves its list unselected.
        SelIn = rowOfName(MIDI_IN_STRING, MIDI_IN_NUMBER, MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT);
        MIDI_IN_NUMBER = SelIn;
        SelOut = rowOfName(MIDI_OUT_STRING, MIDI_OUT_NUMBER, MIDIPORT_OUT_NAME, MIDIPORT_OUT_COUNT);
        MIDI_OUT_NUMBER = SelOut;
        // The keyboard is matched against the input names too. Unlike input and output, which
        // become -1, its number is kept when its name is not found.
        SelKbd = rowOfName(MIDI_KBD_STRING, MIDI_KBD_NUMBER, MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT);
        if (SelKbd >= 0) MIDI_KBD_NUMBER = SelKbd;
        m_lostIn = !MIDI_IN_STRING.isEmpty() && SelIn < 0;
        m_lostOut = !MIDI_OUT_STRING.isEmpty() && SelOut < 0;
        m_lostKbd = !MIDI_KBD_STRING.isEmpty() && SelKbd < 0;
        const bool mac = Declarations::MACX;
        // On Mac, a listed port is also reopened when the back end says its open port is not the
        // current one. The keyboard is opened only when its row differs from the input's.
        if (SelOut >= 0 && (outLost || (mac && !MIDI_OSX_Module::OutputIsCurrent(SelOut)))) activateOut();
        if (SelIn >= 0 && (inLost || (mac && !MIDI_OSX_Module::InputIsCurrent(SelIn)))) activateIn();
        if (SelKbd >= 0 && SelKbd != SelIn && (kbdLost || (mac && !MIDI_OSX_Module::KeyboardIsCurrent(SelKbd))))
            activateKbd();
        // A port still open whose connection another program took away (a patchbay) is
        // connected again, before the poll below goes out.
        if (mac) MIDI_OSX_Module::ReconnectPorts();
        KbdTicked = SelKbd >= 0 && keyboardOpen();
        emit listsChanged();
        emit selectionChanged();
    }
    poll();
}

void MIDI_IO_Core::cbi_Change(int row) {
    using namespace MIDI_Module;
    // Ignored while GONOT is set or for a row outside the current list; each accepted choice opens
    // the port, refreshes the selection and polls.
    if (Declarations::GONOT || row < 0 || row >= MIDIPORT_IN_COUNT) return;
    SelIn = row;
    MIDI_IN_NUMBER = row;
    activateIn();
    KbdTicked = keyboardOpen();
    emit selectionChanged();
    poll();
}

void MIDI_IO_Core::Cbo_Change(int row) {
    using namespace MIDI_Module;
    if (Declarations::GONOT || row < 0 || row >= MIDIPORT_OUT_COUNT) return;
    SelOut = row;
    MIDI_OUT_NUMBER = row;
    activateOut();
    emit selectionChanged();
    poll();
}

void MIDI_IO_Core::cbk_Change(int row) {
    using namespace MIDI_Module;
    if (Declarations::GONOT || row < 0 || row >= MIDIPORT_IN_COUNT) return;
    SelKbd = row;
    if (row == SelIn) {
        emit selectionChanged();
        return;
    }
    // With the box ticked, the new row opens at once. With it unticked, the keyboard is closed and
    // its saved name cleared, so the next listing leaves it unselected.
    if (KbdTicked) {
        MIDI_KBD_NUMBER = row;
        activateKbd();
    } else {
        deactivateKbd();
        MIDI_KBD_STRING.clear();
    }
    KbdTicked = keyboardOpen();
    emit selectionChanged();
}

void MIDI_IO_Core::ChKbd_Clicked(bool ticked) {
    using namespace MIDI_Module;
    // Ticking opens the chosen keyboard row only if it exists and differs from the input row;
    // unticking closes the keyboard and forgets its name.
    if (ticked && SelIn != SelKbd && SelKbd >= 0) {
        MIDI_KBD_NUMBER = SelKbd;
        activateKbd();
    } else if (!ticked) {
        deactivateKbd();
        MIDI_KBD_STRING.clear();
    }
    // The box shows whether the keyboard port is really open.
    KbdTicked = keyboardOpen();
    emit selectionChanged();
}

void MIDI_IO_Core::MIDIClock1_Clicked(bool ticked) { MIDI_Module::ClockOn = ticked; }

void MIDI_IO_Core::MChannel_Changed(int channel) {
    // Channels outside 0-16 are ignored. Without a global page, the channel goes out as NRPN 1026
    // and the piano uses it zero-based: channel 5 plays on 4, and 0 plays on 0.
    if (channel < 0 || channel > 16) return;
    if (MIDI_Hooks::GlobalSettings* global = MIDI_Hooks::globalSettings.get()) {
        global->setMidiChannel(channel);
        return;
    }
    MIDI_Module::Send_NRPN(1026, channel);
    Key_Piano_Module::MIDI_CH = channel > 0 ? channel - 1 : 0;
}

void MIDI_IO_Core::Gtt_Action() { poll(); }

void MIDI_IO_Core::Gtt1_Action() {
    MIDI_Hooks::globalSettings->showGlobalSetup();
}
