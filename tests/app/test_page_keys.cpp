// Keys typed into the running editor play the computer-keyboard piano exactly once,
// on every page and whatever has the focus there; and the sequencer page opens on
// the program's notes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include <algorithm>

#include "Rig.h"
#include "core/Declaration_Module.h"
#include "core/KeyPianoSettings.h"
#include "editor/EditorPage.h"
#include "editor/PageSwitch.h"
#include "editor/win/ParBar.h"
#include "editor/win/TopFrame.h"
#include "generators/panels/win/SndMutCont.h"
#include "sequencer/win/SeqEditCon.h"
#include "sequencer/win/SqS_Surface_Control.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/VekGridCont.h"

using apptest::Rig;


namespace {

int countOf(const QList<QByteArray>& log, const std::function<bool(const QByteArray&)>& is) {
    return int(std::count_if(log.begin(), log.end(), is));
}
bool noteOn(const QByteArray& m) { return m.size() == 3 && (uint8_t(m[0]) & 0xF0) == 0x90; }
bool noteOff(const QByteArray& m) { return m.size() == 3 && (uint8_t(m[0]) & 0xF0) == 0x80; }
bool allNotesOff(const QByteArray& m) { return m.size() == 3 && (uint8_t(m[0]) & 0xF0) == 0xB0 && m[1] == 123; }

// Space, then p (an octave up), then z, typed to whatever has the focus: the piano
// silences the sixteen channels once, moves one octave and plays one note, ended once.
void expectEachKeyPlaysOnce(Rig& rig) {
    const int64_t octave = Key_Piano_Module::octave;
    ASSERT_LT(octave, 115);  // room for one octave up
    rig.instrument().clear();
    Rig::type(Qt::Key_Space);
    Rig::type(Qt::Key_P);
    Rig::type(Qt::Key_Z);
    const QList<QByteArray>& log = rig.instrument().da1.channelLog;
    // The note-off follows the other messages through the one ordered output.
    ASSERT_TRUE(apptest::waitFor([&] { return countOf(log, noteOff) >= 1; }));
    EXPECT_EQ(countOf(log, allNotesOff), 16);
    EXPECT_EQ(countOf(log, noteOn), 1);
    EXPECT_EQ(countOf(log, noteOff), 1);
    EXPECT_EQ(Key_Piano_Module::octave, octave + 12);
    for (const QByteArray& m : log) {
        if (noteOn(m)) {
            EXPECT_EQ(uint8_t(m[1]), octave + 12) << "z plays the octave's first note";
        }
    }
    Key_Piano_Module::octave = octave;
}

void clickPageButton(VekBut* b) { Rig::click(b, b->rect().center()); }

bool pageShows(EditX* w, int code) {
    return DA1_FunctionsModule::Display_Type == code && w->pageWidget(code)->isVisible();
}

}  // namespace

// Pages switched as the user does, with the page bar or the menu shortcut.
TEST(PageKeys, AKeyTypedOnAnyPagePlaysThePianoOnce) {
    Rig rig;
    // Leaving the global page reminds of the instrument's GLOBAL button: read, OK.
    QStringList dialogs;
    toolkit::ScopedModalRunner answer([&dialogs](QDialog& d) {
        dialogs << d.windowTitle();
        d.accept();
    });
    EditX* w = rig.window();
    ParBar* bar = w->DSPL()->ParamBar();
    struct Page {
        const char* name;
        int code;
        std::function<void()> show;
    };
    const Page pages[] = {
        {"voice", EditorPages::Voice, [] {}},
        {"sequencer", EditorPages::Sequencer, [bar] { clickPageButton(bar->BUT(5)); }},
        {"global", EditorPages::Global, [bar] { clickPageButton(bar->BUT(6)); }},
        {"banks", EditorPages::Banks, [bar] { clickPageButton(bar->BUTB()); }},
        {"voice again", EditorPages::Voice, [bar] { clickPageButton(bar->BUT(0)); }},
        {"morpher", EditorPages::Morpher, [] { Rig::type(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)); }},
        {"sound mutator", EditorPages::Generator, [] { Rig::type(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)); }},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        p.show();
        ASSERT_TRUE(apptest::waitFor([&] { return pageShows(w, p.code); }));
        ASSERT_EQ(QApplication::activeWindow(), w);
        expectEachKeyPlaysOnce(rig);
    }
    EXPECT_EQ(dialogs, QStringList{"Global Settings"});
}

// Breeding gives the kids list the focus; typed keys still reach the piano (Space
// silences, it does not choose and audition a kid) and choose no kid.
TEST(PageKeys, AfterBreedingTheKidsListLeavesTypedKeysToThePiano) {
    Rig rig;
    QStringList dialogs;
    toolkit::ScopedModalRunner answer([&dialogs](QDialog& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        dialogs << (box ? box->text() : d.windowTitle());
        d.reject();
    });
    EditX* w = rig.window();
    Rig::type(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    ASSERT_TRUE(apptest::waitFor([&] { return pageShows(w, EditorPages::Generator); }));
    auto* page = qobject_cast<SndMutCont*>(w->pageWidget(EditorPages::Generator));
    ASSERT_NE(page, nullptr);
    // Parents from the first factory bank (the user banks of a new home are empty).
    for (VekBut* bank : {page->BUT_M(5), page->BUT_D(5)}) Rig::click(bank, bank->rect().center());
    int row = 0;
    for (VekGridCont* parent : {page->PrGM(), page->PrGD()}) {
        ASSERT_TRUE(apptest::waitFor([parent] { return parent->Rows > 1 && parent->RowHeight > 0; }));
        Rig::click(parent, QPoint(30, int(parent->RowHeight * row++ + parent->RowHeight / 2)));
    }
    VekBut* mix = page->ButGen(0);
    Rig::click(mix, mix->rect().center());
    toolkit::ListBox* kids = page->Kids();
    ASSERT_TRUE(apptest::waitFor([kids] { return kids->rowCount() == 99 && kids->isVisible(); }))
        << dialogs.join(", ").toStdString();
    ASSERT_EQ(QApplication::focusWidget(), kids);
    const QList<int> chosen = kids->selectedRows();

    expectEachKeyPlaysOnce(rig);
    Rig::type(Qt::Key_0);  // a kid's number: no jump to a row either
    EXPECT_EQ(kids->selectedRows(), chosen);
    EXPECT_FALSE(std::any_of(rig.instrument().da1.sysexLog.begin(), rig.instrument().da1.sysexLog.end(),
                             [](const QByteArray& m) { return m.size() > 6 && m[5] == 0x03; }))
        << "no kid was auditioned";
}

// The first SEQUENCER shows the band of the program's notes: the note of the first
// step lies in view, near the top of the surface.
TEST(PageKeys, TheFirstSequencerPageShowsTheProgramsNotes) {
    Rig rig;
    EditX* w = rig.window();
    constexpr int kNote = 40;
    TRZ_program program;
    program.CopyFrom(Declaration_Module::EVL_EDIT);
    for (int step = 0; step < 64; ++step) program.set_Value_Note(step, kNote);
    rig.instrument().da1.editBuffer = program.GetData();
    rig.instrument().da1.sendEditDump();
    ASSERT_TRUE(apptest::waitFor([] { return Declaration_Module::EVL_EDIT.get_Value_Note(0) == kNote; }));

    clickPageButton(w->DSPL()->ParamBar()->BUT(5));
    ASSERT_TRUE(apptest::waitFor([&] { return pageShows(w, EditorPages::Sequencer); }));
    QCoreApplication::processEvents();  // whatever the showing still has queued
    auto* page = qobject_cast<SeqEditCon*>(w->pageWidget(EditorPages::Sequencer));
    SqS_Surface_Control* surface = page->SqS_Surf();
    const int y = int(127 - kNote - surface->pTop) * 10;  // where the note's row begins
    EXPECT_GE(y, 0) << "pTop " << surface->pTop;
    EXPECT_LT(y + 10, surface->height()) << "pTop " << surface->pTop;
    EXPECT_GT(surface->height(), 100);
}
