// Keys typed into the running editor play the computer-keyboard piano exactly once,
// on every page, in the librarian, phantom bank, snapshot, sequencer functions and
// write-program windows, whatever has the focus there; a held key sounds once however
// the window system repeats it, and ends soon after its release; and the sequencer
// page opens on the program's notes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <functional>

#include "Rig.h"
#include "banks/librarian/win/MBANK.h"
#include "core/Declaration_Module.h"
#include "core/KeyPianoSettings.h"
#include "editor/EditorPage.h"
#include "editor/PageSwitch.h"
#include "editor/win/ParBar.h"
#include "editor/win/TopFrame.h"
#include "generators/panels/win/SndMutCont.h"
#include "sequencer/tools/win/SeqFun.h"
#include "sequencer/win/SeqEditCon.h"
#include "sequencer/win/SqS_Surface_Control.h"
#include "stores/win/PhanSnd.h"
#include "stores/win/SNAP.h"
#include "ui/menus/MenuBars.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialogs.h"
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

// z, s and x typed to whatever has the focus: three notes, a semitone apart, each ended.
void expectZsxPlaysThreeNotes(Rig& rig) {
    rig.instrument().clear();
    for (int key : {Qt::Key_Z, Qt::Key_S, Qt::Key_X}) Rig::type(key);
    const QList<QByteArray>& log = rig.instrument().da1.channelLog;
    ASSERT_TRUE(apptest::waitFor([&] { return countOf(log, noteOff) >= 3; }, 5000))
        << countOf(log, noteOn) << " notes at the instrument";
    QList<int> notes;
    for (const QByteArray& m : log)
        if (noteOn(m)) notes << uint8_t(m[1]) - int(Key_Piano_Module::octave);
    EXPECT_EQ(notes, QList<int>({0, 1, 2}));
    EXPECT_EQ(countOf(log, noteOff), 3);
}

void clickPageButton(VekBut* b) { Rig::click(b, b->rect().center()); }

void clickRow(toolkit::ListBox* list, int row, int column) {
    Rig::click(list->viewport(), list->visualRect(list->model()->index(row, column)).center());
}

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

// Letters typed while the librarian is in front play notes, also after a click on a
// row of its bank list; the phantom bank and snapshot windows send every key to the
// piano right after they open and after a click on a row.
TEST(PageKeys, KeysTypedInTheLibrarianPhantomAndSnapshotWindowsPlayThePianoOnce) {
    Rig rig;
    struct Window {
        const char* item;
        std::function<QWidget*()> window;
        std::function<toolkit::ListBox*()> list;  // a row of it is clicked
        int silences;                              // all-notes-off messages the click sends
    };
    const Window windows[] = {
        {"FileZov208BankManagerLibrarian", [] { return MBANK::exists() ? MBANK::MBANK() : nullptr; },
         [] { return MBANK::MBANK()->PrGrid(); }, 0},
        {"FilePhantomBanks", [] { return PhanSnd::existing(); }, [] { return PhanSnd::existing()->LPrGrid(); }, 0},
        {"SnapShotViewSnapShots", [] { return SNAP::existing(); }, [] { return SNAP::existing()->SnGrid(); }, 16},
    };
    // A snapshot, so that the snapshot list has a row to click.
    QAction* add = MenuBars::item(rig.window(), QStringLiteral("SnapShotAddSnapshot"));
    ASSERT_NE(add, nullptr);
    Rig::type(add->shortcut());
    for (const Window& w : windows) {
        SCOPED_TRACE(w.item);
        QWidget* window = rig.openFromEditor(w.item, w.window);
        ASSERT_NE(window, nullptr);
        {
            SCOPED_TRACE("just opened");
            expectEachKeyPlaysOnce(rig);
        }
        toolkit::ListBox* list = w.list();
        ASSERT_GT(list->rowCount(), 0);
        rig.instrument().clear();
        clickRow(list, 0, 0);
        ASSERT_TRUE(apptest::waitFor([list] { return list->hasFocus(); }));
        const QList<QByteArray>& log = rig.instrument().da1.channelLog;
        ASSERT_TRUE(apptest::waitFor([&] { return countOf(log, allNotesOff) >= w.silences; }));
        {
            SCOPED_TRACE("after a click on a row");
            expectEachKeyPlaysOnce(rig);
        }
        EXPECT_EQ(list->listIndex(), 0) << "a typed key moved the selection";
    }
}

// The sequencer functions window and the write-program dialog play every key that is
// not typed into a text field: right after they open (the functions window gives its
// chords list the focus, the dialog its OK button) and after a click on a row of a list.
TEST(PageKeys, KeysTypedInTheSequencerFunctionsAndWriteProgramWindowsPlayThePiano) {
    Rig rig;
    EditX* editor = rig.window();
    struct Window {
        const char* name;
        std::function<QWidget*()> open;  // the window, open and in front
        std::function<QWidget*()> focus;  // where the focus is when it has opened
        std::function<toolkit::ListBox*()> list;
    };
    const Window windows[] = {
        {"sequencer functions",
         [&]() -> QWidget* {
             clickPageButton(editor->DSPL()->ParamBar()->BUT(5));
             auto* page = qobject_cast<SeqEditCon*>(editor->pageWidget(EditorPages::Sequencer));
             if (!page || !apptest::waitFor([page] { return page->isVisible() && page->SeqFunctions()->isEnabled(); }))
                 return nullptr;
             clickPageButton(page->SeqFunctions());
             const auto inFront = [] {
                 return SeqFun::existing() && QApplication::activeWindow() == SeqFun::existing();
             };
             return apptest::waitFor(inFront) ? SeqFun::existing() : nullptr;
         },
         [] { return SeqFun::existing()->List1(); }, [] { return SeqFun::existing()->List2(); }},
        {"write program",
         [&] {
             return rig.openFromEditor("EditWriteProgram",
                                       [] { return writesnd::exists() ? writesnd::writesnd() : nullptr; });
         },
         [] { return writesnd::writesnd()->oks; }, [] { return writesnd::writesnd()->BankCombo; }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        QWidget* window = w.open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), w.focus());
        {
            SCOPED_TRACE("just opened");
            expectZsxPlaysThreeNotes(rig);
        }
        // The space bar silences the piano wherever the focus is; on a button it clicks
        // nothing (on OK it would write the program over a slot).
        rig.instrument().clear();
        const QPointer<QWidget> stays(window);
        Rig::type(Qt::Key_Space);
        QCoreApplication::processEvents();
        // The editor's polls may ask the instrument meanwhile; only a program write counts.
        const std::function<bool(const QByteArray&)> isWrite = [](const QByteArray& m) {
            return m.size() > 9 && m.startsWith(da1test::VirtualDA1::header()) && m[9] == 0x02;
        };
        EXPECT_EQ(countOf(rig.instrument().da1.sysexLog, isWrite), 0) << "the space bar wrote a program";
        ASSERT_TRUE(stays && stays->isVisible()) << "the space bar pressed a button";
        toolkit::ListBox* list = w.list();
        clickRow(list, 2, 0);
        ASSERT_TRUE(apptest::waitFor([list] { return list->hasFocus(); }));
        {
            SCOPED_TRACE("after a click on a row");
            expectZsxPlaysThreeNotes(rig);
        }
        EXPECT_EQ(list->listIndex(), 2) << "a typed key moved the selection";
        const QPointer<QWidget> closing(window);
        Rig::closeBox(window);
        ASSERT_TRUE(apptest::waitFor([&] { return !closing || !closing->isVisible(); }));
    }
}

// X repeats a held key as a release and a press of one timestamp, and Qt often leaves
// the pair unmarked: the note still sounds once and ends once, at the real release. A
// key struck again at another moment plays again. The same in an editor started after
// another in this process: the first leaves nothing that the second goes without.
// The note ends within 10 ms of the real release: before a 10 ms timer started when
// the release was delivered goes off (overdue timers go off in the order they are due,
// so a loaded machine delays both alike).
TEST(PageKeys, AHeldKeySoundsOnceHoweverItIsRepeated) {
    struct Case {
        const char* name;
        QList<std::pair<QEvent::Type, quint64>> keys;  // x pressed and released, with their times
        bool marked;                                     // the repeats carry Qt's auto-repeat mark
        int notes;
    };
    const auto P = QEvent::KeyPress;
    const auto R = QEvent::KeyRelease;
    const Case cases[] = {
        {"unmarked repeats", {{P, 1000}, {R, 1500}, {P, 1500}, {R, 1540}, {P, 1540}, {R, 1580}, {P, 1580}, {R, 2000}},
         false, 1},
        {"marked repeats", {{P, 3000}, {R, 3500}, {P, 3500}, {R, 3540}, {P, 3540}, {R, 4000}}, true, 1},
        {"struck twice", {{P, 5000}, {R, 5100}, {P, 5130}, {R, 5200}}, false, 2},
    };
    for (const char* editor : {"first editor", "second editor"}) {
        SCOPED_TRACE(editor);
        Rig rig;
        const QList<QByteArray>& log = rig.instrument().da1.channelLog;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            rig.instrument().clear();
            for (qsizetype i = 0; i < c.keys.size(); ++i) {
                const auto [type, time] = c.keys[i];
                // A repeat pair is the release and the press of one moment; the last release is real.
                const bool repeat = c.marked && i > 0 && i + 1 < c.keys.size() &&
                                    (c.keys[i - 1].second == time || c.keys[i + 1].second == time);
                Rig::keyAt(type, Qt::Key_X, QStringLiteral("x"), time, repeat);
                // The event loop turns between a press and the next release, as the key is held.
                if (type == P) QCoreApplication::processEvents();
            }
            int endedWithin10Ms = -1;
            QTimer tenMs;
            tenMs.setSingleShot(true);
            tenMs.setTimerType(Qt::PreciseTimer);
            QObject::connect(&tenMs, &QTimer::timeout, [&] { endedWithin10Ms = countOf(log, noteOff); });
            tenMs.start(10);
            ASSERT_TRUE(apptest::waitFor([&] { return endedWithin10Ms >= 0 && countOf(log, noteOff) >= c.notes; }));
            EXPECT_EQ(endedWithin10Ms, c.notes) << "the last note did not end within 10 ms of its key's release";
            QCoreApplication::processEvents();
            EXPECT_EQ(countOf(log, noteOn), c.notes);
            EXPECT_EQ(countOf(log, noteOff), c.notes);
        }
    }
}

// The status line that a piano key flashes on top of everything takes nothing from
// the editor: the editor stays in front while it shows and after it has gone, and the
// letters typed meanwhile play the piano through the editor.
TEST(PageKeys, TheStatusLineLeavesTheEditorInFront) {
    Rig rig;
    EditX* w = rig.window();
    Rig::type(Qt::Key_O);  // one octave down: the status line says so
    ASSERT_TRUE(StatWin::exists());
    const QPointer<StatusWindow> line = StatWin::StatWin();
    // On screen: what the window system had to say about it has been heard.
    ASSERT_TRUE(apptest::waitFor([&] { return line && line->windowHandle() && line->windowHandle()->isExposed(); }));
    EXPECT_EQ(QApplication::activeWindow(), w);
    expectEachKeyPlaysOnce(rig);
    ASSERT_TRUE(apptest::waitFor([&] { return !line || !line->isVisible(); }));
    EXPECT_EQ(QApplication::activeWindow(), w);
    expectEachKeyPlaysOnce(rig);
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
