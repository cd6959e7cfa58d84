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
#include "performance/PadPresetClass.h"
#include "performance/win/PadControl.h"
#include "support/TempHome.h"

namespace {
QByteArray generatorSettingsFile(const QString& name) {
    QFile f(AppModel::path_Preferences() + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

template <class Page>
Page* builtPage(EditX* w, EditorPages::Code which) {
    QElapsedTimer t;
    t.start();
    auto* page = dynamic_cast<Page*>(w->pageWidget(which));
    while (!page && t.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        page = dynamic_cast<Page*>(w->pageWidget(which));
    }
    return page;
}
}  // namespace

// The pad of a generator page takes its file's record when the page first shows, and
// the page switch keeps what the musician changes on it: leaving writes it, coming
// back shows it as it was left.
TEST(RunningEditor, GeneratorPagePadsAreLoadedAndKeptAcrossPageChanges) {
    da1test::TempHome home;
    PadPresetClass factory;
    factory.Constructor();
    factory.set_CurPad(3);
    const QByteArray stored = factory.Pad_Collect();
    for (int64_t channel : {GeneratParClass::kChannelMorpher, GeneratParClass::kChannelGenerator}) {
        GeneratParClass g;
        g.SetPadRecord(stored);
        ASSERT_TRUE(g.File_Save_Instance(channel));
    }
    apptest::RunningApp running;
    EditX* w = running.window;
    w->show();
    auto* morpher = builtPage<MorpherCont>(w, EditorPages::Morpher);
    ASSERT_NE(morpher, nullptr);
    auto* mutator = builtPage<SndMutCont>(w, EditorPages::Generator);
    ASSERT_NE(mutator, nullptr);

    struct Case { EditorPages::Code page; PadControl* pad; const char* file; };
    for (const Case& c : {Case{EditorPages::Morpher, morpher->PadC(), "soundMorph.prfn"},
                          Case{EditorPages::Generator, mutator->PadC(), "soundGen.prfn"}}) {
        SCOPED_TRACE(c.file);
        w->showPage(c.page);
        const int64_t presets = c.pad->PadPC().Size();
        EXPECT_EQ(presets, 10) << "the file's record joins the ten factory presets";
        EXPECT_EQ(c.pad->Presets()->Tag, 10);
        EXPECT_EQ(c.pad->SavePad(), stored);

        // Changed on the page, then the page is left: the file holds the change.
        c.pad->Set_Preset(5);
        c.pad->Set_PadX_A(30);
        const QByteArray changed = c.pad->SavePad();
        ASSERT_NE(changed, stored);
        w->showPage(EditorPages::Banks);
        EXPECT_EQ(generatorSettingsFile(c.file).mid(2000, 100), changed);

        // Back on the page: the pad shows what was left on it, and no preset was added.
        w->showPage(c.page);
        EXPECT_EQ(c.pad->Presets()->Tag, 5);
        EXPECT_EQ(c.pad->AssignBut(0)->Tag, 30);
        EXPECT_EQ(c.pad->SavePad(), changed);
        EXPECT_EQ(c.pad->PadPC().Size(), presets);
        w->showPage(EditorPages::Banks);
        EXPECT_EQ(generatorSettingsFile(c.file).mid(2000, 100), changed);
    }
    EditX::AskExit = [] { return true; };
    QTimer::singleShot(0, w, [w] { w->close(); });
    EXPECT_EQ(running.app.exec(), 0);
    EditX::AskExit.reset();
}

TEST(RunningEditor, GeneratorSettingsAreWrittenOnLeavingAndAtQuit) {
    da1test::TempHome home;
    apptest::RunningApp running;
    EditX* w = running.window;
    EditX::AskExit = [] { return true; };
    w->show();
    auto* morpher = builtPage<MorpherCont>(w, EditorPages::Morpher);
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
