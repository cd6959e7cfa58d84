// Both menu bars against tables typed apart from the bars' own, the built QMenuBars
// against their rows, and the dispatcher's binding of items to handlers.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

#include "editor/EditorCommands.h"
#include "ui/menus/MenuBars.h"
#include "ui/menus/MenuBuilder.h"
#include "ui/menus/MenuDispatcher.h"
#include "ui/menus/MenuTables.h"

namespace {

// One line per item, indented two blanks a level: name|text|shortcut|kind|index
// (kind A application-menu item, Q quit item; index only in item arrays).
const char* const kEditorBarExpected = R"(
FileMenu|&File
  FileLoadAllZud2Data|Load All Data
  FileSaveAllZud2Data|Save All Data
  UntitledSeparator5|-
  FileLoadSysexFile|Load SysEx File
  FileSaveAllDataasSysexfile|Save All Data as SysEx file
  UntitledSeparator8|-
  FileLoadProgramBankTo|Load Program Bank To
    Load_ProgramBank|Program Bank U-1|||0
    Load_ProgramBank|Program Bank U-2|||1
    Load_ProgramBank|Program Bank U-3|||2
    Load_ProgramBank|Program Bank U-4|||3
    Load_ProgramBank|Program Bank U-5|||4
  FileSaveProgramBank|Save Program Bank
    Save_ProgramBank|Program Bank U1|||0
    Save_ProgramBank|Program Bank U2|||1
    Save_ProgramBank|Program Bank U3|||2
    Save_ProgramBank|Program Bank U4|||3
    Save_ProgramBank|Program Bank U5|||4
  UntitledSeparator|-
  ProgramLoadSingleProgram|Load Single Program|Cmd+0
  ProgramSaveSingleProgram|Save Single Program|Cmd+S
  UntitledSeparator3|-
  FileProgramBanks|Program Banks|Cmd+B
  FileZov208BankManagerLibrarian|Bank Manager/Librarian|Cmd+L
  FilePhantomBanks|Phantom Program Banks|Cmd+Shift+Option+L
  UntitledSeparator12|-
  FilePreferences|Preferences|Cmd+'|A
  UntitledSeparator4|-
  FileQuit|Quit|Cmd+Q|Q
  UntitledMenu7|
EditMenu|&Edit
  EditPasteProgram|Paste Program|Cmd+V
  EditCopyProgram|Copy Program|Cmd+C
  EditWriteProgram|Write Program|Cmd+W
  UntitledSeparator6|-
  EditUndo|Undo|Cmd+Z
  EditRedo|Redo|Cmd+Y
  UntitledSeparator14|-
  EditCopyArp|Copy Arp
  EditPasteArp|Paste Arp
  UntitledSeparator10|-
  EditCopySequencer|Copy Sequencer
  EditPasteSequencer|Paste Sequencer
  UntitledSeparator7|-
  EditRenameProgram|Rename Program|Cmd+N
  EditInitializeProgram|Initialize Program|Cmd+I
  UntitledMenu6|
MIDImnu|MIDI
  meuMIDISet|MIDI Setup|Cmd+M
  UntitledMenu14|-
  MIDIReceiveCurrentProgram|Receive Current Program|Cmd+R
  MIDITransmitCurrentProgram|Transmit Current Program|Cmd+T
  UntitledMenu13|-
  MIDIReceiveBank|Receive Bank
    Receive_ProgramBank|Program Bank U-1|||0
    Receive_ProgramBank|Program Bank U-2|||1
    Receive_ProgramBank|Program Bank U-3|||2
    Receive_ProgramBank|Program Bank U-4|||3
    Receive_ProgramBank|Program Bank U-5|||4
    UntitledSeparator0|-
    ReceiveBankAllBanks|All User Banks
    UntitledSeparator9|-
    Receive_ProgramBank|Program Bank F-1|||5
    Receive_ProgramBank|Program Bank F-2|||6
    Receive_ProgramBank|Program Bank F-3|||7
    Receive_ProgramBank|Program Bank F-4|||8
    Receive_ProgramBank|Program Bank F-5|||9
  MIDITransmitBank|Transmit Bank
    Transmit_ProgramBank|Program Bank U-1|||0
    Transmit_ProgramBank|Program Bank U-2|||1
    Transmit_ProgramBank|Program Bank U-3|||2
    Transmit_ProgramBank|Program Bank U-4|||3
    Transmit_ProgramBank|Program Bank U-5|||4
    UntitledSeparator1|-
    TransmitBankAllBanks|All User Banks
    UntitledSeparator13|-
    Transmit_ProgramBank|Program Bank F-1|||5
    Transmit_ProgramBank|Program Bank F-2|||6
    Transmit_ProgramBank|Program Bank F-3|||7
    Transmit_ProgramBank|Program Bank F-4|||8
    Transmit_ProgramBank|Program Bank F-5|||9
  UntitledMenu5|
UntitledMenu20|
ParametersMenu|Parameters
  ParametersProgramBanks|Program Banks|Control+B
  ParametersOscillators|Voices|Control+O
  ParametersSequencer|Sequencer|Control+S
  mueMainSet|Global|Cmd+G
SnapShotMenu|Snap Shots
  SnapShotAddSnapshot|Add Snapshot|Cmd+A
  SnapShotViewSnapShots|View Snap Shots|Cmd+Shift+Option+A
  UntitledMenu4|
TemplatesMenu|Templates
  FileSequencerTemplates|Sequencer Templates
  FileArpTemplates|Arp Templates
  FileFilterTemplates|Filter Templates
SoundGeneratorsMenu|Sound Generators
  OptionsProgramGenetics|Program Genetics|Cmd+Shift+G
  OptionsMorpher|Morpher|Cmd+Shift+M
  UntitledSeparator11|-
  SoundGeneratorsPatchMaker|Patch Maker|Cmd+Shift+Control+P
OptionMenu|Options
  DisplayFullScreen|Full Screen (Esc Key to exit)
  UntitledSeparator2|-
  OptionsVPiano|V-Piano|Cmd+P
  OptionsXYPad|X-Y Pad|Cmd+Shift+P
  UntitledMenu3|
HelpMenu|Help
  UntitledMenu2|
  AppleAbout|About||A
  HelpHelpOnLine|Help On Line
  UntitledMenu1|||A
UntitledMenu0|
)";

// Uses the same line format as the editor table. Rows with no text, such as UntitledMenu22 under
// EditProgramFromBank, stay in the table and in the counts but get no action in the built bar.
const char* const kLibrarianBarExpected = R"(
UntitledMenu8|File
  FileLoadAllZov208Data|Load All Data|Cmd+O
  FileSaveAllZov208Data|Save All Data|Cmd+S
  UntitledSeparator|-
  FileLoadSysexFile|Load SysEx File
  FileSaveAllBanksasSysexFile|Save All Banks as SysEx File
  UntitledSeparator3|-
  FileLoadFactoryPresets|Load Factory Preset Banks
    Load_FactoryPresetBank|From Bank F-1|||0
    Load_FactoryPresetBank|From Bank F-2|||1
    Load_FactoryPresetBank|From Bank F-3|||2
    Load_FactoryPresetBank|From Bank F-4|||3
    Load_FactoryPresetBank|From Bank F-5|||4
  FileReplaceFactory|Replace Factory F1...F5 banks
  UntitledSeparator0|-
  FileProgramBanks|Program Banks|Cmd+B
  FilePhantomProgramBanks|Phantom Program Banks|Cmd+Shift+L
  UntitledSeparator1|-
  FileProgramBankNames|Program Bank Names
  UntitledSeparator4|-
  FileQuit|Quit
UntitledMenu7|
FileMenu|&Bank
  BankCopy|Copy|Cmd+C
  BankPaste|Paste|Cmd+V
  BankRename|Rename|Cmd+N
  BankIniatializeProgram|Iniatialize|Cmd+I
  EditProgramFromBank|Edit Program From Bank|Cmd+E
    UntitledMenu22|
  UntitledMenu6|-
  BankNewBank|New Bank
  UntitledMenu5|-
  BankLoadUserBankData|Load User Bank Data|Cmd+Shift+O
  BankSaveUserBankDataAs|Save User Bank Data As|Cmd+Shift+S
  UntitledMenu21|
LibrarianMenu|Librarian
  mnuLCopy|Copy|Cmd+Shift+Option+C
    UntitledMenu20|
  mnuLPaste|Paste|Cmd+Shift+Option+V
    UntitledMenu19|
  mnuLCut|Cut|Cmd+Shift+Option+X
    UntitledMenu18|
  mnuLDel|Delete|Cmd+Shift+Option+D
    UntitledMenu17|
  EditProgramFromLib|Edit Program From Lib|Cmd+Shift+Option+E
    UntitledMenu16|
  mnuLRen|Rename Program|Cmd+Shift+Option+N
    UntitledMenu15|
  UntitledMenu3|-
  mnuNEWL|New Library
  UntitledMenu2|-
  EditClearCategory|Clear Category
    UntitledMenu14|
  UntitledMenu1|-
    UntitledMenu13|
  mnuLibLoad|Load DA-1 File
  mnuLibSave|Save DA-1 File As
  LibrarianLoadSingleProgram|Load Single Program
  UntitledMenu0|-
  mnuLFUB|Load From User Bank Data
  mnuAFT|Add From Top Offspring
  UntitledMenu12|
MIDIMenu|MIDI
  MIDIMidiSetup|MIDI Setup|Cmd+M
  MIDIGlobalSettings|Global Settings|Cmd+G
  UntitledSeparator2|-
  mnuRC|Receive Current Bank|Cmd+R
  mnuTR|Transmit Current Bank|Cmd+T
  UntitledMenu11|
Options|Options
  OptionsGenetics|Program Genetics|Cmd+Shift+G
  UntitledSeparator5|-
  OptionsPiano|V-Piano|Cmd+P
  OptionsXYPad|X-Y Pad|Cmd+Shift+P
  UntitledMenu10|
  UntitledMenu9|||A
HelpMenu|Help
  HelpZud2Help|Help
  FileAbout|About||A
  HelpZov208OSUpdate|Updater
UntitledMenu4|
)";

// One parsed line: parent is the name of the nearest line one level up, empty at the top level;
// index −1 marks an item that is not part of an item array.
struct Expected {
    QString name, text, shortcut, parent;
    menus::Kind kind = menus::Kind::Plain;
    int index = -1;
};

// Fields missing from a short line come back empty from value(), so "FileMenu|&File" parses with
// no shortcut, kind Plain and index −1.
std::vector<Expected> parseExpected(const char* text) {
    std::vector<Expected> rows;
    QStringList parents;
    // The raw strings begin and end with a newline; skipping empty parts keeps those from becoming
    // rows.
    for (const QString& line : QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts)) {
        // Depth is the first non-blank column divided by two, e.g. four leading blanks give depth
        // 2.
        const int depth = int(line.indexOf(QRegularExpression("\\S"))) / 2;
        const QStringList f = line.trimmed().split('|');
        Expected e;
        e.name = f.value(0);
        e.text = f.value(1);
        e.shortcut = f.value(2);
        e.kind = f.value(3) == "A" ? menus::Kind::Application : f.value(3) == "Q" ? menus::Kind::Quit : menus::Kind::Plain;
        e.index = f.value(4).isEmpty() ? -1 : f.value(4).toInt();
        // parents holds one name per level; cutting it back to the depth before appending this
        // line's name makes the parent the last line seen one level up. For example, "
        // Load_ProgramBank" gets FileLoadProgramBankTo.
        parents.resize(depth);
        e.parent = depth > 0 ? parents[depth - 1] : QString();
        parents.append(e.name);
        rows.push_back(e);
    }
    return rows;
}

// Compares each table row with its expected line, then the totals: top-level rows, all rows,
// distinct names (which are fewer because item arrays repeat a name) and rows with a shortcut.
void expectTableMatches(std::span<const menus::Row> rows, const char* expectedText, int topLevel, int items,
                        int names, int shortcuts) {
    const std::vector<Expected> expected = parseExpected(expectedText);
    ASSERT_EQ(rows.size(), expected.size());
    QSet<QString> distinct;
    QSet<QString> keys;
    int tops = 0, keyCount = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const menus::Row& r = rows[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_EQ(QString::fromUtf8(r.name), e.name);
        EXPECT_EQ(QString::fromUtf8(r.text), e.text);
        EXPECT_EQ(QString::fromUtf8(r.shortcut), e.shortcut);
        EXPECT_EQ(QString::fromUtf8(r.parent), e.parent);
        EXPECT_EQ(r.kind, e.kind);
        EXPECT_EQ(r.index, e.index);
        distinct.insert(e.name);
        tops += e.parent.isEmpty();
        if (!e.shortcut.isEmpty()) {
            ++keyCount;
            // Shortcuts are compared as key sequences, so two spellings of one key combination
            // would still count as a collision.
            const QString key = menus::shortcutOf(r.shortcut).toString();
            EXPECT_FALSE(keys.contains(key)) << "key twice: " << key.toStdString();
            keys.insert(key);
        }
    }
    EXPECT_EQ(tops, topLevel);
    EXPECT_EQ(int(rows.size()), items);
    EXPECT_EQ(distinct.size(), names);
    EXPECT_EQ(keyCount, shortcuts);
    // Only these menu texts carry an access key.
    for (const menus::Row& r : rows) {
        const QString t = QString::fromUtf8(r.text);
        if (t.contains('&')) {
            EXPECT_TRUE(t == "&File" || t == "&Edit" || t == "&Bank") << r.text;
        }
    }
}

// Walks the built bar in order: each row with text appears where its row says, as a
// menu, a separator or an action with the row's shortcut, role and index.
void expectBarBuiltFromRows(QMenuBar* bar, std::span<const menus::Row> rows) {
    // Rows with no text get no action, so only the rows that have text are matched one to one
    // against the walk.
    std::vector<const menus::Row*> shown;
    for (const menus::Row& r : rows)
        if (*r.text) shown.push_back(&r);
    std::vector<QAction*> walked;
    // Depth-first: each action comes before its submenu's actions, the same order in which child
    // lines follow their parent in the tables.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            walked.push_back(a);
            if (a->menu()) walk(a->menu()->actions());
        }
    };
    walk(bar->actions());
    ASSERT_EQ(walked.size(), shown.size());
    for (size_t i = 0; i < walked.size(); ++i) {
        const menus::Row& r = *shown[i];
        QAction* a = walked[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(a->objectName(), QString::fromUtf8(r.name));
        // Separators are checked only for name and separator kind.
        if (QString::fromUtf8(r.text) == "-") {
            EXPECT_TRUE(a->isSeparator());
            continue;
        }
        EXPECT_EQ(a->text(), QString::fromUtf8(r.text));
        EXPECT_EQ(a->shortcut(), menus::shortcutOf(r.shortcut));
        // Members of an item array carry their index as action data; every other action carries no
        // data.
        if (r.index >= 0) {
            EXPECT_EQ(a->data().toInt(), r.index);
        } else {
            EXPECT_FALSE(a->data().isValid());
        }
        if (!a->menu()) {
            // Quit rows need QuitRole and plain rows NoRole; Application rows may take any role
            // except NoRole, which is checked separately.
            const QAction::MenuRole role = r.kind == menus::Kind::Quit          ? QAction::QuitRole
                                           : r.kind == menus::Kind::Application ? a->menuRole()
                                                                                : QAction::NoRole;
            EXPECT_EQ(a->menuRole(), role);
            if (r.kind == menus::Kind::Application) {
                EXPECT_NE(a->menuRole(), QAction::NoRole);
            }
        }
    }
}

}  // namespace

TEST(MenuBars, EditorBarMatchesItsTable) {
    // Expects 11 top-level rows, 114 rows, 88 distinct names and 28 shortcuts, then installs the
    // bar as the window's menu bar.
    expectTableMatches(menus::editorBar(), kEditorBarExpected, 11, 114, 88, 28);
    QMainWindow w;
    QMenuBar* bar = MenuBars::installEditorBar(&w);
    EXPECT_EQ(w.menuBar(), bar);
    expectBarBuiltFromRows(bar, menus::editorBar());
    // The nine menus, in order; the two empty top-level items are left out.
    QStringList titles;
    for (QAction* a : bar->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "MIDI", "Parameters", "Snap Shots", "Templates",
                                   "Sound Generators", "Options", "Help"}));
}

TEST(MenuBars, LibrarianBarMatchesItsTable) {
    // Expects 8 top-level rows, 81 rows, 77 distinct names and 24 shortcuts; the bar is installed
    // with no handlers.
    expectTableMatches(menus::librarianBar(), kLibrarianBarExpected, 8, 81, 77, 24);
    QMainWindow w;
    QMenuBar* bar = MenuBars::installLibrarianBar(&w, {});
    expectBarBuiltFromRows(bar, menus::librarianBar());
    // Holders of one empty item are plain actions; the separator holding one stays a separator.
    for (const char* name : {"mnuLCopy", "mnuLPaste", "EditClearCategory", "EditProgramFromBank"}) {
        QAction* a = menus::findItem(bar, QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->menu(), nullptr) << name;
    }
    // UntitledMenu1 has a child line in the table, yet it is built as a separator.
    EXPECT_TRUE(menus::findItem(bar, "UntitledMenu1")->isSeparator());
    // The librarian's Quit row has no Q kind, so it keeps NoRole.
    EXPECT_EQ(menus::findItem(bar, "FileQuit")->menuRole(), QAction::NoRole);
}

TEST(MenuBars, ShortcutWords) {
    // Cmd maps to Qt::CTRL, Option to Qt::ALT and Control to Qt::META.
    EXPECT_EQ(menus::shortcutOf("Cmd+Shift+Option+L"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_L));
    EXPECT_EQ(menus::shortcutOf("Control+B"), QKeySequence(Qt::META | Qt::Key_B));
    EXPECT_EQ(menus::shortcutOf("Cmd+0"), QKeySequence(Qt::CTRL | Qt::Key_0));
    EXPECT_EQ(menus::shortcutOf("Cmd+'"), QKeySequence(Qt::CTRL | Qt::Key_Apostrophe));
    // An empty text gives an empty key sequence.
    EXPECT_EQ(menus::shortcutOf(""), QKeySequence());
}

// Choosing an item runs the handler of its name, whatever the letter case, with the
// item's index; items of names without a handler run nothing and are disabled.
TEST(MenuBars, ItemsReachTheirHandlersByName) {
    QMainWindow w;
    std::vector<std::pair<QString, int>> calls;
    // Each recorded handler stores its label and the index it was given, then reports success.
    auto record = [&](const char* as) {
        return [&calls, as](int index) {
            calls.push_back({QString::fromLatin1(as), index});
            return true;
        };
    };
    // Each entry is a name, a handler and an availability test; an empty availability counts as
    // always available. The names' letter case differs from the items' to show that matching
    // ignores case.
    MenuBars::installLibrarianBar(&w, {{"MIDIMIDISetup", record("setup"), {}},
                                       {"load_factorypresetbank", record("factory"), {}},
                                       {"BankPaste", record("paste"), [] { return false; }}});
    // An item outside an array passes −1; an index picks one member of an item array.
    MenuBars::item(&w, "MIDIMidiSetup")->trigger();
    MenuBars::item(&w, "Load_FactoryPresetBank", 3)->trigger();
    MenuBars::item(&w, "Load_FactoryPresetBank", 0)->trigger();
    EXPECT_EQ(calls, (std::vector<std::pair<QString, int>>{{"setup", -1}, {"factory", 3}, {"factory", 0}}));
    // Index 3 of the factory array is its fourth item, F-4.
    EXPECT_EQ(MenuBars::item(&w, "Load_FactoryPresetBank", 3)->text(), "From Bank F-4");
    // Not available, and no handler at all: disabled.
    EXPECT_FALSE(MenuBars::item(&w, "BankPaste")->isEnabled());
    EXPECT_FALSE(MenuBars::item(&w, "BankCopy")->isEnabled());
    EXPECT_TRUE(MenuBars::item(&w, "MIDIMidiSetup")->isEnabled());
    calls.clear();
    // Dispatching an unavailable item returns false without running its handler.
    EXPECT_FALSE(MenuBars::dispatcherOf(&w)->dispatch("BankPaste"));
    EXPECT_TRUE(calls.empty());
}

// An item is enabled as soon as its handler can run, with no menu opened since: its
// shortcut, typed into the window, runs it; and it still does while the bar is hidden
// (full screen). While the handler cannot run the item is disabled and the key does
// nothing.
TEST(MenuBars, ShortcutsFollowTheirHandlersAndOutliveAHiddenBar) {
    QMainWindow w;
    bool there = false;
    int runs = 0;
    MenuBars::installLibrarianBar(&w, {{"MIDIMIDISetup",
                                        [&runs](int) {
                                            ++runs;
                                            return true;
                                        },
                                        [&there] { return there; }}});
    QAction* setup = MenuBars::item(&w, "MIDIMidiSetup");
    // The availability test is still false, so the item starts disabled.
    EXPECT_FALSE(setup->isEnabled());
    w.show();
    w.activateWindow();
    // Key shortcuts reach only an active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Availability turns true with no menu opened; the key press alone must find the item runnable
    // and enable it.
    there = true;
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(setup->isEnabled());
    w.menuBar()->hide();
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    // The bar is hidden, as in full screen, yet the shortcut still runs the handler exactly once.
    EXPECT_EQ(runs, 2) << "once, though the window holds the item too";
    // With availability false again, the key runs nothing and the item turns disabled.
    there = false;
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(setup->isEnabled());
}

// Texts of the running program are shown as they are: an "&" marks no access key.
TEST(MenuBars, ItemTextsFromDataKeepTheirAmpersands) {
    QMainWindow w;
    MenuBars::installEditorBar(&w);
    // Text set from data keeps its "&" as a literal character, as iconText shows.
    MenuBars::setItemText(&w, "EditUndo", "Restore R&B Lead");
    EXPECT_EQ(MenuBars::item(&w, "EditUndo")->iconText(), "Restore R&B Lead");
    // The bar's own "&File" loses its "&" in iconText because there it marks an access key.
    EXPECT_EQ(MenuBars::item(&w, "FileMenu")->iconText(), "File") << "the bar's own access keys stay";
}

// Of the editor bar's 88 names, the 40 without a handler (menus, submenu parents,
// separators, empty items) run nothing; the other 48 have one.
TEST(MenuBars, EditorNamesWithoutHandlerRunNothing) {
    QSet<QString> handled;
    // Names are lower-cased so that membership matches dispatch, which ignores case.
    for (const auto& c : EditorCommands::table()) handled.insert(QString::fromLatin1(c.name).toLower());
    menus::Dispatcher d;
    int runs = 0;
    // Every command gets a counting handler, so any run for a name outside the command table would
    // show in runs.
    for (const auto& c : EditorCommands::table())
        d.add(QString::fromLatin1(c.name), [&runs](int) {
            ++runs;
            return true;
        });
    QSet<QString> without, with;
    // Splits the 88 distinct editor names into those with a command and those without.
    for (const menus::Row& r : menus::editorBar()) {
        const QString name = QString::fromUtf8(r.name);
        (handled.contains(name.toLower()) ? with : without).insert(name);
    }
    EXPECT_EQ(without.size(), 40);
    EXPECT_EQ(with.size(), 48);
    for (const QString& name : without) {
        EXPECT_FALSE(d.handles(name)) << name.toStdString();
        EXPECT_FALSE(d.dispatch(name, -1));
    }
    EXPECT_EQ(runs, 0);
    // Receive Bank's F-1 is bank 5.
    QMainWindow w;
    int bank = -1;
    MenuBars::installEditorBar(&w);
    // A handler added after install, with its name in upper case, still reaches the array's items
    // with their indexes.
    MenuBars::dispatcherOf(&w)->add("RECEIVE_PROGRAMBANK", [&bank](int index) {
        bank = index;
        return true;
    });
    QAction* f1 = MenuBars::item(&w, "Receive_ProgramBank", 5);
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->text(), "Program Bank F-1");
    f1->trigger();
    EXPECT_EQ(bank, 5);
}

// A page's table is asked first while the page shows; false falls through.
TEST(MenuBars, PageTablesComeFirstWhileTheirPageShows) {
    menus::Dispatcher d;
    QStringList calls;
    // The window-level handler always declines by returning false.
    d.add("FileQuit", [&](int) {
        calls << "window";
        return false;
    });
    bool showing = true;
    bool pageAnswer = true;
    // The page table is asked only while its predicate returns true, and its names also ignore
    // case; the returned id is used to remove it later.
    const int id = d.addPageTable([&] { return showing; }, {{"filequit", [&](int) {
                                                                 calls << "page";
                                                                 return pageAnswer;
                                                             },
                                                             {}}});
    // The page handles the item, so the window handler is never asked.
    EXPECT_TRUE(d.dispatch("FileQuit"));
    EXPECT_EQ(calls, QStringList{"page"});
    calls.clear();
    pageAnswer = false;
    // The page declines, so the window is asked too; it also declines, so dispatch returns false.
    EXPECT_FALSE(d.dispatch("FileQuit"));
    EXPECT_EQ(calls, (QStringList{"page", "window"}));
    calls.clear();
    // With the page hidden, only the window handler runs.
    showing = false;
    d.dispatch("FileQuit");
    EXPECT_EQ(calls, QStringList{"window"});
    calls.clear();
    showing = true;
    // Once removed, the page table is never asked, even though the predicate is true again.
    d.removePageTable(id);
    d.dispatch("FileQuit");
    EXPECT_EQ(calls, QStringList{"window"});
}

// The developers' menu exists only with DA1_DEBUG set to something other than "" or "0".
TEST(MenuBars, DebugMenuOnlyWithDA1_DEBUG) {
    // Saved so the variable can be restored afterwards; isNull tells an unset variable apart from
    // one set to an empty value.
    const QByteArray saved = qgetenv("DA1_DEBUG");
    // Both "" and "0" count as off; any other value turns the menu on.
    for (auto [value, wanted] : {std::pair{"", false}, {"0", false}, {"1", true}, {"yes", true}}) {
        qputenv("DA1_DEBUG", value);
        QMainWindow w;
        MenuBars::installEditorBar(&w);
        QAction* debug = MenuBars::item(&w, "DebugMenu");
        EXPECT_EQ(debug != nullptr, wanted) << value;
        if (debug) {
            QStringList texts;
            for (QAction* a : debug->menu()->actions()) texts << a->text();
            EXPECT_EQ(texts, (QStringList{"Debug Log", "Program Bytes", "Sequencer Note List"}));
            // When present, the debug menu is the bar's last item.
            EXPECT_EQ(w.menuBar()->actions().last(), debug);
        }
    }
    if (saved.isNull()) qunsetenv("DA1_DEBUG");
    else qputenv("DA1_DEBUG", saved);
}
