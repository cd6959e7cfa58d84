#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>

#include "RunningApp.h"
#include "banks/browser/win/ProgSelect.h"
#include "core/Declaration_Module.h"
#include "editor/EditorPage.h"
#include "editor/win/EditACon.h"
#include "generators/panels/win/SndMutCont.h"
#include "generators/patchmaker/win/PatchMaker.h"
#include "ui/menus/MenuBars.h"
#include "ui/toolkit/Displays.h"
#include "ui/toolkit/ListBox.h"

// The "Sound Generators" commands of the running editor reach the patch maker and the
// sound mutator page, and the page's own menu handlers sit in front of the window's.
TEST(RunningEditor, SoundGeneratorCommandsReachThePatchMakerAndTheMutatorPage) {
    apptest::RunningApp running;
    EditX* w = running.window;
    w->show();
    QElapsedTimer t;
    t.start();
    while (!w->EdP()->voicePage() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_NE(w->EdP()->voicePage(), nullptr);
    menus::Dispatcher* menu = MenuBars::dispatcherOf(w);
    ASSERT_NE(menu, nullptr);

    ASSERT_TRUE(menu->available(QStringLiteral("SoundGeneratorsPatchMaker")));
    EXPECT_TRUE(menu->dispatch(QStringLiteral("SoundGeneratorsPatchMaker")));
    ASSERT_NE(PatchMaker::existing(), nullptr);
    EXPECT_TRUE(PatchMaker::existing()->isVisible());

    // A patch maker selector's choice in the program picker reaches that selector.
    {
        ProgSelClass picker;
        picker.ShowMe(2, 5);
        picker.DisplayBank(3);
        picker.PrGrid()->topLevelItem(7)->setSelected(true);
        GroupPrgClass* selector = PatchMaker::existing()->GroupPrgA(5);
        EXPECT_EQ(selector->gBank, 3);
        EXPECT_EQ(selector->gProg, 7);
    }

    // The generator pages are built a moment after the window shows.
    const auto mutatorPage = [w] { return qobject_cast<SndMutCont*>(w->pageWidget(EditorPages::Generator)); };
    t.restart();
    while (!mutatorPage() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    SndMutCont* mutator = mutatorPage();
    ASSERT_NE(mutator, nullptr);
    menu->dispatch(QStringLiteral("OptionsProgramGenetics"));
    ASSERT_TRUE(mutator->isVisible());
    TRZ_program kept;
    kept.SetData(QByteArray(TRZ_program::kSize, '\0'));
    mutator->AddToTopOf(kept);
    ASSERT_EQ(mutator->TopList()->rowCount(), 1);
    EXPECT_FALSE(menu->dispatch(QStringLiteral("EditClearToKids"))) << "handled, then passed on to the window";
    EXPECT_EQ(mutator->TopList()->rowCount(), 0);
    EXPECT_EQ(Declaration_Module::TopKidsCount, 0);

    // A quit the user cancels leaves the page up.
    EditX::AskExit = [] { return false; };
    menu->dispatch(QStringLiteral("FileQuit"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(mutator->isVisible());

    EditX::AskExit = [] { return true; };
    QTimer::singleShot(0, w, [w] { w->close(); });
    EXPECT_EQ(running.app.exec(), 0);
}
