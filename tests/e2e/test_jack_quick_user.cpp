// The assembled editor over a real JACK server, driven faster than the wire takes whole
// edit buffers: a morpher drag and a transmit shortcut typed again and again, with notes
// played meanwhile or not. No backlog builds up: once the user's last move is made, at
// most one more dump begins to leave; the instrument ends on the last value, the last
// note sounds after it, and no dump arrives cut.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "InstrumentProgram.h"
#include "JackPeer.h"
#include "JackServer.h"

namespace e2e {
extern JackServer* server;
}

namespace quickuser {

struct Case {
    const char* name;
    QByteArray command;
    QByteArray answer;        // the editor's line once the user's last move is made
    int controllerNotes = 0;  // played by the keyboard controller from "pressed" on, 150 ms apart
};

// A short note of the keyboard controller. The n-th of a case is key 30 + n, each
// played once in a test and below the piano's keys (the octave from 60 up), so that each
// tells when it sounded and the piano key "z" when that one did.
constexpr int kFirstControllerKey = 30;
constexpr unsigned char kTryKey = 97;  // tried until the keyboard sounds

void play(e2e::JackSender& controller, unsigned char key, const std::function<void()>& whileHeld = {}) {
    const char on[] = {char(0x90), char(key), 100}, off[] = {char(0x80), char(key), 0};
    controller.send(QByteArray(on, sizeof on));
    const auto offAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
    if (whileHeld) whileHeld();
    std::this_thread::sleep_until(offAt);
    controller.send(QByteArray(off, sizeof off));
}

// One case: the user's moves, then, once the last key pressed has sounded, the dumps
// that began after the user's last move, and what the instrument ends on.
void run(const Case& c, QProcess& editor, e2e::InstrumentProgram& instrument, e2e::JackSender* controller = nullptr) {
    SCOPED_TRACE(c.name);
    const auto keyOf = [](int n) { return static_cast<unsigned char>(kFirstControllerKey + n); };
    const auto controllerHeard = [&] {
        int heard = 0;
        for (int n = 0; n < c.controllerNotes; ++n) heard += instrument.noteOns(keyOf(n)).split(' ').value(0).toInt() > 0;
        return heard;
    };
    // The dumps that had arrived once each of the controller's notes was on its way (a
    // wait of the test's own before it plays one is no wait of the note's).
    std::vector<int> dumpsAtPlay;
    editor.write(c.command + '\n');
    if (c.command.startsWith("morpher")) {
        ASSERT_TRUE(e2e::readLineOf(editor, 60000).startsWith("pressed "));
        // A note every 150 ms while the slider moves, as a player plays along.
        ASSERT_TRUE(controller || c.controllerNotes == 0);
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < c.controllerNotes; ++n) {
            std::this_thread::sleep_until(start + n * std::chrono::milliseconds(150));
            play(*controller, keyOf(n), [&] { dumpsAtPlay.push_back(instrument.editDumpsSentOnce()); });
        }
    }
    const QList<QByteArray> last = e2e::readLineOf(editor, 60000).split(' ');
    ASSERT_EQ(last.size(), 5) << last.join(' ').constData();
    ASSERT_EQ(last[0], c.answer) << last.join(' ').constData();
    const long long lastMoveAt = last[1].toLongLong();
    const QByteArray endsOn = last[2];
    const long long dumpsAtLastMove = last[4].toLongLong();
    const QList<QByteArray> key = e2e::readLineOf(editor, 10000).split(' ');
    ASSERT_EQ(key.size(), 3) << key.join(' ').constData();
    ASSERT_EQ(key[0], "key");
    const long long keyAt = key[1].toLongLong();

    // The key is queued after the last dump and every note before it: once it has
    // sounded, they are in. PipeWire drops the MIDI of a client that missed its cycle, as
    // a loaded machine makes it: there, enough of the controller's notes to have come
    // between the dumps.
    const bool lossy = e2e::JackServer::pipeWire();
    QList<QByteArray> sounded;
    int heard = 0;
    ASSERT_TRUE(e2e::waitUntil(
        [&] {
            sounded = instrument.noteOns(key[2].toInt()).split(' ');
            heard = controllerHeard();
            return sounded.size() == 2 && sounded[1].toLongLong() > keyAt && (lossy || heard >= c.controllerNotes);
        },
        60000))
        << "the last key did not sound, or " << heard << " of the controller's " << c.controllerNotes
        << " notes did";
    const QList<QByteArray> dumps = instrument.editDumps().split(' ');
    ASSERT_EQ(dumps.size(), 4);
    // The key was queued after the last dump: it has begun to leave, and so has every
    // dump that waited at the last move.
    editor.write("dumps\n");
    const QList<QByteArray> begun = e2e::readLineOf(editor, 60000).split(' ');
    ASSERT_TRUE(begun.size() == 2 && begun[0] == "dumps") << begun.join(' ').constData();
    const long long dumpsAfter = begun[1].toLongLong() - dumpsAtLastMove;
    const long long dumpLate = dumps[2].toLongLong() - lastMoveAt;
    const long long noteLate = sounded[1].toLongLong() - keyAt;
    // A note played meanwhile waits behind the dump on the wire and the one waiting at
    // most (a third may begin while the editor takes the note in), never until the drag
    // ends: those are the dumps that arrive between its playing and its sounding (a copy
    // sent again after a late cycle is not counted).
    int mostAhead = 0;
    for (int n = 0; n < int(dumpsAtPlay.size()); ++n) {
        const int before = instrument.editDumpsSentOnceBefore(keyOf(n));
        if (before >= 0) mostAhead = std::max(mostAhead, before - dumpsAtPlay[size_t(n)]);
        // else lost on the way (PipeWire): counted below
    }
    std::printf("      %s (%s ms): %d dumps so far, %lld begun after the last move; the last arrived %.2f s after "
                "it, the last note %.2f s after its key; a controller's note waited behind %d dumps at most\n",
                c.name, last[3].constData(), dumps[0].toInt(), dumpsAfter, double(dumpLate) / 1e9,
                double(noteLate) / 1e9, mostAhead);
    EXPECT_LE(mostAhead, 3) << "the controller's notes waited behind the drag's dumps";
    // What waits at the user's last move is its own dump at most (the one on the wire
    // then finishes): anything more is a backlog.
    EXPECT_LE(dumpsAfter, 1) << "dumps piled up behind the user's moves";
    EXPECT_EQ(dumps[3], endsOn) << "the instrument does not end on the last value";
    // A dump cut there is lost unseen by the editor (its cut shows in no notice); the
    // instrument's ending on the last value above is what holds.
    if (!lossy) {
        EXPECT_EQ(dumps[1].toInt(), 0) << "dumps arrived cut";
    }
    EXPECT_GE(heard, lossy ? c.controllerNotes / 2 : c.controllerNotes) << "notes of the controller were lost";
}

void quit(QProcess& editor) {
    editor.terminate();
    ASSERT_TRUE(editor.waitForFinished(60000));
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0);
}

// A case that failed leaves the editor running: it is ended as a session is, not
// killed, since a synchronous jackd then waits out its client timeout cycle after cycle
// and the test's own client would wait minutes to close.
struct EndedOnEveryPath {
    QProcess& editor;
    ~EndedOnEveryPath() {
        if (editor.state() == QProcess::NotRunning) return;
        editor.terminate();
        editor.waitForFinished(60000);
    }
};

TEST(JackQuickUser, EditBufferDumpsSentAtAUsersSpeedNeverPileUp) {
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess editor;
    const EndedOnEveryPath ended{editor};
    ASSERT_NO_FATAL_FAILURE(e2e::startDrivenEditor(editor, *e2e::server, home.path()));
    const Case cases[] = {
        {"a morpher drag of 50 steps, one every 10 ms", "morpher 50 10", "released"},
        {"Ctrl+T typed 35 times, 40 ms apart", "transmit 35 40", "typed"},
    };
    for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(run(c, editor, instrument));
    quit(editor);
}

// Notes played while the dumps go out, from a controller keyboard through MIDI Setup's
// keyboard controller port, or from the piano keys: they bring back no backlog of dumps.
TEST(JackQuickUser, NotesPlayedMeanwhileBringBackNoBacklog) {
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    e2e::JackSender controller("keyboard", "keys");
    ASSERT_TRUE(controller.ok());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess editor;
    const EndedOnEveryPath ended{editor};
    ASSERT_NO_FATAL_FAILURE(e2e::startDrivenEditor(editor, *e2e::server, home.path()));
    // The player chooses the keyboard, once, and tries it until it sounds (what is played
    // before the connection is in effect reaches nobody).
    editor.write("keyboard keyboard:keys\n");
    const QByteArray chosen = e2e::readLineOf(editor, 60000);
    ASSERT_EQ(chosen, "keyboard") << chosen.constData();
    int tries = 0;
    ASSERT_TRUE(e2e::waitUntil(
        [&] {
            ++tries;
            play(controller, kTryKey);
            return instrument.noteOns(kTryKey).split(' ').value(0).toInt() > 0;
        },
        60000))
        << "the keyboard controller's notes do not reach the instrument";
    std::printf("      the keyboard controller sounded after %d notes\n", tries);
    const Case cases[] = {
        {"a morpher drag of 48 steps, one every 100 ms, and 30 notes of the keyboard controller", "morpher 48 100",
         "released", 30},
        {"Ctrl+T and the piano key z typed in turn, 30 times, 150 ms apart, then x", "transmit 30 150 key", "typed"},
    };
    for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(run(c, editor, instrument, &controller));
    quit(editor);
}

}  // namespace quickuser
