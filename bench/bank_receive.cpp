// Receives all five user banks (495 programs) from a simulated instrument that answers
// at once, and reports the editor's own time per program: the request, the receive
// parser, the dispatch, unpacking and storing. The 10 ms pacing timer is skipped and
// the instrument's own work is measured apart and left out.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "platform/midi/LoopbackMidi.h"
#include "protocol/BankReceive.h"
#include "protocol/Program_Module.h"
#include "support/VirtualDA1.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    constexpr double kTargetMs = 0.2;

    auto& bus = LoopbackMidi::Bus::instance();
    bus.delivery = LoopbackMidi::Delivery::Queued;
    da1test::VirtualDA1 da1;
    LoopbackMidi::Device device(QStringLiteral("vavede da-1"));
    qint64 instrumentNs = 0;
    device.onReceive = [&](const QByteArray& p) {
        QElapsedTimer t;
        t.start();
        da1.receive(p);
        instrumentNs += t.nsecsElapsed();
    };
    da1.output = [&](const QByteArray& p) { device.send(p); };

    Declarations::MACX = true;
    MIDI_OSX_Module::SetPlatform(LoopbackMidi::createCoreMidiClient);
    Program_Module::InstallMidiHooks();
    MIDI_Module::StartMIDI();
    const auto sources = bus.sources();
    const auto dests = bus.destinations();
    for (int i = 0; i < static_cast<int>(sources.size()); ++i)
        if (sources[i] == &device) MIDI_Module::MIDI_IN_NUMBER = i;
    for (int i = 0; i < static_cast<int>(dests.size()); ++i)
        if (dests[i] == &device) MIDI_Module::MIDI_OUT_NUMBER = i;
    MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
    MIDI_OSX_Module::MIDI_IN_OSX_ACTIVATE();
    MIDI_IO_Core::instance().SearchForIF.stop();
    for (auto& bank : Declaration_Module::EVL_PROG)
        for (auto& p : bank) p.SetData(QByteArray(1024, '\0'));

    BankReceive& receive = BankReceive::instance();
    receive.ShowMe(11);
    QElapsedTimer total;
    total.start();
    receive.StartCom_Action();
    int rounds = 0;
    while (Program_Module::Receive_ON && rounds < 10000) {
        bus.flush();        // the answer reaches the editor
        receive.fireNow();  // the next request, without the 10 ms wait
        ++rounds;
    }
    const qint64 totalNs = total.nsecsElapsed();
    MIDI_OSX_Module::KillMIDI_OSX();

    int stored = 0;
    for (int b = 0; b < 5; ++b)
        for (int p = 0; p < 99; ++p) stored += Declaration_Module::EVL_PROG[b][p].Data == da1.banks[b][p];
    const int programs = static_cast<int>(da1.programRequests.size());
    const double editorMs = (totalNs - instrumentNs) / 1e6;
    const double perProgram = editorMs / std::max(programs, 1);
    std::printf("bank_receive: %d requests, %d of 495 programs stored byte-exact\n", programs, stored);
    std::printf("bank_receive: editor %.3f ms in all (instrument %.3f ms left out)\n", editorMs, instrumentNs / 1e6);
    std::printf("bank_receive: %.4f ms per program, target %.1f ms, ratio %.3f (below 1 meets it)\n", perProgram,
                kTargetMs, perProgram / kTargetMs);
    return stored == 495 && programs == 495 ? 0 : 1;
}
