// The editor's output client misses cycles while whole dumps go out, as on a busy
// machine: its thread is held (a signal whose handler waits) while the server's cycles
// go on. Every dump reaches the instrument whole.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <atomic>
#include <csignal>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

#include "InstrumentProgram.h"
#include "JackServer.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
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
};

TEST_F(JackMissedCycles, DumpsSentWhileTheOutputsClientMissesCyclesArriveWhole) {
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    MIDI_Module::StartMIDI();
    ASSERT_TRUE(waitUntil([] { return MIDI_IO_Core::instance().StatText == kOnline; }, 30000))
        << qPrintable(MIDI_IO_Core::instance().StatText);

    pid_t output = 0;
    ASSERT_TRUE(waitUntil([&] { return (output = threadNamed("DA-1 MIDI out")) != 0; }, 10000))
        << "no thread runs the output's cycles";
    struct sigaction action {};
    action.sa_handler = holdHere;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ASSERT_EQ(sigaction(kHoldSignal, &action, nullptr), 0);

    const QList<QByteArray> before = instrument.editDumps().split(' ');
    ASSERT_EQ(before.size(), 4);

    // Whole edit-buffer dumps, each paced over some hundreds of milliseconds, one after
    // the other; the output's thread is held three times on the way, for longer than
    // a cycle's share of pieces takes to queue up.
    constexpr int kDumps = 6;
    QByteArray lastRecord;
    for (int i = 0; i < kDumps; ++i) {
        lastRecord = da1test::VirtualDA1::testRecord(100 + i);
        MIDI_Module::Send_sysex(da1test::VirtualDA1::editDump(lastRecord));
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

    QList<QByteArray> after;
    ASSERT_TRUE(waitUntil(
        [&] {
            after = instrument.editDumps().split(' ');
            return after.size() == 4 && after[0].toInt() >= before[0].toInt() + kDumps;
        },
        60000))
        << "dumps that arrived: " << after.join(' ').constData();
    waitUntil([] { return false; }, 300);  // nothing more may follow
    after = instrument.editDumps().split(' ');
    EXPECT_EQ(after[0].toInt(), before[0].toInt() + kDumps);
    EXPECT_EQ(after[1].toInt(), before[1].toInt()) << "dumps arrived cut";
    EXPECT_EQ(after[3], QCryptographicHash::hash(lastRecord, QCryptographicHash::Sha1).toHex());
}

}  // namespace
}  // namespace missedcycles
