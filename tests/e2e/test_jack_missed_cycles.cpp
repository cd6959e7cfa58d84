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
#include "JackPeer.h"
#include "JackServer.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "midi/MidiOutQueue.h"
#include "platform/midi/JackGuard.h"
#include "platform/midi/LinuxMidiLayer.h"
#include "support/VirtualDA1.h"

namespace e2e {
extern JackServer* server;
}

namespace missedcycles {
namespace {

using e2e::awaitNextPiece;
using e2e::holdPortWithinAMessage;
using e2e::stopDeviceWatch;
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

// The same without a pause: the thread is never where it could be cancelled (libjack
// ends a client's thread that way when the client stops) until it is let go.
void spinHere(int) {
    g_held = true;
    while (g_hold.load()) {
    }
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

// The thread that runs the output's cycles, found, and kHoldSignal set to hold it in
// `handler` once sent to it.
void armHold(void (*handler)(int), pid_t& output) {
    ASSERT_TRUE(waitUntil([&] { return (output = threadNamed("DA-1 MIDI out")) != 0; }, 10000))
        << "no thread runs the output's cycles";
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ASSERT_EQ(sigaction(kHoldSignal, &action, nullptr), 0);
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
    // How often it said the text so far.
    qsizetype says(const char* text) {
        QFile file(m_file.fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll().count(text) : 0;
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
        m_client = e2e::openClient("late once");
        if (!m_client) return;
        m_sleep = std::chrono::microseconds(3'000'000LL * jack_get_buffer_size(m_client) / jack_get_sample_rate(m_client));
        jack_set_process_callback(m_client, onProcess, this);
        if (jack_activate(m_client) != 0) {
            e2e::closeClient(m_client);
            m_client = nullptr;
        }
    }
    ~LateOnce() {
        e2e::closeClient(m_client);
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

// The edit-buffer dumps that reached the instrument so far, whole or cut.
int dumpsArrived(e2e::InstrumentProgram& instrument) { return instrument.editDumps().split(' ').value(0).toInt(); }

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
    stopDeviceWatch();

    pid_t output = 0;
    ASSERT_NO_FATAL_FAILURE(armHold(holdHere, output));

    MidiOutQueue& out = MidiOutQueue::instance();
    const qsizetype before = instrument.wholeEditDumps().size();
    const int arrived = dumpsArrived(instrument);

    // Whole edit-buffer dumps, each paced over some hundreds of milliseconds, one after
    // the other; the output's thread is held three times while they go, each time for
    // more cycles than a cycle's share of pieces takes to queue up.
    QList<QByteArray> records;
    std::vector<MidiOutQueue::Ticket> tickets;
    const auto sendDump = [&] {
        const QByteArray record = da1test::VirtualDA1::testRecord(100 + int(records.size()));
        records.append(QCryptographicHash::hash(record, QCryptographicHash::Sha1).toHex());
        tickets.push_back(MIDI_Module::Send_sysex(da1test::VirtualDA1::editDump(record)));
    };
    for (int i = 0; i < 6; ++i) sendDump();
    constexpr uint64_t kHeldCycles = 10;
    int missed = 0;
    for (int hold = 0; hold < 3;) {
        ASSERT_LT(records.size(), 30) << "the holds never found a dump on the way";
        // Spread over the dumps: the holds land on different ones.
        ASSERT_TRUE(waitUntil([&] { return dumpsArrived(instrument) >= arrived + 2 * hold || out.waitIdle(0); }, 120000));
        const uint64_t cyclesBefore = JackGuard::cycles();
        const uint64_t late = JackGuard::lateCycles();
        g_hold = true;
        ASSERT_EQ(syscall(SYS_tgkill, getpid(), output, kHoldSignal), 0);
        ASSERT_TRUE(waitUntil([] { return g_held.load(); }, 5000));
        const bool onTheWay = !out.waitIdle(0);
        // The server's cycles go on without the output. jackd2 tells of the late cycle: the
        // editor has heard of it before the output goes on, so before it asks whether a
        // late cycle came while a dump that was on the way went (that waits for the
        // output's own cycles after the dump's last piece).
        ASSERT_TRUE(waitUntil(
            [&] {
                return JackGuard::cycles() >= cyclesBefore + kHeldCycles &&
                       (e2e::JackServer::pipeWire() || JackGuard::lateCycles() > late);
            },
            30000))
            << "the server told of no late cycle";
        missed += static_cast<int>(JackGuard::cycles() - cyclesBefore);
        g_hold = false;
        ASSERT_TRUE(waitUntil([] { return !g_held.load(); }, 5000));
        if (onTheWay)
            ++hold;
        else
            sendDump();  // all had gone: the hold is made again while another goes
    }
    // The server's cycles went on while the output's thread was held: it missed them.
    EXPECT_GE(missed, int(3 * kHeldCycles));
    if (e2e::JackServer::pipeWire())
        expectAllSentAndWholeOnesInTurn(instrument, before, records, tickets);
    else
        expectEachWholeInTurn(instrument, before, records);
}

// The instrument stops while a message goes, and a stretch of it goes while it is
// stopped; the editor has heard of the late cycle before that message's end is handed
// over. False when nothing was on the way.
bool missAStretch(MidiOutQueue& out, e2e::InstrumentProgram& instrument) {
    std::unique_lock<MidiOutQueue::PiMutex> port;
    if (!holdPortWithinAMessage(out, instrument, port)) return false;
    const uint64_t late = JackGuard::lateCycles();
    instrument.pause();
    EXPECT_TRUE(waitUntil([&] { return JackGuard::lateCycles() > late; }, 30000)) << "the server told of no late cycle";
    port.unlock();
    // The next piece is handed over, and has left the output, while the instrument is
    // stopped: it misses that.
    EXPECT_TRUE(awaitNextPiece(out));
    port.lock();
    LinuxMidi::awaitDelivered();
    instrument.resume();
    return true;
}

TEST_F(JackMissedCycles, DumpsThatTheInstrumentMissedPartOfGoAgainWhole) {
    if (e2e::JackServer::pipeWire()) GTEST_SKIP() << "PipeWire's libjack tells no client of another's late cycle";
    e2e::InstrumentProgram instrument;
    ASSERT_NO_FATAL_FAILURE(startOnline(instrument));
    stopDeviceWatch();
    MidiOutQueue& out = MidiOutQueue::instance();
    const qsizetype before = instrument.wholeEditDumps().size();
    const int arrived = dumpsArrived(instrument);

    QList<QByteArray> records;
    const auto sendDump = [&] {
        const QByteArray record = da1test::VirtualDA1::testRecord(200 + int(records.size()));
        records.append(QCryptographicHash::hash(record, QCryptographicHash::Sha1).toHex());
        MIDI_Module::Send_sysex(da1test::VirtualDA1::editDump(record));
    };
    for (int i = 0; i < 6; ++i) sendDump();
    // Three stops of the instrument within dumps, spread over them.
    const uint64_t late = JackGuard::lateCycles();
    for (int stop = 0; stop < 3;) {
        ASSERT_LT(records.size(), 30) << "the stops never found a dump on the way";
        ASSERT_TRUE(waitUntil([&] { return dumpsArrived(instrument) >= arrived + 2 * stop || out.waitIdle(0); }, 120000));
        if (missAStretch(out, instrument))
            ++stop;
        else
            sendDump();  // all had gone
        ASSERT_FALSE(HasFailure());
    }
    EXPECT_GT(JackGuard::lateCycles(), late) << "the server noticed no late cycle";
    expectEachWholeInTurn(instrument, before, records);
}

// A SysEx message that the sender gives up on (a held output's: it never goes again) is
// closed with F7 once the receiver is back, so the next dump is taken whole. A stretch
// of it goes while the connection is taken away, and the server's notice of a late cycle
// comes from a client of the test's, late once, heard of before the message's end is
// handed over; the connection is back by then, so the message's own F7 arrives and the
// one that closes it comes outside any message.
TEST_F(JackMissedCycles, AMessageGivenUpIsClosedSoTheNextDumpIsTaken) {
    if (e2e::JackServer::pipeWire()) GTEST_SKIP() << "PipeWire's libjack tells no client of another's late cycle";
    e2e::InstrumentProgram instrument;
    ASSERT_NO_FATAL_FAILURE(startOnline(instrument));
    stopDeviceWatch();
    jack_client_t* patchbay = e2e::openClient("patchbay");
    ASSERT_NE(patchbay, nullptr);
    const std::unique_ptr<jack_client_t, void (*)(jack_client_t*)> closePatchbay(patchbay, e2e::closeClient);
    LateOnce glitch;
    ASSERT_TRUE(glitch.ok());
    const std::string input = "vavede da-1:vavede da-1";
    std::vector<std::string> sources;
    if (const char** from = jack_port_get_all_connections(patchbay, jack_port_by_name(patchbay, input.c_str()))) {
        for (const char** f = from; *f; ++f) sources.emplace_back(*f);
        jack_free(from);
    }
    ASSERT_EQ(sources.size(), 1u) << "the editor's output is not (only) connected to the instrument";
    jack_port_t* source = jack_port_by_name(patchbay, sources[0].c_str());
    ASSERT_NE(source, nullptr);
    // A connection made or taken away carries so from the server's next cycles on.
    const auto connect = [&](bool on) {
        EXPECT_EQ(on ? jack_connect(patchbay, sources[0].c_str(), input.c_str())
                     : jack_disconnect(patchbay, sources[0].c_str(), input.c_str()),
                  0);
        EXPECT_TRUE(waitUntil([&] { return (jack_port_connected_to(source, input.c_str()) != 0) == on; }, 10000));
        const uint64_t cycles = JackGuard::cycles();
        EXPECT_TRUE(waitUntil([&] { return JackGuard::cycles() >= cycles + 2; }, 10000));
    };

    MidiOutQueue& out = MidiOutQueue::instance();
    int holder = 0;
    ASSERT_TRUE(waitUntil([&] { return out.waitIdle(0) && out.hold(&holder); }, 30000));
    // A long message (over a second on the wire), as an update's are, its last piece with
    // data before the F7.
    QByteArray held(3999, '\x12');
    held[0] = '\xF0';
    held[1] = '\x7D';
    held[held.size() - 1] = '\xF7';
    StderrTap tap;
    for (int attempt = 0;; ++attempt) {
        ASSERT_LT(attempt, 5) << "the message's end never went after the connection was back";
        const e2e::InstrumentProgram::SysexEnds start = instrument.sysexEnds();
        ASSERT_GE(start.ended, 0);
        const qsizetype before = instrument.receivedBytes();
        const qsizetype cutSaid = tap.says("may have arrived cut");
        MidiOutQueue::Ticket ticket;
        {
            MidiOutQueue::OwnerScope scope(&holder);
            ticket = MIDI_Module::Send_sysex(held);
        }
        const auto heard = std::make_shared<int>(-1);
        out.whenSent(ticket, nullptr, [heard](bool sent) { *heard = sent; });
        // Once it has begun, the connection is taken away while a piece goes.
        ASSERT_TRUE(waitUntil([&] { return instrument.receivedBytes() > before; }, 10000));
        connect(false);
        ASSERT_TRUE(awaitNextPiece(out));
        {
            // No further piece goes until the connection is back and the editor has heard
            // of the late cycle.
            std::unique_lock<MidiOutQueue::PiMutex> port = out.lockPort();
            LinuxMidi::awaitDelivered();
            connect(true);
            const uint64_t late = JackGuard::lateCycles();
            glitch.beLate();
            ASSERT_TRUE(waitUntil([&] { return JackGuard::lateCycles() > late; }, 30000))
                << "the server told of no late cycle";
        }
        const qsizetype atReconnect = instrument.receivedBytes();
        ASSERT_TRUE(waitUntil([&] { return *heard >= 0; }, 60000));
        LinuxMidi::awaitDelivered();
        const e2e::InstrumentProgram::SysexEnds end = instrument.sysexEnds();
        // A piece of three bytes at least after the connection was back: the message's
        // end was still to come then (on a machine that kept the test waiting long
        // enough it went while the connection was away: the test is made again).
        if (instrument.receivedBytes() - atReconnect < 3 || end.ended == start.ended) continue;
        EXPECT_EQ(*heard, 0) << "the message counted sent";
        EXPECT_EQ(tap.says("may have arrived cut"), cutSaid + 1);
        // Besides the F7 that closed it, less than the whole message arrived.
        EXPECT_LE(instrument.receivedBytes() - before, held.size()) << "no stretch of it went while the connection was away";
        EXPECT_EQ(end.ended, start.ended + 1);
        EXPECT_EQ(end.stray, start.stray + 1) << "the message given up was not closed";
        EXPECT_FALSE(end.inside);
        break;
    }
    out.release(&holder);
    ASSERT_TRUE(waitUntil([] { return !JackGuard::inLateSpell(); }, 30000));

    const QByteArray record = da1test::VirtualDA1::testRecord(301);
    MIDI_Module::Send_sysex(da1test::VirtualDA1::editDump(record));
    const QByteArray hash = QCryptographicHash::hash(record, QCryptographicHash::Sha1).toHex();
    EXPECT_TRUE(waitUntil([&] { return instrument.wholeEditDumps().contains(hash); }, 30000))
        << "the dump after the message given up was taken into it";
}

// The output changed to another instrument while the output's own cycles stall (its
// thread held past the bound the editor waits for them): what was given to the output
// for the instrument left and never went there (the F7 that closes the dump cut among
// it) is dropped; none of it reaches the instrument chosen, which takes the poll that
// follows as a message of its own.
TEST_F(JackMissedCycles, AChangeOfOutputWhileTheOutputsCyclesStallSendsNothingMeantForThePortLeft) {
    e2e::InstrumentProgram instrument, other;
    ASSERT_TRUE(other.start({QStringLiteral("--name"), QStringLiteral("other da-1")}));
    ASSERT_NO_FATAL_FAILURE(startOnline(instrument));
    stopDeviceWatch();
    jack_client_t* patchbay = e2e::openClient("patchbay");
    ASSERT_NE(patchbay, nullptr);
    const std::unique_ptr<jack_client_t, void (*)(jack_client_t*)> closePatchbay(patchbay, e2e::closeClient);
    const char* input = "vavede da-1:vavede da-1";
    std::string editorOut;
    if (const char** from = jack_port_get_all_connections(patchbay, jack_port_by_name(patchbay, input))) {
        if (from[0] && !from[1]) editorOut = from[0];
        jack_free(from);
    }
    ASSERT_FALSE(editorOut.empty()) << "the editor's output is not (only) connected to the instrument";
    jack_port_t* editorPort = jack_port_by_name(patchbay, editorOut.c_str());
    ASSERT_NE(editorPort, nullptr);
    int otherRow = -1;
    for (int i = 1; i <= MIDI_Module::MIDIPORT_OUT_COUNT; ++i)
        if (MIDI_Module::MIDIPORT_OUT_NAME[i] == QStringLiteral("other da-1:other da-1")) otherRow = i - 1;
    ASSERT_GE(otherRow, 0);
    pid_t output = 0;
    ASSERT_NO_FATAL_FAILURE(armHold(spinHere, output));

    // Within a dump on its way, the output's thread held, and one piece more given to it.
    MidiOutQueue& out = MidiOutQueue::instance();
    std::unique_lock<MidiOutQueue::PiMutex> port;
    for (int attempt = 0;; ++attempt) {
        ASSERT_LT(attempt, 10) << "no dump was found on the way";
        for (int i = 0; i < 3; ++i)
            MIDI_Module::Send_sysex(da1test::VirtualDA1::editDump(da1test::VirtualDA1::testRecord(500 + 3 * attempt + i)));
        if (holdPortWithinAMessage(out, instrument, port)) break;
    }
    g_hold = true;
    ASSERT_EQ(syscall(SYS_tgkill, getpid(), output, kHoldSignal), 0);
    ASSERT_TRUE(waitUntil([] { return g_held.load(); }, 5000));
    port.unlock();
    ASSERT_TRUE(awaitNextPiece(out));
    ASSERT_FALSE(out.waitIdle(0));
    port.lock();

    // The other chosen while that waits for the output's cycles: the editor waits for them
    // up to its bound, then connects the output to the other alone, all before the
    // output's thread goes on.
    MIDI_Module::MIDI_OUT_NUMBER = otherRow;
    MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
    port.unlock();
    ASSERT_TRUE(waitUntil(
        [&] {
            return !jack_port_connected_to(editorPort, input) &&
                   jack_port_connected_to(editorPort, "other da-1:other da-1");
        },
        60000))
        << "the output was not connected to the other alone";
    // jackd2's libjack may have ended the thread held, stopping its client.
    g_hold = false;
    const QString held = QStringLiteral("/proc/self/task/%1").arg(output);
    ASSERT_TRUE(waitUntil([&] { return !g_held.load() || !QFile::exists(held); }, 5000));
    g_held = false;

    MIDI_IO_Core::instance().Gtt_Action();  // the poll
    EXPECT_TRUE(waitUntil([&] { return other.sysexDigest(0).split(' ').value(0).toInt() > 0; }, 30000))
        << "the poll did not reach the port chosen";
    LinuxMidi::awaitDelivered();
    const e2e::InstrumentProgram::SysexEnds atOther = other.sysexEnds();
    EXPECT_EQ(atOther.headless, 0) << "a part of a message without its start reached the other";
    EXPECT_EQ(atOther.stray, 0);
    EXPECT_EQ(atOther.unended, 0);
    EXPECT_FALSE(atOther.inside);
}

}  // namespace
}  // namespace missedcycles
