#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

#include "platform/midi/LoopbackMidi.h"
#include "platform/midi/RtMidiLayer.h"

namespace {

TEST(RtMidiNames, LinuxPortNamesReadClientColonPort) {
    struct Case {
        const char* raw;
        const char* shown;
    } table[] = {
        {"vavede da-1:vavede da-1 20:0", "vavede da-1:vavede da-1"},     // ALSA numbers dropped
        {"vavede da-1-01:vavede da-1", "vavede da-1:vavede da-1"},       // JACK's second client
        {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
        {"synth:out-01", "synth:out-01"},                                 // only the client's suffix
        {"plain", "plain"},
    };
    for (const auto& c : table) EXPECT_EQ(RtMidiLayer::cleanPortName(c.raw), QString::fromLatin1(c.shown)) << c.raw;
}

TEST(RtMidiLayer, RunsOnQuietlyWhenNoMidiSystemAnswers) {
    // No sound hardware and (normally) no JACK server here: the lists may be empty,
    // but nothing fails.
    auto client = CoreMidi::createRtMidiClient();
    client->Init(QStringLiteral("CoreMIDI"));
    EXPECT_NE(client->Handle(), 0);
    EXPECT_GE(client->NumberOfSources(), 0);
    auto out = client->CreateOutputPort(QStringLiteral("outport"));
    client->Send(out.get(), CoreMidi::Endpoint{}, {QByteArray("\xB0\x01\x02", 3)});
    client->Close();
    auto platform = WinMidi::createRtMidiPlatform();
    auto listing = platform->NewMidi();
    EXPECT_GE(listing->NumberOfMidiOutputDevices(), 0);
    auto output = platform->NewOutput();
    output->Open(500);
    EXPECT_NE(output->Lasterror(), 0);
}

TEST(LoopbackLayer, DeviceStyleInputSplitsPacketsIntoEvents) {
    LoopbackMidi::Bus::instance().resetOptions();
    LoopbackMidi::Device gear(QStringLiteral("gear"));
    auto platform = LoopbackMidi::createWinMidiPlatform();
    auto input = platform->NewInput();
    std::vector<std::vector<int>> shorts;
    std::vector<QByteArray> longs;
    input->DeviceData = [&](int, int s, int d1, int d2, int) { shorts.push_back({s, d1, d2}); };
    input->DeviceLongData = [&](int, const QByteArray& b) { longs.push_back(b); };
    auto listing = platform->NewMidi();
    int index = listing->NumberOfMidiInputDevices() - 1;
    ASSERT_EQ(listing->InputDeviceName(index), QStringLiteral("gear"));
    input->Open(index, 65536);
    input->Start();
    ASSERT_EQ(input->Lasterror(), 0);
    gear.send(QByteArray::fromHex("B06300C005F8"));
    gear.send(QByteArray::fromHex("F00102"));
    LoopbackMidi::Bus::instance().flush();
    EXPECT_EQ(shorts, (std::vector<std::vector<int>>{{0xB0, 0x63, 0}, {0xC0, 5, 0}, {0xF8, 0, 0}}));
    ASSERT_EQ(longs.size(), 1u);
    input->Close();
    gear.send(QByteArray::fromHex("F8"));
    LoopbackMidi::Bus::instance().flush();
    EXPECT_EQ(shorts.size(), 3u);
}

TEST(LoopbackLayer, QueuedPacketsArriveInOrderThroughTheEventLoop) {
    LoopbackMidi::Bus::instance().resetOptions();
    LoopbackMidi::Device gear(QStringLiteral("gear"));
    auto client = LoopbackMidi::createCoreMidiClient();
    client->Init(QStringLiteral("CoreMIDI"));
    std::vector<QByteArray> got;
    auto port = client->CreateInputPort(QStringLiteral("inport"), [&](const CoreMidi::Endpoint&,
                                                                      const CoreMidi::PacketList& list) {
        for (const QByteArray& p : list) got.push_back(p);
    });
    port->ConnectSource(CoreMidi::Endpoint{gear.sourceId});
    gear.send(QByteArray("\x01", 1));
    gear.sendList({QByteArray("\x02", 1), QByteArray("\x03", 1)});
    EXPECT_TRUE(got.empty());  // not inside send
    EXPECT_EQ(LoopbackMidi::Bus::instance().pending(), 2);
    LoopbackMidi::Bus::instance().flush();
    EXPECT_EQ(got, (std::vector<QByteArray>{QByteArray("\x01", 1), QByteArray("\x02", 1), QByteArray("\x03", 1)}));
}

}  // namespace
