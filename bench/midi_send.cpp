// The editor's MIDI output while it sends dumps: one 1182-byte edit-buffer dump, and a
// whole user bank (99 program dumps) through the bank transmit window, over the
// in-process loopback ports with real pacing and over JACK (dummy driver; a port named
// like the instrument takes the bytes). For each it prints
//   - the longest stall of the event loop, seen by a 1 ms probe timer as its lateness
//     (target: at most 5 ms);
//   - the wire time (from the send, or the Start button, to the moment the last slice
//     was handed to the port) over the pacing's own minimum: 1 ms after every slice of
//     3 bytes (target: at most 1.05; never below 1.0).
#include <rtmidi/RtMidi.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "BenchJack.h"
#include "StallProbe.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "midi/MidiOutQueue.h"
#include "platform/AppPaths.h"
#include "platform/midi/LoopbackMidi.h"
#include "protocol/BankTransmit.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/TransferCommands.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStallTarget = 5.0;
constexpr double kWireTarget = 1.05;


bool runUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Slices of a paced message and the pacing's own minimum time from first to last.
int slicesOf(int bytes) { return (bytes + 2) / 3; }

void report(const char* where, const char* what, double stallMs, double wireMs, double minimumMs) {
    const double ratio = wireMs / minimumMs;
    std::printf("%-22s %-34s stall %6.2f ms (target <= %.0f: %s)   wire %9.1f ms / minimum %9.1f ms = %.4f "
                "(target 1.0 - %.2f: %s)\n",
                where, what, stallMs, kStallTarget, stallMs <= kStallTarget ? "OK" : "OVER", wireMs, minimumMs, ratio,
                kWireTarget, ratio >= 1.0 && ratio <= kWireTarget ? "OK" : "OUT");
    std::fflush(stdout);
}

void measure(const char* where) {
    MidiOutQueue& out = MidiOutQueue::instance();
    StallProbe probe;

    // One edit-buffer dump.
    {
        QByteArray dump(1182, '\x11');
        dump[0] = '\xF0';
        dump[1181] = '\xF7';
        runUntil([] { return false; }, 200);
        probe.start();
        const auto sent = Clock::now();
        const auto ticket = MIDI_Module::Send_sysex(dump);
        runUntil([&] { return !out.isPending(ticket); }, 10000);
        const double wire = std::chrono::duration<double, std::milli>(out.lastPieceAt() - sent).count();
        runUntil([] { return false; }, 50);
        report(where, "one dump (1182 bytes)", probe.stop(), wire, slicesOf(1182) - 1);
    }

    // A whole user bank through the transmit window.
    {
        for (int p = 0; p < 99; ++p) {
            QByteArray record(1024, char(p));
            Declaration_Module::EVL_PROG[0][p].SetData(record);
        }
        ProtocolHooks::askYesNo = [](const QString&) { return true; };
        Window_Menus::Menu_Transmit_Bank(0);
        BankTransmit& trn = BankTransmit::instance();
        probe.start();
        const auto started = Clock::now();
        trn.StartCom_Click();
        runUntil([&] { return trn.isClosing() || !trn.isShown(); }, 120000);
        const double wire = std::chrono::duration<double, std::milli>(out.lastPieceAt() - started).count();
        const double stall = probe.stop();
        // 99 dumps of 395 slices, 1 ms after each slice but the very last.
        report(where, "user bank (99 x 1184 bytes)", stall, wire, 99.0 * slicesOf(1184) - 1);
        trn.Close();
    }
}

void startOn(const char* where) {
    Declarations::App_App_Path = AppPaths::appFolder();
    QFile::remove(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());
    Declarations::MACX = true;
    Declaration_Module::offline = false;
    MIDI_Hooks::resetAll();
    MIDI_Module::MIDI_IN_STRING.clear();
    MIDI_Module::MIDI_OUT_STRING.clear();
    MIDI_Module::StartMIDI();
    MIDI_IO_Core::instance().SearchForIF.stop();
    MIDI_IO_Core::instance().SearchForIF_Action();  // opens the ports named like the instrument
    if (MIDI_Module::MIDI_OUT_STRING.isEmpty()) std::printf("%s: no output port found\n", where);
}

void stop() {
    MIDI_Module::SaveMIDISettings();
    MIDI_Module::CloseMIDI();
    MIDI_IO_Core::instance().reset();
    MIDI_IO_Core::instance().TimerConn.stop();
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("DA1_HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    {
        LoopbackMidi::Bus::instance().realTime = true;  // real pacing on the sender thread
        LoopbackMidi::Device synth(QStringLiteral("vavede da-1"));
        MIDI_OSX_Module::SetPlatform(LoopbackMidi::createCoreMidiClient);
        startOn("loopback");
        measure("loopback");
        stop();
    }

    BenchJack jackd;
    if (!jackd.start()) {
        std::printf("JACK: jackd not installed, skipped\n");
        return 0;
    }
    {
        // A port named like the instrument that takes the bytes.
        RtMidiIn in(RtMidi::UNIX_JACK, "vavede da-1");
        in.ignoreTypes(false, false, false);
        in.setCallback([](double, std::vector<unsigned char>*, void*) {});
        in.openVirtualPort("vavede da-1");
        MIDI_OSX_Module::SetPlatform(nullptr);
        startOn("JACK");
        measure("JACK (dummy driver)");
        stop();
    }
    return 0;
}
