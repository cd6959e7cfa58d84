#pragma once
#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <mutex>

#include "midi/MidiOutQueue.h"

namespace e2e {

class JackServer;

// The simulated instrument program (da1_virtual_da1) on the test's JACK server: its
// ports "vavede da-1" exist from start() until stop() or kill().
class InstrumentProgram {
public:
    ~InstrumentProgram();
    // Starts it and waits for its "ready"; false when it did not come up. On the run's
    // JACK server, or on the one given.
    bool start(const QStringList& arguments = {}, const JackServer* server = nullptr);
    // Ends it the polite way (its standard input closes), or at once.
    void stop();
    void kill();
    // SHA-1 of the 99 records of one bank as the instrument holds them, in hex.
    QByteArray bankDigest(int bank);
    // SHA-1 of one record as the instrument holds it, in hex.
    QByteArray recordDigest(int bank, int program) {
        return ask("record " + QByteArray::number(bank) + ' ' + QByteArray::number(program));
    }
    // "count bytes sha1" of the complete SysEx messages received whose manufacturer
    // byte is maker.
    QByteArray sysexDigest(int maker);
    // The SysEx messages so far count no more in sysexDigest().
    bool forgetSysex() { return ask("forget") == "1"; }
    // What arrived of the edit-buffer dumps ("COUNT CUT LAST_NS SHA1", see its main())
    // and of the note-ons, all or of one key ("COUNT LAST_NS").
    QByteArray editDumps() { return ask("edit"); }
    QByteArray noteOns() { return ask("note"); }
    QByteArray noteOns(int key) { return ask("note " + QByteArray::number(key)); }
    // The count of bytes that reached its port so far, of whole messages or not (-1: no
    // answer).
    qsizetype receivedBytes() {
        bool ok = false;
        const qsizetype n = ask("bytes").toLongLong(&ok);
        return ok ? n : -1;
    }
    // How the SysEx messages that reached its port ended: F7s that ended one, F7s that
    // came outside any, and whether it is inside one now; status bytes that came inside
    // one (it never ended: the instrument joins what comes next to it), and data bytes
    // that came with no status byte before them (a message without its start) (ended -1:
    // no answer).
    struct SysexEnds {
        int ended = -1;
        int stray = -1;
        bool inside = false;
        int unended = -1;
        int headless = -1;
    };
    SysexEnds sysexEnds();
    // "SHA1 VALUE": the edit buffer's record and its byte index.
    QByteArray editBuffer(int index) { return ask("buffer " + QByteArray::number(index)); }
    // The SHA-1 (hex) of each whole edit-buffer dump's record received, in order.
    QList<QByteArray> wholeEditDumps();
    // The edit-buffer dumps that have arrived, not counting copies sent again (after a
    // late cycle); and of those, how many had arrived before the first note-on of a key
    // (-1 when none came).
    int editDumpsSentOnce() { return ask("once").toInt(); }
    int editDumpsSentOnceBefore(int key) { return ask("order " + QByteArray::number(key)).toInt(); }
    // The program stops (SIGSTOP) and goes on (SIGCONT): its JACK client misses the
    // server's cycles meanwhile.
    void pause();
    void resume();

private:
    QByteArray readLine(int timeoutMs);
    // The answer to a one-word command, without the word.
    QByteArray ask(const QByteArray& command);
    QProcess m_process;
};

// The editor's transport as a fresh start finds it, on the real (JACK) ports: no saved
// MIDI settings, no hooks but the protocol's own, packet-style sending, empty banks.
void useRealPorts();
// Stops MIDI and leaves the transport as a fresh start would find it again.
void leaveRealPorts();
// Stops MIDI as the quit does. A close that met its bound on a loaded machine took the
// server as gone: while the run's server runs, what that close left is waited for and
// closed, so that the next test finds MIDI as a freshly started editor does (a failure of
// this test where that cannot be done).
void stopMidi();

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()>& done, int ms);

// Nothing but the test's messages goes out, and nothing changes the output objects (the
// device watch polls and may reopen ports): the test may hold the port lock meanwhile.
void stopDeviceWatch();
// Until the next piece is handed over (or nothing is on the way any more).
bool awaitNextPiece(MidiOutQueue& out);
// The port lock held (the sender takes it for each piece: no further piece is handed
// over) at a point where the message under way has its end still to come: once what was
// handed over has left the output, the instrument is inside a message. That message's
// last piece has not gone yet, so the sender has not yet asked whether a late cycle came
// while it went. False when nothing is on the way any more.
bool holdPortWithinAMessage(MidiOutQueue& out, InstrumentProgram& instrument, std::unique_lock<MidiOutQueue::PiMutex>& port);

// The assembled editor (da1_jack_editor, see its main()) started on a JACK server with its
// kept files in `home`, as "--hold HOLD"; its standard error goes to the test's.
void startJackEditor(QProcess& editor, const JackServer& server, const QString& home, const QString& hold);
// The same as "--hold drive", waited for until it is shown and has started its work
// (fails the test where it does not come).
void startDrivenEditor(QProcess& editor, const JackServer& server, const QString& home);
// Its next line of standard output, trimmed; empty when none came in time.
QByteArray readLineOf(QProcess& editor, int timeoutMs);

}  // namespace e2e
