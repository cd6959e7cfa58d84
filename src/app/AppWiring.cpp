#include "app/AppWiring.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include "banks/browser/win/BankBrowserHooks.h"
#include "banks/browser/win/BankLista_cont.h"
#include "banks/browser/win/PRBK_cont.h"
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "core/win/App.h"
#include "banks/librarian/win/MBANK.h"
#include "banks/browser/win/BankBrowserHooks.h"
#include "banks/library/LibraryStore.h"
#include "editor/DA1_Module.h"
#include "editor/EditorWindowOps.h"
#include "editor/ModPop.h"
#include "editor/ToolWindows.h"
#include "editor/win/EditX.h"
#include "editor/win/TopFrame.h"
#include "generators/panels/win/MorpherCont.h"
#include "generators/panels/win/SndMutCont.h"
#include "generators/patchmaker/win/PatchMaker.h"
#include "globals/Global_Module.h"
#include "sequencer/win/SeqEditCon.h"
#include "banks/browser/win/ProgSelect.h"
#include "banks/browser/win/QProgClass.h"
#include "globals/win/Glob_Con.h"
#include "globals/win/GlobalNotices.h"
#include "globals/win/VirMainCont.h"
#include "ui/toolkit/ToolkitHooks.h"
#include "generators/engine/GeneratParClass.h"
#include "files/BankLoader.h"
#include "files/FileChooser.h"
#include "files/VEZ_FileL_Module.h"
#include "files/win/FileDrops.h"
#include "files/win/PstLoader.h"
#include "globals/PGlobals_Module.h"
#include "globals/Global_Module.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_Module.h"
#include "midi/win/MIDI_IO.h"
#include "params/Zuruzov_DA1_Module.h"
#include "params/win/ParamMenuChooser.h"
#include "performance/Key_Piano_Module.h"
#include "platform/AppEventFilter.h"
#include "prefs/Pref_Module.h"
#include "prefs/win/About.h"
#include "prefs/win/DebugSeq.h"
#include "prefs/win/DebugWin.h"
#include "prefs/win/OSUpdate.h"
#include "prefs/win/PrefWin.h"
#include "performance/win/MousePad.h"
#include "performance/win/PerformanceWindow.h"
#include "performance/win/VPiano.h"
#include "protocol/ModuleNew.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "protocol/ZZZZZ.h"
#include "protocol/win/BankWindows.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/FileDialog.h"
#include "ui/params/ParamControls.h"
#include "ui/params/ParamServices.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Displays.h"
#include "ui/toolkit/KnobFilm.h"
#include "ui/toolkit/LostPresses.h"
#include "ui/toolkit/Switches.h"
#include "ui/toolkit/WindowKeys.h"
#include "ui/toolkit/WindowsInReach.h"
#include "templates/win/TemplateWindow.h"
#include "stores/win/PhanSnd.h"
#include "stores/win/SNAP.h"
#include "stores/win/StoreRowsLinks.h"
#include "sequencer/tools/win/DebSeq.h"
#include "sequencer/tools/win/SeqFun.h"

namespace AppWiring {
namespace {

// Undo and redo put parameters back through their controls and program writes
// through the instrument's bank slots.
class UndoTargets final : public ParamControls::UndoTarget {
public:
    void writeProgram(const TRZ_program& program, int64_t bank, int64_t slot) override {
        ZZZZZ::Send_Write_Program(program, bank, slot);
    }
};

// A quit the system asks for (logout, the application menu's Quit, a signal before the
// editor window exists) first closes every window, and one that refuses calls the quit
// off. From then on the pianos and the pad close instead of hiding.
class QuitWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* target, QEvent* e) override {
        if (e->type() == QEvent::Quit && target == QCoreApplication::instance())
            PerformanceWindow::setQuitting(true);
        return false;
    }
};

void watchQuit() { platform::installAppEventFilter<QuitWatch>(); }

void showInFront(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

// The tool windows that exist so far; the others' menu items stay disabled.
class EditorToolWindows final : public ToolWindows {
public:
    bool has(Tool t) const override {
        switch (t) {
        case About:
        case Preferences:
        case WriteProgram:
        case RenameEditBuffer:
        case Piano:
        case XYPad:
        case OSUpdate:
        case AboutModal:
        case Librarian:
        case OnlineHelp:
        case DebugLog:
        case ProgramBytes:
        case SequencerTemplates:
        case ArpTemplates:
        case FilterTemplates:
        case PhantomBanks:
        case Snapshots:
        case SequencerNoteList: return true;
        case PatchMaker: return true;
        default: return false;
        }
    }
    void show(Tool t) override {
        switch (t) {
        case About: About::ShowAbout(); break;
        case Preferences: PrefWin::ShowPrefs(); break;
        case WriteProgram: writesnd::Show(); break;
        case RenameEditBuffer: renwin::Set_Rename(Declaration_Module::EVL_EDIT, 0, 0, QStringLiteral("ED")); break;
        case Piano: VPiano::ShowPiano(); break;
        case XYPad: MousePad::ShowPad(); break;
        case OSUpdate: OSUpdate::OSUPDATER(); break;
        case AboutModal: About::ShowAboutModal(); break;
        case Librarian: MBANK::ShowMe(); break;
        case OnlineHelp: About::OpenUrl(QUrl(QString::fromLatin1(AboutWindow::kSupportUrl))); break;
        case DebugLog: DebugWin::ShowDebug(); break;
        case ProgramBytes: DebugSeq::ShowEditBuffer(); break;
        case SequencerTemplates: TemplateWindows::show(Templates::Kind::Seq); break;
        case ArpTemplates: TemplateWindows::show(Templates::Kind::Arp); break;
        case FilterTemplates: TemplateWindows::show(Templates::Kind::Filter); break;
        case PhantomBanks: showInFront(PhanSnd::PhanSnd_()); break;
        case Snapshots: showInFront(SNAP::SNAP_()); break;
        case SequencerNoteList: DebSeq::ShowAndFill(); break;
        case PatchMaker: ::PatchMaker::PatchMaker_()->ShowMe(); break;
        default: break;
        }
    }
};

// The librarian window's bank list and library rows, reached only while it exists;
// the library's own redraws create it (and read the autosave) on first use.
class LibrarianLinks final : public ProtocolHooks::LibrarianViews, public ToolkitHooks::LibraryRows {
public:
    void row(int bank, int program) override {
        if (MBANK::exists()) MBANK::MBANK()->row(bank, program);
    }
    void blockRefresh() override {
        if (MBANK::exists()) MBANK::MBANK()->BlockMe = true;
    }
    TRZ_program* program(int64_t category, int64_t position) override {
        return MBANK::exists() ? MBANK::MBANK()->program(category, position) : nullptr;
    }
    int64_t curCat() override { return MBANK::exists() ? PROG_Lib_Module::Cur_Cat : -1; }
    int64_t selectedRow() override { return MBANK::exists() ? MBANK::MBANK()->selectedRow() : -1; }
    void setRowName(int64_t row, const QString& name) override {
        if (MBANK::exists()) MBANK::MBANK()->setRowName(row, name);
    }
};

void librarian() {
    static LibrarianLinks links;
    ProtocolHooks::librarianViews = &links;
    ToolkitHooks::libraryRows = &links;
    PROG_Lib_Module::libraryView = []() -> PROG_Lib_Module::LibraryView* { return MBANK::MBANK(); };
    BankBrowserHooks::showLibrarian = [] { MBANK::ShowMe(); };
    AppModel::hooks().saveLibrary = [] { return MBANK::SaveAtQuit(); };
}

void useParameterTable() {
    ProgramHooks::groupOf = [](int i) {
        return (i >= 0 && i < Zuruzov_DA1_Module::kParams) ? static_cast<int>(Zuruzov_DA1_Module::ParV[size_t(i)].Group)
                                                           : 0;
    };
    ProgramHooks::nrpnOf = [](int i) {
        return (i >= 0 && i < Zuruzov_DA1_Module::kParams) ? static_cast<int>(Zuruzov_DA1_Module::ParV[size_t(i)].NRPN)
                                                           : 0;
    };
}

void programRecord() {
    ProgramHooks::valueText = [](int kind, int value) { return Zuruzov_DA1_Module::SndValDes(kind, value); };
    ProgramHooks::formatPrg = [](int bank, int program) { return Zuruzov_DA1_Module::FormatPrg(bank, program); };
    ProgramHooks::setSequencerOnOff = [](int value, bool send) { Zuruzov_DA1_Module::Set_Sequencer_OnOff(value, send); };
    ProgramHooks::sendNRPN = [](int number, int value) { MIDI_Module::Send_NRPN(number, value); };
    ProgramHooks::sendSysex = [](const QByteArray& m) { MIDI_Module::Send_sysex(m); };
    ProgramHooks::sendEditDump = [](const QByteArray& m) { MIDI_Module::Send_Edit_Dump(m); };
    ProgramHooks::currentBank = [] { return Program_Module::Cur_SBn; };
    ProgramHooks::currentProgram = [] { return Program_Module::Cur_SPr; };
    ProgramHooks::formatProgramDump = [](const TRZ_program& p, int64_t bank, int64_t slot) {
        return ZZZZZ::Format_TRZ_program(p, bank, slot);
    };
    ProgramHooks::formatEditDump = [](const TRZ_program& p) { return ZZZZZ::Format_TRZ_program_Edit(p); };
    ProgramHooks::sendParamChange = [](int callType, int index, int kind, int nrpn, int value, bool send) {
        ModuleNew::SendParamChange(callType, index, kind, nrpn, value, send);
    };
    Declaration_Module::SendWriteProgram = [](const TRZ_program& program, int bank, int slot) {
        ZZZZZ::Send_Write_Program(program, bank, slot);
    };
    // Step edits and programs about to be replaced go into the editor's histories.
    ProgramHooks::addStepUndo = [](int kind, int step, int oldValue, const QString& text) {
        if (DA1_Module::UNDO_SEQ) DA1_Module::UNDO_SEQ->Add(kind, step, oldValue, text);
    };
    ProgramHooks::addProgramUndo = [](int target, const QByteArray& data, const QString& name) {
        if (DA1_Module::UNDO_DATA) DA1_Module::UNDO_DATA->AddData(UndoClass::kProgWrite, target, data, name);
    };
    ToolkitHooks::SetPrgUndo = [](const TRZ_program& program, int64_t bank, int64_t slot) {
        program.set_PRG_UNDO(int(bank), int(slot));
    };
    // A length change arms the window's edit-buffer request (100 ms after the last one).
    ProgramHooks::startEditBufferRequest = [] { EditorWindow::ops->requestEditBufferSoon(); };
}

void startupSteps() {
    AppModel::Hooks& h = AppModel::hooks();
    h.setButtonStyle = [] { Prefer_Module::ButStyle_app = 203; };
    h.createUndoHistories = [] { DA1_Module::CreateUndoHistories(); };
    h.loadParameters = [] {
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        PGlobals_Module::ConstructMain();
        useParameterTable();
        // The global page's controls cut their pictures: done once the window is up,
        // before MIDI opens.
        if (App* app = App::instance())
            app->afterFirstShow(App::Stage::Views, GlobalControls::Build);
        else
            GlobalControls::Build();
    };
    h.createReceiveQueue = [] { MIDI_Module::PRMC.Clear(); };
    h.setWheelStep = [] { Pref_Module::Pref_Control[0] = 1; };
    h.clearBankTransfer = [] { MIDI_Module::Receive_TYPE = -1; };
    h.readPreferences = [] { Pref_Module::ReadWritePref("R"); };
    // The knob film is cut off the event loop from now on and taken, and MIDI opened,
    // once the editor window is up (a knob painted earlier takes the film itself; a
    // send or a port listing opens MIDI at once).
    h.loadKnobFilm = [] {
        KnobFilm::LoadAhead();
        auto cut = [] {
            if (Additions_Module::KnobFilmImage.isNull()) KnobFilm::Load();
        };
        if (App* app = App::instance())
            app->afterFirstShow(App::Stage::Views, cut);
        else
            cut();
    };
    h.startMidi = [] {
        App* app = App::instance();
        if (!app) return MIDI_Module::StartMIDI();
        MIDI_Module::StartMIDILater();
        // Which MIDI service runs is asked off the event loop from now on, while the
        // window is made: its answer can take a tenth of a second. The pages not shown
        // are built meanwhile if it is not there when MIDI's turn comes.
        MIDI_Module::PrepareMIDIAhead();
        app->afterFirstShowWhen(
            App::Stage::Midi, [] { return MIDI_Module::MIDIReadyToStart(); }, MIDI_Module::StartPendingMIDI);
    };
    h.saveMidiSettings = [] { return MIDI_Module::SaveMIDISettings(); };
    h.stopMidi = [] { MIDI_Module::CloseMIDI(); };
    h.saveUserBanks = [] { return VEZ_FileL_Module::PreSave_App(); };
    h.saveFactoryBanks = [] { return VEZ_FileL_Module::PreSave_Factory(); };
    h.saveTemplateLists = [] { return TemplateWindows::saveAll(); };
    h.savePhantomList = [] { return PhanSnd::saveListAtQuit(); };
    h.savePreferences = [] { return PrefWin::SaveAtQuit(); };
    h.saveXYPad = [] { return MousePad::SaveAtQuit(); };
    watchQuit();
    toolkit::keepModalWindowsInReach();
    toolkit::keepNewWindowsOnScreen();
    toolkit::endLostPressesOfQtControls();
    toolkit::followReturnKey();
}

void midiTransport() {
    // The settings files carry the MIDI transport's own properties.
    MIDI_Module::BindSettings();
    MIDI_Module::InstallHooks();
    Program_Module::InstallMidiHooks();
    MIDI_Hooks::PollPianoKeys = Key_Piano_Module::PollKeys;
    MIDI_Hooks::ShowIncomingNote = Key_Piano_Module::ShowIncomingNote;
    Zuruzov_DA1_Module::MainValueText = [](int64_t kind, int64_t value) {
        return Global_Module::MainValDes(kind, value);
    };
}

void globalSettings() {
    static GlobalSettingsUi wiring;
    MIDI_Hooks::globalSettings = &wiring;
    Global_Module::ShowSetupChannel = [](int64_t channel) {
        if (MIDI_IO::exists()) MIDI_IO::instance().MChannel()->SetChannel(channel);
    };
    ToolkitHooks::ProgSelectShowMe = [](int64_t mode, int64_t index) { ProgSelect::ShowMe(mode, index); };
    ProgSelClass::PatchMakerSelect = [](int64_t item, int64_t bank, int64_t program) {
        if (GroupPrgClass* selector = PatchMaker::PatchMaker_()->GroupPrgA(int(item))) selector->SelectItem(bank, program);
    };
    Glob_Con::MakeQuickSlot = [](int index, QWidget* page) -> QuickSlot* { return new QProgClass(index, page); };
}

// The phantom banks and snapshots render their stores' rows; the rename dialog
// reaches their programs.
void toolStores() {
    Phantom_Module::phantomView = [] { return static_cast<Phantom_Module::PhantomView*>(PhanSnd::existing()); };
    QSnapShots::snapshotView = [] { return static_cast<QSnapShots::SnapshotView*>(SNAP::existing()); };
    static StoreRowsLinks storeRows;
    ToolkitHooks::storeRows = &storeRows;
    BankBrowserHooks::showPhantom = [] { ModPop::AccessPRO(508); };
    // The sequencer page's FUNCTIONS: the functions window over its velocity lane.
    SeqFunAccess = [] {
        auto* page = qobject_cast<SeqEditCon*>(EditX::instance()->pageWidget(EditorPages::Sequencer));
        if (!page) return;
        SeqFun* w = SeqFun::SeqFun_(page->SqS_Vel());
        if (!w->isVisible()) w->move(EditX::instance()->geometry().center() - w->rect().center());
        showInFront(w);
    };
}

}  // namespace

void install() {
    programRecord();
    startupSteps();
    midiTransport();
    globalSettings();
    static UndoTargets undo;
    DA1_Module::undoTargets = &undo;
    ParamControls::InstallHooks();
    App::ShowEditor = [] {
        EditX* w = EditX::instance();
        w->show();
        w->raise();
        w->activateWindow();
    };

    // Data files: the one file dialog, the bank loader window, bank redraws.
    FileChooser::choose = [](FileChooser::Kind kind, const QString& name, const QString& types, const QString& title,
                             const QString& extension) { return toolkit::chooseFile(kind, name, types, title, extension); };
    BankLoader::openWindow = [] { PstLoader::instance()->LoadSysexToBanks(); };

    // The morph graph draws over the generator pages' background picture.
    GeneratParClass::MorphPicture = [] { return _x_morphpic::morphpic(); };

    // The computer-keyboard piano shows its texts in the status window and its notes on
    // the on-screen piano.
    Key_Piano_Module::ShowStatus = [](const QString& text) { StatWin::ShowStatus(text); };
    Key_Piano_Module::VPianoNoteON = [](int note) { VPiano::NoteON(note); };
    Key_Piano_Module::VPianoNoteOFF = [](int note) { VPiano::NoteOFF(note); };

    // The windows and dialogs take over the questions, menus and messages of the
    // model; the toolkit comes after the protocol so its question box wins.
    ProtocolUi::install();
    toolkit::StartUp();
    ParamMenuChooser::install();
    MIDI_IO::InstallUi();

    // The menu commands' tool windows and the drawn buttons' command codes.
    static EditorToolWindows tools;
    EditorTools::windows = &tools;
    ModuleNew::CommandDispatch = [](int code, int a, int b) { ModPop::CommandCode(code, a, b); };

    // Program actions: the bank page's context menu, the rename dialog of a bank slot.
    BankBrowserHooks::programMenu = [](const QString& name, int64_t bank, int64_t program) {
        ModPop::ProgBankMenu(name, bank, program);
    };
    ModPop::RenameBankProgram = [](int64_t bank, int64_t slot) {
        renwin::Set_Rename(Declaration_Module::EVL_PROG[size_t(bank)][size_t(slot)], bank, slot, QStringLiteral("BN"));
    };
    toolStores();
    librarian();
}

void attachEditor(EditX* window) {
    App::MainWindow = [w = QPointer<EditX>(window)]() -> QWidget* { return w.data(); };
    // The bank page: its grids show selections and redraws, and swap dragged slots.
    // Made once the window is on screen, after the bank files are read; until then
    // the links answer that no page is there.
    static BankPageLinks bankPage;
    if (!bankPage.page() || bankPage.page()->window() != window) {
        bankPage.setPage(nullptr);
        window->whenPagesBuilt([w = QPointer<EditX>(window)] {
            if (!w) return;
            auto* page = new PRBK_cont(w);
            w->setPage(EditorPages::Banks, page);
            bankPage.setPage(page);
            // The all-user-banks document on the strip, a bank file on a user bank's grid.
            FileDrops::acceptAllData(page->BankHolder());
            for (int bank = 0; bank < 5; ++bank)
                FileDrops::acceptBankFiles(page->BankHolder()->PBGrid(bank), [bank] { return bank; });
        });
    }
    ProtocolHooks::bankViews = &bankPage;
    ToolkitHooks::bankExchange = &bankPage;

    // The global, sequencer and generator pages take the window's page slots.
    auto* globalPage = new Glob_Con(window);
    window->setPage(EditorPages::Global, globalPage);
    Global_Module::GlbC = [p = QPointer<Glob_Con>(globalPage)]() -> Global_Module::Page* { return p.data(); };
    // The sequencer and generator pages are built once the window is on screen, one
    // at a time: nobody sees them before then. Until then the edit buffer shows in the
    // window's own views.
    ProgramHooks::views = window->views();
    window->whenPagesBuilt([w = QPointer<EditX>(window)] {
        if (!w) return;
        auto* sequencerPage = new SeqEditCon(w);
        w->setPage(EditorPages::Sequencer, sequencerPage);
        DA1_Module::stepLanes = sequencerPage;
        RecWarn::ResetSequencerScroll = [p = QPointer<SeqEditCon>(sequencerPage)] {
            if (p) p->SliderL()->setValue(0);
        };
        // The sequencer page follows the edit buffer, then the window's own views.
        ProgramHooks::views = sequencerPage->views(w->views());
    });
    window->whenPagesBuilt([w = QPointer<EditX>(window)] {
        if (w) w->setPage(EditorPages::Morpher, new MorpherCont(w));
    });
    window->whenPagesBuilt([w = QPointer<EditX>(window)] {
        if (!w) return;
        auto* mutatorPage = new SndMutCont(w);
        w->setPage(EditorPages::Generator, mutatorPage);
        mutatorPage->AddMenuHandlers(w);
    });
    // At quit each generator page whose settings were read writes them once more.
    AppModel::hooks().saveGeneratorSettings = [w = QPointer<EditX>(window)] {
        if (!w) return true;
        bool saved = true;
        if (auto* m = dynamic_cast<MorpherCont*>(w->builtPage(EditorPages::Morpher)))
            saved = m->SaveSettings().isEmpty() && saved;
        if (auto* g = dynamic_cast<SndMutCont*>(w->builtPage(EditorPages::Generator)))
            saved = g->SaveSettings().isEmpty() && saved;
        return saved;
    };
    EditorWindow::ops = window;
    QPointer<EditX> w(window);
    DA1_Module::SetMenu_Undo = [w](const QString& text) {
        if (w) w->SetMenu_Undo(text);
    };
    DA1_Module::SetMenu_Redo = [w](const QString& text) {
        if (w) w->SetMenu_Redo(text);
    };
    ProtocolHooks::showOnline = [w](bool connected) {
        if (w) w->showOnline(connected);
    };
    Zuruzov_DA1_Module::RepaintSeqSwitchHook = [w] {
        if (w) w->DSPL()->SeqSwitch()->reDraw(false);
    };
    EditX::RequestEditBuffer = [] { VEZ_MIDI_Module::Dump_Reqest(6, 0, 0); };
    // Program files dropped on the editor load into the edit buffer; the pages take
    // no drops of their own, so the window takes them for the edit page.
    FileDrops::acceptPrograms(window);
}

}  // namespace AppWiring
