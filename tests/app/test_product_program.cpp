// The product program as built, started as a user's session starts it: what its exit
// status tells a session script comes from its own main().
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "EditorProcess.h"
#include "app/Startup.h"
#include "platform/FolderLock.h"

using apptest::EditorProcess;

// A folder it may read and not write: the quit that a logout starts can't save, and
// the program says so with its exit status.
TEST(ProductProgram, AQuitWhoseSavesFailEndsWithStatus1) {
    QTemporaryDir home;
    const QString records = home.path() + "/Preferences/Vorn Editor";
    ASSERT_TRUE(QDir().mkpath(records));
    for (const QString& folder : {home.path(), home.path() + "/Preferences", records})
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    EditorProcess editor(EditorProcess::Options{.home = home.path(), .program = DA1_EDITOR, .notRoot = true});
    ASSERT_TRUE(editor.waitUntilItQuitsOnSignals());
    editor.terminate();
    ASSERT_TRUE(editor.waitForEnd());
    const QString said = editor.errorOutput();
    EXPECT_EQ(editor.exitStatus(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("da1editor: save main settings failed")) << said.toStdString();
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Another editor holds the folder: this one ends with status 3, once the box that says
// so is answered, or a logout comes while it waits.
TEST(ProductProgram, ASecondEditorOnAHeldFolderEndsWithStatus3) {
    QTemporaryDir home;
    FolderLock held(home.path() + "/");
    ASSERT_EQ(held.take(), FolderLock::Outcome::Held);
    EditorProcess editor(EditorProcess::Options{.home = home.path(), .program = DA1_EDITOR});
    ASSERT_TRUE(editor.waitForError("da1editor: The DA-1 Editor is already running on the files in " + home.path()));
    editor.terminate();
    ASSERT_TRUE(editor.waitForEnd());
    EXPECT_EQ(editor.exitStatus(), Startup::kFolderInUse) << editor.errorOutput().toStdString();
}
