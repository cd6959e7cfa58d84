// The performance tools in the running editor (the real start-up, offscreen), over the
// in-process loopback ports with real pacing and over JACK (dummy driver; a port named
// like the instrument takes the bytes). It prints each figure with its target and the
// ratio figure / target (at most 1.0 meets it):
//   - a letter key pressed on the editor window until its note-on is handed to the MIDI
//     layer, 1,000 presses: median (target 0.1 ms) and 99th percentile (0.5 ms);
//   - the key's release until its note-off reaches the port (11 ms);
//   - a 2,000-event drag on the X-Y pad with four assignments: editor time per event
//     (20 us);
//   - timed mode ("Timed reset"): evaluations and bytes on the wire per second while
//     the pointer never rests (10 a second, 480 B/s);
//   - a 6 KB operating-system update: the longest event-loop stall while it is sent
//     (5 ms) and the time to send it over the pacing's own minimum (1.05).
#include <rtmidi/RtMidi.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "BenchJack.h"
#include "StallProbe.h"
#include "app/Startup.h"
#include "core/Declarations.h"
#include "core/Orv_FileTypes.h"
#include "core/win/App.h"
#include "editor/win/EditACon.h"
#include "editor/win/EditX.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "midi/MidiOutQueue.h"
#include "performance/win/MousePad.h"
#include "performance/win/PadControl.h"
#include "platform/midi/LoopbackMidi.h"
#include "prefs/win/OSUpdate.h"
#include "ui/toolkit/Switches.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

bool runUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
}

void line(const char* where, const char* what, double value, const char* unit, double target) {
    std::printf("%-20s %-44s %10.4f %-4s target %8.3f  ratio %.3f %s\n", where, what, value, unit, target,
                value / target, value <= target ? "OK" : "OVER");
    std::fflush(stdout);
}


// Where the editor's bytes arrive: a count of note-offs seen and the bytes taken.
struct Wire {
    std::atomic<int> noteOffs{0};
    std::atomic<long> bytes{0};
    Clock::time_point lastNoteOff{};
    void take(const unsigned char* data, size_t n) {
        bytes += long(n);
        for (size_t i = 0; i < n; ++i)
            if ((data[i] & 0xF0) == 0x80) {
                lastNoteOff = Clock::now();
                ++noteOffs;
            }
    }
};

void sendKey(QWidget* w, QEvent::Type type) {
    QKeyEvent e(type, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QApplication::sendEvent(w, &e);
}

void measureKeys(const char* where, EditX* w, Wire& wire) {
    std::vector<double> press, release;
    MidiOutQueue& out = MidiOutQueue::instance();
    for (int i = 0; i < 1000; ++i) {
        const auto t0 = Clock::now();
        sendKey(w, QEvent::KeyPress);
        const auto t1 = Clock::now();
        press.push_back(msSince(t0, t1));
        runUntil([&] { return out.waitIdle(0); }, 2000);
        const int offs = wire.noteOffs;
        const auto r0 = Clock::now();
        sendKey(w, QEvent::KeyRelease);
        runUntil([&] { return wire.noteOffs > offs; }, 2000);
        release.push_back(msSince(r0, wire.lastNoteOff));
    }
    std::sort(press.begin(), press.end());
    std::sort(release.begin(), release.end());
    line(where, "key press -> note-on queued, median", press[press.size() / 2], "ms", 0.1);
    line(where, "key press -> note-on queued, 99th percentile", press[press.size() * 99 / 100], "ms", 0.5);
    line(where, "key release -> note-off on the port, worst", release.back(), "ms", 11.0);
}

void measurePad(const char* where, Wire& wire) {
    MousePad::ShowPad();
    PadControl* pad = MousePad::MousePad()->PadC();
    pad->Set_Preset(7);  // "FX Mix": four assignments
    pad->ResetB()->SetValue(false);
    pad->P_A_D()->simulatePress(0, 0);
    const auto t0 = Clock::now();
    for (int i = 0; i < 2000; ++i) pad->P_A_D()->simulateMove((i * 13) % 171, (i * 7) % 171);
    // The screen updates the drag asked for belong to its cost: they are painted here.
    QCoreApplication::sendPostedEvents();
    const double perEvent = msSince(t0, Clock::now()) * 1000.0 / 2000.0;
    pad->P_A_D()->simulateRelease(0, 0);
    line(where, "pad drag, editor time per event (4 assignments)", perEvent, "us", 20.0);
    MidiOutQueue::instance().waitIdle(60000);

    // Timed mode: the pointer moves every millisecond for three seconds.
    pad->ResetB()->SetValue(true);
    pad->P_A_D()->simulatePress(0, 0);
    runUntil([] { return false; }, 300);
    const long before = wire.bytes;
    int step = 0;
    QTimer mover;
    mover.setInterval(1);
    QObject::connect(&mover, &QTimer::timeout, [&] {
        ++step;
        pad->P_A_D()->simulateMove((step * 13) % 171, (step * 7) % 171);
    });
    const auto m0 = Clock::now();
    mover.start();
    runUntil([] { return false; }, 3000);
    mover.stop();
    const double seconds = msSince(m0, Clock::now()) / 1000.0;
    MidiOutQueue::instance().waitIdle(5000);
    const double bytesPerSecond = double(wire.bytes - before) / seconds;
    pad->P_A_D()->simulateRelease(0, 0);
    // Four NRPNs of four 3-byte control changes per evaluation.
    line(where, "timed mode, evaluations per second", bytesPerSecond / 48.0, "/s", 10.0);
    line(where, "timed mode, bytes per second", bytesPerSecond, "B/s", 480.0);
}

void measureUpdate(const char* where) {
    QByteArray update;
    for (int m = 0; m < 4; ++m) {
        update += char(0xF0);
        update += QByteArray(1534, char(m + 1));
        update += char(0xF7);
    }
    MIDI_Module::SYSEXSTR = update;
    M_UP::kAfterSendMs = 10;
    M_UP::kCloseMs = 10;
    M_UP window;
    window.show();
    StallProbe probe;
    probe.start();
    runUntil([] { return false; }, 100);
    const auto t0 = Clock::now();
    window.SendOS();
    runUntil([&] { return window.state() != M_UP::State::Sending; }, 60000);
    const double wire = msSince(t0, MidiOutQueue::instance().lastPieceAt());
    runUntil([] { return false; }, 50);
    const double stall = probe.stop();
    // 1 ms after every 3-byte slice but the last.
    const double minimum = double((update.size() + 2) / 3 - 1);
    line(where, "6 KB update, longest event-loop stall", stall, "ms", 5.0);
    line(where, "6 KB update, send time / pacing minimum", wire / minimum, "x", 1.05);
    if (window.state() == M_UP::State::Failed) std::printf("%s: update failed: %s\n", where, qPrintable(window.Stat->text()));
}

void openOutput(const char* where) {
    MIDI_Module::MIDI_IN_STRING.clear();
    MIDI_Module::MIDI_OUT_STRING.clear();
    MIDI_Module::StartMIDI();
    MIDI_IO_Core::instance().SearchForIF.stop();
    MIDI_IO_Core::instance().SearchForIF_Action();
    if (MIDI_Module::MIDI_OUT_STRING.isEmpty()) std::printf("%s: no output port found\n", where);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("DA1_HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    LoopbackMidi::Bus::instance().realTime = true;  // real pacing on the sender thread
    auto synth = std::make_unique<LoopbackMidi::Device>(QStringLiteral("vavede da-1"));
    MIDI_OSX_Module::SetPlatform(LoopbackMidi::createCoreMidiClient);
    Orv_FileTypes::_Initialize();
    App app(argc, argv);
    EditX* w = Startup::open(app);
    EditX::AskExit = [] { return true; };
    w->show();
    runUntil([&] { return w->EdP()->voicePage() != nullptr; }, 20000);
    runUntil([] { return false; }, 500);
    Declarations::MACX = true;

    {
        Wire wire;
        synth->onReceive = [&wire](const QByteArray& p) {
            wire.take(reinterpret_cast<const unsigned char*>(p.constData()), size_t(p.size()));
        };
        openOutput("loopback");
        w->activateWindow();
        measureKeys("loopback", w, wire);
        measurePad("loopback", wire);
        measureUpdate("loopback");
        synth->onReceive = nullptr;
        MIDI_Module::SaveMIDISettings();
        MIDI_Module::CloseMIDI();
        MIDI_IO_Core::instance().reset();
        MIDI_IO_Core::instance().TimerConn.stop();
    }

    // A JACK server named in the environment is used as it is; else one of our own.
    BenchJack jackd;
    // A short period (2.7 ms), so the figures are the editor's and not the server's cycle.
    if (qgetenv("JACK_DEFAULT_SERVER").isEmpty() && !jackd.start(128)) {
        std::printf("JACK: jackd not installed, skipped\n");
        return 0;
    }
    try {
        Wire wire;
        RtMidiIn in(RtMidi::UNIX_JACK, "vavede da-1");
        in.ignoreTypes(false, false, false);
        in.setCallback(
            [](double, std::vector<unsigned char>* m, void* data) {
                static_cast<Wire*>(data)->take(m->data(), m->size());
            },
            &wire);
        in.openVirtualPort("vavede da-1");
        MIDI_OSX_Module::SetPlatform(nullptr);
        openOutput("JACK");
        measureKeys("JACK (dummy driver)", w, wire);
        measureUpdate("JACK (dummy driver)");
        MIDI_Module::SaveMIDISettings();
        MIDI_Module::CloseMIDI();
        MIDI_IO_Core::instance().reset();
        MIDI_IO_Core::instance().TimerConn.stop();
    } catch (const RtMidiError& e) {
        std::printf("JACK: %s\n", e.what());
    }
    return 0;
}
