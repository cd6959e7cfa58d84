// A whole user bank (99 program dumps) through the bank transmit window, over jackd2 in
// its default mode (real time, no -S: a client late for a cycle misses it while the
// others go on; period 1024), to the simulated instrument program on a client of its
// own, beside a small JACK client that sleeps past its cycle once in every N cycles, as
// a glitching desktop program does. jackd2 tells every client of any client's late
// cycle, so every dump that was going out then is sent again.
//
// For each N (none, 50 and 20 by default; "bench_bank_transmit_late 50:3 20:3 0:1"
// gives N:runs) it prints each run's end ("Sent!" or the program named as not sent),
// its time, the late cycles the server told of meanwhile, and whether the instrument
// then holds the bank byte-exact. Target: at one in 50, every run complete and
// byte-exact; at one in 20, complete or stopped at the repeat bound naming the program.
// The ratio printed is the run's time over the run's with no late client.
#include <jack/jack.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "BenchJack.h"
#include "InstrumentProgram.h"
#include "core/Declaration_Module.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiOutQueue.h"
#include "platform/midi/JackGuard.h"
#include "protocol/BankTransmit.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/TransferCommands.h"
#include "support/TempHome.h"
#include "support/VirtualDA1.h"

namespace e2e {
// The test programs' run server: none here (the bench starts its own jackd).
JackServer* server = nullptr;
}

namespace {

// A JACK client of its own that is late for one cycle in every `every`: its process
// callback sleeps for a cycle and a half then.
class LateClient {
public:
    explicit LateClient(int every) : m_every(every) {
        if (every <= 0) return;
        m_client = jack_client_open("late every n", JackNoStartServer, nullptr);
        if (!m_client) return;
        const double period = double(jack_get_buffer_size(m_client)) / jack_get_sample_rate(m_client);
        m_sleep = std::chrono::microseconds(static_cast<long>(period * 1.5e6));
        jack_set_process_callback(m_client, onProcess, this);
        if (jack_activate(m_client) != 0) {
            jack_client_close(m_client);
            m_client = nullptr;
        }
    }
    ~LateClient() {
        if (m_client) jack_client_close(m_client);
    }
    bool ok() const { return m_every <= 0 || m_client; }

private:
    static int onProcess(jack_nframes_t, void* self) {
        auto* me = static_cast<LateClient*>(self);
        if (++me->m_cycles % static_cast<uint64_t>(me->m_every) == 0) std::this_thread::sleep_for(me->m_sleep);
        return 0;
    }
    int m_every;
    jack_client_t* m_client = nullptr;
    std::chrono::microseconds m_sleep{0};
    uint64_t m_cycles = 0;
};

QByteArray digest(int bank) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const auto& p : Declaration_Module::EVL_PROG[bank]) hash.addData(p.Data);
    return hash.result().toHex();
}

struct Run {
    int every;
    bool complete;
    QString status;
    double seconds;
    uint64_t late;
    uint64_t repeats;
    int most;
    bool exact;
    QStringList differing;  // programs the instrument does not hold as sent
};

Run transmit(e2e::InstrumentProgram& instrument, int every, int seed) {
    Run run{every, false, {}, 0, 0, 0, 0, false, {}};
    for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[0][p].SetData(da1test::VirtualDA1::testRecord(seed + p));
    const QByteArray expected = digest(0);
    LateClient late(every);
    if (!late.ok()) {
        run.status = QStringLiteral("the late client did not open");
        return run;
    }
    ProtocolHooks::askYesNo = [](const QString&) { return true; };
    Window_Menus::Menu_Transmit_Bank(0);
    BankTransmit& trn = BankTransmit::instance();
    const uint64_t lateBefore = JackGuard::lateCycles();
    const MidiOutQueue::Repeats repeatsBefore = MidiOutQueue::instance().repeats();
    QElapsedTimer t;
    t.start();
    trn.StartCom_Click();
    // Sent (the close delay runs), or stopped naming a program (Start enabled again).
    e2e::waitUntil([&] { return trn.isClosing() || trn.startEnabled() || !trn.isShown(); }, 30 * 60 * 1000);
    run.seconds = double(t.elapsed()) / 1000.0;
    run.late = JackGuard::lateCycles() - lateBefore;
    const MidiOutQueue::Repeats repeats = MidiOutQueue::instance().repeats();
    run.repeats = repeats.total - repeatsBefore.total;
    run.most = repeats.most;  // over the whole benchmark so far
    run.status = trn.status();
    run.complete = trn.status().endsWith(QLatin1String("Sent!"));
    trn.Close();
    // The last bytes may still be on their way through JACK.
    if (run.complete) run.exact = e2e::waitUntil([&] { return instrument.bankDigest(0) == expected; }, 10000);
    if (run.complete && !run.exact) {
        // Which programs, once the instrument has surely had the time to take them all.
        e2e::waitUntil([&] { return instrument.bankDigest(0) == expected; }, 60000);
        for (int p = 0; p < 99; ++p) {
            const QByteArray want =
                QCryptographicHash::hash(Declaration_Module::EVL_PROG[0][p].Data, QCryptographicHash::Sha1).toHex();
            if (instrument.recordDigest(0, p) != want) run.differing << QStringLiteral("%1").arg(p + 1, 2, 10, QLatin1Char('0'));
        }
        run.status += QStringLiteral(" (differ: ") + run.differing.join(' ') + ')';
    }
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    da1test::TempHome home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::vector<std::pair<int, int>> plan{{0, 1}, {50, 3}, {20, 3}};  // (every, runs)
    if (argc > 1) {
        plan.clear();
        for (int i = 1; i < argc; ++i) {
            const QList<QByteArray> parts = QByteArray(argv[i]).split(':');
            plan.emplace_back(parts.value(0).toInt(), parts.size() > 1 ? parts[1].toInt() : 1);
        }
    }

    BenchJack jackd;
    if (!jackd.start(1024, true)) {
        std::printf("jackd not installed or did not start: skipped\n");
        return 0;
    }
    e2e::InstrumentProgram instrument;
    if (!instrument.start()) {
        std::printf("the simulated instrument did not start\n");
        return 1;
    }
    e2e::useRealPorts();
    MIDI_IO_Core::instance().reset();
    MIDI_Module::StartMIDI();
    if (!e2e::waitUntil([] { return MIDI_IO_Core::instance().StatText == QLatin1String(MIDI_IO_Core::kOnline); },
                        30000)) {
        std::printf("the editor did not come on-line: %s\n", qPrintable(MIDI_IO_Core::instance().StatText));
        return 1;
    }

    double baseline = 0;
    int seed = 10000;
    for (const auto& [every, runs] : plan) {
        int complete = 0, exact = 0;
        for (int r = 0; r < runs; ++r) {
            const Run run = transmit(instrument, every, seed);
            seed += 100;
            if (every == 0 && run.complete && baseline == 0) baseline = run.seconds;
            complete += run.complete;
            exact += run.exact;
            std::printf("late 1 in %-4s run %d: %-34s %7.1f s  late cycles told %4llu  repeats %4llu (most for one "
                        "message so far %2d of %d)  instrument %-10s ratio %s\n",
                        every ? QByteArray::number(every).constData() : "none", r + 1, qPrintable(run.status),
                        run.seconds, static_cast<unsigned long long>(run.late),
                        static_cast<unsigned long long>(run.repeats), run.most, MidiOutQueue::kRepeatBound,
                        run.complete ? (run.exact ? "byte-exact" : "DIFFERS") : "-",
                        baseline > 0 ? qPrintable(QString::number(run.seconds / baseline, 'f', 2)) : "-");
            std::fflush(stdout);
        }
        std::printf("late 1 in %-4s %d of %d complete, %d byte-exact at the instrument%s\n",
                    every ? QByteArray::number(every).constData() : "none", complete, runs, exact,
                    every == 50 ? (exact == runs ? " (target: all: OK)" : " (target: all: MISSED)") : "");
        std::fflush(stdout);
    }
    e2e::leaveRealPorts();
    return 0;
}
