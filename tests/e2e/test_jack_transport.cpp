#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <functional>

#include "support/MidiStop.h"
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

QByteArray programDump() {
    QByteArray m = QByteArray::fromHex("F00040050000010810020312");
    while (m.size() < 1183) m.append(static_cast<char>(m.size() % 128));
    m.append('\xF7');
    return m;
}

TEST(JackTransport, SearchFindsTheInstrumentAndMessagesCrossWhole) {
    const QString instrument = QStringLiteral("vavede da-1:vavede da-1");
    e2e::JackPeer peer("vavede da-1");

    int polls = 0;
    std::vector<QByteArray> dispatched;
    MIDI_Hooks::resetAll();
    MIDI_Hooks::Poll = [&] { ++polls; };
    MIDI_Hooks::MIDIExclRec = [&](const QByteArray& m) { dispatched.push_back(m); };
    Declarations::App_App_Path = AppPaths::appFolder();
    MIDI_Module::BindSettings();
    QFile::remove(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());
    Declarations::MACX = true;
    Declaration_Module::offline = false;
    MIDI_OSX_Module::SetPlatform(nullptr);  // real ports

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

    da1test::stopMidi();
    MIDI_IO_Core::instance().TimerConn.stop();
    MIDI_Hooks::resetAll();
}

}  // namespace
