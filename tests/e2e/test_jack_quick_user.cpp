// The assembled editor over a real JACK server, driven faster than the wire takes whole
// edit buffers: a morpher drag and a transmit shortcut typed again and again. The
// instrument ends on the last value within about a second of the user's last move, a
// key pressed then sounds as soon, and no dump arrives cut.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "InstrumentProgram.h"
#include "JackServer.h"

namespace e2e {
extern JackServer* server;
}

namespace quickuser {

// "about 1 s", with room for a loaded two-core machine running sanitizer builds.
constexpr long long kBoundNs = 2'000'000'000;

struct Case {
    const char* name;
    QByteArray command;
    QByteArray answer;  // the editor's line once the user's last move is made
};


TEST(JackQuickUser, EditBufferDumpsSentAtAUsersSpeedNeverPileUp) {
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess editor;
    e2e::startJackEditor(editor, *e2e::server, home.path(), QStringLiteral("drive"));
    ASSERT_EQ(e2e::readLineOf(editor, 60000), "shown");
    ASSERT_TRUE(e2e::readLineOf(editor, 90000).startsWith("stall "));
    ASSERT_TRUE(e2e::readLineOf(editor, 90000).startsWith("started "));

    const Case cases[] = {
        {"a morpher drag of 50 steps, one every 10 ms", "morpher 50 10", "released"},
        {"Ctrl+T typed 35 times, 40 ms apart", "transmit 35 40", "typed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QByteArray> notesBefore = instrument.noteOns().split(' ');
        ASSERT_EQ(notesBefore.size(), 2);
        editor.write(c.command + '\n');
        const QList<QByteArray> last = e2e::readLineOf(editor, 60000).split(' ');
        ASSERT_EQ(last.size(), 4) << last.join(' ').constData();
        ASSERT_EQ(last[0], c.answer) << last.join(' ').constData();
        const long long lastMoveAt = last[1].toLongLong();
        const QByteArray endsOn = last[2];
        const QList<QByteArray> key = e2e::readLineOf(editor, 10000).split(' ');
        ASSERT_EQ(key.size(), 2) << key.join(' ').constData();
        ASSERT_EQ(key[0], "key");
        const long long keyAt = key[1].toLongLong();

        // The note is queued after the last dump: once it has sounded, the dumps are in.
        QList<QByteArray> notes;
        ASSERT_TRUE(e2e::waitUntil(
            [&] {
                notes = instrument.noteOns().split(' ');
                return notes.size() == 2 && notes[0].toInt() > notesBefore[0].toInt();
            },
            60000))
            << "the key did not sound";
        const QList<QByteArray> dumps = instrument.editDumps().split(' ');
        ASSERT_EQ(dumps.size(), 4);
        const long long dumpLate = dumps[2].toLongLong() - lastMoveAt;
        const long long noteLate = notes[1].toLongLong() - keyAt;
        std::printf("      %s (%s ms): %d dumps so far; the last arrived %.2f s after the last move, the note "
                    "%.2f s after the key\n",
                    c.name, last[3].constData(), dumps[0].toInt(), double(dumpLate) / 1e9, double(noteLate) / 1e9);
        EXPECT_EQ(dumps[3], endsOn) << "the instrument does not end on the last value";
        EXPECT_EQ(dumps[1].toInt(), 0) << "dumps arrived cut";
        EXPECT_LT(dumpLate, kBoundNs) << "the last dump came late";
        EXPECT_LT(noteLate, kBoundNs) << "the note came late";
    }

    editor.terminate();
    ASSERT_TRUE(editor.waitForFinished(60000));
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0);
}

}  // namespace quickuser
