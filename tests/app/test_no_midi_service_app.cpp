// The editor on a machine where no MIDI service answers (no JACK server, no ALSA
// sequencer): it says so once, in its box, and runs on; the MIDI library says nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "EditorProcess.h"

using apptest::EditorProcess;

TEST(NoMidiService, TheEditorSaysSoOnceAndRunsOn) {
    if (QFile::exists(QStringLiteral("/dev/snd/seq"))) GTEST_SKIP() << "this machine has ALSA's sequencer";
    QTemporaryDir home;
    // The editor process asks for a JACK server that no one runs.
    EditorProcess editor(EditorProcess::Options{.home = home.path(), .realMidi = true});
    const QString box = QStringLiteral("box: Couldn't create a MIDI Client...");
    ASSERT_TRUE(editor.waitForError(box)) << editor.errorOutput().toStdString();
    ASSERT_TRUE(editor.waitUntilRunning());
    EXPECT_TRUE(editor.running()) << "the editor did not run on";
    editor.terminate();
    ASSERT_TRUE(editor.waitForEnd());
    EXPECT_EQ(editor.exitStatus(), 0);
    const QString said = editor.errorOutput();
    EXPECT_EQ(said.count(box), 1) << said.toStdString();
    // RtMidi's, ALSA's and libjack's own lines.
    for (const char* library : {"Midi", "ALSA", "alsa", "JACK", "jack", "server"})
        EXPECT_FALSE(said.contains(QLatin1String(library))) << library << " in:\n" << said.toStdString();
}
