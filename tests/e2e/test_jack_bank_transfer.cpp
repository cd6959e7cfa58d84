#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <functional>

#include "InstrumentProgram.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "platform/AppPaths.h"
#include "protocol/BankReceive.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "support/VirtualDA1.h"

namespace {

using e2e::waitUntil;

// A whole user bank received from the simulated instrument program over JACK, through
// the editor's real ports, senders, parser, dispatch and receive cycle.
TEST(JackBankTransfer, UserBankArrivesByteExactFromTheInstrumentProgram) {
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());

    MIDI_Module::BindSettings();
    e2e::useRealPorts();
    MIDI_Module::StartMIDI();

    // The search opens the instrument's ports and polls; its global dump answers.
    ASSERT_TRUE(waitUntil([] { return MIDI_IO_Core::instance().StatText == "Vavede DA-1 ON-LINE"; }, 10000))
        << qPrintable(MIDI_IO_Core::instance().StatText);

    // A loaded machine may miss the 1200 ms time-out now and then: answer the retry
    // question with OK as a user would, and go on.
    int retries = 0;
    ProtocolHooks::askMOK = [&](const QString&, bool, bool, bool) { return ++retries, 1; };
    BankReceive& receive = BankReceive::instance();
    receive.ShowMe(3);
    receive.StartCom_Action();
    const bool done = waitUntil([&] { return !receive.isShown(); }, 90000);
    ProtocolHooks::askMOK = nullptr;
    ASSERT_TRUE(done) << qPrintable(receive.status()) << " after " << retries << " retries";
    EXPECT_EQ(receive.status(), "Bank U-3 Received.");
    EXPECT_EQ(receive.progress(), 99);
    ProtocolHooks::askMOK = nullptr;
    if (retries) std::printf("bank receive over JACK needed %d retries\n", retries);

    const da1test::VirtualDA1 reference;  // the program's banks are the same deterministic ones
    for (int p = 0; p < 99; ++p) ASSERT_EQ(Declaration_Module::EVL_PROG[2][p].Data, reference.banks[2][p]) << p;
    EXPECT_EQ(Declaration_Module::EVL_PROG[1][0].Data, QByteArray(1024, '\0'));

    e2e::leaveRealPorts();
    instrument.stop();
}

}  // namespace
