// The editor's real MIDI transport over JACK against the simulated instrument: bank
// transmit paced by the output queue, real-time bytes among a dump, and an instrument
// that goes away and comes back; an operating-system update that arrives whole and alone.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/MidiStop.h"
#include "InstrumentProgram.h"
#include "JackPeer.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "midi/MidiOutQueue.h"
#include "platform/midi/JackGuard.h"
#include "prefs/OSTransfer.h"
#include "platform/AppPaths.h"
#include "protocol/BankTransmit.h"
#include "protocol/ModelSelect.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/TransferCommands.h"
#include "protocol/VEZ_Format.h"
#include "support/VirtualDA1.h"

namespace {

using e2e::waitUntil;

const QString kOnline = QStringLiteral("Vavede DA-1 ON-LINE");

class JackInstrument : public ::testing::Test {
protected:
    void SetUp() override {
        e2e::useRealPorts();
        MIDI_IO_Core::instance().reset();        // the status of an earlier test is gone
    }
    void TearDown() override {
        BankTransmit::instance().Close();
        e2e::leaveRealPorts();
    }
    // MIDI starts as at start-up; the search finds the instrument and its global dump
    // answers the poll.
    void startAndConnect() {
        MIDI_Module::StartMIDI();
        ASSERT_TRUE(waitUntil([] { return MIDI_IO_Core::instance().StatText == kOnline; }, 15000))
            << qPrintable(MIDI_IO_Core::instance().StatText);
    }
    static QByteArray digest(int bank) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (const auto& p : Declaration_Module::EVL_PROG[bank]) hash.addData(p.Data);
        return hash.result().toHex();
    }
};

TEST_F(JackInstrument, TransmittedUserBankIsStoredByteExactWhileTheWindowStaysLive) {
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    startAndConnect();
    for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[0][p].SetData(da1test::VirtualDA1::testRecord(9000 + p));
    ProtocolHooks::askYesNo = [](const QString&) { return true; };
    Window_Menus::Menu_Transmit_Bank(0);
    BankTransmit& trn = BankTransmit::instance();
    ASSERT_TRUE(trn.isShown());

    // A probe on the event loop, and what the window shows each time it counts a program.
    int probes = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] { ++probes; });
    struct Count {
        int progress;
        int probes;
        bool outputIdle;
    };
    std::vector<Count> counts;
    bool endTextWhileSending = false;
    QObject scope;
    QObject::connect(&trn, &BankTransmit::changed, &scope, [&] {
        if (trn.status().endsWith(QLatin1String("Sent!")) && !MidiOutQueue::instance().waitIdle(0))
            endTextWhileSending = true;
        if (trn.progress() > 0 && (counts.empty() || counts.back().progress != trn.progress()))
            counts.push_back({trn.progress(), probes, MidiOutQueue::instance().waitIdle(0)});
    });
    probe.start();
    trn.StartCom_Click();
    ASSERT_TRUE(waitUntil([&] { return trn.isClosing() || !trn.isShown(); }, 120000))
        << trn.progress() << " " << qPrintable(trn.status());
    probe.stop();
    EXPECT_EQ(trn.status(), "Program Bank U-1 Sent!");
    EXPECT_FALSE(endTextWhileSending);
    ASSERT_EQ(counts.size(), 99u);
    int before = 0;
    for (const Count& c : counts) {
        // Only the transmit sends here: when it counts a program, that dump has left
        // and the next is not queued yet.
        EXPECT_TRUE(c.outputIdle) << c.progress;
        EXPECT_GT(c.probes, before) << "no event served while dump " << c.progress << " left";
        before = c.probes;
    }
    EXPECT_EQ(counts.back().progress, 99);
    // The last bytes may still be on their way through JACK.
    EXPECT_TRUE(waitUntil([&] { return instrument.bankDigest(0) == digest(0); }, 10000));
}

TEST_F(JackInstrument, RealTimeBytesAmongTheBytesOfADumpLeaveItWhole) {
    e2e::JackPeer peer("vavede da-1");  // sends what the test gives it, answers nothing
    ASSERT_TRUE(peer.ok());
    MIDI_Module::StartMIDI();
    // Ports open off the event loop; what the editor sends goes out once they all are:
    // its first message (the search's poll) tells that it listens.
    ASSERT_TRUE(waitUntil([&] { return !peer.received().isEmpty(); }, 15000));
    const QByteArray record = da1test::VirtualDA1::testRecord(4242);
    const QByteArray dump = da1test::VirtualDA1::programDump(2, 17, record);
    ASSERT_EQ(dump.size(), 1184);
    for (int at = 0; at < dump.size(); at += 300) {
        peer.send(dump.mid(at, 300));
        if (at == 300) peer.send(QByteArray(1, '\xF8'));
        if (at == 600) peer.send(QByteArray(1, '\xFE'));
    }
    ASSERT_TRUE(waitUntil([&] { return Declaration_Module::EVL_PROG[2][17].Data == record; }, 15000));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, record);
}

TEST_F(JackInstrument, AnInstrumentThatGoesAndComesBackIsReopenedAndATransferUnderWayEnds) {
    auto instrument = std::make_unique<e2e::InstrumentProgram>();
    ASSERT_TRUE(instrument->start());
    startAndConnect();

    // Five programs on their way when the instrument goes.
    VEZ_Format::Clear();
    for (int p = 0; p < 5; ++p) {
        Declaration_Module::BCK_PROG[3][p].SetData(da1test::VirtualDA1::testRecord(300 + p));
        VEZ_Format::Format_Program_Set(Declaration_Module::BCK_PROG[3][p], 3, p);
    }
    MIDI_Module::Receive_TYPE = 11;
    BankTransmit& trn = BankTransmit::instance();
    trn.Open();
    trn.StartCom_Click();
    ASSERT_TRUE(waitUntil([&] { return trn.progress() >= 1; }, 15000));
    instrument.reset();  // unplugged: its ports go away
    ASSERT_TRUE(waitUntil([&] { return trn.isClosing() || !trn.isShown(); }, 30000));
    EXPECT_EQ(trn.status(), "Program Banks Sent!");

    // A poll that nobody answers; the ports are relisted while the status blinks.
    MIDI_IO_Core& io = MIDI_IO_Core::instance();
    io.Gtt_Action();
    const auto listed = [](const auto& names, int count) {
        for (int i = 1; i <= count; ++i)
            if (names[i].startsWith(QLatin1String("vavede da-1"))) return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            return !listed(MIDI_Module::MIDIPORT_IN_NAME, MIDI_Module::MIDIPORT_IN_COUNT) &&
                   !listed(MIDI_Module::MIDIPORT_OUT_NAME, MIDI_Module::MIDIPORT_OUT_COUNT);
        },
        15000));
    EXPECT_EQ(io.SelOut, -1);
    EXPECT_EQ(io.StatText, "Not Connected");

    // Plugged in again: reopened, and the poll that follows the relisting reaches it.
    instrument = std::make_unique<e2e::InstrumentProgram>();
    ASSERT_TRUE(instrument->start());
    ASSERT_TRUE(waitUntil([&] { return io.StatText == kOnline; }, 20000)) << qPrintable(io.StatText);
    EXPECT_GE(io.SelOut, 0);
    EXPECT_GE(io.SelIn, 0);
    // And the reopened ports carry a program both ways.
    Program_Module::SelectPrg(4, 7);
    const da1test::VirtualDA1 reference;
    ASSERT_TRUE(waitUntil([&] { return Declaration_Module::EVL_PROG[4][7].Data == reference.banks[4][7]; }, 15000));

    // Gone and back with no listing in between: the next listing (the setup window's)
    // sees other ports under the same names and opens them.
    instrument.reset();
    instrument = std::make_unique<e2e::InstrumentProgram>();
    ASSERT_TRUE(instrument->start());
    io.DisplayDevices();
    ASSERT_TRUE(waitUntil([&] { return io.StatText == kOnline; }, 20000)) << qPrintable(io.StatText);
}

}  // namespace

// An operating-system update arrives whole and byte-exact, and nothing else reaches the
// instrument while it goes out.
TEST_F(JackInstrument, AnOSUpdateArrivesWholeAndAlone) {
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    startAndConnect();

    QByteArray update;
    for (int m = 0; m < 4; ++m) {
        update += char(0xF0);
        update += char(0x7D);
        for (int i = 0; i < 1534; ++i) update += char((m * 17 + i) & 0x7F);
        update += char(0xF7);
    }
    // Where the server tells of a late cycle (on this one, with no loss, a driver late on a
    // busy machine) the update stops and the user is asked to repeat it: it is, twice at most.
    std::unique_ptr<OSTransfer> attempt;
    for (int round = 0;; ++round) {
        attempt = std::make_unique<OSTransfer>();
        const uint64_t late = JackGuard::lateCycles();
        bool done = false, ok = false;
        QObject::connect(attempt.get(), &OSTransfer::finished, [&](bool good) { done = true, ok = good; });
        ASSERT_TRUE(attempt->start(update));
        // A send from elsewhere while the update holds the output goes nowhere.
        EXPECT_EQ(MIDI_Module::Send_sysex(QByteArray::fromHex("F07D0102F7")), 0u);
        ASSERT_TRUE(waitUntil([&] { return done; }, 60000));
        QObject::disconnect(attempt.get(), &OSTransfer::finished, nullptr, nullptr);
        if (!ok && round < 2 && JackGuard::lateCycles() != late &&
            attempt->failure().startsWith(QStringLiteral("The MIDI output was lost"))) {
            attempt->release();
            waitUntil([] { return false; }, 500);
            ASSERT_TRUE(instrument.forgetSysex());
            continue;
        }
        EXPECT_TRUE(ok) << qPrintable(attempt->failure());
        break;
    }
    OSTransfer& transfer = *attempt;
    EXPECT_EQ(transfer.bytesSent(), update.size());
    // The hold lasts beyond the last byte, until the transfer lets go.
    EXPECT_EQ(MidiOutQueue::instance().holder(), &transfer);
    EXPECT_EQ(MIDI_Module::Send_sysex(QByteArray::fromHex("F07D0102F7")), 0u);
    transfer.release();
    EXPECT_EQ(MidiOutQueue::instance().holder(), nullptr);

    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int m = 0; m < 4; ++m) hash.addData(update.mid(m * 1537, 1537));
    const QByteArray expected = "4 " + QByteArray::number(update.size()) + " " + hash.result().toHex();
    ASSERT_TRUE(waitUntil([&] { return instrument.sysexDigest(0x7D) == expected; }, 15000))
        << instrument.sysexDigest(0x7D).constData();
    instrument.stop();
}
