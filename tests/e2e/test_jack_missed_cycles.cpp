// Cycles missed while whole dumps go out, as on a busy machine, on a server whose cycles go
// on without a late client. The editor's output client misses them (its thread held by a
// signal whose handler waits): every dump reaches the instrument whole (on PipeWire, which
// tells of no late cycle, what holds under any load: see below). The instrument's
// client misses them (the program stopped a while): what those cycles carried is lost to
// it, and where the server says so (jackd2) each dump that lost a piece goes again whole;
// one given up is closed.
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>
#include <memory>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "InstrumentProgram.h"
#include "JackServer.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiOutQueue.h"
#include "platform/midi/JackGuard.h"
#include "support/VirtualDA1.h"

namespace e2e {
extern JackServer* server;
}

namespace missedcycles {
namespace {

using e2e::waitUntil;

const QString kOnline = QString::fromLatin1(MIDI_IO_Core::kOnline);

// A thread that takes this signal waits in its handler while g_hold is set.
std::atomic<bool> g_hold{false};
std::atomic<bool> g_held{false};
const int kHoldSignal = SIGRTMIN + 5;

void holdHere(int) {
    g_held = true;
    const timespec pause{0, 1'000'000};
    while (g_hold.load()) nanosleep(&pause, nullptr);
    g_held = false;
}

// The thread of this process that bears the name, or 0.
pid_t threadNamed(const QByteArray& name) {
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name) return task.toInt();
    }
    return 0;
}

// On a server whose cycles go on without a late client, as a desktop's jackd2 and
// PipeWire's do (the run e2e.jack.desktop and e2e.pipewire).
// Once the dumps have all gone: each arrived whole, in order (a dump sent again after a
// late cycle may arrive twice).
void expectEachWholeInTurn(e2e::InstrumentProgram& instrument, qsizetype before, const QList<QByteArray>& records) {
    ASSERT_TRUE(waitUntil([] { return MidiOutQueue::instance().waitIdle(0); }, 120000));
    QList<QByteArray> whole;
    ASSERT_TRUE(waitUntil(
        [&] {
            whole = instrument.wholeEditDumps().mid(before);
            return !whole.isEmpty() && whole.last() == records.last();
        },
        30000))
        << whole.size() << " whole dumps";
    whole.erase(std::unique(whole.begin(), whole.end()), whole.end());
    // A dump of the editor's own (its edit buffer, sent as it came on-line) may arrive
    // after the count was taken: what came before the test's first dump is not its own.
    whole.erase(whole.begin(), std::find(whole.begin(), whole.end(), records.first()));
    EXPECT_STREQ(whole.join(' ').constData(), records.join(' ').constData());
}

// What this process writes on stderr while it lives goes to a file that can be read
// meanwhile.
class StderrTap {
public:
    StderrTap() {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        if (m_file.open()) ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrTap() {
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    bool says(const char* text) {
        QFile file(m_file.fileName());
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

// A JACK client of its own that is late for one cycle when asked: its process callback
// then sleeps for three cycles' time.
class LateOnce {
public:
    LateOnce() {
        m_client = jack_client_open("late once", JackNoStartServer, nullptr);
        if (!m_client) return;
        m_sleep = std::chrono::microseconds(3'000'000LL * jack_get_buffer_size(m_client) / jack_get_sample_rate(m_client));
        jack_set_process_callback(m_client, onProcess, this);
        if (jack_activate(m_client) != 0) {
            jack_client_close(m_client);
            m_client = nullptr;
        }
    }
    ~LateOnce() {
        if (m_client) jack_client_close(m_client);
    }
    bool ok() const { return m_client != nullptr; }
    void beLate() { m_late = true; }

private:
    static int onProcess(jack_nframes_t, void* self) {
        auto* me = static_cast<LateOnce*>(self);
        if (me->m_late.exchange(false)) std::this_thread::sleep_for(me->m_sleep);
        return 0;
    }
    jack_client_t* m_client = nullptr;
    std::chrono::microseconds m_sleep{0};
    std::atomic<bool> m_late{false};
};
// On PipeWire a client that misses a cycle loses what the cycle carried to it, and no
// client is told (its libjack reports no late cycle): on a loaded machine the
// instrument's own client misses some now and then, and a dump reaches it cut or not at
// all, unseen by the editor (and one that lost its F7 takes the next with it, as the
// instrument ends a message only at an F7). What holds there whatever the load: the
// editor sent every dump, and each that arrives whole is the test's, in the order sent.
void expectAllSentAndWholeOnesInTurn(e2e::InstrumentProgram& instrument, qsizetype before,
                                     const QList<QByteArray>& records, const std::vector<MidiOutQueue::Ticket>& tickets) {
    struct Told {
        int answers = 0, sent = 0;
    };
    const auto told = std::make_shared<Told>();
    for (MidiOutQueue::Ticket t : tickets)
        MidiOutQueue::instance().whenSent(t, nullptr, [told](bool sent) {
            ++told->answers;
            told->sent += sent;
        });
    ASSERT_TRUE(waitUntil([&] { return told->answers == int(tickets.size()); }, 120000));
    EXPECT_EQ(told->sent, int(tickets.size())) << "the editor did not send every dump";
    // A note sent after them, again until one is heard: once it is, everything sent
    // before it has arrived, or was lost on the way.
    constexpr int kMarker = 101;
    QElapsedTimer since;
    ASSERT_TRUE(waitUntil(
        [&] {
            if (instrument.noteOns(kMarker).split(' ').value(0).toInt() > 0) return true;
            if (!since.isValid() || since.elapsed() > 250) {
                const char on[] = {char(0x90), char(kMarker), 64};
                MIDI_Module::Send_Short(QByteArray(on, sizeof on));
                since.start();
            }
            return false;
        },
        60000));
    QList<QByteArray> whole = instrument.wholeEditDumps().mid(before);
    whole.erase(std::unique(whole.begin(), whole.end()), whole.end());
    // A dump of the editor's own (sent as it came on-line) may arrive after the count was
    // taken, before the test's first.
    while (!whole.isEmpty() && !records.contains(whole.first())) whole.removeFirst();
    // The test's records in the order sent, some perhaps left out.
    qsizetype at = 0;
    for (const QByteArray& r : whole) {
        while (at < records.size() && records[at] != r) ++at;
        if (at++ == records.size()) ADD_FAILURE() << "a whole dump out of turn, or not the test's: " << whole.join(' ').constData();
    }
}

class JackMissedCycles : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::JackServer::lateClientsMiss()) GTEST_SKIP() << "the server waits for late clients";
        e2e::useRealPorts();
        MIDI_IO_Core::instance().reset();
    }
    void TearDown() override {
        g_hold = false;
        e2e::leaveRealPorts();
        signal(kHoldSignal, SIG_DFL);
    }
    // The instrument program started, and the editor's MIDI on-line with it.
    static void startOnline(e2e::InstrumentProgram& instrument) {
        ASSERT_TRUE(instrument.start());
        MIDI_Module::StartMIDI();
        ASSERT_TRUE(waitUntil([] { return MIDI_IO_Core::instance().StatText == kOnline; }, 30000))
            << qPrintable(MIDI_IO_Core::instance().StatText);
    }
};

TEST_F(JackMissedCycles, DumpsSentWhileTheOutputsClientMissesCyclesArriveWhole) {
    e2e::InstrumentProgram instrument;
    ASSERT_NO_FATAL_FAILURE(startOnline(instrument));

    pid_t output = 0;
    ASSERT_TRUE(waitUntil([&] { return (output = threadNamed("DA-1 MIDI out")) != 0; }, 10000))
        << "no thread runs the output's cycles";
    struct sigaction action {};
    action.sa_handler = holdHere;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ASSERT_EQ(sigaction(kHoldSignal, &action, nullptr), 0);

    const qsizetype before = instrument.wholeEditDumps().size();

    // Whole edit-buffer dumps, each paced over some hundreds of milliseconds, one after
    // the other; the output's thread is held three times on the way, for longer than
    // a cycle's share of pieces takes to queue up.
    constexpr int kDumps = 6;
    QList<QByteArray> records;
    std::vector<MidiOutQueue::Ticket> tickets;
    for (int i = 0; i < kDumps; ++i) {
        const QByteArray record = da1test::VirtualDA1::testRecord(100 + i);
        records.append(QCryptographicHash::hash(record, QCryptographicHash::Sha1).toHex());
        tickets.push_back(MIDI_Module::Send_sysex(da1test::VirtualDA1::editDump(record)));
    }
    int missed = 0;
    for (int hold = 0; hold < 3; ++hold) {
        waitUntil([] { return false; }, 250);
        const uint64_t cyclesBefore = JackGuard::cycles();
        g_hold = true;
        ASSERT_EQ(syscall(SYS_tgkill, getpid(), output, kHoldSignal), 0);
        ASSERT_TRUE(waitUntil([] { return g_held.load(); }, 5000));
        waitUntil([] { return false; }, 600);
        missed += static_cast<int>(JackGuard::cycles() - cyclesBefore);
        g_hold = false;
        ASSERT_TRUE(waitUntil([] { return !g_held.load(); }, 5000));
    }
    // The server's cycles went on while the output's thread was held: it missed them.
    EXPECT_GE(missed, 6);
    if (e2e::JackServer::pipeWire())
        expectAllSentAndWholeOnesInTurn(instrument, before, records, tickets);
    else
        expectEachWholeInTurn(instrument, before, records);
}

TEST_F(JackMissedCycles, DumpsThatTheInstrumentMissedPartOfGoAgainWhole) {
    if (e2e::JackServer::pipeWire()) GTEST_SKIP() << "PipeWire's libjack tells no client of another's late cycle";
    e2e::InstrumentProgram instrument;
    ASSERT_NO_FATAL_FAILURE(startOnline(instrument));
    const qsizetype before = instrument.wholeEditDumps().size();

    constexpr int kDumps = 6;
    QList<QByteArray> records;
    for (int i = 0; i < kDumps; ++i) {
        const QByteArray record = da1test::VirtualDA1::testRecord(200 + i);
        records.append(QCryptographicHash::hash(record, QCryptographicHash::Sha1).toHex());
        MIDI_Module::Send_sysex(da1test::VirtualDA1::editDump(record));
    }
    // Three stops of the instrument while the dumps go out, each some cycles long, far
    // enough apart that a dump sent again goes through.
    const uint64_t late = JackGuard::lateCycles();
    for (int stop = 0; stop < 3; ++stop) {
        waitUntil([] { return false; }, stop == 0 ? 200 : 1500);
        instrument.pause();
        waitUntil([] { return false; }, 250);
        instrument.resume();
    }
    EXPECT_GT(JackGuard::lateCycles(), late) << "the server noticed no late cycle";
    expectEachWholeInTurn(instrument, before, records);
}

// A SysEx message that the sender gives up on (a held output's: it never goes again)
// after its end was lost to the instrument is closed with F7, so the next dump is taken
// whole. The end is lost for sure by taking the connection away meanwhile, and the
// server's notice of a late cycle comes from a client of the test's, late once.
TEST_F(JackMissedCycles, AMessageGivenUpIsClosedSoTheNextDumpIsTaken) {
    if (e2e::JackServer::pipeWire()) GTEST_SKIP() << "PipeWire's libjack tells no client of another's late cycle";
    e2e::InstrumentProgram instrument;
    ASSERT_NO_FATAL_FAILURE(startOnline(instrument));
    // Nothing but the test's dumps goes out from here on (the device watch polls).
    MIDI_IO_Core::instance().TimerConn.stop();
    MIDI_IO_Core::instance().SearchForIF.stop();
    jack_client_t* patchbay = jack_client_open("patchbay", JackNoStartServer, nullptr);
    ASSERT_NE(patchbay, nullptr);
    LateOnce glitch;
    ASSERT_TRUE(glitch.ok());
    const std::string input = "vavede da-1:vavede da-1";
    std::vector<std::string> sources;
    if (const char** from = jack_port_get_all_connections(patchbay, jack_port_by_name(patchbay, input.c_str()))) {
        for (const char** f = from; *f; ++f) sources.emplace_back(*f);
        jack_free(from);
    }
    ASSERT_EQ(sources.size(), 1u) << "the editor's output is not (only) connected to the instrument";

    MidiOutQueue& out = MidiOutQueue::instance();
    int holder = 0;
    ASSERT_TRUE(waitUntil([&] { return out.waitIdle(0) && out.hold(&holder); }, 30000));
    const qsizetype before = instrument.receivedBytes();
    // A long message (over a second on the wire), as an update's are.
    QByteArray held(4000, '\x12');
    held[0] = '\xF0';
    held[1] = '\x7D';
    held[held.size() - 1] = '\xF7';
    MidiOutQueue::Ticket ticket;
    {
        MidiOutQueue::OwnerScope scope(&holder);
        ticket = MIDI_Module::Send_sysex(held);
    }
    int heard = -1;
    out.whenSent(ticket, nullptr, [&](bool sent) { heard = sent; });
    ASSERT_TRUE(waitUntil([&] { return instrument.receivedBytes() > before; }, 10000));
    {
        StderrTap tap;
        EXPECT_EQ(jack_disconnect(patchbay, sources[0].c_str(), input.c_str()), 0);
        const uint64_t late = JackGuard::lateCycles();
        glitch.beLate();
        ASSERT_TRUE(waitUntil([&] { return JackGuard::lateCycles() > late; }, 10000))
            << "the server told of no late cycle";
        // Given up: the connection is made again while the sender waits to close it.
        ASSERT_TRUE(waitUntil([&] { return tap.says("may have arrived cut"); }, 30000));
        EXPECT_EQ(jack_connect(patchbay, sources[0].c_str(), input.c_str()), 0);
    }
    jack_client_close(patchbay);
    ASSERT_TRUE(waitUntil([&] { return heard >= 0; }, 30000));
    EXPECT_EQ(heard, 0) << "the message counted sent";
    out.release(&holder);
    ASSERT_TRUE(waitUntil([] { return !JackGuard::inLateSpell(); }, 30000));
    ASSERT_LT(instrument.receivedBytes() - before, held.size()) << "the message arrived whole: nothing was left open";

    const QByteArray record = da1test::VirtualDA1::testRecord(301);
    MIDI_Module::Send_sysex(da1test::VirtualDA1::editDump(record));
    const QByteArray hash = QCryptographicHash::hash(record, QCryptographicHash::Sha1).toHex();
    EXPECT_TRUE(waitUntil([&] { return instrument.wholeEditDumps().contains(hash); }, 30000))
        << "the dump after the message given up was taken into it";
}

}  // namespace
}  // namespace missedcycles
