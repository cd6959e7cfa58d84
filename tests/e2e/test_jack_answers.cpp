// The assembled editor over a real JACK server: the edit buffer requested while a dump is on
// the wire, then a knob turned before the answer comes in. The instrument answers with its
// edit buffer from before the turn and then applies the turn; the editor ends where the
// instrument does.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

#include "InstrumentProgram.h"
#include "JackServer.h"

namespace e2e {
extern JackServer* server;
}

namespace answers {

TEST(JackAnswers, AKnobTurnedAfterTheRequestOutlivesTheAnswer) {
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess editor;
    ASSERT_NO_FATAL_FAILURE(e2e::startDrivenEditor(editor, *e2e::server, home.path()));

    const QList<QByteArray> notesBefore = instrument.noteOns().split(' ');
    ASSERT_EQ(notesBefore.size(), 2);
    editor.write("answer\n");
    const QList<QByteArray> answered = e2e::readLineOf(editor, 90000).split(' ');
    ASSERT_EQ(answered.size(), 5) << answered.join(' ').constData();
    ASSERT_EQ(answered[0], "answered") << answered.join(' ').constData();
    const QByteArray editorRecord = answered[2];
    const int shown = answered[3].toInt();
    const int before = answered[4].toInt();
    ASSERT_TRUE(e2e::readLineOf(editor, 10000).startsWith("key "));

    // The key is queued after the knob's changes: once it has sounded, they are in.
    ASSERT_TRUE(e2e::waitUntil(
        [&] {
            const QList<QByteArray> notes = instrument.noteOns().split(' ');
            return notes.size() == 2 && notes[0].toInt() > notesBefore[0].toInt();
        },
        60000))
        << "the key did not sound";
    const QList<QByteArray> held = instrument.editBuffer(7).split(' ');
    ASSERT_EQ(held.size(), 2);
    EXPECT_EQ(std::abs(held[1].toInt() - before), 5) << "the knob's five steps did not reach the instrument";
    EXPECT_EQ(shown, held[1].toInt()) << "the knob shows another value than the instrument holds";
    EXPECT_EQ(editorRecord.toStdString(), held[0].toStdString()) << "the editor's edit buffer is not the instrument's";

    editor.terminate();
    ASSERT_TRUE(editor.waitForFinished(60000));
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0);
}

}  // namespace answers
