#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <functional>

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

bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// A whole user bank received from the simulated instrument program over JACK, through
// the editor's real ports, senders, parser, dispatch and receive cycle.
TEST(JackBankTransfer, UserBankArrivesByteExactFromTheInstrumentProgram) {
    QProcess instrument;
    instrument.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    instrument.start(QStringLiteral(DA1_VIRTUAL_DA1), {});
    ASSERT_TRUE(instrument.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&] { return instrument.canReadLine() || instrument.waitForReadyRead(10); }, 15000));
    ASSERT_EQ(instrument.readLine().trimmed(), QByteArray("ready"));

    Declarations::App_App_Path = AppPaths::appFolder();
    MIDI_Module::BindSettings();
    QFile::remove(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());
    MIDI_Hooks::resetAll();
    Program_Module::InstallMidiHooks();
    Declarations::MACX = true;
    Declaration_Module::offline = false;
    for (auto& bank : Declaration_Module::EVL_PROG)
        for (auto& p : bank) p.SetData(QByteArray(1024, '\0'));
    MIDI_OSX_Module::SetPlatform(nullptr);  // real ports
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

    MIDI_Module::StopMIDI();
    MIDI_IO_Core::instance().TimerConn.stop();
    MIDI_IO_Core::instance().SearchForIF.stop();
    MIDI_Hooks::resetAll();
    instrument.closeWriteChannel();
    if (!instrument.waitForFinished(5000)) {
        instrument.kill();
        instrument.waitForFinished(5000);
    }
    // Leave the transport as a fresh start would find it.
    QFile::remove(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());
    MIDI_Module::MIDI_IN_STRING.clear();
    MIDI_Module::MIDI_OUT_STRING.clear();
    MIDI_Module::MIDI_IN_NUMBER = MIDI_Module::MIDI_OUT_NUMBER = -1;
    MIDI_Module::ResetReceiveState();
    Declaration_Module::offline = false;
}

}  // namespace
