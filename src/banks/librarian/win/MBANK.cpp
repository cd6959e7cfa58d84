#include "banks/librarian/win/MBANK.h"

#include <QAction>
#include <QPointer>

#include "editor/EditorWindowOps.h"
#include "editor/ModPop.h"
#include "editor/ToolWindows.h"
#include "midi/MIDI_Module.h"
#include "ui/menus/MenuBars.h"

namespace {
QPointer<LibrarianWindow> g_librarianWindow;
constexpr int kLibrarianWidth = 1012, kLibrarianHeight = 620;
constexpr int kPageBanks = 1;

// The tool windows this bar shares with the editor's.
menus::Dispatcher::Entry librarianTool(const char* name, ToolWindows::Tool tool) {
    return {QString::fromLatin1(name),
            [tool](int) {
                EditorTools::windows->show(tool);
                return true;
            },
            [tool] { return EditorTools::windows->has(tool); }};
}

std::vector<menus::Dispatcher::Entry> librarianToolHandlers() {
    return {librarianTool("OptionsPiano", ToolWindows::Piano), librarianTool("OptionsXYPad", ToolWindows::XYPad),
            librarianTool("FileAbout", ToolWindows::AboutModal),
            librarianTool("HelpZov208OSUpdate", ToolWindows::OSUpdate)};
}

// The commands this window has so far; the bar's other items stay disabled until
// the librarian registers its own.
std::vector<menus::Dispatcher::Entry> librarianHandlers() {
    std::vector<menus::Dispatcher::Entry> tools = librarianToolHandlers();
    std::vector<menus::Dispatcher::Entry> own = {
        {QStringLiteral("MIDIMIDISetup"),
         [](int) {
             MIDI_Module::Show_MIDI_Setup();
             return true;
         },
         {}},
        {QStringLiteral("MIDIGlobalSettings"),
         [](int) {
             ModPop::EditorsListMenu(QStringLiteral("Global"));
             return true;
         },
         [] { return ModPop::EditorsListAvailable(QStringLiteral("Global")); }},
        {QStringLiteral("FileProgramBanks"),
         [](int) {
             EditorWindow::ops->showPage(kPageBanks);
             return true;
         },
         [] { return EditorWindow::ops.get() != nullptr; }},
    };
    own.insert(own.end(), tools.begin(), tools.end());
    return own;
}

QString shortBankName(int bank) {
    return bank < 5 ? QStringLiteral("U%1").arg(bank + 1) : QStringLiteral("F%1").arg(bank - 4);
}
}  // namespace

LibrarianWindow* MBANK_instance() {
    if (!g_librarianWindow) g_librarianWindow = new LibrarianWindow;
    return g_librarianWindow;
}

LibrarianWindow::LibrarianWindow() {
    setObjectName(QStringLiteral("MBANK"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    Layout();
}

void LibrarianWindow::Layout() {
    MenuBars::installLibrarianBar(this, librarianHandlers());
    setWindowTitle(QStringLiteral("Program Bank Manager"));
    resize(kLibrarianWidth, kLibrarianHeight);
    menuBar()->setVisible(true);
    Bank_DisplayAll();
}

void LibrarianWindow::Bank_DisplayAll() {
    const QString bank = shortBankName(Cur_Bank);
    const std::pair<const char*, const char*> texts[] = {{"BankLoadUserBankData", "Load to Bank "},
                                                         {"BankSaveUserBankDataAs", "Save Bank "},
                                                         {"mnuTR", "Transmit Bank "},
                                                         {"mnuRC", "Receive Bank "}};
    for (auto [name, text] : texts)
        if (QAction* a = MenuBars::item(this, QString::fromLatin1(name))) a->setText(QString::fromLatin1(text) + bank);
}

void LibrarianWindow::showEvent(QShowEvent* event) {
    if (!m_opened) {
        m_opened = true;
        if (QAction* a = MenuBars::item(this, QStringLiteral("FileLoadAllZov208Data")))
            a->setText(QStringLiteral(" Load All Vavede DA-1 Data"));
        if (QAction* a = MenuBars::item(this, QStringLiteral("FileSaveAllZov208Data")))
            a->setText(QStringLiteral(" Save All Vavede DA-1 Data"));
    }
    QMainWindow::showEvent(event);
}

namespace MBANK {
LibrarianWindow* MBANK() { return MBANK_instance(); }
bool exists() { return !g_librarianWindow.isNull(); }
void ShowMe() {
    LibrarianWindow* w = MBANK();
    w->show();
    w->raise();
    w->activateWindow();
}
}  // namespace MBANK
