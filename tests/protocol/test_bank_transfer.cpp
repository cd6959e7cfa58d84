/*
 * Drives bank receives and transmits end to end against a VirtualDA1 reached through a SimLink.
 * The tests check request order, what lands in the editor's banks and the instrument's, and the
 * window's heading, status and progress texts. They also cover stalls, stray, corrupt, short or
 * dropped answers, broken outputs, closing and quitting. The BankTransfer fixture builds on
 * ProtocolTest: it connects a fresh link per test and installs fake bank and librarian views and a
 * message hook, which record their calls in updated and messages. Most tests run the event loop
 * through waitFor, then read the instrument's recorded requests and banks. Some rebuild the link
 * with pacing flags to follow dumps as they leave.
 */
#include "support/MidiStop.h"
#include "ProtocolFixture.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <memory>

#include "core/AppModel.h"
#include "files/VEZ_FileL_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiOutQueue.h"
#include "midi/MIDI_OSX_Module.h"
#include "platform/AppPaths.h"
#include "platform/BundleData.h"
#include "platform/midi/LoopbackMidi.h"
#include "protocol/FactoryBanks.h"
#include "protocol/TransferCommands.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "support/SimLink.h"
#include "support/SeamFakes.h"
#include "support/VirtualDA1.h"

using da1test::VirtualDA1;

class BankTransfer : public ProtocolTest {
protected:
    void SetUp() override {
        ProtocolTest::SetUp();
        // The link is rebuilt in every SetUp. Tests that need other pacing reset it and build a
        // new one, so link() must be called afresh each time rather than held as a reference.
        linkPtr = std::make_unique<da1test::SimLink>(da1);
        // Records each bank index a redraw is asked for; transmit tests compare this list with the
        // banks actually written.
        views.onRedraw = [this](int b) { updated << b; };
        ProtocolHooks::bankViews = &views;
        ProtocolHooks::librarianViews = &librarian;
        ProtocolHooks::messageBox = [this](const QString& t) { messages << t; };
    }
    void TearDown() override {
        BundleData::resetForTests();
        linkPtr.reset();
        ProtocolTest::TearDown();
    }
    da1test::FakeBankViews views;
    da1test::FakeLibrarianViews librarian;
    // Both refer to process-wide windows, so their state between tests is cleared only by the
    // Close calls in ProtocolTest.
    BankReceive& rec = BankReceive::instance();
    BankTransmit& trn = BankTransmit::instance();
    VirtualDA1 da1;
    // Held by pointer so a test can swap in a link built with other flags partway through.
    std::unique_ptr<da1test::SimLink> linkPtr;
    da1test::SimLink& link() { return *linkPtr; }
    QList<int> updated;
    QStringList messages;
};

TEST_F(BankTransfer, ReceivingOneUserBank) {
    // ShowMe(1) picks user bank 1; Event_Activate then rewrites the heading to the U-n form.
    rec.ShowMe(1);
    EXPECT_EQ(rec.heading(), "Receive Program User Bank 1");
    rec.Event_Activate();
    EXPECT_EQ(rec.heading(), "Receive Program Bank U-1");
    rec.StartCom_Action();
    EXPECT_EQ(rec.status(), "Requesting Program Bank U-1");
    // The maximum is 100 while only 99 programs are requested, so a finished receive shows
    // progress 99.
    EXPECT_EQ(rec.maximum(), 100);
    // The window hides itself after the last program, and that is the completion the test waits
    // for.
    ASSERT_TRUE(waitFor([&] { return !rec.isShown(); }, 60000));
    ASSERT_EQ(da1.programRequests.size(), 99);
    for (int p = 0; p < 99; ++p) {
        // Requests go slot by slot through bank index 0, from 0 to 98, and each answer is stored
        // byte-exact in EVL_PROG.
        EXPECT_EQ(da1.programRequests[p], qMakePair(0, p));
        ASSERT_EQ(Declaration_Module::EVL_PROG[0][p].Data, da1.banks[0][p]) << p;
    }
    EXPECT_EQ(rec.progress(), 99);
    EXPECT_EQ(rec.status(), "Bank U-1 Received.");
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
    EXPECT_EQ(Program_Module::Cur_SBn, 0);  // a bank receive leaves the current program alone
    EXPECT_EQ(Program_Module::Cur_SPr, 0);
}

TEST_F(BankTransfer, ReceivingAllUserBanksRequests495InOrder) {
    da1.packetSize = 256;  // answers arrive in several packets
    QStringList statuses;
    QObject scope;
    QObject::connect(&rec, &BankReceive::changed, &scope, [&] { statuses << rec.status(); });
    // ShowMe(11) selects the receive of all user banks.
    rec.ShowMe(11);
    EXPECT_EQ(rec.heading(), "Receive User Program Banks");
    rec.StartCom_Action();
    EXPECT_EQ(rec.status(), "Requesting All Program Banks ");
    ASSERT_TRUE(waitFor([&] { return !rec.isShown(); }, 30000));
    ASSERT_EQ(da1.programRequests.size(), 495);
    // i / 99 and i % 99 give bank and slot: request 100 is bank 1, slot 1, and request 494 is bank
    // 4, slot 98.
    for (int i = 0; i < 495; ++i) ASSERT_EQ(da1.programRequests[i], qMakePair(i / 99, i % 99)) << i;
    for (int b = 0; b < 5; ++b) EXPECT_EQ(Declaration_Module::EVL_PROG[b][98].Data, da1.banks[b][98]);
    // This status numbers banks from U0, unlike the U-1 form of a single-bank receive. The final
    // status is matched with its leading space as it stands.
    EXPECT_TRUE(statuses.contains("Receiving Bank U0 Program: 98"));
    EXPECT_EQ(rec.status(), " Bank Received.");
}

TEST_F(BankTransfer, StallTimesOutAsksAndRequestsTheSameProgramAgain) {
    // Answers stop after program 10, so the request for slot 11 of bank index 2 is the one that
    // times out, as the checks on requests 11 and 12 show.
    da1.stallAfterProgram = 10;
    QElapsedTimer sinceRequest;
    QElapsedTimer sincePrevious;
    qint64 waited = -1;
    qint64 waitedSincePrevious = -1;
    QString question;
    // Each outgoing message restarts sinceRequest and moves the previous start into sincePrevious,
    // so when the question comes the two timers bracket the time-out.
    link().onSent = [&](const QByteArray&) {
        sincePrevious = sinceRequest;
        sinceRequest.start();
    };
    ProtocolHooks::askMOK = [&](const QString& text, bool cancel, bool ok, bool no) {
        waited = sinceRequest.elapsed();
        waitedSincePrevious = sincePrevious.elapsed();
        question = text;
        EXPECT_TRUE(cancel && ok && !no);
        da1.stallAfterProgram = -1;  // the instrument is back
        // Returning 1 is taken as OK, which makes the receive request the same program again.
        return 1;
    };
    rec.ShowMe(3);
    rec.StartCom_Action();
    ASSERT_TRUE(waitFor([&] { return !rec.isShown(); }, 15000));
    EXPECT_EQ(question, "Data not received or received incomplete - request again?");
    // The time-out is armed once the answer to the request before has come, and the
    // request it guards leaves a moment later (later still on a busy machine): from the
    // request before it is the bound from below, from the request itself from above.
    EXPECT_GE(waitedSincePrevious, 1200);
    EXPECT_LT(waited, 6000);
    // 99 requests plus the one repeat make 100.
    ASSERT_EQ(da1.programRequests.size(), 100);
    EXPECT_EQ(da1.programRequests[11], qMakePair(2, 11));
    EXPECT_EQ(da1.programRequests[12], qMakePair(2, 11));  // the same request again
    EXPECT_EQ(Declaration_Module::EVL_PROG[2][98].Data, da1.banks[2][98]);
    EXPECT_EQ(rec.status(), "Bank U-3 Received.");
}

TEST_F(BankTransfer, AnswerArrivingDuringTheQuestionIsNotRequestedTwice) {
    da1.stallAfterProgram = 10;
    ProtocolHooks::askMOK = [&](const QString&, bool, bool, bool) {
        // While the question is open the late answer arrives and the cycle goes on.
        da1.stallAfterProgram = -1;
        // The late answer for slot 11 is sent by hand while the question is still open.
        da1.sendProgramDump(0, 11);
        // Waits until more than 13 requests have gone out, so the OK returned afterwards meets a
        // cycle that has already moved on.
        waitFor([&] { return da1.programRequests.size() > 13; }, 2000);
        return 1;  // OK, pressed after the fact
    };
    rec.ShowMe(1);
    rec.StartCom_Action();
    ASSERT_TRUE(waitFor([&] { return !rec.isShown(); }, 15000));
    // Each slot is requested exactly once: an OK that comes after its answer has arrived must not
    // repeat the request.
    EXPECT_EQ(da1.programRequests.count(qMakePair(0, 11)), 1);
    EXPECT_EQ(da1.programRequests.count(qMakePair(0, 12)), 1);
    EXPECT_EQ(da1.programRequests.size(), 99);
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][11].Data, da1.banks[0][11]);
}

TEST_F(BankTransfer, CancelStallsAndStartBeginsAgainAtProgramZero) {
    // Answers stop after program 2, so slot 3 of factory bank 1 (bank index 5) times out.
    da1.stallAfterProgram = 2;
    int asked = 0;
    ProtocolHooks::askMOK = [&](const QString&, bool, bool, bool) {
        ++asked;
        // 0 is Cancel: the receive stops waiting but stays open, with Receive_ON still set.
        return 0;
    };
    rec.ShowMe(6);
    rec.StartCom_Action();
    EXPECT_EQ(rec.status(), "Requesting Program Bank F-1");
    ASSERT_TRUE(waitFor([&] { return asked == 1; }, 5000));
    // One more turn of the event loop lets the cancel settle before its state is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(rec.isWaiting());
    EXPECT_TRUE(Program_Module::Receive_ON);
    EXPECT_EQ(da1.programRequests.last(), qMakePair(5, 3));
    da1.stallAfterProgram = -1;
    // Start after a cancel begins the bank again at slot 0, not at the stalled slot 3.
    rec.StartCom_Action();
    EXPECT_EQ(da1.programRequests.last(), qMakePair(5, 0));
    ASSERT_TRUE(waitFor([&] { return !rec.isShown(); }, 60000));
    EXPECT_EQ(rec.status(), "Bank F-1 Received.");
}

TEST_F(BankTransfer, OnlyTheAwaitedDumpIsStoredDuringAReceive) {
    // Taken before the receive, so equality later proves that the stray dump for bank index 3,
    // slot 5 was dropped.
    const QByteArray untouched = Declaration_Module::EVL_PROG[3][5].Data;
    // Answers stop after program 4, so the window waits on slot 5 of bank index 1 while stray
    // dumps are injected.
    da1.stallAfterProgram = 4;
    int asked = 0;
    ProtocolHooks::askMOK = [&](const QString&, bool, bool, bool) {
        ++asked;
        return 0;
    };
    rec.ShowMe(2);
    rec.StartCom_Action();
    ASSERT_TRUE(waitFor([&] { return da1.programRequests.size() == 6; }));
    // Unrequested program dumps (another bank, a wrong slot) are dropped; an
    // edit-buffer dump still reaches the edit buffer.
    da1.sendProgramDump(3, 5);
    da1.sendProgramDump(1, 7);
    da1.sendEditDump();
    QCoreApplication::processEvents();
    EXPECT_EQ(Declaration_Module::EVL_PROG[3][5].Data, untouched);
    EXPECT_EQ(Declaration_Module::EVL_PROG[1][7].Data, QByteArray(1024, '\0'));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, da1.editBuffer);
    // Five answers, slots 0 to 4, have been counted; the stray dumps added none.
    EXPECT_EQ(rec.progress(), 5);
    // A corrupted answer naming the next slot is not taken for the awaited one.
    da1.stallAfterProgram = -1;
    da1.corruptNext = true;
    da1.sendProgramDump(1, 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(Declaration_Module::EVL_PROG[1][6].Data, QByteArray(1024, '\0'));
    // The awaited answer moves the cycle on.
    da1.sendProgramDump(1, 5);
    ASSERT_TRUE(waitFor([&] { return !rec.isShown(); }, 60000));
    // No question was asked, because the awaited dump arrived before the time-out.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Declaration_Module::EVL_PROG[1][98].Data, da1.banks[1][98]);
}

TEST_F(BankTransfer, ShortOrDroppedAnswerLeadsToTheQuestion) {
    int asked = 0;
    // The comma operator counts the question and answers 1, OK, so each failed program is
    // requested again.
    ProtocolHooks::askMOK = [&](const QString&, bool, bool, bool) { return ++asked, 1; };
    rec.ShowMe(1);
    rec.StartCom_Action();
    ASSERT_TRUE(waitFor([&] { return da1.programRequests.size() >= 3; }));
    // A short answer and then a dropped one each raise exactly one question, and the bank still
    // completes.
    da1.shortNext = true;
    ASSERT_TRUE(waitFor([&] { return asked == 1; }, 5000));
    da1.dropNext = true;
    ASSERT_TRUE(waitFor([&] { return asked == 2; }, 5000));
    ASSERT_TRUE(waitFor([&] { return !rec.isShown(); }, 60000));
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][98].Data, da1.banks[0][98]);
}

TEST_F(BankTransfer, ClosingMidwayKeepsWhatArrived) {
    rec.ShowMe(1);
    rec.StartCom_Action();
    ASSERT_TRUE(waitFor([&] { return da1.programRequests.size() >= 20; }));
    // Close stops the cycle at once: no request follows it, and both receive flags are reset.
    rec.Close();
    const int requests = da1.programRequests.size();
    QElapsedTimer t;
    t.start();
    // Spends 100 ms waiting on nothing, so any request still pending has time to leave.
    waitFor([] { return false; }, 100);
    EXPECT_EQ(da1.programRequests.size(), requests);
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
    // Slot 10 arrived before the close and is kept.
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][10].Data, da1.banks[0][10]);
}

TEST_F(BankTransfer, TransmittingABankDeliversEveryProgramByteExact) {
    // testRecord(5000 + p) gives each slot distinct content, so a swapped or shifted dump fails
    // the byte comparison.
    for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[1][p].SetData(VirtualDA1::testRecord(5000 + p));
    QString question;
    ProtocolHooks::askYesNo = [&](const QString& q) { return question = q, true; };
    // The bank argument is 0-based: 1 is shown as User Bank 2 and sets Receive_TYPE to 2.
    Window_Menus::Menu_Transmit_Bank(1);
    EXPECT_EQ(question, "This will replace User Bank 2: 01 ... 99. Are you sure?");
    ASSERT_EQ(VEZ_Format::Q_BANK_SYX.size(), 99);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 2);
    EXPECT_TRUE(trn.isShown());
    EXPECT_EQ(trn.heading(), "Transmit Program  User Bank 2");
    // Cleared so that only the redraws asked for by the transmit itself are compared at the end.
    updated.clear();
    QStringList statuses;
    QObject scope;
    QObject::connect(&trn, &BankTransmit::changed, &scope, [&] { statuses << trn.status(); });
    trn.StartCom_Click();
    // As in a receive, the maximum is 100 for 99 dumps.
    EXPECT_EQ(trn.maximum(), 100);
    EXPECT_FALSE(trn.startEnabled());
    ASSERT_TRUE(waitFor([&] { return trn.isClosing(); }, 60000));
    EXPECT_EQ(trn.status(), "Program Bank U-2 Sent!");
    // Progress is back at 0 once the Sent! status shows.
    EXPECT_EQ(trn.progress(), 0);
    for (int p = 0; p < 99; ++p) ASSERT_EQ(da1.banks[1][p], Declaration_Module::EVL_PROG[1][p].Data) << p;
    // Matched with its padding as produced, name field included.
    EXPECT_TRUE(statuses.contains("Transmiting Program: U-2 :01 Sim 5000            "));
    ASSERT_TRUE(waitFor([&] { return !trn.isShown(); }, 2000));
    EXPECT_EQ(updated, QList<int>{1});  // the bank actually written
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
}

// With real pacing a dump takes the better part of a second to leave: the window
// counts a program, and sends the next, only once the one before has left, and says
// "Sent!" only when the last has; the event loop keeps running meanwhile.
TEST_F(BankTransfer, TransmitFollowsTheWire) {
    linkPtr.reset();
    linkPtr = std::make_unique<da1test::SimLink>(da1, true, true);
    VEZ_Format::Clear();
    for (int p = 0; p < 3; ++p) {
        // Records go into BCK_PROG bank 4 and are queued for bank 4, slots 0 to 2.
        Declaration_Module::BCK_PROG[4][p].SetData(VirtualDA1::testRecord(700 + p));
        VEZ_Format::Format_Program_Set(Declaration_Module::BCK_PROG[4][p], 4, p);
    }
    // 11 is the transmit of all user banks, whose final status is Program Banks Sent!
    MIDI_Module::Receive_TYPE = 11;
    trn.Open();
    int probes = 0;
    // A 5 ms timer that only counts ticks: if the count grows between two progress steps, the
    // event loop ran while the dump was leaving.
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] { ++probes; });
    struct Step {
        int progress;
        int dumpsArrived;
        int probes;
        QString status;
    };
    std::vector<Step> steps;
    // Whole 1184-byte units received by the device count as dumps that arrived.
    auto dumpsArrived = [&] { return int(link().device().receivedBytes().size() / 1184); };
    QObject scope;
    QObject::connect(&trn, &BankTransmit::changed, &scope, [&] {
        // Logs only changes of progress or status, together with the dumps and probe ticks seen at
        // that moment.
        if (steps.empty() || steps.back().progress != trn.progress() || steps.back().status != trn.status())
            steps.push_back(Step{trn.progress(), dumpsArrived(), probes, trn.status()});
    });
    probe.start();
    trn.StartCom_Click();
    ASSERT_TRUE(waitFor([&] { return trn.isClosing(); }, 20000));
    probe.stop();
    // The instrument parses what reached it from the event loop, a moment after the wire.
    waitFor([&] { return da1.banks[4][2] == VirtualDA1::testRecord(702); }, 5000);
    for (int p = 0; p < 3; ++p) ASSERT_EQ(da1.banks[4][p], VirtualDA1::testRecord(700 + p)) << p;
    int probesBefore = 0;
    int progressBefore = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.progress << " " << s.status.toStdString());
        if (s.status == "Program Banks Sent!") {
            EXPECT_EQ(s.dumpsArrived, 3);
        } else if (s.progress > progressBefore) {
            // A step may not count more dumps than have reached the device.
            EXPECT_GE(s.dumpsArrived, s.progress) << "counted before it had left";
            EXPECT_GT(s.probes, probesBefore) << "the event loop stood still while a dump left";
            probesBefore = s.probes;
            progressBefore = s.progress;
        }
    }
    EXPECT_EQ(progressBefore, 3);
    EXPECT_EQ(steps.back().status, "Program Banks Sent!");
}

// The output breaks during a transmit: the dump it did not send stops the transfer and is
// named, the window waits with Start enabled and no "Sent!", the editor's bank slot of
// that dump holds what it held before, and Start sends the whole queue again from the
// first dump.
TEST_F(BankTransfer, ADumpTheOutputDidNotSendStopsTheTransmitAndStartSendsAgain) {
    enum class Break {
        Fails,   // sends fail: the dump is queued, then reported not sent
        Closed,  // the output is closed: the dump is not even queued
    };
    struct Case {
        const char* name;
        Break how;
        int atDump;  // 0-based: the first dump that does not go
        int type;    // the transfer type, and the bank and slots it sends
        int bank;
        int firstSlot;
        bool clocked;
        const char* stopped;
        const char* sent;
    };
    // Each case picks a break, the dump it hits, and a transfer type. For example, type 11 with
    // bank 2 from slot 40, broken at dump 3, names slot 43 in its 1-based form, 44.
    const Case cases[] = {
        {"fails at the first dump", Break::Fails, 0, 1, 0, 0, false, "Program U-1: 01 was not sent.",
         "Program Bank U-1 Sent!"},
        {"closed at the first dump", Break::Closed, 0, 1, 0, 0, false, "Program U-1: 01 was not sent.",
         "Program Bank U-1 Sent!"},
        {"fails mid-bank", Break::Fails, 4, 1, 0, 0, false, "Program U-1: 05 was not sent.", "Program Bank U-1 Sent!"},
        {"closed mid-bank, all user banks", Break::Closed, 3, 11, 2, 40, false, "Program U-3: 44 was not sent.",
         "Program Banks Sent!"},
        {"fails mid-bank, paced on the sender thread", Break::Fails, 2, 7, 6, 0, true,
         "Program F-2: 03 was not sent.", "Program Bank F-2 Sent!"},
    };
    // Six dumps per case, enough room to break in the middle.
    constexpr int kDumps = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        linkPtr.reset();
        linkPtr = std::make_unique<da1test::SimLink>(da1, true, c.clocked);
        VEZ_Format::Clear();
        QList<QByteArray> records;
        QList<QByteArray> before;
        for (int i = 0; i < kDumps; ++i) {
            TRZ_program program;
            // The queued records and the editor's earlier contents use distinct seeds per case and
            // dump, so a leftover from another case cannot pass.
            records << VirtualDA1::testRecord(3000 + 10 * c.type + i);
            program.SetData(records.last());
            VEZ_Format::Format_Program_Set(program, c.bank, c.firstSlot + i);
            before << VirtualDA1::testRecord(4000 + 10 * c.type + i);
            Declaration_Module::EVL_PROG[c.bank][c.firstSlot + i].SetData(before.last());
        }
        // A copy of the instrument's bank before the run, used to show that unsent slots kept
        // their contents.
        const auto instrumentBefore = da1.banks[c.bank];
        const auto breakOutput = [&] {
            if (c.how == Break::Fails) {
                LoopbackMidi::Bus::instance().failSends = true;
            } else {
                // Setting the output number to -1 and activating again closes the output, so the
                // next dump is not even queued.
                MIDI_Module::MIDI_OUT_NUMBER = -1;
                MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
            }
        };
        MIDI_Module::Receive_TYPE = c.type;
        trn.Open();
        QStringList statuses;
        QObject scope;
        bool broken = false;
        QObject::connect(&trn, &BankTransmit::changed, &scope, [&] {
            statuses << trn.status();
            // Once the dumps before it have left, the output breaks under the next one.
            if (!broken && trn.isSending() && trn.progress() == c.atDump && c.atDump > 0) {
                broken = true;
                breakOutput();
            }
        });
        if (c.atDump == 0) {
            broken = true;
            breakOutput();
        }
        trn.StartCom_Click();
        // Start enabled again is the sign that the transmit stopped.
        ASSERT_TRUE(waitFor([&] { return trn.startEnabled(); }, 30000)) << trn.status().toStdString();
        EXPECT_EQ(trn.status(), c.stopped);
        EXPECT_FALSE(trn.isSending());
        EXPECT_FALSE(trn.isClosing());
        EXPECT_TRUE(trn.isShown());
        EXPECT_EQ(trn.progress(), c.atDump);
        EXPECT_FALSE(statuses.join('|').contains("Sent!"));
        // The instrument parses what reached it from the event loop, a moment after the wire.
        waitFor([&] { return link().sent.size() >= c.atDump; });
        // Exactly the dumps before the break left.
        EXPECT_EQ(link().sent.size(), c.atDump);
        for (int i = 0; i < kDumps; ++i) {
            const int slot = c.firstSlot + i;
            // Dumps before the break must be in both the editor and the instrument; the rest must
            // still hold their earlier contents in both.
            const bool left = i < c.atDump;
            EXPECT_TRUE(Declaration_Module::EVL_PROG[c.bank][slot].Data == (left ? records[i] : before[i]))
                << "the editor's slot of dump " << i << (left ? " does not hold it" : " does not hold what it held");
            EXPECT_TRUE(da1.banks[c.bank][slot] == (left ? records[i] : instrumentBefore[slot]))
                << "the instrument's slot of dump " << i << (left ? " does not hold it" : " changed");
        }

        // The output back, Start sends from the first dump on, and this time says "Sent!".
        linkPtr.reset();
        linkPtr = std::make_unique<da1test::SimLink>(da1, true, c.clocked);
        trn.StartCom_Click();
        // TRNINcR back at 1 and progress at 0 show that the restart begins with the first dump.
        EXPECT_EQ(trn.TRNINcR, 1);
        EXPECT_EQ(trn.progress(), 0);
        ASSERT_TRUE(waitFor([&] { return trn.isClosing(); }, 30000)) << trn.status().toStdString();
        EXPECT_EQ(trn.status(), c.sent);
        waitFor([&] { return link().sent.size() >= kDumps; });
        ASSERT_EQ(link().sent.size(), kDumps);
        EXPECT_TRUE(link().sent.first() == VEZ_Format::Q_BANK_SYX.first()) << "the first dump did not go first";
        for (int i = 0; i < kDumps; ++i) {
            EXPECT_TRUE(Declaration_Module::EVL_PROG[c.bank][c.firstSlot + i].Data == records[i]) << i;
            EXPECT_TRUE(da1.banks[c.bank][c.firstSlot + i] == records[i]) << i;
        }
        // Closed so the next case opens the window afresh.
        trn.Close();
    }
}

// The window closed while its dump waits behind another sender's message: the dump is
// dropped, and its bank slot holds again what it held before, in the editor as at the
// instrument.
TEST_F(BankTransfer, ClosingDropsTheDumpNotYetSentAndPutsItsSlotBack) {
    linkPtr.reset();
    linkPtr = std::make_unique<da1test::SimLink>(da1, true, true);  // real pacing
    const QByteArray before = VirtualDA1::testRecord(4100);
    const QByteArray record = VirtualDA1::testRecord(4200);
    Declaration_Module::EVL_PROG[0][0].SetData(before);
    TRZ_program program;
    program.SetData(record);
    VEZ_Format::Clear();
    VEZ_Format::Format_Program_Set(program, 0, 0);
    const auto instrumentBefore = da1.banks[0][0];
    // A message of someone else's on the wire until the window is closed: the port is
    // held meanwhile, so no piece of it leaves however slowly this test runs.
    QByteArray other(3000, '\x11');
    other[0] = '\xF0';
    other[1] = '\x7D';
    other[other.size() - 1] = '\xF7';
    // lockPort holds the output queue's port until unlock, so neither this message nor anything
    // behind it can leave.
    auto onTheWire = MidiOutQueue::instance().lockPort();
    MIDI_Module::Send_sysex(other);
    MIDI_Module::Receive_TYPE = 1;
    trn.Open();
    trn.StartCom_Click();
    ASSERT_TRUE(waitFor([&] { return trn.status().startsWith("Transmiting Program"); }));
    // The editor's slot takes the record as soon as the dump is queued, before it is sent.
    ASSERT_TRUE(Declaration_Module::EVL_PROG[0][0].Data == record) << "the slot was not copied as the dump was queued";
    ASSERT_TRUE(link().sent.isEmpty()) << "the other message left too soon for this test";
    updated.clear();
    trn.Close();
    onTheWire.unlock();
    // An idle queue together with one message sent means the queue has run out.
    ASSERT_TRUE(waitFor([&] { return MidiOutQueue::instance().waitIdle(0) && link().sent.size() >= 1; }, 30000));
    EXPECT_TRUE(waitFor([&] { return Declaration_Module::EVL_PROG[0][0].Data == before; }))
        << "the slot keeps the copy of a dump that was never sent";
    EXPECT_TRUE(updated.contains(0));
    // Only the other message left; the dump did not.
    EXPECT_EQ(link().sent.size(), 1);
    EXPECT_TRUE(da1.banks[0][0] == instrumentBefore);
}

// Quit while a bank goes out: the dump on its way leaves whole, the rest stays unsent,
// and the banks and settings are saved all the same.
TEST_F(BankTransfer, QuitDuringATransmitSendsNoHalfDumpAndSavesEverything) {
    linkPtr.reset();
    linkPtr = std::make_unique<da1test::SimLink>(da1, true, true);
    // Starts from an empty app folder, so the file checks below see only what the quit wrote.
    QDir(AppPaths::appFolder()).removeRecursively();
    AppModel::GetSystemFolders();
    AppModel::Hooks& h = AppModel::hooks();
    // The hooks' earlier states are kept and restored after Event_Close, so later tests get them
    // back.
    const auto stopState = h.stopMidi.state();
    const auto userState = h.saveUserBanks.state();
    const auto factoryState = h.saveFactoryBanks.state();
    h.stopMidi = [] { return da1test::stopMidi(); };
    h.saveUserBanks = [] { return VEZ_FileL_Module::PreSave_App(); };
    h.saveFactoryBanks = [] { return VEZ_FileL_Module::PreSave_Factory(); };
    for (int p = 0; p < 99; ++p) Declaration_Module::EVL_PROG[0][p].SetData(VirtualDA1::testRecord(800 + p));
    ProtocolHooks::askYesNo = [](const QString&) { return true; };
    Window_Menus::Menu_Transmit_Bank(0);
    trn.StartCom_Click();
    // Waits until more than one dump plus 600 bytes has reached the device, so the quit falls in
    // the middle of a later dump.
    ASSERT_TRUE(waitFor([&] { return link().device().receivedBytes().size() > 1184 + 600; }, 60000));

    const QStringList failures = AppModel::Event_Close();
    h.stopMidi.restore(stopState);
    h.saveUserBanks.restore(userState);
    h.saveFactoryBanks.restore(factoryState);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(", ").toStdString();
    EXPECT_TRUE(MidiOutQueue::instance().waitIdle(0));
    EXPECT_FALSE(trn.isSending());
    const QByteArray wire = link().device().receivedBytes();
    // A multiple of 1184 means every dump that started also finished.
    EXPECT_EQ(wire.size() % 1184, 0) << "a dump was cut";
    // At least two dumps and fewer than all 99: the quit stopped the bank partway.
    EXPECT_GE(wire.size(), 2 * 1184);
    EXPECT_LT(wire.size(), 99 * 1184);
    for (const char* file : {"vorn_user.dat", "vorn_factory.dat", "tembrolt.ini", "vekdsipas.ini"})
        EXPECT_TRUE(QFile::exists(AppPaths::appFolder() + file)) << file;
}

TEST_F(BankTransfer, DeclinedTransmitChangesNothing) {
    bool blocked = false;
    // The librarian's refresh is blocked even when the answer is No.
    librarian.onBlockRefresh = [&] { blocked = true; };
    ProtocolHooks::askYesNo = [](const QString&) { return false; };
    Window_Menus::Menu_Transmit_Bank(0);
    EXPECT_TRUE(blocked);
    // Declining leaves the queue empty and the window hidden.
    EXPECT_TRUE(VEZ_Format::Q_BANK_SYX.isEmpty());
    EXPECT_FALSE(trn.isShown());
}

TEST_F(BankTransfer, TransmitSkipsItemsThatAreNoWholeDumpOrNameNoSlot) {
    TRZ_program good;
    good.SetData(VirtualDA1::testRecord(1));
    TRZ_program bad;
    // 1000 bytes is short of a 1024-byte record, so its queue item is empty.
    bad.SetData(QByteArray(1000, '\1'));
    VEZ_Format::Clear();
    VEZ_Format::Format_Program_Set(good, 0, 0);
    VEZ_Format::Format_Program_Set(bad, 0, 1);
    VEZ_Format::Format_Program_Set(good, 12, 1);   // no such bank
    VEZ_Format::Format_Program_Set(good, 3, 99);   // no such slot
    VEZ_Format::Format_Program_Set(good, 3, 4);
    // All five calls add an item; the unusable ones are skipped only when sending.
    ASSERT_EQ(VEZ_Format::Q_BANK_SYX.size(), 5);
    EXPECT_TRUE(VEZ_Format::Q_BANK_SYX[1].isEmpty());
    MIDI_Module::Receive_TYPE = 11;
    trn.Open();
    trn.StartCom_Click();
    ASSERT_TRUE(waitFor([&] { return trn.isClosing(); }));
    // Only the two whole dumps aimed at existing slots go out.
    EXPECT_EQ(link().sent.size(), 2);
    EXPECT_EQ(da1.banks[0][0], good.Data);
    EXPECT_EQ(da1.banks[3][4], good.Data);
    EXPECT_EQ(Declaration_Module::EVL_PROG[3][4].Data, good.Data);
    EXPECT_EQ(trn.status(), "Program Banks Sent!");
    trn.Close();
    // Redraws come only for banks 0 and 3, the banks written.
    EXPECT_EQ(updated, (QList<int>{0, 3}));
}

TEST_F(BankTransfer, EmptyQueueEndsAtOnceAndStartDuringCloseDelayIsNotCutShort) {
    MIDI_Module::Receive_TYPE = 1;
    trn.Open();
    trn.StartCom_Click();
    // With nothing queued, the transmit goes straight to its closing delay.
    ASSERT_TRUE(waitFor([&] { return trn.isClosing(); }));
    EXPECT_TRUE(link().sent.isEmpty());
    EXPECT_EQ(trn.status(), "Program Bank U-1 Sent!");

    // Start again within the 300 ms: the new run completes before the window closes.
    for (int p = 0; p < 99; ++p) Declaration_Module::BCK_PROG[0][p].SetData(VirtualDA1::testRecord(p));
    // With true as the last argument the queue is replaced rather than extended, as the
    // queue-order test shows.
    VEZ_Format::Format_Program_Bank(Declaration_Module::BCK_PROG, 0, true);
    trn.StartCom_Click();
    // Start inside the delay cancels the pending close.
    EXPECT_FALSE(trn.isClosing());
    ASSERT_TRUE(waitFor([&] { return !trn.isShown(); }, 60000));  // 99 paced dumps; generous on a loaded machine
    EXPECT_EQ(link().sent.size(), 99);
    EXPECT_EQ(da1.banks[0][98], Declaration_Module::BCK_PROG[0][98].Data);
}

TEST_F(BankTransfer, DumpsDuringATransmitNeverTouchTheBanks) {
    Window_Menus::Menu_Transmit_All_user();
    // 495 is 5 banks of 99 programs.
    EXPECT_EQ(VEZ_Format::Q_BANK_SYX.size(), 495);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 11);
    EXPECT_EQ(trn.heading(), "Transmit Program Banks");
    trn.StartCom_Click();
    ASSERT_TRUE(waitFor([&] { return link().sent.size() >= 3; }));
    // During a transmit an incoming program dump is ignored, while an edit dump still updates
    // EVL_EDIT.
    da1.sendProgramDump(4, 50);
    da1.sendEditDump();
    QCoreApplication::processEvents();
    EXPECT_EQ(Declaration_Module::EVL_PROG[4][50].Data, QByteArray(1024, '\0'));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, da1.editBuffer);
    trn.Close();
    const int sent = link().sent.size();
    waitFor([] { return false; }, 50);
    EXPECT_EQ(link().sent.size(), sent);
    // The last redraw asked for is bank 0, the bank being sent when the window closed.
    EXPECT_EQ(updated.mid(updated.size() - 1), QList<int>{0});
}

TEST_F(BankTransfer, FactoryBanksFromTheBundle) {
    const QByteArray payload = FactoryBanks::BundlePayload();
    ASSERT_EQ(payload.size(), FactoryBanks::kPayloadSize);
    TRZ_program first;
    first.SetData(payload.left(1024));
    EXPECT_EQ(first.Name(), "F1-01 Init          ");
    TRZ_program last;
    last.SetData(payload.right(1024));
    EXPECT_EQ(last.Name(), "F5-99 Init          ");

    // The answer askMOK gives: 2 loads only, and 1 also sends, as the calls below use them.
    int answer = 2;
    QString question;
    ProtocolHooks::askMOK = [&](const QString& q, bool, bool, bool) { return question = q, answer; };
    Window_Menus::Menu_Transmit_Bank_FactoryToUser(2, 0);  // NO: load only
    EXPECT_EQ(question, "Send Programs U-1? ");
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][0].Name(), "F3-01 Init          ");
    EXPECT_FALSE(trn.isShown());

    answer = 1;
    // Factory bank 2 into user bank index 1: loaded into BCK_PROG and queued for sending.
    Window_Menus::Menu_Transmit_Bank_FactoryToUser(2, 1);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 2);
    ASSERT_EQ(VEZ_Format::Q_BANK_SYX.size(), 99);
    // Byte 10 of each dump holds its bank, here 1, the same byte the queue test reads as the bank.
    EXPECT_EQ(VEZ_Format::Q_BANK_SYX[5][10], 1);
    EXPECT_EQ(Declaration_Module::BCK_PROG[1][5].Name(), "F3-06 Init          ");
    trn.Close();

    Window_Menus::Menu_Transmit_All_Factory_Banks_Categorized();
    EXPECT_EQ(question, "Send Banks to Vavede DA-1? ");
    // 12 is the type of the all-factory transmit.
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 12);
    EXPECT_EQ(VEZ_Format::Q_BANK_SYX.size(), 495);
    EXPECT_EQ(trn.heading(), "Transmit Factory Program Banks");
    trn.Close();

    answer = 2;
    Window_Menus::Menu_Transmit_All_Factory_Banks_Categorized();
    // With load only, the factory banks fill EVL_PROG indices 5 to 9 without sending, so index 9,
    // slot 98 holds F5-99.
    EXPECT_EQ(Declaration_Module::EVL_PROG[9][98].Name(), "F5-99 Init          ");
}

TEST_F(BankTransfer, IncompleteFactoryDataChangesNothing) {
    // 506880 is 495 records of 1024 bytes; one record fewer makes the data incomplete.
    _x_vorn_user::permaText = FactoryBanks::Wrap(QByteArray(506880 - 1024, '\0'));
    _x_vorn_user::loaded = true;
    ProtocolHooks::askMOK = [](const QString&, bool, bool, bool) { return 2; };
    Window_Menus::Menu_Transmit_All_Factory_Banks_Categorized();
    Window_Menus::Menu_Transmit_Bank_FactoryToUser(0, 0);
    // Each menu path reports it once and changes no bank.
    EXPECT_EQ(messages, (QStringList{"Program Bank not complete!", "Program Bank not complete!"}));
    EXPECT_EQ(Declaration_Module::EVL_PROG[5][0].Data, QByteArray(1024, '\0'));
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][0].Data, QByteArray(1024, '\0'));
    EXPECT_FALSE(trn.isShown());
}

TEST_F(BankTransfer, QueueKeepsSlotOrderAndASecondFillerReplacesIt) {
    // Bank 0 replaces the queue and banks 1 to 4 add to it, giving 495 items in slot order.
    for (int b = 0; b < 5; ++b) VEZ_Format::Format_Program_Bank(Declaration_Module::BCK_PROG, b, b == 0);
    ASSERT_EQ(VEZ_Format::Q_BANK_SYX.size(), 495);
    EXPECT_EQ(VEZ_Format::Q_BANK_SYX.first().mid(10, 2), hex("0000"));
    // Bytes 10 and 11 hold bank and slot, so 04 62 is bank 4, slot 98.
    EXPECT_EQ(VEZ_Format::Q_BANK_SYX.last().mid(10, 2), hex("0462"));
    VEZ_Format::Format_Program_Bank(Declaration_Module::BCK_PROG, 3, true);
    ASSERT_EQ(VEZ_Format::Q_BANK_SYX.size(), 99);
    ASSERT_EQ(VEZ_Format::Q_BANK_PRG.size(), 99);
    for (int i = 0; i < 99; ++i) ASSERT_EQ(VEZ_Format::Q_BANK_SYX[i].mid(10, 2), QByteArray() + char(3) + char(i));
}

TEST_F(BankTransfer, PasteSingleProgramIntoTheCurrentSlot) {
    Window_Menus::Menu_Paste_Program_Single();  // empty clipboard: nothing
    EXPECT_TRUE(link().sent.isEmpty());
    TRZ_program& clip = Declaration_Module::COPY_PRG[0];
    clip.SetData(VirtualDA1::testRecord(77));
    // Pasting goes to the current bank and slot, here bank 2, slot 3.
    Program_Module::Cur_SBn = 2;
    Program_Module::Cur_SPr = 3;
    Window_Menus::Menu_Paste_Program_Single();
    EXPECT_EQ(Declaration_Module::EVL_PROG[2][3].Data, clip.Data);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, clip.Data);
    EXPECT_EQ(da1.editBuffer, clip.Data);
    EXPECT_NE(da1.banks[2][3], clip.Data);  // not written into program memory
    clip = TRZ_program();
}
