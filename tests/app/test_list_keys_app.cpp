// Keys in the editor's lists and windows as a user types them: Tab and Shift+Tab leave
// every list box for the window's next and previous control, choosing nothing and
// sending nothing; the write-program dialog writes the slot it opened on however often
// Tab went round; a name edited in place and ended with Escape is the old name in the
// list and in the record alike; no control outside a window takes the focus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "KeptWindows.h"
#include "Rig.h"
#include "banks/librarian/win/MBANK.h"
#include "editor/EditorPage.h"
#include "editor/win/ParBar.h"
#include "editor/win/TopFrame.h"
#include "files/win/PstLoader.h"
#include "generators/panels/win/SndMutCont.h"
#include "midi/MIDI_Module.h"
#include "midi/win/MIDI_IO.h"
#include "prefs/Pref_Module.h"
#include "prefs/win/DebugSeq.h"
#include "prefs/win/PrefWin.h"
#include "protocol/Program_Module.h"
#include "sequencer/tools/win/DebSeq.h"
#include "sequencer/tools/win/SeqFun.h"
#include "sequencer/win/SeqEditCon.h"
#include "stores/Phantom_Module.h"
#include "stores/QSnapShots.h"
#include "stores/win/PhanSnd.h"
#include "stores/win/SNAP.h"
#include "ui/menus/MenuBars.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/FileDialog.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/VekGridCont.h"

using apptest::Rig;
using toolkit::ListBox;

namespace {

// All notes off on channel 16: harmless, and never sent by the editor on its own here.
const QByteArray kOutputMarker = QByteArray::fromHex("BF7B00");

// Sends the marker through the editor's one ordered output and waits until the
// instrument has it: whatever the editor sent before has arrived by then.
void settleOutput(Rig& rig) {
    MIDI_Module::Send_CC(0xBF, 0x7B, 0);
    ASSERT_TRUE(apptest::waitFor([&] { return rig.instrument().wire().endsWith(kOutputMarker); }));
}

// Runs keys and expects the editor to send the instrument nothing for them.
void expectKeysSendNothing(Rig& rig, const std::function<void()>& keys) {
    settleOutput(rig);
    rig.instrument().clear();
    keys();
    settleOutput(rig);
    EXPECT_EQ(QString::fromLatin1(rig.instrument().wire().toHex(' ')), QString::fromLatin1(kOutputMarker.toHex(' ')))
        << "the keys sent something";
}

void typeEditorItem(Rig& rig, const char* name) {
    Rig::activate(rig.window());
    QAction* item = MenuBars::item(rig.window(), QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    Rig::type(item->shortcut());
}

QPoint cellAt(ListBox* list, int row, int column) {
    list->scrollTo(list->model()->index(row, column));
    return list->visualRect(list->model()->index(row, column)).center();
}

void clickCellAt(ListBox* list, int row, int column) { Rig::click(list->viewport(), cellAt(list, row, column)); }

// As the window system delivers a double click: a click, then a second press reported
// as a double click, and its release.
void doubleClickCellAt(ListBox* list, int row, int column) {
    const QPoint at = cellAt(list, row, column);
    QWidget* target = Rig::click(list->viewport(), at);
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
}

// Whether Tab could give the focus to the window or another control of it.
bool otherControlsTakeTab(ListBox* list) {
    QWidget* window = list->window();
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets << window;
    for (QWidget* w : widgets)
        if (w != list && !list->isAncestorOf(w) && w->isVisibleTo(window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            return true;
    return false;
}

// The controls of a window that Tab could reach though they lie wholly outside it.
QStringList reachableOutside(QWidget* window) {
    QStringList outside;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (!QRect(w->mapTo(window, QPoint(0, 0)), w->size()).intersects(window->rect()))
            outside << QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
    }
    return outside;
}

// Tab, then Shift+Tab, each with the focus put in the list as the user puts it there
// (a click on a row): the key leaves the list for another control of the window
// (where there is one), its selection stays and the instrument gets nothing.
void expectTabsLeaveTheList(Rig& rig, ListBox* list, const std::function<void()>& focusList) {
    const bool canLeave = otherControlsTakeTab(list);
    for (const int key : {int(Qt::Key_Tab), int(Qt::Key_Backtab)}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        focusList();
        ASSERT_TRUE(apptest::waitFor([list] { return list->hasFocus(); })) << "the list has no focus";
        const QList<int> chosen = list->selectedRows();
        expectKeysSendNothing(rig, [&] {
            Rig::type(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            EXPECT_NE(QApplication::focusWidget() == list, canLeave) << "the key stayed in the list";
            EXPECT_EQ(list->selectedRows(), chosen) << "the key changed the selection";
        });
        EXPECT_EQ(list->selectedRows(), chosen);
    }
}

template <typename W>
W* putInFront(W* window) {
    if (!window) return nullptr;
    Rig::activate(window);
    return window;
}

// Parents from the first factory bank, then one breeding: the kids list fills and takes
// the focus.
ListBox* breedKids(Rig& rig) {
    EditX* w = rig.window();
    Rig::activate(w);
    Rig::type(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    if (!apptest::waitFor([w] { return w->pageWidget(EditorPages::Generator)->isVisible(); })) return nullptr;
    auto* page = qobject_cast<SndMutCont*>(w->pageWidget(EditorPages::Generator));
    if (!page) return nullptr;
    for (VekBut* bank : {page->BUT_M(5), page->BUT_D(5)}) Rig::click(bank, bank->rect().center());
    int row = 0;
    for (VekGridCont* parent : {page->PrGM(), page->PrGD()}) {
        if (!apptest::waitFor([parent] { return parent->Rows > 1 && parent->RowHeight > 0; })) return nullptr;
        Rig::click(parent, QPoint(30, int(parent->RowHeight * row++ + parent->RowHeight / 2)));
    }
    VekBut* mix = page->ButGen(0);
    Rig::click(mix, mix->rect().center());
    ListBox* kids = page->Kids();
    return apptest::waitFor([kids] { return kids->rowCount() == 99 && kids->hasFocus(); }) ? kids : nullptr;
}

SeqFun* openSequencerFunctions(Rig& rig) {
    EditX* editor = rig.window();
    Rig::activate(editor);
    VekBut* sequencer = editor->DSPL()->ParamBar()->BUT(5);
    Rig::click(sequencer, sequencer->rect().center());
    auto* page = qobject_cast<SeqEditCon*>(editor->pageWidget(EditorPages::Sequencer));
    if (!page || !apptest::waitFor([page] { return page->isVisible() && page->SeqFunctions()->isEnabled(); }))
        return nullptr;
    Rig::click(page->SeqFunctions(), page->SeqFunctions()->rect().center());
    if (!apptest::waitFor([] { return SeqFun::existing() && QApplication::activeWindow() == SeqFun::existing(); }))
        return nullptr;
    return SeqFun::existing();
}

MIDI_IO* openMidiSetup(Rig& rig) {
    return static_cast<MIDI_IO*>(
        rig.openFromEditor("meuMIDISet", [] { return MIDI_IO::exists() ? &MIDI_IO::instance() : nullptr; }));
}

// Sets an environment variable for the life of the object.
struct ScopedVariable {
    QByteArray name, before;
    bool wasSet;
    ScopedVariable(const char* n, const QByteArray& value)
        : name(n), before(qgetenv(n)), wasSet(qEnvironmentVariableIsSet(n)) {
        qputenv(n, value);
    }
    ~ScopedVariable() {
        if (wasSet) qputenv(name.constData(), before);
        else qunsetenv(name.constData());
    }
};

}  // namespace

// One table over every list box of the editor, the developers' windows included.
// The Top Offspring list takes no focus at all, so no key reaches it.
TEST(ListKeys, TabAndShiftTabLeaveEveryListChooseNothingAndSendNothing) {
    const ScopedVariable debugMenu("DA1_DEBUG", "1");
    QTemporaryDir files;
    QByteArray bankFile;
    for (int p = 0; p < 99; ++p) bankFile += da1test::VirtualDA1::programDump(0, p, da1test::VirtualDA1::testRecord(p));
    const QString bankPath = files.filePath(QStringLiteral("bank.syx"));
    {
        QFile f(bankPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bankFile) == bankFile.size());
    }
    Rig rig;
    { const apptest::KeptWindowsClosedAfterwards leftOverByAnEarlierTest; }
    const apptest::KeptWindowsClosedAfterwards closed;
    // The bank loader shows without waiting, as a window the user works in; any other
    // box is a fault here (a bank switched by a key asks whether to save).
    QStringList boxes;
    toolkit::ScopedModalRunner modal([&boxes](QDialog& d) {
        if (qobject_cast<PstLoader*>(&d)) {
            d.show();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(&d);
        boxes << (box ? box->text() : d.windowTitle());
        d.reject();
    });
    toolkit::ScopedFileChooser chooser([bankPath](auto...) { return std::optional<QString>(bankPath); });
    toolkit::ScopedPopupRunner menus([](const QList<toolkit::MenuEntry>& entries, const QPoint&) {
        for (const toolkit::MenuEntry& e : entries)
            if (e.text.startsWith(QLatin1String("Copy"))) return std::optional<int>(e.tag);
        return std::optional<int>();
    });
    // A snapshot, so that the snapshot list has a row.
    typeEditorItem(rig, "SnapShotAddSnapshot");
    ASSERT_EQ(QSnapShots::SnapPrgCount, 1);

    // How the user puts the focus in the list.
    const auto row = [](int r) { return [r](ListBox* list) { clickCellAt(list, r, 0); }; };
    // The row chosen already (a port list: no other port), or below the last row.
    const auto chosenRow = [](ListBox* list) {
        const int r = list->listIndex();
        if (r >= 0) clickCellAt(list, r, 0);
        else Rig::click(list->viewport(), QPoint(10, list->viewport()->height() - 4));
    };
    struct Case {
        const char* name;
        std::function<ListBox*()> open;  // its window in front, the list answered
        std::function<void(ListBox*)> focus;
    };
    const auto librarian = [&rig]() -> LibrarianWindow* {
        rig.openFromEditor("FileZov208BankManagerLibrarian", [] { return MBANK::exists() ? MBANK::MBANK() : nullptr; });
        return MBANK::exists() ? putInFront(MBANK::MBANK()) : nullptr;
    };
    const auto phantom = [&rig] {
        return putInFront(static_cast<PhanSnd*>(
            rig.openFromEditor("FilePhantomBanks", [] { return static_cast<QWidget*>(PhanSnd::existing()); })));
    };
    const Case cases[] = {
        {"librarian bank list", [&] { return librarian()->PrGrid(); }, row(3)},
        {"library",
         [&]() -> ListBox* {
             // Three programs copied from the bank list into the library.
             LibrarianWindow* lib = librarian();
             clickCellAt(lib->PrGrid(), 0, 1);
             Rig::click(lib->PrGrid()->viewport(), cellAt(lib->PrGrid(), 2, 1), Qt::LeftButton, Qt::ShiftModifier);
             Rig::click(lib->PrGrid()->viewport(), cellAt(lib->PrGrid(), 1, 1), Qt::RightButton);
             Rig::type(MenuBars::item(lib, QStringLiteral("mnuLPaste"))->shortcut());
             return lib->LbGrid()->rowCount() == 3 ? lib->LbGrid() : nullptr;
         },
         row(1)},
        {"phantom bank list", [&] { return phantom()->pathList(); }, row(0)},
        {"phantom programs", [&] { return phantom()->LPrGrid(); }, row(4)},
        {"snapshots",
         [&] {
             return putInFront(static_cast<SNAP*>(rig.openFromEditor(
                                "SnapShotViewSnapShots", [] { return static_cast<QWidget*>(SNAP::existing()); })))
                 ->SnGrid();
         },
         row(0)},
        {"sequencer functions' chords", [&] { return openSequencerFunctions(rig)->List1(); }, row(2)},
        {"sequencer functions' functions", [] { return SeqFun::existing()->List2(); }, row(8)},
        {"write program",
         [&] {
             SeqFun::existing()->close();
             return static_cast<WriteProgramDialog*>(rig.openFromEditor("EditWriteProgram", [] {
                        return writesnd::exists() ? static_cast<QWidget*>(writesnd::writesnd()) : nullptr;
                    }))->BankCombo;
         },
         row(5)},
        // A breeding gives the kids the focus; a click on a kid leaves it where it was.
        {"the kids",
         [&]() -> ListBox* {
             writesnd::writesnd()->close();
             return breedKids(rig);
         },
         [&](ListBox*) { breedKids(rig); }},
        {"MIDI in", [&] { return openMidiSetup(rig)->cbi(); }, chosenRow},
        {"MIDI out", [] { return MIDI_IO::instance().Cbo(); }, chosenRow},
        {"MIDI controller in",
         [] {
             MSButton* view = MIDI_IO::instance().MSButton2();
             Rig::click(view, view->rect().center());
             return MIDI_IO::instance().cbk();
         },
         chosenRow},
        {"bank loader",
         [&]() -> ListBox* {
             MIDI_IO::instance().close();
             Rig::activate(rig.window());
             if (!Rig::chooseMenuItem(rig.window(), QStringLiteral("FileLoadSysexFile"))) return nullptr;
             if (!apptest::waitFor([] { return PstLoader::instance()->isVisible(); })) return nullptr;
             return putInFront(PstLoader::instance())->LDbank;
         },
         row(2)},
        {"program bytes",
         [&]() -> ListBox* {
             PstLoader::instance()->close();
             Rig::activate(rig.window());
             if (!Rig::chooseMenuItem(rig.window(), QStringLiteral("Debug_Seq_Data"))) return nullptr;
             return putInFront(DebugSeq::DebugSeq())->ListDS;
         },
         row(3)},
        {"sequencer note list",
         [&]() -> ListBox* {
             DebugSeq::DebugSeq()->close();
             Rig::activate(rig.window());
             if (!Rig::chooseMenuItem(rig.window(), QStringLiteral("SequencerNoteList"))) return nullptr;
             return putInFront(DebSeq::existing())->seqL();
         },
         row(2)},
        {"sequencer note list's log", [] { return DebSeq::existing()->LT(); }, chosenRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListBox* list = c.open();
        ASSERT_NE(list, nullptr);
        expectTabsLeaveTheList(rig, list, [&] { c.focus(list); });
        EXPECT_EQ(boxes, QStringList());
        EXPECT_EQ(reachableOutside(list->window()).join(", "), QString());
    }
    DebSeq::existing()->close();
    EXPECT_EQ(rig.quit(), 0);
}

// The write-program dialog's focus goes round OK, Cancel, the name and the list, and
// back the other way; after all those Tabs OK writes the slot the dialog opened on.
TEST(ListKeys, TheWriteProgramFocusGoesRoundAndOkWritesTheSlotItOpenedOn) {
    Rig rig;
    auto* dialog = static_cast<WriteProgramDialog*>(rig.openFromEditor(
        "EditWriteProgram", [] { return writesnd::exists() ? static_cast<QWidget*>(writesnd::writesnd()) : nullptr; }));
    ASSERT_NE(dialog, nullptr);
    const int bank = Program_Module::Cur_SBn, slot = Program_Module::Cur_SPr;
    ASSERT_EQ(dialog->BankCombo->listIndex(), slot);
    ASSERT_EQ(QApplication::focusWidget(), dialog->oks);
    const QList<QWidget*> forth{dialog->scl, dialog->sper, static_cast<QWidget*>(dialog->BankCombo), dialog->oks};
    for (int i = 0; i < 2 * forth.size(); ++i) {
        Rig::type(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), forth[i % forth.size()]) << "Tab " << i + 1;
    }
    const QList<QWidget*> back{static_cast<QWidget*>(dialog->BankCombo), dialog->sper, dialog->scl, dialog->oks};
    for (int i = 0; i < 2 * back.size(); ++i) {
        Rig::type(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), back[i % back.size()]) << "Shift+Tab " << i + 1;
    }
    EXPECT_EQ(dialog->BankCombo->listIndex(), slot);

    rig.instrument().clear();
    const QList<QByteArray>& sysex = rig.instrument().da1.sysexLog;
    const auto isWrite = [](const QByteArray& m) {
        return m.size() > 11 && m.startsWith(da1test::VirtualDA1::header()) && m[9] == 0x02;
    };
    Rig::click(dialog->oks, dialog->oks->rect().center());
    ASSERT_TRUE(apptest::waitFor([&] { return std::any_of(sysex.begin(), sysex.end(), isWrite); }));
    const QByteArray write = *std::find_if(sysex.begin(), sysex.end(), isWrite);
    EXPECT_EQ(int(write[10]), bank);
    EXPECT_EQ(int(write[11]), slot);
    EXPECT_EQ(rig.quit(), 0);
}

// A name edited in place follows each keystroke into its record. Escape puts the old
// name back in the list and in the record, Return keeps the new one in both; a click
// on the row's Send cell then sends what the list shows.
TEST(ListKeys, ANameEditedInPlaceIsWhatTheListShowsAndWhatIsSent) {
    Rig rig;
    { const apptest::KeptWindowsClosedAfterwards leftOverByAnEarlierTest; }
    const apptest::KeptWindowsClosedAfterwards closed;
    typeEditorItem(rig, "SnapShotAddSnapshot");
    ASSERT_EQ(QSnapShots::SnapPrgCount, 1);
    struct Case {
        const char* name;
        std::function<ListBox*()> open;
        std::function<QString()> stored;  // the record's name, as stored
    };
    const Case cases[] = {
        {"snapshots",
         [&] {
             return putInFront(static_cast<SNAP*>(rig.openFromEditor(
                                   "SnapShotViewSnapShots", [] { return static_cast<QWidget*>(SNAP::existing()); })))
                 ->SnGrid();
         },
         [] { return QSnapShots::SnapPrg[0].Name(); }},
        {"phantom banks",
         [&]() -> ListBox* {
             auto* phantom = putInFront(static_cast<PhanSnd*>(
                 rig.openFromEditor("FilePhantomBanks", [] { return static_cast<QWidget*>(PhanSnd::existing()); })));
             // Programs in the empty bank, from its Edit menu.
             if (!Rig::chooseMenuItem(phantom, QStringLiteral("EditInsterInitialProgram"))) return nullptr;
             return phantom->LPrGrid();
         },
         [] { return Phantom_Module::PHANP[size_t(Phantom_Module::PhantomBank)][0].Name(); }},
    };
    const auto sentName = [&rig](ListBox* list) {
        rig.instrument().clear();
        clickCellAt(list, 0, 3);
        const QList<QByteArray>& sysex = rig.instrument().da1.sysexLog;
        const auto isEditDump = [](const QByteArray& m) { return m.size() == 1182 && m[9] == 0x03; };
        if (!apptest::waitFor([&] { return std::any_of(sysex.begin(), sysex.end(), isEditDump); })) return QString();
        return QString::fromLatin1(rig.instrument().da1.editBuffer.mid(107, 20));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListBox* list = c.open();
        ASSERT_NE(list, nullptr);
        const QString old = c.stored();
        ASSERT_FALSE(old.startsWith(QLatin1String("xy")));
        for (const int end : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
            SCOPED_TRACE(end == Qt::Key_Escape ? "Escape" : "Return");
            doubleClickCellAt(list, 0, 1);
            ASSERT_TRUE(apptest::waitFor([list] { return list->isEditingCell(); }));
            Rig::type(Qt::Key_X);
            Rig::type(Qt::Key_Y);
            EXPECT_TRUE(c.stored().startsWith(QLatin1String("xy"))) << "the name does not follow the keys";
            Rig::type(end);
            ASSERT_FALSE(list->isEditingCell());
            const std::string kept =
                (end == Qt::Key_Escape ? old : QStringLiteral("xy").leftJustified(20)).toStdString();
            EXPECT_EQ(c.stored().toStdString(), kept);
            EXPECT_EQ(list->cell(0, 1).toStdString(), kept) << "the list shows another name";
            EXPECT_EQ(sentName(list).toStdString(), kept);
        }
    }
    EXPECT_EQ(rig.quit(), 0);
}

// No control outside a window takes the focus: Tab goes round the controls the user
// sees. Preferences' transport box lies right of the window, so no key changes it;
// so do four of MIDI Setup's controls, whose round follows the order they were made in.
TEST(ListKeys, TabGoesRoundOnlyTheControlsInsideTheWindow) {
    const std::array<int64_t, 21> preferences = Pref_Module::Pref_Control;
    Rig rig;
    { const apptest::KeptWindowsClosedAfterwards leftOverByAnEarlierTest; }
    const apptest::KeptWindowsClosedAfterwards closed;
    struct Case {
        const char* name;
        std::function<QWidget*()> open;
        std::function<QList<QWidget*>()> round;  // in Tab order, from the focus the window opens with
    };
    const Case cases[] = {
        {"preferences",
         [&] {
             return rig.openFromEditor("FilePreferences",
                                       [] { return PrefWin::exists() ? PrefWin::PrefWin() : nullptr; });
         },
         [] {
             PrefWindow* w = PrefWin::PrefWin();
             return QList<QWidget*>{w->TabPanel1->findChild<QTabBar*>(), w->ECcom[0], w->ECcom[1], w->PushButton1};
         }},
        {"MIDI setup", [&] { return static_cast<QWidget*>(openMidiSetup(rig)); },
         [] {
             MIDI_IO& w = MIDI_IO::instance();
             return QList<QWidget*>{w.Welcl(), w.Gtt(), static_cast<QWidget*>(w.cbi()), w.Cbo()};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* window = c.open();
        ASSERT_NE(window, nullptr);
        const QList<QWidget*> round = c.round();
        QWidget* first = QApplication::focusWidget();
        ASSERT_TRUE(round.contains(first)) << (first ? first->metaObject()->className() : "no focus");
        for (int i = 1; i <= 2 * round.size(); ++i) {
            Rig::type(Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            EXPECT_EQ(now, round[(round.indexOf(first) + i) % round.size()])
                << "Tab " << i << ": " << (now ? now->metaObject()->className() : "no focus");
        }
    }
    // Down at every stop of Preferences' round changes what has the focus, never the
    // transport.
    Rig::activate(PrefWin::PrefWin());
    const int64_t transport = Pref_Module::Pref_Control[2];
    for (int i = 1; i <= 8; ++i) {
        Rig::type(Qt::Key_Tab);
        Rig::type(Qt::Key_Down);
        EXPECT_EQ(Pref_Module::Pref_Control[2], transport) << "Tab " << i;
    }
    EXPECT_EQ(rig.quit(), 0);
    Pref_Module::Pref_Control = preferences;
}

// MIDI Setup's port lists: the number column is 20 pixels wide, the names 300.
TEST(ListKeys, ThePortListsColumnsAreAsWideAsDesigned) {
    Rig rig;
    MIDI_IO* setup = openMidiSetup(rig);
    ASSERT_NE(setup, nullptr);
    for (ListBox* ports : {setup->cbi(), setup->Cbo(), setup->cbk()}) {
        EXPECT_EQ(ports->columnWidth(0), 20);
        EXPECT_EQ(ports->columnWidth(1), 300);
    }
    EXPECT_EQ(rig.quit(), 0);
}

// The Sequencer Functions window's Undo and Done take no focus, by Tab or by a click:
// the space bar typed anywhere in the window silences the piano and clicks nothing.
TEST(ListKeys, TheSequencerFunctionsButtonsTakeNoFocusSoSpaceClicksNothing) {
    Rig rig;
    SeqFun* functions = openSequencerFunctions(rig);
    ASSERT_NE(functions, nullptr);
    const QPointer<SeqFun> open(functions);
    QPushButton* undo = functions->PushU();
    Rig::click(undo, undo->rect().center());
    for (int i = 0; i < 8; ++i) {
        QWidget* focus = QApplication::focusWidget();
        EXPECT_NE(focus, undo) << "stop " << i;
        EXPECT_NE(focus, functions->PushD()) << "stop " << i;
        Rig::type(Qt::Key_Space);
        ASSERT_TRUE(open && open->isVisible()) << "the space bar pressed Done at stop " << i;
        Rig::type(Qt::Key_Tab);
    }
    functions->close();
    EXPECT_EQ(rig.quit(), 0);
}
