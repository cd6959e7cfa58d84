#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "midi/MidiOutQueue.h"
#include "platform/midi/LoopbackMidi.h"
#include "prefs/OSTransfer.h"
#include "prefs/OSUpdateFile.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"

// A logout during an OS update. The update is queued in parts cut without regard to
// its messages; a quit past the output's bound finishes the message on the wire,
// through the parts that follow, and sends nothing after it, so the instrument is
// never left inside a SysEx message.
TEST(OSTransferAtQuit, AQuitPastTheBoundSendsOnlyWholeMessages) {
    da1test::VirtualDA1 da1;
    da1test::SimLink link(da1, true, true);  // paced by the sender thread, as on real ports
    QByteArray update;
    for (int m = 0; m < 4; ++m) update += char(0xF0) + QByteArray(700, char(m + 1)) + char(0xF7);
    ASSERT_GT(OSUpdateFile::sendParts(update).size(), 4u);
    OSTransfer transfer;
    ASSERT_TRUE(transfer.start(update));
    QElapsedTimer t;
    t.start();
    while (link.device().receivedBytes().isEmpty() && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_FALSE(link.device().receivedBytes().isEmpty());

    MidiOutQueue::instance().shutDown(0);
    const QByteArray received = link.device().receivedBytes();
    EXPECT_TRUE(OSUpdateFile::isWholeSysex(received)) << received.size() << " bytes";
    EXPECT_TRUE(update.startsWith(received));
    EXPECT_LT(received.size(), update.size());
}
