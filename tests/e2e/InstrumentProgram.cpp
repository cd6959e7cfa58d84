/*
 * Helpers that let end-to-end tests drive the editor and instrument programs as child processes
 * through line commands on their standard input and output. waitUntil pumps the Qt event loop
 * while it polls and gives up early once the run's JACK server has ended. InstrumentProgram starts
 * the instrument program, optionally in the server's environment, waits for its ready line, and
 * sends commands whose answers count only when they echo the command. The free functions move this
 * process's MIDI onto real ports and off again, and restart MIDI when its close took JACK as gone.
 * holdPortWithinAMessage keeps the MIDI output port locked while the instrument is inside a
 * message.
 */
#include "support/MidiStop.h"
#include <gtest/gtest.h>
#include "InstrumentProgram.h"
#include "JackServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <signal.h>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "platform/AppPaths.h"
#include "platform/midi/JackGuard.h"
#include "platform/midi/LinuxMidiLayer.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"

namespace e2e {

// Polls done between 20 ms rounds of event processing and 1 ms sleeps; it returns false once ms
// has passed or once the shared server has ended.
bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        // Nothing comes any more: the test fails now, not at the end of each of its waits
        // (together past the run's time bound).
        if (server && server->ended()) {
            // told holds the last test that got this failure, so each test gets it once however
            // many of its waits fail.
            static const testing::TestInfo* told = nullptr;  // once a test
            if (const auto* test = testing::UnitTest::GetInstance()->current_test_info(); test != told) {
                told = test;
                ADD_FAILURE() << "the run's JACK server has ended";
            }
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// DA1_HOME points the editor at home, the offscreen platform lets it run without a display, and
// its error output goes straight to this process's own.
void startJackEditor(QProcess& editor, const JackServer& server, const QString& home, const QString& hold) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DA1_HOME"), home);
    server.addTo(env);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(env);
    editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    editor.start(QStringLiteral(DA1_JACK_EDITOR), {QStringLiteral("--hold"), hold});
}

void startDrivenEditor(QProcess& editor, const JackServer& server, const QString& home) {
    startJackEditor(editor, server, home, QStringLiteral("drive"));
    // A driven editor must print three lines in order: shown, then a stall line, then a started
    // line; a timeout or any other line fails the assertion and returns.
    ASSERT_EQ(readLineOf(editor, 60000), "shown");
    ASSERT_TRUE(readLineOf(editor, 90000).startsWith("stall "));
    ASSERT_TRUE(readLineOf(editor, 90000).startsWith("started "));
}

QByteArray readLineOf(QProcess& editor, int timeoutMs) {
    // Gives an empty array when the wait runs out; otherwise it gives the next line with its
    // newline and edge spaces trimmed.
    if (!waitUntil([&] { return editor.canReadLine() || editor.state() == QProcess::NotRunning; }, timeoutMs))
        return {};
    return editor.readLine().trimmed();
}

InstrumentProgram::~InstrumentProgram() { stop(); }

bool InstrumentProgram::start(const QStringList& arguments, const JackServer* server) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (server) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        server->addTo(env);
        m_process.setProcessEnvironment(env);
    }
    m_process.start(QStringLiteral(DA1_VIRTUAL_DA1), arguments);
    if (!m_process.waitForStarted(5000)) return false;
    return readLine(30000) == "ready";  // a loaded machine may be slow to start it
}

QByteArray InstrumentProgram::readLine(int timeoutMs) {
    if (!waitUntil(
            [&] {
                // waitForReadyRead(10) lets output arrive even without event processing; the
                // canReadLine check after the wait turns an ended process with no whole line into
                // an empty answer.
                return m_process.canReadLine() || m_process.waitForReadyRead(10) ||
                       m_process.state() == QProcess::NotRunning;
            },
            timeoutMs) ||
        !m_process.canReadLine())
        return {};
    return m_process.readLine().trimmed();
}

QByteArray InstrumentProgram::bankDigest(int bank) {
    m_process.write("bank " + QByteArray::number(bank) + "\n");
    const QByteArray answer = readLine(10000);
    const QByteArray prefix = "bank " + QByteArray::number(bank) + " ";
    // An answer counts only if it echoes the bank number: for bank 3, "bank 3 abcd" yields "abcd",
    // and anything else yields an empty array.
    return answer.startsWith(prefix) ? answer.mid(prefix.size()) : QByteArray();
}

QByteArray InstrumentProgram::sysexDigest(int maker) {
    m_process.write("sysex " + QByteArray::number(maker) + "\n");
    const QByteArray answer = readLine(10000);
    const QByteArray prefix = "sysex " + QByteArray::number(maker) + " ";
    return answer.startsWith(prefix) ? answer.mid(prefix.size()) : QByteArray();
}

QByteArray InstrumentProgram::ask(const QByteArray& command) {
    m_process.write(command + "\n");
    const QByteArray answer = readLine(10000);
    // The same echo rule for any command: the answer must begin with the command and a space, and
    // only the rest is returned.
    return answer.startsWith(command + ' ') ? answer.mid(command.size() + 1) : QByteArray();
}

QList<QByteArray> InstrumentProgram::wholeEditDumps() {
    m_process.write("edits\n");
    const QByteArray answer = readLine(10000);
    QList<QByteArray> records = answer.split(' ');
    // The first word must be edits; each space-separated word after it is one record.
    if (records.value(0) != "edits") return {};
    records.removeFirst();
    return records;
}

InstrumentProgram::SysexEnds InstrumentProgram::sysexEnds() {
    const QList<QByteArray> words = ask("ends").split(' ');
    // Exactly five words are needed, and the third word counts as true only when it is 1; any
    // other count gives a default SysexEnds.
    if (words.size() != 5) return {};
    return {words[0].toInt(), words[1].toInt(), words[2] == "1", words[3].toInt(), words[4].toInt()};
}

void InstrumentProgram::pause() {
    // SIGSTOP freezes the child, so it answers nothing until resume sends SIGCONT.
    if (m_process.state() == QProcess::Running) ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP);
}

void InstrumentProgram::resume() {
    if (m_process.state() == QProcess::Running) ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT);
}

void InstrumentProgram::stop() {
    resume();  // a stopped program would not end
    if (m_process.state() == QProcess::NotRunning) return;
    // Closing its input asks the program to end; if it has not finished within 5 s, it is killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) kill();
}

void InstrumentProgram::kill() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

}  // namespace e2e

void e2e::useRealPorts() {
    Declarations::App_App_Path = AppPaths::appFolder();
    // Removes the saved MIDI settings file, so the start does not pick up ports saved by an
    // earlier run.
    QFile::remove(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());
    MIDI_Hooks::resetAll();
    ProtocolHooks::reset();
    Program_Module::InstallMidiHooks();
    Declarations::MACX = true;
    Declaration_Module::offline = false;
    // The status an earlier test left (ON-LINE) is no answer to this start.
    MIDI_IO_Core::instance().StatC_Open();
    for (auto& bank : Declaration_Module::EVL_PROG)
        for (auto& p : bank) p.SetData(QByteArray(1024, '\0'));
    MIDI_OSX_Module::SetPlatform(nullptr);
}

void e2e::stopDeviceWatch() {
    MIDI_IO_Core::instance().TimerConn.stop();
    MIDI_IO_Core::instance().SearchForIF.stop();
}

bool e2e::awaitNextPiece(MidiOutQueue& out) {
    const MidiOutQueue::Clock::time_point at = out.lastPieceAt();
    // Either a newer piece time or an empty queue ends the wait, within 30 s.
    return waitUntil([&] { return out.lastPieceAt() != at || out.waitIdle(0); }, 30000);
}

// Returns true with the port locked while the instrument reports being inside a message. It
// returns false with the port still locked once the queue is idle, or unlocked when no next piece
// comes.
bool e2e::holdPortWithinAMessage(MidiOutQueue& out, InstrumentProgram& instrument,
                                 std::unique_lock<MidiOutQueue::PiMutex>& port) {
    port = out.lockPort();
    for (;;) {
        if (out.waitIdle(0)) return false;
        // Waits for delivery first, so the instrument is asked only after what was sent has
        // reached it.
        LinuxMidi::awaitDelivered();
        if (instrument.sysexEnds().inside) return true;
        port.unlock();  // between two messages: the next one begins
        if (!awaitNextPiece(out)) return false;
        port.lock();
    }
}

void e2e::stopMidi() {
    da1test::stopMidi();
    // A restart is needed only when JackGuard took JACK as gone while the run's server is still
    // running.
    if (!JackGuard::gone() || !server || server->ended()) return;
    // Longer than any close a loaded machine has taken; a JACK thread not back by then is
    // in a server that hangs.
    constexpr auto kBack = std::chrono::seconds(60);
    QElapsedTimer took;
    took.start();
    const bool fresh = JackGuard::startAfresh(kBack);
    // What the server's loss queued for the event loop is done with before MIDI starts again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    if (!fresh) {
        ADD_FAILURE() << (server->ended() ? "the run's JACK server has ended"
                                          : "MIDI's close took the JACK server as gone, and the JACK thread it left did "
                                            "not come back within 60 s: MIDI stays off-line for the tests after this one");
        return;
    }
    std::printf("      MIDI's close took the running JACK server as gone; MIDI starts afresh (%lld ms)\n",
                static_cast<long long>(took.elapsed()));
}

void e2e::leaveRealPorts() {
    e2e::stopMidi();
    // The device-watch timers are stopped so they do not fire in later tests.
    MIDI_IO_Core::instance().TimerConn.stop();
    MIDI_IO_Core::instance().SearchForIF.stop();
    MIDI_Hooks::resetAll();
    ProtocolHooks::reset();
    QFile::remove(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());
    MIDI_Module::MIDI_IN_STRING.clear();
    MIDI_Module::MIDI_OUT_STRING.clear();
    // -1 is the value both port numbers are given here, after their names are cleared.
    MIDI_Module::MIDI_IN_NUMBER = MIDI_Module::MIDI_OUT_NUMBER = -1;
    MIDI_Module::ResetReceiveState();
    Declaration_Module::offline = false;
}
