#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

#include "midi/MIDI_Module.h"
#include "midi/MidiOutQueue.h"
#include "platform/midi/LoopbackMidi.h"
#include "prefs/OSTransfer.h"
#include "prefs/OSUpdateFile.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"

namespace {

bool waitFor(const std::function<bool()>& done, int capMs = 30000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < capMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

struct QuitCase {
    const char* name;
    int messages;
    int dataBytes;
    int boundMs;
    bool windowClosesFirst;  // as a signal ends the window's loop before the quit runs
    bool restFits;           // the bound leaves time for the rest of the open message
};

}  // namespace

// A logout during an OS update. The update is queued in parts cut without regard to
// its messages. Whatever ends the transfer, the instrument is never left inside a
// message: the one on the wire finishes within the quit's bound, else it is closed
// with F7 after the part on the wire; nothing of the update follows it, and the next
// message parses.
TEST(OSTransferAtQuit, TheInstrumentIsNeverLeftInsideAMessage) {
    const QuitCase cases[] = {
        {"window closed, time for the rest", 4, 700, MIDI_Module::kQuitDrainMs, true, true},
        {"window closed, a long message past the bound", 1, 30000, 50, true, false},
        {"quit with the transfer still running", 1, 30000, 50, false, false},
    };
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.name);
        da1test::VirtualDA1 da1;
        da1test::SimLink link(da1, true, true);  // paced by the sender thread, as on real ports
        QByteArray update;
        for (int m = 0; m < c.messages; ++m) update += char(0xF0) + QByteArray(c.dataBytes, char(m + 1)) + char(0xF7);
        ASSERT_GT(OSUpdateFile::sendParts(update).size(), 4u);
        auto transfer = std::make_unique<OSTransfer>();
        ASSERT_TRUE(transfer->start(update));
        ASSERT_TRUE(waitFor([&] { return !link.device().receivedBytes().isEmpty(); }));

        QElapsedTimer quitting;
        quitting.start();
        if (c.windowClosesFirst) transfer.reset();
        MidiOutQueue::instance().shutDown(c.boundMs);
        EXPECT_LT(quitting.elapsed(), c.boundMs + 2000) << "the bound plus one part";
        transfer.reset();
        const QByteArray received = link.device().receivedBytes();
        EXPECT_TRUE(OSUpdateFile::isWholeSysex(received)) << received.size() << " bytes";
        EXPECT_LT(received.size(), update.size());
        if (c.restFits)
            EXPECT_TRUE(update.startsWith(received)) << "the open message finished whole";
        else
            EXPECT_TRUE(update.startsWith(received.chopped(1))) << "closed with F7 after the part on the wire";

        const QByteArray request = da1test::VirtualDA1::header() + char(0x06) + char(0xF7);
        MIDI_Module::Send_sysex(request);
        EXPECT_TRUE(waitFor([&] { return da1.editRequests == 1; })) << "the next message parses";
    }
}
