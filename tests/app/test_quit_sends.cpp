// What the editor still holds back for the instrument when the program ends reaches it,
// however the program is ended; an output that stops taking bytes holds no quit.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>

#include "EditorProcess.h"
#include "RunningApp.h"
#include "core/Declaration_Module.h"
#include "editor/win/EditACon.h"
#include "generators/patchmaker/win/PatchMaker.h"
#include "platform/FolderLock.h"
#include "protocol/ZZZZZ.h"
#include "support/Gestures.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"
#include "ui/menus/MenuBars.h"
#include "ui/toolkit/Displays.h"
#include "ui/toolkit/Seams.h"

namespace {

struct QuitRoute {
    const char* name;
    std::function<void(EditX*)> quit;
};

}  // namespace

// The patch maker sends the edit buffer 200 ms after the last change; File > Quit, the
// close box and a signal end the program without closing its window, and the change
// made just before still reaches the instrument.
TEST(QuitSends, APatchMakerChangeJustBeforeQuitReachesTheInstrument) {
    const QuitRoute routes[] = {
        {"File > Quit",
         [](EditX* w) {
             QAction* quit = MenuBars::item(w, QStringLiteral("FileQuit"));
             auto* file = qobject_cast<QMenu*>(quit->parent());
             file->popup(w->mapToGlobal(QPoint(10, 10)));  // opening the menu enables its items
             quit->trigger();
             file->hide();
         }},
        {"close box", [](EditX* w) { w->close(); }},
        {"SIGTERM", [](EditX*) { std::raise(SIGTERM); }},
    };
    for (const QuitRoute& route : routes) {
        SCOPED_TRACE(route.name);
        apptest::RunningApp running;
        da1test::VirtualDA1 da1;
        da1test::SimLink link(da1);
        EditX* w = running.window;
        EditX::AskExit = [] { return true; };
        EditX::RequestEditBuffer = [] {};  // the instrument's answer would replace the change
        ASSERT_TRUE(running.showUpToPages());
        MenuBars::item(w, QStringLiteral("SoundGeneratorsPatchMaker"))->trigger();
        PatchMaker* maker = PatchMaker::existing();
        ASSERT_NE(maker, nullptr);
        QCoreApplication::processEvents();

        // The voice selector's menu (a right click) takes a stored program's voice.
        Declaration_Module::EVL_PROG[5][3].SetData(da1test::VirtualDA1::testRecord(503));
        const QByteArray before = Declaration_Module::EVL_EDIT.Data;
        GroupPrgClass* voice = maker->GroupPrgA(0);
        {
            toolkit::ScopedPopupRunner menu([](const QList<toolkit::MenuEntry>&, const QPoint&) { return 5 * 100 + 3; });
            da1test::click(voice, QPointF(20, voice->height() / 2), Qt::RightButton);
        }
        ASSERT_NE(Declaration_Module::EVL_EDIT.Data, before);
        const QByteArray dump = ZZZZZ::Format_TRZ_program_Edit(Declaration_Module::EVL_EDIT);
        ASSERT_FALSE(link.device().receivedBytes().contains(dump));

        bool pendingAtQuit = false;
        QTimer::singleShot(0, w, [&] {
            pendingAtQuit = maker->TimerSend().isActive();
            route.quit(w);
        });
        QTimer::singleShot(20000, &running.app, [] { QCoreApplication::exit(7); });  // a quit that never came
        EXPECT_EQ(running.app.exec(), 0);
        EXPECT_TRUE(pendingAtQuit);
        EXPECT_TRUE(link.device().receivedBytes().contains(dump));
        EditX::AskExit.reset();
        EditX::RequestEditBuffer.reset();
        toolkit::setUnattended(false);
    }
}

// File > Quit while a long SysEx message is on the wire, on an output that then does not
// take the F7 that closes it (a stalled interface): the program still ends within the
// quit's bounds, with status 0, and lets go of its folder.
TEST(QuitSends, AnOutputThatDoesNotTakeTheClosingF7HoldsTheQuitOnlyToItsBound) {
    QTemporaryDir home;
    apptest::EditorProcess editor(apptest::EditorProcess::Options{
        .once = apptest::EditorProcess::Once::QuitsByMenu, .home = home.path(), .closingF7Stalls = true});
    ASSERT_TRUE(editor.waitForError("editor process: quitting inside a long message"));
    QElapsedTimer quit;
    quit.start();
    const bool ended = editor.waitForEnd(30000);
    const QString said = editor.errorOutput();
    ASSERT_TRUE(ended) << "still running after 30 s\n" << said.toStdString();
    // The drain's 3 s, the part on the wire, the F7's half second, the files and the
    // process end of a sanitizer build.
    EXPECT_LT(quit.elapsed(), 15000);
    EXPECT_EQ(editor.exitStatus(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("did not take the F7")) << said.toStdString();
    FolderLock lock(home.path() + QLatin1Char('/'));
    EXPECT_EQ(lock.take(), FolderLock::Outcome::Held) << "the folder was not let go";
}
