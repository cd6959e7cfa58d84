#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "core/Orv_FileTypes.h"
#include "files/FileChooser.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "midi/MidiOutQueue.h"
#include "platform/midi/LoopbackMidi.h"
#include "prefs/win/OSUpdate.h"
#include "protocol/ProtocolHooks.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Seams.h"

using da1test::VirtualDA1;

namespace {

QByteArray osUpdateBytes(int messages, int dataBytes) {
    QByteArray out;
    for (int m = 0; m < messages; ++m) {
        out += char(0xF0);
        for (int i = 0; i < dataBytes; ++i) out += char((m * 31 + i) & 0x7F);
        out += char(0xF7);
    }
    return out;
}

bool osWaitFor(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The update windows run for real (exec), answered by timers: the file dialog seam
// names a file, the transfer window is driven by `drive`.
class OSUpdateRun : public ::testing::Test {
protected:
    VirtualDA1 da1;
    QTemporaryDir dir;
    std::unique_ptr<da1test::SimLink> link;
    QStringList messages;            // texts of the message boxes shown
    std::function<void(M_UP&)> drive;  // what the user does in the transfer window
    bool transferOpened = false;
    ADOSUP* updateWindow = nullptr;
    M_UP::State lastState = M_UP::State::Ready;
    QString lastStatus;
    qint64 lastSent = -1;

    void SetUp() override {
        ProtocolHooks::reset();
        Orv_FileTypes::_Initialize();
        M_UP::kArmMs = 10;
        M_UP::kAfterSendMs = 30;
        M_UP::kCloseMs = 30;
        MIDI_Module::SYSEXSTR.clear();
        drive = [](M_UP& m) { m.StartCom->click(); };
        toolkit::setModalRunner([this](QDialog& d) {
            if (auto* up = qobject_cast<ADOSUP*>(&d)) {
                updateWindow = up;
                QTimer::singleShot(0, up, [up] { up->PushBut->click(); });
            } else if (auto* m = qobject_cast<M_UP*>(&d)) {
                transferOpened = true;
                QTimer::singleShot(0, m, [this, m] { drive(*m); });
                // Whatever happens, keep what the window showed last.
                QObject::connect(m, &QDialog::finished, m, [this, m] {
                    lastState = m->state();
                    lastStatus = m->Stat->text();
                    lastSent = m->bytesSent();
                });
            } else if (auto* q = qobject_cast<QuestionBox*>(&d)) {
                messages << q->Label->text();
                // After the message the update window stays open; the user cancels it.
                QTimer::singleShot(0, q, [this, q] {
                    q->cmdOK[1]->click();
                    if (ADOSUP* up = updateWindow)
                        QTimer::singleShot(0, up, [up] { up->PushButton1->click(); });
                });
            }
            d.exec();
        });
    }
    void TearDown() override {
        toolkit::setModalRunner({});
        FileChooser::choose.reset();
        link.reset();
        LoopbackMidi::Bus::instance().resetOptions();
        M_UP::kArmMs = 500;
        M_UP::kAfterSendMs = 30000;
        M_UP::kCloseMs = 10000;
        ProtocolHooks::reset();
    }
    void chooseFile(const QByteArray& bytes) {
        const QString path = dir.filePath("update.syx");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        FileChooser::choose = [path](FileChooser::Kind, const QString&, const QString&, const QString&, const QString&) {
            return std::optional<QString>(path);
        };
    }
    QByteArray receivedSysex() const {
        QByteArray all;
        for (const QByteArray& m : link->sent) all += m;
        return all;
    }
};

}  // namespace

// Paced as on real ports, so the send takes a while. The pauses after it are long and
// the test ends each one itself, so every state is seen however slow the machine is.
TEST_F(OSUpdateRun, AValidUpdateArrivesByteExactAndNothingElseGoesOutUntilTheWindowCloses) {
    link = std::make_unique<da1test::SimLink>(da1, true, true);
    M_UP::kAfterSendMs = M_UP::kCloseMs = 3600 * 1000;
    const QByteArray update = osUpdateBytes(3, 2000);
    chooseFile(update);
    using S = M_UP::State;
    // In each state: the output is held and a message sent meanwhile is dropped.
    QList<S> probed, held, dropped;
    auto probe = [&](M_UP& m) {
        probed << m.state();
        if (MidiOutQueue::instance().holder() != nullptr) held << m.state();
        if (MIDI_Module::Send_CC(0xB0, 7, 1) == 0) dropped << m.state();
    };
    drive = [&](M_UP& m) {
        // Runs right after the update was queued.
        QObject::connect(&m.Timer1, &QTimer::timeout, &m, [&] { probe(m); });
        m.StartCom->click();
        EXPECT_FALSE(m.StartCom->isEnabled());
        EXPECT_FALSE(m.PushButton1->isVisible());
        EXPECT_EQ(m.Stat->text(), "Transmitting OS... DO NOT TURN OFF POWER! ");
        osWaitFor([&] { return !link->sent.isEmpty() || m.state() > S::Sending; });
        if (m.state() == S::Sending) probe(m);  // part of the update has arrived
        EXPECT_TRUE(osWaitFor([&] { return m.state() == S::Waiting; }));
        probe(m);
        m.TimerWait.start(0);
        EXPECT_TRUE(osWaitFor([&] { return m.state() == S::Closing; }));
        probe(m);
        m.TimerE.start(0);
    };
    OSUpdate::OSUPDATER();
    EXPECT_TRUE(transferOpened);
    ASSERT_GE(probed.size(), 3);
    EXPECT_EQ(probed.first(), S::Sending);
    EXPECT_EQ(probed.mid(probed.size() - 2), QList<S>({S::Waiting, S::Closing}));
    EXPECT_EQ(held, probed) << "the output is held from the send until the window closes";
    EXPECT_EQ(dropped, probed) << "nothing else reaches the instrument meanwhile";
    EXPECT_EQ(lastState, S::Closing);
    EXPECT_EQ(receivedSysex(), update);
    EXPECT_EQ(da1.sysexLog.size(), 3);
    EXPECT_EQ(MIDI_Module::SYSEXSTR, update);
    EXPECT_TRUE(messages.isEmpty());

    // The window closed: the output is free again.
    EXPECT_EQ(MidiOutQueue::instance().holder(), nullptr);
    EXPECT_NE(MIDI_Module::Send_CC(0xB0, 7, 1), 0u);
    EXPECT_TRUE(osWaitFor([&] { return link->sent.size() == 4; }));
    EXPECT_EQ(link->sent.value(3), QByteArray::fromHex("B00701"));
}

TEST_F(OSUpdateRun, CancelInTheTransferWindowSendsNothing) {
    link = std::make_unique<da1test::SimLink>(da1, true, false);
    chooseFile(osUpdateBytes(1, 100));
    drive = [](M_UP& m) {
        EXPECT_EQ(m.Stat->text(), "---");
        m.PushButton1->click();
    };
    OSUpdate::OSUPDATER();
    EXPECT_EQ(lastState, M_UP::State::Ready);
    EXPECT_TRUE(link->sent.isEmpty());
}

TEST_F(OSUpdateRun, AFileThatIsNotAnUpdateIsRefusedWithAMessage) {
    link = std::make_unique<da1test::SimLink>(da1, true, false);
    MIDI_Module::SYSEXSTR = "kept";
    chooseFile(QByteArray("F0 this is text\n"));
    OSUpdate::OSUPDATER();
    EXPECT_FALSE(transferOpened);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("SysEx"));
    EXPECT_EQ(MIDI_Module::SYSEXSTR, "kept");
    EXPECT_TRUE(link->sent.isEmpty());
}

TEST_F(OSUpdateRun, NoOutputAndAnOutputLostMidSendSayHowMuchLeft) {
    // No output open: nothing sent, the window says so and stays until closed.
    link = std::make_unique<da1test::SimLink>(da1, true, true);
    MIDI_Module::MIDI_OUT_NUMBER = -1;
    MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
    const QByteArray update = osUpdateBytes(2, 3000);
    chooseFile(update);
    drive = [](M_UP& m) {
        m.StartCom->click();
        osWaitFor([&] { return m.state() == M_UP::State::Failed; });
        EXPECT_TRUE(m.PushButton1->isVisible());
        m.PushButton1->click();
    };
    OSUpdate::OSUPDATER();
    EXPECT_EQ(lastState, M_UP::State::Failed);
    EXPECT_TRUE(lastStatus.contains(QStringLiteral("0 of %1 bytes").arg(update.size()))) << lastStatus.toStdString();
    EXPECT_EQ(MidiOutQueue::instance().holder(), nullptr);

    // The output fails part way, in the second message: the bytes that left are
    // counted, the rest is not sent.
    link.reset();
    link = std::make_unique<da1test::SimLink>(da1, true, true);
    LoopbackMidi::Bus::instance().failAfterBytes = 4000;
    transferOpened = false;
    drive = [](M_UP& m) {
        m.StartCom->click();
        osWaitFor([&] { return m.state() == M_UP::State::Failed; });
        m.PushButton1->click();
    };
    OSUpdate::OSUPDATER();
    EXPECT_EQ(lastState, M_UP::State::Failed);
    // Counted in the pieces known to have left.
    EXPECT_EQ(lastSent, 4000 / 384 * 384);
    EXPECT_TRUE(lastStatus.contains(QStringLiteral("%1 of %2 bytes").arg(lastSent).arg(update.size())))
        << lastStatus.toStdString();
    EXPECT_EQ(link->sent.size(), 1) << "the second message never completed";
}

// The hints are wider than their design width in some fonts: they wrap, and the
// window grows to show every line.
TEST(OSTransferWindow, TheHintsShowWholeInTheWindow) {
    M_UP window;
    for (QLabel* hint : {window.Stat11, window.Stat1}) {
        const QRect needed = hint->fontMetrics().boundingRect(QRect(0, 0, hint->width(), 1000),
                                                              Qt::TextWordWrap, hint->text());
        EXPECT_LE(needed.width(), hint->width()) << hint->text().toStdString();
        EXPECT_LE(needed.height(), hint->height()) << hint->text().toStdString();
        EXPECT_TRUE(window.rect().contains(hint->geometry())) << hint->text().toStdString();
    }
    EXPECT_FALSE(window.Stat11->geometry().intersects(window.Stat1->geometry()));
    EXPECT_EQ(window.width(), 481);
}
