// CPU use of the editor's MIDI transport while idle: MIDI open on the instrument's
// ports, the transport timers armed as at start-up (search, connection blink with its
// device watch, and on the device-style back end its idle timer), for 10 s. Printed
// as a percentage of one core and as the ratio to the 0.5 % target (below 1 meets it).
//
// Runs: the bare event loop, both back ends on the in-process loopback ports, and
// the system's own ports. For
// the real run a JACK server with the dummy driver is started when jackd is installed
// (no sound hardware needed) and a second copy of this program plays the instrument,
// so only the editor's side is measured.
#include <rtmidi/RtMidi.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "midi/MIDI_PC_Module.h"
#include "platform/AppPaths.h"
#include "platform/midi/LoopbackMidi.h"
#include "BenchJack.h"

namespace {

constexpr double kTargetPercent = 0.5;
constexpr int kSeconds = 10;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec) + (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) / 1e6;
}

void runLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Starts MIDI as the application does, lets the search find the instrument, then
// measures 10 s of idling with the timers as they are then (the start-up timers of
// the back end in use; the status blinks, since no instrument answers the poll).
void measure(const char* label, bool packetStyle) {
    Declarations::App_App_Path = AppPaths::appFolder();
    MIDI_Module::BindSettings();
    QFile::remove(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());
    Declarations::MACX = packetStyle;
    Declaration_Module::offline = false;
    // The poll shows "Not Connected" and nobody answers: the blink and the device
    // watch keep running, the busiest idle state.
    MIDI_Hooks::Poll = [] { MIDI_IO_Core::instance().SetOffLine(); };
    MIDI_Module::StartMIDI();
    runLoop(1500);                                  // the search runs after one second
    const bool open = !MIDI_Module::MIDI_OUT_STRING.isEmpty() && !MIDI_Module::MIDI_IN_STRING.isEmpty();

    QElapsedTimer wall;
    wall.start();
    const double before = cpuSeconds();
    runLoop(kSeconds * 1000);
    const double used = cpuSeconds() - before;
    const double percent = 100.0 * used / (double(wall.elapsed()) / 1000.0);
    std::printf("%-34s ports %-6s in=%-28s cpu %.3f %% of one core  ratio to %.1f %%: %.3f\n", label,
                open ? "open" : "NONE", qPrintable(MIDI_Module::MIDI_IN_STRING), percent, kTargetPercent,
                percent / kTargetPercent);
    std::fflush(stdout);
    MIDI_Module::SaveMIDISettings();
    MIDI_Module::CloseMIDI();
    MIDI_IO_Core::instance().reset();
    MIDI_IO_Core::instance().TimerConn.stop();
    MIDI_Hooks::resetAll();
}

int peerMain() {
    RtMidiIn in(RtMidi::UNIX_JACK, "vavede da-1");
    in.openVirtualPort("vavede da-1");
    RtMidiOut out(RtMidi::UNIX_JACK, "vavede da-1");
    out.openVirtualPort("vavede da-1");
    std::printf("ready\n");
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--peer") return peerMain();

    QTemporaryDir home;
    qputenv("DA1_HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    {
        // The floor: the same event loop with no MIDI at all.
        QElapsedTimer wall;
        wall.start();
        const double before = cpuSeconds();
        runLoop(kSeconds * 1000);
        const double percent = 100.0 * (cpuSeconds() - before) / (double(wall.elapsed()) / 1000.0);
        std::printf("%-34s cpu %.3f %% of one core\n", "event loop alone (floor)", percent);
        std::fflush(stdout);
    }
    {
        LoopbackMidi::Device synth(QStringLiteral("vavede da-1"));
        MIDI_OSX_Module::SetPlatform(LoopbackMidi::createCoreMidiClient);
        MIDI_PC_Module::SetPlatform(LoopbackMidi::createWinMidiPlatform);
        measure("loopback, packet-style back end", true);
    }
    {
        // The device-style back end also runs its 100 ms idle timer; it searches for
        // the device name alone.
        LoopbackMidi::Device synth(QStringLiteral("vavede da-1"));
        measure("loopback, device-style back end", false);
    }

    MIDI_OSX_Module::SetPlatform(nullptr);
    BenchJack jackd;
    const bool jack = jackd.start();
    QProcess peer;
    peer.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    if (jack) {
        peer.start(QString::fromLocal8Bit(argv[0]), {"--peer"});
        peer.waitForReadyRead(5000);
    }
    measure(jack ? "JACK (dummy), packet-style" : "system ports (no JACK)", true);
    peer.closeWriteChannel();
    peer.waitForFinished(3000);
    return 0;
}
