// The generator pages keep their settings apart, one file each, and what was set on
// a page since the last page change is written when the editor quits.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include "RunningApp.h"
#include "core/AppModel.h"
#include "editor/PageSwitch.h"
#include "generators/engine/GeneratParClass.h"
#include "generators/panels/win/GenFilters_cont.h"
#include "generators/panels/win/MorpherCont.h"
#include "generators/panels/win/SndMutCont.h"
#include "support/TempHome.h"

namespace {
QByteArray generatorSettingsFile(const QString& name) {
    QFile f(AppModel::path_Preferences() + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(RunningEditor, GeneratorSettingsAreWrittenOnLeavingAndAtQuit) {
    da1test::TempHome home;
    apptest::RunningApp running;
    EditX* w = running.window;
    EditX::AskExit = [] { return true; };
    w->show();
    QElapsedTimer t;
    t.start();
    auto* morpher = dynamic_cast<MorpherCont*>(w->pageWidget(EditorPages::Morpher));
    while (!morpher && t.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        morpher = dynamic_cast<MorpherCont*>(w->pageWidget(EditorPages::Morpher));
    }
    ASSERT_NE(morpher, nullptr);
    auto* mutator = dynamic_cast<SndMutCont*>(w->pageWidget(EditorPages::Generator));
    ASSERT_NE(mutator, nullptr);

    // Never shown: a page change writes nothing.
    w->showPage(EditorPages::Banks);
    EXPECT_TRUE(generatorSettingsFile("soundMorph.prfn").isNull());

    w->showPage(EditorPages::Morpher);
    ASSERT_TRUE(morpher->GFT()->GEN_OBJ->Pref_Loaded);
    morpher->GFT()->GEN_OBJ->GF_FILTER[11] = 1;
    w->showPage(EditorPages::Generator);  // leaving the morpher page writes its file
    const QByteArray morph = generatorSettingsFile("soundMorph.prfn");
    ASSERT_EQ(morph.size(), GeneratParClass::kFileBytes);
    EXPECT_EQ(morph[11], 1);

    // Set while the page shows, then quit: the quit writes it.
    mutator->GFT()->GEN_OBJ->GF_FILTER[12] = 1;
    morpher->GFT()->GEN_OBJ->GF_FILTER[13] = 1;
    QTimer::singleShot(0, w, [w] { w->close(); });
    EXPECT_EQ(running.app.exec(), 0);
    const QByteArray gen = generatorSettingsFile("soundGen.prfn");
    ASSERT_EQ(gen.size(), GeneratParClass::kFileBytes);
    EXPECT_EQ(gen[12], 1);
    EXPECT_EQ(gen[11], 0);  // the morpher's exclusion stays in its own file
    const QByteArray again = generatorSettingsFile("soundMorph.prfn");
    EXPECT_EQ(again[11], 1);
    EXPECT_EQ(again[13], 1);
    EXPECT_EQ(again[12], 0);
    EditX::AskExit.reset();
}
