#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

#include "InstrumentProgram.h"
#include "JackPeer.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "platform/AppPaths.h"

namespace {

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// The transport on the real ports as a fresh start finds it: no saved MIDI settings,
// packet-style sending, and no hooks but those the test sets after this.
void freshRealPorts() {
    MIDI_Hooks::resetAll();
    Declarations::App_App_Path = AppPaths::appFolder();
    MIDI_Module::BindSettings();
    QFile::remove(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());
    Declarations::MACX = true;
    Declaration_Module::offline = false;
    MIDI_OSX_Module::SetPlatform(nullptr);  // real ports
}

QByteArray programDump() {
    QByteArray m = QByteArray::fromHex("F00040050000010810020312");
    while (m.size() < 1183) m.append(static_cast<char>(m.size() % 128));
    m.append('\xF7');
    return m;
}

TEST(JackTransport, SearchFindsTheInstrumentAndMessagesCrossWhole) {
    const QString instrument = QStringLiteral("vavede da-1:vavede da-1");
    e2e::JackPeer peer("vavede da-1");
    ASSERT_TRUE(peer.ok());

    int polls = 0;
    std::vector<QByteArray> dispatched;
    freshRealPorts();
    MIDI_Hooks::Poll = [&] { ++polls; };
    MIDI_Hooks::MIDIExclRec = [&](const QByteArray& m) { dispatched.push_back(m); };

    MIDI_Module::StartMIDI();
    auto listed = [](const auto& names, int count, const QString& wanted) {
        int found = 0;
        for (int i = 1; i <= count; ++i) found += names[i] == wanted;
        return found;
    };
    EXPECT_EQ(listed(MIDI_Module::MIDIPORT_IN_NAME, MIDI_Module::MIDIPORT_IN_COUNT, instrument), 1);
    EXPECT_EQ(listed(MIDI_Module::MIDIPORT_OUT_NAME, MIDI_Module::MIDIPORT_OUT_COUNT, instrument), 1);
    for (int i = 1; i <= MIDI_Module::MIDIPORT_IN_COUNT; ++i)
        EXPECT_FALSE(MIDI_Module::MIDIPORT_IN_NAME[i].startsWith(QLatin1String("DA-1 Editor")));

    // The search runs a second after start-up, opens both ports and polls once.
    ASSERT_TRUE(waitFor([&] { return polls > 0; }, 15000));
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, instrument);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, instrument);

    MIDI_Module::Send_NRPN(300, 200);
    ASSERT_TRUE(waitFor([&] { return peer.received().size() >= 12; }, 15000));
    EXPECT_EQ(peer.received(), QByteArray::fromHex("B06302B0622CB00601B02648"));

    // A program dump from the instrument in four packets reaches the dispatcher once.
    const QByteArray dump = programDump();
    ASSERT_EQ(dump.size(), 1184);
    for (int at : {0, 300, 600, 900}) peer.send(dump.mid(at, 300));
    ASSERT_TRUE(waitFor([&] { return !dispatched.empty(); }, 15000));
    waitFor([] { return false; }, 300);  // nothing more may follow
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0], dump);

    // A program dump to the instrument goes out paced and arrives whole.
    peer.clear();
    MIDI_Module::Send_sysex(dump);
    ASSERT_TRUE(waitFor([&] { return peer.received().size() >= dump.size(); }, 30000))
        << peer.received().size() << " bytes in " << peer.messages() << " messages";
    EXPECT_EQ(peer.received(), dump);

    e2e::stopMidi();
    MIDI_IO_Core::instance().TimerConn.stop();
    MIDI_Hooks::resetAll();
}

// The editor's ports closed and opened again, over and over, while messages flow both
// ways: what the service's threads still hand over or read while a port closes never
// reaches a connection or a buffer that is gone (the sanitizers watch), and each port
// opened again carries messages again.
TEST(JackTransport, PortsClosedAndOpenedAgainWhileMessagesFlowBothWays) {
    const QString instrument = QStringLiteral("vavede da-1:vavede da-1");
    e2e::JackPeer peer("vavede da-1");
    ASSERT_TRUE(peer.ok());
    std::atomic<int> arrived{0};
    freshRealPorts();
    MIDI_Hooks::MIDIExclRec = [&](const QByteArray&) { ++arrived; };
    MIDI_Module::StartMIDI();
    for (int i = 1; i <= MIDI_Module::MIDIPORT_IN_COUNT; ++i)
        if (MIDI_Module::MIDIPORT_IN_NAME[i] == instrument) MIDI_Module::MIDI_IN_NUMBER = i - 1;
    for (int i = 1; i <= MIDI_Module::MIDIPORT_OUT_COUNT; ++i)
        if (MIDI_Module::MIDIPORT_OUT_NAME[i] == instrument) MIDI_Module::MIDI_OUT_NUMBER = i - 1;
    ASSERT_GE(MIDI_Module::MIDI_IN_NUMBER, 0);
    ASSERT_GE(MIDI_Module::MIDI_OUT_NUMBER, 0);
    MIDI_IO_Core::instance().SearchForIF.stop();

    // The instrument talks all the time, on a thread of its own; the editor sends from
    // its event loop.
    std::atomic<bool> talking{true};
    std::thread talk([&] {
        const QByteArray message = QByteArray::fromHex("F07D0102F7");
        while (talking) {
            peer.send(message);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    QTimer editorSends;
    editorSends.setInterval(2);
    QObject::connect(&editorSends, &QTimer::timeout, [] { MIDI_Module::Send_CC(0xB0, 7, 100); });
    editorSends.start();
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
        MIDI_OSX_Module::MIDI_IN_OSX_ACTIVATE();
        const int before = arrived;
        const qsizetype sentBefore = peer.received().size();
        ASSERT_TRUE(waitFor([&] { return arrived > before + 3 && peer.received().size() > sentBefore + 9; }, 30000))
            << arrived - before << " messages in, " << peer.received().size() - sentBefore << " bytes out";
    }
    editorSends.stop();
    talking = false;
    talk.join();
    e2e::stopMidi();
    MIDI_IO_Core::instance().TimerConn.stop();
    MIDI_Hooks::resetAll();
}

}  // namespace
