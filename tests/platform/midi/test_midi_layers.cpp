/*
 * Tests for three things. First, Linux port names are cleaned against the listing's client names.
 * Second, when no MIDI service answers (no ALSA sequencer device, and a JACK server name nobody
 * runs), the system client and platform report no devices and nothing reaches standard error.
 * Third, the loopback layer splits device-style packets into short and long events and delivers
 * queued packets in order only on flush. CapturedErrors redirects descriptor 2 into a temporary
 * file for as long as it lives.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/midi/LoopbackMidi.h"
#include "platform/midi/LinuxMidiLayer.h"

namespace {

// The table shows that a trailing ALSA "client:port" number pair is dropped. A dash-and-digits
// suffix on the client part is removed only when what remains is itself a client in the given
// listing. That is why "vavede da-1-134:out" stays as it is against the device listing, and why a
// suffix on the port part is never touched.
TEST(LinuxMidiNames, LinuxPortNamesReadClientColonPort) {
    // The clients of a listing: the instrument program's two clients of one name, as
    // jackd2 and PipeWire's libjack number the second one, and a device whose own name
    // ends in digits.
    const std::vector<std::string> jackd2 = {"vavede da-1", "vavede da-1-01", "system"};
    const std::vector<std::string> pipeWire = {"vavede da-1", "vavede da-1-134", "Midi-Bridge"};
    const std::vector<std::string> devices = {"MPK-49", "Synth-2", "Midi Through"};
    struct Case {
        const char* raw;
        const std::vector<std::string>* clients;
        const char* shown;
    } table[] = {
        {"vavede da-1:vavede da-1 20:0", &devices, "vavede da-1:vavede da-1"},   // ALSA numbers dropped
        {"vavede da-1-01:vavede da-1", &jackd2, "vavede da-1:vavede da-1"},      // jackd2's second client
        {"vavede da-1-134:vavede da-1", &pipeWire, "vavede da-1:vavede da-1"},   // PipeWire's, by node id
        {"vavede da-1-7:vavede da-1", &pipeWire, "vavede da-1:vavede da-1"},     // a short node id
        {"MPK-49:MPK-49 MIDI 1", &devices, "MPK-49:MPK-49 MIDI 1"},              // a device's own digits
        {"Synth-2:in", &devices, "Synth-2:in"},
        {"vavede da-1-134:out", &devices, "vavede da-1-134:out"},                // no such client: its own name
        {"Midi Through:Midi Through Port-0 14:0", &devices, "Midi Through:Midi Through Port-0"},
        {"synth:out-01", &jackd2, "synth:out-01"},                               // only the client's suffix
        {"plain", &devices, "plain"},
    };
    // Each failure is reported with its raw name, so the failing row can be found.
    for (const auto& c : table)
        EXPECT_EQ(LinuxMidi::cleanPortName(c.raw, *c.clients), QString::fromLatin1(c.shown)) << c.raw;
}

// Stands in for the process's standard error while it lives, and gives what was written.
class CapturedErrors {
public:
    // Stdio output buffered before the capture is flushed to the real stream first. Descriptor 2
    // is then saved with dup and pointed at the temporary file.
    CapturedErrors() : m_file(std::tmpfile()) {
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(::fileno(m_file), 2);
    }
    ~CapturedErrors() { restore(); }
    // Restoring first flushes whatever is still buffered into the file, so the read from its start
    // sees all of it.
    QByteArray text() {
        restore();
        std::rewind(m_file);
        QByteArray out;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;) out.append(buffer, qsizetype(n));
        return out;
    }

private:
    // The m_saved guard makes a second call a no-op, so the destructor does nothing once text()
    // has run. Both C and C++ streams are flushed before switching back, so their pending output
    // lands in the file.
    void restore() {
        if (m_saved < 0) return;
        std::fflush(stderr);
        std::cerr.flush();
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    std::FILE* m_file;
    // -1 means descriptor 2 is not redirected.
    int m_saved = -1;
};

TEST(LinuxMidi, WithNoMidiServiceThereIsNoClientAndTheLibrarySaysNothing) {
    // Where the sequencer device exists, ALSA would answer, so "no service" cannot be arranged.
    if (QFile::exists(QStringLiteral("/dev/snd/seq"))) GTEST_SKIP() << "this machine has ALSA's sequencer";
    // No JACK server bears this name.
    qputenv("JACK_DEFAULT_SERVER", QByteArray("da1-none-") + QByteArray::number(QCoreApplication::applicationPid()));
    // The capture begins before any client is made, so every library message from creation through
    // shutdown is caught.
    CapturedErrors errors;
    auto client = CoreMidi::createSystemClient();
    client->Init(QStringLiteral("CoreMIDI"));
    const int64_t handle = client->Handle();
    EXPECT_EQ(client->NumberOfSources(), 0);
    EXPECT_EQ(client->NumberOfDestinations(), 0);
    auto out = client->CreateOutputPort(QStringLiteral("outport"));
    auto in = client->CreateInputPort(QStringLiteral("inport"), {});
    // Sending through a client with no service must stay silent too.
    client->Send(out.get(), CoreMidi::Endpoint{}, {QByteArray("\xB0\x01\x02", 3)});
    out.reset();
    in.reset();
    client->Close();
    auto platform = WinMidi::createSystemPlatform();
    auto listing = platform->NewMidi();
    EXPECT_EQ(listing->NumberOfMidiOutputDevices(), 0);
    auto output = platform->NewOutput();
    output->Open(500);
    EXPECT_NE(output->Lasterror(), 0);
    output.reset();
    platform.reset();
    // The service is closed before the text is read, so shutdown messages are included.
    LinuxMidi::closeService();
    const QByteArray said = errors.text();
    EXPECT_EQ(handle, 0) << "a client where no MIDI service answers";
    EXPECT_TRUE(said.isEmpty()) << said.constData();
    qunsetenv("JACK_DEFAULT_SERVER");
}

// The single packet "B06300C005F8" becomes three short events, with missing data bytes given as 0.
// The unterminated "F00102" still comes out as one long event. After Close, a further clock
// reaches nothing.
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
    // The device made just above is the last in the listing.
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

// Delivery happens only on flush, never inside send. A sendList of two packets counts as one
// pending entry.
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
