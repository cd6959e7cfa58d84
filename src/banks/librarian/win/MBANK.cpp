/*
 * Builds the librarian window. On the left is the bank list of Cur_Bank's 99 slots with ten bank
 * buttons, in the middle the 26 category labels with their counts, and on the right the library
 * list of the current category. Menu entries, buttons, arrows, context menus and drops read the
 * selected rows and call the Librarian functions; the library store then redraws the window
 * through view methods such as showCountLabel and setListVisible, and a changed bank slot comes
 * back through row(). A single window is made and opened by MBANK_instance on first use. Closing
 * only hides it, and MBANK::SaveAtQuit writes the library once it has been opened. The bank-names
 * preview and the transmit status box are here too.
 */
#include "banks/librarian/win/MBANK.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include "banks/librarian/LibrarianOps.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Orv_FileTypes.h"
#include "core/win/App.h"
#include "core/win/CellPainters.h"
#include "editor/EditorWindowOps.h"
#include "editor/ModPop.h"
#include "editor/ToolWindows.h"
#include "files/File_Manager.h"
#include "files/Files_Module.h"
#include "midi/MIDI_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "performance/Key_Piano_Module.h"
#include "protocol/BankNames.h"
#include "protocol/BankReceive.h"
#include "protocol/Program_Module.h"
#include "protocol/TransferCommands.h"
#include "protocol/ZZZZZ.h"
#include "protocol/win/PopMenu.h"
#include "ui/menus/MenuBars.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/ProgramDrag.h"
#include "ui/toolkit/Switches.h"
#include "ui/toolkit/WindowKeys.h"

using namespace PROG_Lib_Module;
using Declaration_Module::EVL_PROG;

namespace {
// QPointer reads null once the window is deleted, and the next call to MBANK_instance then makes a
// new one.
QPointer<LibrarianWindow> g_librarianWindow;
// The editor page that "FileProgramBanks" asks EditorWindow::ops to show.
constexpr int kLibPageBanks = 1;
// The row height of both lists. Set_Libra_Height also uses it to work out how tall the library
// list must be.
constexpr int kLibRowHeight = 22;
// The space kept free below each list when it is stretched to the window's height.
constexpr int kLibBottomMargin = 20;
const QColor kLibBack(0x28, 0x28, 0x28);
const QColor kLibBand(0x4F, 0x4F, 0x4F);
const QColor kLibHover(0xFF, 0xE9, 0xD2);

// Banks 0..4 are "U1".."U5" and 5..9 are "F1".."F5". For example, bank 6 gives "F2".
QString libBankLabel(int bank) {
    return bank < 5 ? QStringLiteral("U%1").arg(bank + 1) : QStringLiteral("F%1").arg(bank - 4);
}

// Count tops for labels 0..2 are 67, 87 and 107. From label 3 on they are 20·i + 65, so label 3
// sits at 125, level with its name, while the first three sit two pixels below theirs.
int libCountTop(int i) { return i < 3 ? 67 + 20 * i : 65 + 20 * i; }

void setLabelColour(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

// The window's drawing surface: the dark background with a band behind each category
// name, presses that aim the move arrow, and keys for the computer-keyboard piano.
class LibrarianContent : public QWidget {
public:
    explicit LibrarianContent(LibrarianWindow* window) : QWidget(window), m_window(window) {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter g(this);
        // In the dark appearance the background is not filled. Only the bands are drawn, each
        // reaching 6 pixels left of its name label.
        if (!Additions_Module::isDarkAppearance()) g.fillRect(rect(), kLibBack);
        for (int i = 0; i < 26; ++i) {
            const QRect r = m_window->CatN(i)->geometry();
            g.fillRect(QRect(r.left() - 6, r.top(), r.width() + 6, r.height()), kLibBand);
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        // The press goes to Event_MouseDown, which checks whether it falls in the move arrow's
        // column. The surface then takes the focus, so typed keys go on to the window's piano
        // handler.
        m_window->Event_MouseDown(int(e->position().x()), int(e->position().y()));
        setFocus();
    }
    void resizeEvent(QResizeEvent*) override { m_window->ResizeMe(); }

private:
    LibrarianWindow* m_window;
};

// The row's cells are the 1-based two-digit number, the name, and the 0-based position in a column
// of width 0, which selectedPositions reads back. For example, position 4 gives "05", the name and
// "4".
QStringList libRowCells(int position, const TRZ_program& p) {
    return {QStringLiteral("%1").arg(position + 1, 2, 10, QLatin1Char('0')), Librarian::NameOf(p), QString::number(position)};
}

// Answers the lowest selected row index, not the current row. An empty list or one without a
// selection gives -1.
int libFirstSelected(const toolkit::ListBox* list) {
    if (list->rowCount() == 0) return -1;
    const QList<int> rows = list->selectedRows();
    if (rows.isEmpty()) return -1;
    return *std::min_element(rows.begin(), rows.end());
}

// For each selected row, in row order, the column's text is read back as a number.
std::vector<int> libColumnValues(const toolkit::ListBox* list, int column) {
    std::vector<int> out;
    if (libFirstSelected(list) < 0) return out;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->isRowSelected(r)) out.push_back(int(list->cell(r, column).toDouble()));
    return out;
}

// The status window is made only when text is to be shown. Closing it checks exists() first, so
// closing never makes one.
Librarian::WriteStatus libWriteStatus() {
    return {[](const QString& text) {
                MsgTr* w = MsgTr::instance();
                w->Stat()->setText(text);
                w->show();
            },
            [] {
                if (MsgTr::exists()) MsgTr::instance()->close();
            }};
}

}  // namespace

// ---------------------------------------------------------------- category label

LibCategoryLabel::LibCategoryLabel(int i, QWidget* parent) : QLabel(parent), index(i) { setAcceptDrops(true); }

void LibCategoryLabel::mousePressEvent(QMouseEvent*) { emit pressed(index); }
void LibCategoryLabel::enterEvent(QEnterEvent*) { setLabelColour(this, kLibHover); }
void LibCategoryLabel::leaveEvent(QEvent*) { setLabelColour(this, Qt::white); }
void LibCategoryLabel::dragEnterEvent(QDragEnterEvent* e) {
    // Only the application's own program drags are accepted; file or foreign drags are refused
    // here.
    if (toolkit::isOwnProgramDrag(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}
void LibCategoryLabel::dropEvent(QDropEvent* e) {
    if (!toolkit::isOwnProgramDrag(e->mimeData())) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // The drag's tag is passed on, and dropOnCategory uses it to decide between copying and
    // moving.
    emit programsDropped(index, e->mimeData()->data(QLatin1String(toolkit::kProgramMime)));
}

// ---------------------------------------------------------------- window

LibrarianWindow* MBANK_instance() {
    if (!g_librarianWindow) {
        // Registered before it opens: opening reads the library, which redraws through
        // this accessor.
        g_librarianWindow = new LibrarianWindow;
        g_librarianWindow->Event_Open();
    }
    return g_librarianWindow;
}

// The window is never deleted by closing. closeEvent only hides it, so its lists and state last
// for the whole run.
LibrarianWindow::LibrarianWindow() {
    setObjectName(QStringLiteral("MBANK"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    Layout();
}

void LibrarianWindow::Layout() {
    std::vector<menus::Dispatcher::Entry> handlers;
    // Wraps an action that takes no argument into a dispatcher handler that ignores the index and
    // always reports it handled. The optional `available` decides whether the item is enabled.
    auto plain = [&handlers](const char* name, std::function<void()> run, std::function<bool()> available = {}) {
        handlers.push_back({QString::fromLatin1(name),
                            [run = std::move(run)](int) {
                                run();
                                return true;
                            },
                            std::move(available)});
    };
    // A tool entry opens a tool window. It is available only while EditorTools::windows exists and
    // has that tool.
    auto tool = [](ToolWindows::Tool t) { return [t] { EditorTools::windows->show(t); }; };
    auto hasTool = [](ToolWindows::Tool t) {
        return [t] { return EditorTools::windows.get() && EditorTools::windows->has(t); };
    };
    auto access = [](int code) { return [code] { ModPop::AccessPRO(code, 0, 0); }; };
    auto hasAccess = [](int code) { return [code] { return ModPop::AccessAvailable(code); }; };
    plain("BankLoadUserBankData", [this] { File_Manager::Load_Single_Bank_As(Cur_Bank, QString()); });
    // The menu item suggests the name without "Bank"; the bank row's Save button keeps it.
    plain("BankSaveUserBankDataAs", [this] {
        File_Manager::Save_Single_Bank_As(Cur_Bank, QStringLiteral("Vavede DA-1 ") + Window_Menus::GetBankName(Cur_Bank));
    });
    plain("mnuLFUB", [this] { Librarian::LoadBankIntoLibrary(Cur_Bank); });
    plain("mnuMS", [] {});
    plain("BankPaste", [this] { PasteTo_Bank(); });
    plain("CloseMenu", [] {});
    plain("mnuLPaste", [] { Librarian::PasteToLib(); });
    plain("mnuLibSave", [] { File_Manager::Save_Library_As(QString()); });
    plain("mnuLibLoad", [] { File_Manager::Load_Library_Import_As(QString()); });
    plain("mnuNEWL", [] { Librarian::NewLibrary(); });
    plain("mnuRC", [this] { BankReceive::instance().ShowMe(Cur_Bank + 1); });
    plain("mnuLCopy", [this] { mnuLCopyAction(); });
    plain("mnuLDel", [this] { mnuLDelAction(); });
    // Cut copies before it deletes, because the copy reads the selection that the delete removes.
    plain("mnuLCut", [this] {
        mnuLCopyAction();
        mnuLDelAction();
    });
    plain("mnuTR", [this] { Window_Menus::Menu_Transmit_Bank(Cur_Bank); });
    plain("BankCopy", [this] { CopyFromBank(); });
    plain("mnuLRen", [this] { RenameL(); });
    plain("BankIniatializeProgram", [this] { Librarian::InitializeProgram(Cur_Bank, Cur_InBank); });
    // RenameB repeats the same check; here it keeps the menu item from doing anything without a
    // row.
    plain("BankRename", [this] {
        if (selectedBankRow() >= 0) RenameB();
    });
    plain("mnuAFT", [] {
        // The Top Offspring list shows one row per kept offspring.
        if (Librarian::CopyFromTopToLib(Declaration_Module::Win_GENE > 0, Declaration_Module::TopKidsCount))
            MBANK::ShowMe();
    });
    plain("FileAbout", tool(ToolWindows::AboutModal), hasTool(ToolWindows::AboutModal));
    plain("HelpOnLine", [] {});
    plain("BankNewBank", [this] {
        if (Librarian::NewBank(Cur_Bank)) Bank_DisplayAll();
    });
    plain("OptionsGenetics", access(503), hasAccess(503));
    plain("EditClearCategory", [this] {
        // Clearing is offered only when the list on show has rows.
        if (m_lbGrid->rowCount() > 0) Libra_ClearCat(Cur_Cat);
    });
    plain("OptionsPiano", [] { ModPop::EditorsListMenu(QStringLiteral("Piano")); },
          [] { return ModPop::EditorsListAvailable(QStringLiteral("Piano")); });
    plain("LoadFactoryPresetsZov208", [] {});
    plain("FileLoadAllZov208Data", [] { Files_Module::F_LOAD(6, QString(), 0); });
    plain("FileSaveAllZov208Data", [] { Files_Module::F_SAVE(6, QString()); });
    plain("FileProgramBanks", [] { EditorWindow::ops->showPage(kLibPageBanks); },
          [] { return EditorWindow::ops.get() != nullptr; });
    plain("FilePhantomProgramBanks", access(508), hasAccess(508));
    plain("FileQuit", [this] { close(); });
    plain("MIDIGlobalSettings",
          [this] {
              ModPop::EditorsListMenu(QStringLiteral("Global"));
              // The librarian hides once the global editor has been opened.
              hide();
          },
          [] { return ModPop::EditorsListAvailable(QStringLiteral("Global")); });
    plain("MIDIMIDISetup", [] { MIDI_Module::Show_MIDI_Setup(); });
    plain("EditProgramFromLib", [this] { EditFromLibrary(); });
    plain("EditProgramFromBank", [this] { EditFromBank(); });
    plain("HelpZov208OSUpdate", tool(ToolWindows::OSUpdate), hasTool(ToolWindows::OSUpdate));
    plain("HelpZud2Help", tool(ToolWindows::OnlineHelp), hasTool(ToolWindows::OnlineHelp));
    plain("LibrarianLoadSingleProgram", [] { File_Manager::Load_RAM_Program_As(QString(), 0, 0); });
    plain("FileLoadSysexFile", [] { Files_Module::F_LOAD(15, QString(), 98); });
    plain("LibrarianLoadSysexFile", [] {});
    plain("FileSaveAllBanksasSysexFile", [] { Files_Module::F_SAVE(15, QString()); });
    // The one entry that uses its index. Factory banks 0..4 are copied into Cur_Bank; any other
    // index is reported as not handled.
    handlers.push_back({QStringLiteral("Load_FactoryPresetBank"),
                        [this](int index) {
                            if (index < 0 || index > 4) return false;
                            Window_Menus::Menu_Transmit_Bank_FactoryToUser(index, Cur_Bank);
                            return true;
                        },
                        {}});
    plain("FileReplaceFactory", [this] {
        // BlockMe makes the next Event_Activate clear the flag and skip its refresh. It is set
        // before the question, so after a cancel it stays set and the next activation is skipped.
        // After the transmit it is cleared.
        BlockMe = true;
        if (ProtocolHooks::askMOK(
                QStringLiteral("Factory Programs 500 to 999 will be replaced with original factory programs."), true,
                true, false) != 1)
            return;
        BlockMe = true;
        Window_Menus::Menu_Transmit_All_Factory_Banks_Categorized();
        BlockMe = false;
    });
    plain("FileProgramBankNames", [] {
        BankPreview* w = BankPreview::instance();
        w->show();
        w->raise();
    });
    plain("OptionsXYPad", tool(ToolWindows::XYPad), hasTool(ToolWindows::XYPad));
    // The names of all entries are kept in m_registered, in the order they were added.
    for (const auto& h : handlers) m_registered << h.name;
    MenuBars::installLibrarianBar(this, handlers);

    setWindowTitle(QStringLiteral("Program Bank Manager"));
    m_content = new LibrarianContent(this);
    m_content->setObjectName(QStringLiteral("MBANK_content"));
    m_content->setMinimumSize(400, 200);
    m_content->setMaximumSize(3200, 3200);
    setCentralWidget(m_content);
    menuBar()->setVisible(true);
    _CreateControls();
    // The sizes are those of the area below the menu bar.
    m_content->resize(kWidth, kHeight);
    resize(kWidth, kHeight + menuBar()->sizeHint().height());
}

void LibrarianWindow::_CreateControls() {
    QWidget* c = m_content;
    // Category names and counts.
    for (int i = 0; i < 26; ++i) {
        auto* name = new LibCategoryLabel(i, c);
        name->setObjectName(QStringLiteral("CatN%1").arg(i));
        // Names sit at x 481 and y = 65 + 20·i. Category 0 starts bold at 13 px, the rest at 12
        // px, and showCategory later restyles them.
        name->setGeometry(481, 65 + 20 * i, 170, 18);
        name->setText(QStringLiteral("-"));
        QFont f = name->font();
        f.setPixelSize(i == 0 ? 13 : 12);
        f.setBold(i == 0);
        name->setFont(f);
        setLabelColour(name, Qt::white);
        // A press on a name shows that category. A program drop on a name goes to dropOnCategory
        // with the drag's tag.
        connect(name, &LibCategoryLabel::pressed, this, [this](int cat) { selectCategoryLabel(cat); });
        connect(name, &LibCategoryLabel::programsDropped, this,
                [this](int cat, const QByteArray& tag) { dropOnCategory(cat, tag); });
        m_catN[size_t(i)] = name;

        auto* count = new QLabel(QStringLiteral("-"), c);
        count->setObjectName(QStringLiteral("CatNu%1").arg(i));
        count->setGeometry(660, libCountTop(i), 34, 13);
        QFont cf = count->font();
        cf.setPixelSize(11);
        count->setFont(cf);
        count->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setLabelColour(count, Qt::white);
        // Presses on count labels are caught in eventFilter, where they move the arrow and choose
        // the target category.
        count->installEventFilter(this);
        m_catNu[size_t(i)] = count;
    }

    // The two lists.
    auto makeList = [c](const char* name, QRect r) {
        auto* list = new toolkit::ListBox(c);
        list->setObjectName(QString::fromLatin1(name));
        list->setGeometry(r);
        list->setSelection(toolkit::ListBox::Selection::Extended);
        list->setRowHeightPx(kLibRowHeight);
        list->setDragEnabled(true);
        list->setDropIndicatorShown(false);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Letters typed while the librarian is in front play the piano, also after a
        // click on a row has given a list the focus.
        list->setTypedKeysPassOn(true);
        list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // The cell background comes from Lib_CellBack, drawn from the cell's top-left corner.
        list->paintCell = [](QPainter& g, const toolkit::ListBox::Cell& cell) {
            g.save();
            g.translate(cell.rect.topLeft());
            Additions_Module::Lib_CellBack(g, cell.rect.width(), cell.rect.height());
            g.restore();
        };
        // The colour is found by letting Lib_CellText set a pen on a 1 x 1 scratch painter and
        // then reading that pen's colour. The first selected row is passed so the painter can mark
        // it.
        list->textColor = [list](const toolkit::ListBox::Cell& cell) -> std::optional<QColor> {
            QImage scratch(1, 1, QImage::Format_ARGB32);
            QPainter g(&scratch);
            Additions_Module::Lib_CellText(g, cell.row, libFirstSelected(list), cell.column);
            return g.pen().color();
        };
        return list;
    };
    // The library list starts 18 pixels high; Set_Libra_Height later sizes it to its rows.
    m_lbGrid = makeList("LbGrid", QRect(735, 66, 261, 18));
    m_lbGrid->setColumns({QStringLiteral("No."), QStringLiteral("Program")}, {70, 200});
    m_prGrid = makeList("PrGrid", QRect(10, 65, 398, 538));
    // The fourth column has width 0 and holds the slot number that selectedSlots reads.
    m_prGrid->setColumns({QStringLiteral("No."), QStringLiteral("Program"), QStringLiteral("Category"), QString()},
                         {80, 190, 200, 0});
    setTabOrder(m_lbGrid, m_prGrid);

    connect(m_prGrid, &toolkit::ListBox::rowSelectionChanged, this, [this] {
        // Selection changes are ignored while GONOT is set. Otherwise the first selected row is
        // applied.
        if (Declarations::GONOT) return;
        const int row = selectedBankRow();
        if (row >= 0) Change_BankSelection(row);
    });
    connect(m_lbGrid, &toolkit::ListBox::rowSelectionChanged, this, [this] {
        if (Declarations::GONOT) return;
        const int row = selectedLibRow();
        if (row >= 0) Change_LibSelection(row);
    });
    connect(m_prGrid, &QAbstractItemView::doubleClicked, this, [this] { RenameB(); });
    connect(m_lbGrid, &QAbstractItemView::doubleClicked, this, [this] { RenameL(); });
    m_prGrid->cellClicked = [this](int, int, const QPoint& pos, bool contextual) {
        // Every click resets drag_prg_count. A click on a disabled list is swallowed. A plain
        // click returns false, and a context click opens the bank menu at the click's screen
        // position.
        Program_Module::drag_prg_count = 0;
        if (!m_prGrid->isEnabled()) return true;
        if (!contextual) return false;
        showBankMenu(m_prGrid->viewport()->mapToGlobal(pos));
        return true;
    };
    m_lbGrid->cellClicked = [this](int, int, const QPoint& pos, bool contextual) {
        Program_Module::drag_prg_count = 0;
        if (!m_lbGrid->isEnabled()) return true;
        if (!contextual) return false;
        showLibraryMenu(m_lbGrid->viewport()->mapToGlobal(pos));
        return true;
    };
    m_prGrid->dragRows = [this](const QList<int>&) -> QByteArray {
        Program_Module::drag_prg_count = 0;
        bool stored = false;
        // Each selected slot is handed to DragProgram. The tag "Bank Preset" depends only on what
        // the last call returned, and without it the drag carries no data.
        for (int slot : selectedSlots())
            if (slot >= 0 && slot <= 98) stored = Program_Module::DragProgram(&EVL_PROG[size_t(Cur_Bank)][size_t(slot)]);
        return stored ? QByteArray("Bank Preset") : QByteArray();
    };
    m_lbGrid->dragRows = [this](const QList<int>& rows) -> QByteArray {
        const QModelIndex current = m_lbGrid->currentIndex();
        // Only one program is dragged: the current row, or failing that the first dragged row.
        // DragPosition keeps its position for the single-row move in dropOnCategory.
        const int row = current.isValid() ? current.row() : (rows.isEmpty() ? -1 : rows.first());
        if (row < 0) return {};
        const int position = int(m_lbGrid->cell(row, 2).toDouble());
        if (!Program_Module::DragProgram(At(Cur_Cat, position))) return {};
        DragPosition = position;
        return QByteArray("Lib Panel");
    };
    // Program drops are routed by their tag in dropOnBankList and dropOnLibraryList.
    m_prGrid->programDropped = [this](int) { dropOnBankList(m_prGrid->droppedPayload()); };
    m_lbGrid->programDropped = [this](int) { dropOnLibraryList(m_lbGrid->droppedPayload()); };
    // The bank list takes bank files, which load into Cur_Bank. The library list takes library
    // files.
    m_prGrid->setFileDropTypes({Orv_FileTypes::TRZ_ProgramBank()});
    m_prGrid->fileDropped = [this](const QString& path, int) {
        File_Manager::Drop_File(path, 0, QStringLiteral("BankData"), Cur_Bank);
    };
    m_lbGrid->setFileDropTypes({Orv_FileTypes::TRZ_Library()});
    m_lbGrid->fileDropped = [](const QString& path, int) {
        File_Manager::Drop_File(path, 0, QStringLiteral("Library"), 0);
    };

    // The library-to-library arrow.
    m_ss = new QPushButton(c);
    m_ss->setObjectName(QStringLiteral("SSCommand1_2"));
    m_ss->setGeometry(699, 68, 30, 14);
    m_ss->setFocusPolicy(Qt::NoFocus);
    m_ss->setFlat(true);
    // The arrow's height follows the count label last pressed; its click moves the selection to
    // Cur_MoveTo.
    m_ss->setIcon(QIcon(QPixmap::fromImage(_x_ArrowRedLeft::ArrowRedLeft())));
    m_ss->setIconSize(QSize(24, 10));
    connect(m_ss, &QPushButton::clicked, this, [this] { ArrowB_Action(2); });

    // Bank buttons and the top row.
    auto vek = [c, this](const QString& caption, int left, int top, int width) {
        auto* b = new VekBut(c);
        b->setGeometry(left, top, width, 18);
        b->SetMe(caption, 9999, 202);
        (void)this;
        return b;
    };
    // Bank buttons are 40 pixels apart, except the last, which is 41.
    static const int kBankLefts[10] = {10, 50, 90, 130, 170, 210, 250, 290, 330, 371};
    for (int i = 0; i < 10; ++i) {
        VekBut* b = vek(QString(), kBankLefts[i], 46, 38);
        b->setObjectName(QStringLiteral("ButB%1").arg(i));
        b->Index = i;
        b->SetCaption(Zuruzov_DA1_Module::Get_Bank_Name_sp(i));
        connect(b, &VekBut::Changed, this, [this, i] { ButB_Changed(i); });
        m_butB[size_t(i)] = b;
    }
    struct Top {
        int index, left, width;
        const char* caption;
    };
    // Each index picks the action in PushBB_Changed and the slot in m_pushBB. Index 4 has no
    // button.
    static const Top kTop[] = {{1, 10, 64, "Load"},       {2, 76, 64, "Save"},   {3, 142, 64, "Receive"},
                               {0, 505, 149, "Add Current Program"}, {7, 668, 64, "New"}, {5, 734, 64, "Load"},
                               {6, 800, 64, "Save"},      {8, 866, 64, "Import"}};
    for (const Top& t : kTop) {
        VekBut* b = vek(QString(), t.left, 3, t.width);
        b->setObjectName(QStringLiteral("PushBB%1").arg(t.index));
        b->Index = t.index;
        b->SetCaption(QString::fromLatin1(t.caption));
        const int index = t.index;
        connect(b, &VekBut::Changed, this, [this, index] { PushBB_Changed(index); });
        m_pushBB[size_t(t.index)] = b;
    }
    m_pushTRN = vek(QString(), 208, 3, 64);
    m_pushTRN->setObjectName(QStringLiteral("PushTRN"));
    m_pushTRN->SetCaption(QStringLiteral("Transmit"));
    connect(m_pushTRN, &VekBut::Changed, this, [this] { Window_Menus::Menu_Transmit_Bank(Cur_Bank); });
    m_pushEdB = vek(QStringLiteral("Edit"), 339, 3, 64);
    m_pushEdB->setObjectName(QStringLiteral("PushEdB"));
    m_pushEdB->setToolTip(QStringLiteral("Edit Program from the Bank"));
    connect(m_pushEdB, &VekBut::Changed, this, [this] { EditFromBank(); });
    m_pushEdL = vek(QStringLiteral("Edit"), 932, 3, 64);
    m_pushEdL->setObjectName(QStringLiteral("PushEdL"));
    m_pushEdL->setToolTip(QStringLiteral("Edit Program from Library"));
    connect(m_pushEdL, &VekBut::Changed, this, [this] { EditFromLibrary(); });

    m_bankCap = new QLabel(QStringLiteral("Banks:"), c);
    m_bankCap->setGeometry(11, 26, 69, 15);
    setLabelColour(m_bankCap, Qt::white);
    QFont bf = m_bankCap->font();
    bf.setPixelSize(13);
    m_bankCap->setFont(bf);

    m_catArr = new QLabel(c);
    m_catArr->setObjectName(QStringLiteral("CatArr"));
    m_catArr->setGeometry(465, 68, 12, 12);
    m_catArr->setPixmap(QPixmap::fromImage(_x_libarr::libarr()).scaled(12, 12));

    // Its Value makes a bank selection go to the edit buffer, in Change_BankSelection.
    m_autoBLD = new LedCheckClassLb(c);
    m_autoBLD->setObjectName(QStringLiteral("AutoBLD"));
    m_autoBLD->setGeometry(142, 26, 130, 14);
    m_autoBLD->Caption = QStringLiteral("Use Loaded Data");
    m_autoBLD->tSize = 10;
    m_autoBLD->setToolTip(QStringLiteral("If enabled, selected programs in the bank will be automatically sent to DA-1 "
                                         "edit buffer instead of changing programs in the bank."));
    // Its Value makes a library selection go to the edit buffer, in Change_LibSelection.
    m_autoLAA = new LedCheckClassLb(c);
    m_autoLAA->setObjectName(QStringLiteral("AutoLAA"));
    m_autoLAA->setGeometry(734, 26, 116, 16);
    m_autoLAA->Caption = QStringLiteral("Auto Audition");
    m_autoLAA->tSize = 10;
    m_autoLAA->setToolTip(
        QStringLiteral("If enabled, selected library programs will be sent to automatically to DA-1 edit buffer, "));

    for (int i = 0; i < 2; ++i) {
        auto* a = new ArrowButton(c);
        a->setObjectName(QStringLiteral("ArrowB%1").arg(i));
        // Arrow 0, the upper one, runs bank-to-library moves. Arrow 1, the lower one, runs
        // library-to-bank moves. The loop index is the case in ArrowB_Action.
        a->setGeometry(422, i == 0 ? 93 : 255, 34, 140);
        a->Facing = i == 0 ? 1 : 0;
        connect(a, &ArrowButton::Action, this, [this, i] { ArrowB_Action(i); });
        m_arrowB[size_t(i)] = a;
    }
}

void LibrarianWindow::Event_Open() {
    MenuBars::setItemText(this, QStringLiteral("FileLoadAllZov208Data"), QStringLiteral(" Load All Vavede DA-1 Data"));
    MenuBars::setItemText(this, QStringLiteral("FileSaveAllZov208Data"), QStringLiteral(" Save All Vavede DA-1 Data"));
    // Win_Lib 1 marks the librarian as opened; SaveAtQuit saves only when it is set.
    Declaration_Module::Win_Lib = 1;
    // The third column has width 0 and holds each row's position in its category.
    m_lbGrid->setColumns({QStringLiteral("No."), QStringLiteral("Program"), QString()}, {70, 200, 0});
    for (int i = 0; i < 26; ++i) m_catN[size_t(i)]->setText(CatLabel[size_t(i)]);
    m_catN[0]->setText(QStringLiteral("Library (Not Assigned)"));
    showCounts();
    // Labels and counts are set up before the autosave is loaded, and the bank list is filled
    // after it.
    const QString cut = Librarian::PreLoad_Lib();
    ResizeMe();
    Bank_DisplayAll();
    // A load cut short by full categories is told once the window is up.
    if (!cut.isEmpty()) QTimer::singleShot(0, this, [cut] { ProtocolHooks::messageBox(cut); });
}

void LibrarianWindow::Event_Activate() {
    // Skips one refresh and clears the flag; see the "FileReplaceFactory" entry.
    if (BlockMe) {
        BlockMe = false;
        return;
    }
    m_prGrid->setEnabled(true);
    m_lbGrid->setEnabled(true);
    // The bank list is rebuilt with its updates off, so it is repainted once. Cur_SPr is then
    // selected while a BusyGuard lives.
    m_prGrid->setUpdatesEnabled(false);
    Bank_DisplayAll();
    m_prGrid->setUpdatesEnabled(true);
    {
        Declarations::BusyGuard busy;
        m_prGrid->setListIndex(Program_Module::Cur_SPr);
    }
    // The focus goes back to the drawing surface so typed keys play the piano.
    m_content->setFocus();
}

void LibrarianWindow::Event_Deactivate() {
    m_prGrid->setEnabled(false);
    m_lbGrid->setEnabled(false);
}

void LibrarianWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    // A deactivation while a popup is open is ignored, so a context menu does not disable the
    // lists behind it.
    if (isActiveWindow())
        Event_Activate();
    else if (!QApplication::activePopupWidget())
        Event_Deactivate();
}

void LibrarianWindow::closeEvent(QCloseEvent* event) {
    // Closing only hides: the library is written at quit, by the shutdown sequence.
    event->ignore();
    hide();
}

void LibrarianWindow::keyPressEvent(QKeyEvent* event) {
    // Every key that produces text plays a note. The event is then ignored so it can travel on.
    if (!event->text().isEmpty()) Key_Piano_Module::PlayNoteON(event->text());
    event->ignore();
}

bool LibrarianWindow::eventFilter(QObject* watched, QEvent* event) {
    // A press on a count label moves the arrow to that label's height, makes its category the move
    // target, and is consumed there.
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 26; ++i)
            if (watched == m_catNu[size_t(i)]) {
                m_ss->move(m_ss->x(), m_catNu[size_t(i)]->y());
                Cur_MoveTo = i;
                return true;
            }
    return QMainWindow::eventFilter(watched, event);
}

void LibrarianWindow::Event_MouseDown(int x, int y) {
    // A hit needs x strictly inside the arrow's column and y within the 16 pixels below a count
    // label's top.
    if (!(m_ss->x() < x && x < m_ss->x() + m_ss->width())) return;
    for (int i = 0; i < 26; ++i) {
        const int t = m_catNu[size_t(i)]->y();
        if (t < y && y < t + 16) {
            m_ss->move(m_ss->x(), t);
            Cur_MoveTo = i;
            return;
        }
    }
}

void LibrarianWindow::ResizeMe() {
    if (!m_prGrid) return;
    // The bank list keeps its width and reaches down to kLibBottomMargin above the surface's
    // bottom, never below 0 high.
    m_prGrid->resize(m_prGrid->width(), std::max(0, m_content->height() - m_prGrid->y() - kLibBottomMargin));
    Set_Libra_Height();
}

void LibrarianWindow::Set_Libra_Height() {
    // The wanted height is rows·22 + 24. For example, 10 rows want 244. When less than the space
    // left, the list is exactly that tall without a scroll bar; otherwise it fills the space and
    // scrolls.
    const int available = m_content->height() - m_lbGrid->y() - kLibBottomMargin;
    const int wanted = m_lbGrid->rowCount() * kLibRowHeight + 24;
    if (wanted < available) {
        m_lbGrid->resize(m_lbGrid->width(), wanted);
        m_lbGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        m_lbGrid->resize(m_lbGrid->width(), std::max(0, available));
        m_lbGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

void LibrarianWindow::bankRowText(int r) {
    // Only the name and category cells change. The number and the hidden slot column stay as
    // Bank_DisplayAll set them.
    TRZ_program& p = EVL_PROG[size_t(Cur_Bank)][size_t(r)];
    m_prGrid->setCell(r, 1, Librarian::NameOf(p));
    m_prGrid->setCell(r, 2, p.Data.size() == TRZ_program::kSize ? p.Category() : QString());
}

void LibrarianWindow::Bank_DisplayAll() {
    QList<QStringList> rows;
    // Each of the 99 rows is rebuilt. The category is shown only for whole records, and the last,
    // hidden column is the slot number.
    for (int r = 0; r < 99; ++r) {
        TRZ_program& p = EVL_PROG[size_t(Cur_Bank)][size_t(r)];
        rows.append({Zuruzov_DA1_Module::FormatPrg(Cur_Bank, r), Librarian::NameOf(p),
                     p.Data.size() == TRZ_program::kSize ? p.Category() : QString(), QString::number(r)});
    }
    m_prGrid->setAllRows(rows);
    const QString bank = libBankLabel(Cur_Bank);
    const std::pair<const char*, const char*> texts[] = {{"BankLoadUserBankData", "Load to Bank "},
                                                         {"BankSaveUserBankDataAs", "Save Bank "},
                                                         {"mnuTR", "Transmit Bank "},
                                                         {"mnuRC", "Receive Bank "}};
    // The four bank menu items name the bank on show. For example, bank 0 gives "Load to Bank U1".
    for (auto [name, text] : texts) MenuBars::setItemText(this, QString::fromLatin1(name), QString::fromLatin1(text) + bank);
}

// ---------------------------------------------------------------- library view

void LibrarianWindow::showCounts() {
    for (int i = 0; i < 26; ++i) m_catNu[size_t(i)]->setText(CountText(i));
}

void LibrarianWindow::showCountLabel(int category) {
    if (category >= 0 && category < 26) m_catNu[size_t(category)]->setText(CountText(category));
}

void LibrarianWindow::showCategory(int category) {
    // A category outside 0..25 is ignored. Otherwise the shown category's name turns bold at 13 px
    // and all others plain at 12 px.
    if (category < 0 || category >= 26) return;
    for (int i = 0; i < 26; ++i) {
        QFont f = m_catN[size_t(i)]->font();
        f.setBold(i == category);
        f.setPixelSize(i == category ? 13 : 12);
        m_catN[size_t(i)]->setFont(f);
    }
    m_lbGrid->setUpdatesEnabled(false);
    // The small arrow moves to the shown category's name, 4 pixels lower.
    m_catArr->move(m_catArr->x(), m_catN[size_t(category)]->y() + 4);
    const auto& list = LIB_PRG[size_t(category)];
    QList<QStringList> rows;
    rows.reserve(qsizetype(list.size()));
    for (int j = 0; j < int(list.size()); ++j) rows.append(libRowCells(j, list[size_t(j)]));
    m_lbGrid->setAllRows(rows);
    showCountLabel(category);
    Set_Libra_Height();
    m_lbGrid->setUpdatesEnabled(true);
}

// This only switches the list's repainting, used around long runs of additions.
void LibrarianWindow::setListVisible(bool visible) { m_lbGrid->setUpdatesEnabled(visible); }

void LibrarianWindow::row(int bank, int program) {
    // Only the bank this window lists; the editor's current bank may be another.
    if (bank != Cur_Bank || program < 0 || program >= m_prGrid->rowCount()) return;
    bankRowText(program);
}

// The 64-bit values are narrowed to int before the store is asked.
TRZ_program* LibrarianWindow::program(int64_t category, int64_t position) {
    return At(int(category), int(position));
}

void LibrarianWindow::setRowName(int64_t r, const QString& name) {
    // Only the name column of a library row that exists is changed.
    if (r >= 0 && r < m_lbGrid->rowCount()) m_lbGrid->setCell(int(r), 1, name);
}

// ---------------------------------------------------------------- selection

int LibrarianWindow::selectedBankRow() const { return libFirstSelected(m_prGrid); }
int LibrarianWindow::selectedLibRow() const { return libFirstSelected(m_lbGrid); }
std::vector<int> LibrarianWindow::selectedPositions() const { return libColumnValues(m_lbGrid, 2); }
std::vector<int> LibrarianWindow::selectedSlots() const { return libColumnValues(m_prGrid, 3); }

void LibrarianWindow::Change_BankSelection(int r) {
    if (r < 0 || m_prGrid->rowCount() == 0 || Declarations::GONOT) return;
    // The slot comes from the hidden column and becomes both Cur_SPr and Cur_InBank. Without
    // AutoBLD the device selects that program; with it, the stored record goes to the edit buffer
    // if OK() accepts it.
    const int p = int(m_prGrid->cell(r, 3).toDouble());
    Program_Module::Cur_SPr = p;
    Cur_InBank = p;
    if (!m_autoBLD->Value) {
        Program_Module::SelectPrg(Cur_Bank, p);
        return;
    }
    TRZ_program& stored = EVL_PROG[size_t(Cur_Bank)][size_t(std::clamp(p, 0, 98))];
    if (!stored.OK()) return;
    Declarations::BusyGuard busy;
    ZZZZZ::Send_Edit_Program(stored, false);
}

void LibrarianWindow::Change_LibSelection(int r) {
    if (r < 0 || m_lbGrid->rowCount() == 0) return;
    const int q = int(m_lbGrid->cell(r, 2).toDouble());
    // Nothing is sent unless Auto Audition is on, and then only a record that exists and passes
    // OK().
    if (!m_autoLAA->Value) return;
    TRZ_program* p = At(Cur_Cat, q);
    if (!p || !p->OK()) return;
    Declarations::BusyGuard busy;
    ZZZZZ::Send_Edit_Program(*p, Declaration_Module::LIVEEDIT);
}

void LibrarianWindow::ButB_Changed(int bank) {
    // The editor's selected bank and the listed bank change together.
    Program_Module::Cur_SBn = bank;
    Cur_Bank = bank;
    Bank_DisplayAll();
}

void LibrarianWindow::PushBB_Changed(int index) {
    // Cases 5 and 8 both import a library, case 4 does nothing, and the bank save suggests a name
    // with "Bank".
    switch (index) {
    case 0: Libra_AddCurrent(); break;
    case 1: File_Manager::Load_Single_Bank_As(Cur_Bank, QString()); break;
    case 2:
        File_Manager::Save_Single_Bank_As(Cur_Bank, QStringLiteral("Vavede DA-1 Bank ") + Window_Menus::GetBankName(Cur_Bank));
        break;
    case 3: BankReceive::instance().ShowMe(Cur_Bank + 1); break;
    case 5:
    case 8: File_Manager::Load_Library_Import_As(QString()); break;
    case 6: File_Manager::Save_Library_As(QString()); break;
    case 7: Librarian::NewLibrary(); break;
    default: break;
    }
}

void LibrarianWindow::ArrowB_Action(int index) {
    // Each arrow, even the library-to-library one, needs a selected bank row.
    if (selectedBankRow() < 0) return;
    switch (index) {
    case 0: Librarian::MoveFromBankToLib(Cur_Bank, selectedSlots()); break;
    case 1:
        // The first selected bank row is the first slot written.
        if (selectedLibRow() >= 0) Librarian::MoveFromLibToBank(Cur_Bank, selectedBankRow(), selectedPositions());
        break;
    case 2:
        // The target is the category last chosen with the move arrow.
        if (selectedLibRow() >= 0) Librarian::MoveFromLibToLib(selectedPositions(), Cur_MoveTo);
        break;
    default: break;
    }
}

void LibrarianWindow::CopyFromBank() {
    Librarian::CopyFromBank(Cur_Bank, selectedSlots());
    // Both paste items are enabled after a copy, even when nothing was copied.
    for (const char* name : {"BankPaste", "mnuLPaste"})
        if (QAction* a = MenuBars::item(this, QString::fromLatin1(name))) a->setEnabled(true);
}

void LibrarianWindow::mnuLCopyAction() { Librarian::CopyFromLib(selectedPositions()); }
void LibrarianWindow::mnuLDelAction() { Librarian::DeleteFromLib(selectedPositions()); }

void LibrarianWindow::RenameB() {
    // The slot renamed is Cur_SPr, set by the last applied bank selection, not necessarily the
    // first selected row.
    if (m_prGrid->rowCount() == 0 || selectedBankRow() < 0) return;
    const int p = std::clamp(Program_Module::Cur_SPr, 0, 98);
    renwin::Set_Rename(EVL_PROG[size_t(Cur_Bank)][size_t(p)], Cur_Bank, p, QStringLiteral("BN"));
}

void LibrarianWindow::RenameL() {
    const int r = selectedLibRow();
    if (r < 0) return;
    const int q = int(m_lbGrid->cell(r, 2).toDouble());
    if (TRZ_program* p = At(Cur_Cat, q)) renwin::Set_Rename(*p, Cur_Cat, q, QStringLiteral("LL"));
}

// Without a selected bank row the slot is -1, so nothing is pasted.
void LibrarianWindow::PasteTo_Bank() { Librarian::PasteTo_Bank(Cur_Bank, selectedBankRow(), libWriteStatus()); }

void LibrarianWindow::EditFromLibrary() {
    const int r = selectedLibRow();
    if (r < 0) return;
    TRZ_program* p = At(Cur_Cat, int(m_lbGrid->cell(r, 2).toDouble()));
    if (!p) return;
    // The program is sent to the edit buffer, the librarian hides, and the editor is shown when
    // its hook is set.
    ZZZZZ::Send_Edit_Program(*p, true);
    hide();
    if (App::ShowEditor) App::ShowEditor();
}

void LibrarianWindow::EditFromBank() {
    // The editor's current bank and program are used, each clamped to its range, rather than the
    // list's selection.
    const int bank = std::clamp(Program_Module::Cur_SBn, 0, 9), p = std::clamp(Program_Module::Cur_SPr, 0, 98);
    ZZZZZ::Send_Edit_Program(EVL_PROG[size_t(bank)][size_t(p)], true);
    hide();
    if (App::ShowEditor) App::ShowEditor();
}

void LibrarianWindow::showBankMenu(const QPoint& global) {
    // The Copy text's range starts at the first selected row and spans as many rows as are
    // selected, capped at the last row. For example, three rows selected from 10 give "10... to
    // 12".
    const int first = std::max(0, selectedBankRow());
    const int n = int(m_prGrid->selectedRows().size());
    const int last = std::min(first + n - 1, m_prGrid->rowCount() - 1);
    // Rename and Initialize act on Cur_InBank's slot, clamped to 0..98.
    const int slot = std::clamp(Cur_InBank, 0, 98);
    const QString slotText = Zuruzov_DA1_Module::FormatPrg(Cur_Bank, slot) + QStringLiteral("  ") +
                             Librarian::NameOf(EVL_PROG[size_t(Cur_Bank)][size_t(slot)]);
    const QStringList items = {QStringLiteral("Copy: ") + Librarian::String_ProgramRange(Cur_Bank, first, Cur_Bank, last),
                               QStringLiteral("Paste: ") + Librarian::String_CopyRange(true),
                               QStringLiteral("Rename: ") + slotText, QStringLiteral("Initialize: ") + slotText};
    // The chosen item's index picks the action; any other result does nothing.
    switch (Program_Module::PopMenu(items, global.x(), global.y())) {
    case 0: CopyFromBank(); break;
    case 1: PasteTo_Bank(); break;
    case 2: RenameB(); break;
    case 3: Librarian::InitializeProgram(Cur_Bank, slot); break;
    default: break;
    }
}

void LibrarianWindow::showLibraryMenu(const QPoint& global) {
    const QStringList items = {QStringLiteral("Copy"),   QStringLiteral("Paste"), QStringLiteral("Cut"),
                               QStringLiteral("Delete"), QStringLiteral("Rename"), QStringLiteral("-"),
                               QStringLiteral("Select All")};
    // Item 5 is a separator. Item 6 selects every row one by one.
    switch (Program_Module::PopMenu(items, global.x(), global.y())) {
    case 0: mnuLCopyAction(); break;
    case 1: Librarian::PasteToLib(); break;
    case 2:
        mnuLCopyAction();
        mnuLDelAction();
        break;
    case 3: mnuLDelAction(); break;
    case 4: RenameL(); break;
    case 6:
        for (int r = 0; r < m_lbGrid->rowCount(); ++r) m_lbGrid->setRowSelected(r, true);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- drops

namespace {
// The drag list holds something when its first entry has data.
bool libDragListHolds() { return !Declaration_Module::drag_prg.empty() && !Declaration_Module::drag_prg[0].Data.isNull(); }
bool libIsCopyTag(const QByteArray& tag) {
    // These tags copy their programs; "Lib Panel" moves them.
    return tag == "Bank Preset" || tag == "Top Offspring" || tag == "The Kid";
}
}  // namespace

void LibrarianWindow::dropOnBankList(const QByteArray& tag) {
    if (!libDragListHolds()) return;
    // Library rows are written from the first selected bank row on, with the status window.
    // Offspring go into Cur_InBank's slot without a question. A "Bank Preset" dropped here does
    // nothing.
    if (tag == "Lib Panel") {
        Librarian::Drop_FromLibToBank(Cur_Bank, selectedBankRow(), selectedPositions(), libWriteStatus());
    } else if (tag == "Top Offspring" || tag == "The Kid") {
        ZZZZZ::Send_Write_Program(Declaration_Module::drag_prg[0], Cur_Bank, std::clamp(Cur_InBank, 0, 98));
    }
}

void LibrarianWindow::dropOnLibraryList(const QByteArray& tag) {
    // Only copied programs are taken; a library drag onto its own list does nothing.
    if (!libDragListHolds() || !libIsCopyTag(tag)) return;
    Librarian::AddDragged(Cur_Cat);
}

void LibrarianWindow::dropOnCategory(int category, const QByteArray& tag) {
    if (!libDragListHolds()) return;
    // Copied programs are added to the category and the drag count is reset.
    if (libIsCopyTag(tag)) {
        Librarian::AddDragged(category);
        Program_Module::drag_prg_count = 0;
        return;
    }
    // Library rows move only to another category and only with a selection.
    if (tag != "Lib Panel" || category == Cur_Cat) return;
    const std::vector<int> positions = selectedPositions();
    if (positions.empty()) return;
    Program_Module::drag_prg_count = 0;
    if (positions.size() == 1) {
        // The program the drag carries: the row where it began.
        if (Append(Declaration_Module::drag_prg[0], category)) Libra_DeleteItem(DragPosition, Cur_Cat);
        showCountLabel(category);
        Libra_DisplayCat(Cur_Cat);
        return;
    }
    // Several rows move through MoveFromLibToLib, which deletes only the rows the target took.
    Librarian::MoveFromLibToLib(positions, category);
}

void LibrarianWindow::selectCategoryLabel(int category) {
    Libra_DisplayCat(category);
    // Every category opens at its top row.
    m_lbGrid->scrollToTop();
}

// ---------------------------------------------------------------- bank names

namespace {
QPointer<BankPreview> g_bankPreview;
QPointer<MsgTr> g_msgTr;
}  // namespace

BankPreview* BankPreview::instance() {
    if (!g_bankPreview) g_bankPreview = new BankPreview;
    return g_bankPreview;
}

BankPreview::BankPreview() {
    setObjectName(QStringLiteral("BankPreview"));
    // The preview is deleted on close, so instance() makes a new one the next time it is used.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowTitle(QStringLiteral("Program Bank Names"));
    setFixedSize(497, 385);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    static const int kLefts[5] = {38, 98, 158, 218, 278};
    for (int i = 0; i < 10; ++i) {
        auto* b = new QPushButton(i < 5 ? QStringLiteral("U - %1").arg(i + 1) : QStringLiteral("F - %1").arg(i - 4), this);
        b->setObjectName(QStringLiteral("VekBut%1").arg(i));
        // "U - 1".."U - 5" form the top row at y 10 and "F - 1".."F - 5" the row at y 34, five
        // across at 60-pixel steps.
        b->setGeometry(kLefts[i % 5], i < 5 ? 10 : 34, 60, 22);
        b->setFont(arial);
        // A bank button lists that bank with the check boxes' current states.
        connect(b, &QPushButton::clicked, this,
                [this, i] { m_text->setPlainText(Librarian::PrintBank(i, m_num->isChecked(), m_cat->isChecked())); });
        m_banks[size_t(i)] = b;
    }
    m_user = new QPushButton(QStringLiteral("All User Banks"), this);
    m_user->setGeometry(362, 10, 115, 22);
    m_factory = new QPushButton(QStringLiteral("All Factory Banks"), this);
    m_factory->setGeometry(362, 34, 115, 22);
    m_text = new QTextEdit(this);
    m_text->setGeometry(38, 71, 308, 294);
    m_text->setAcceptRichText(false);
    m_text->setTabChangesFocus(true);
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPixelSize(12);
    m_text->setFont(courier);
    m_num = new QCheckBox(QStringLiteral("Include numbers"), this);
    m_num->setGeometry(362, 100, 117, 20);
    m_num->setChecked(true);
    m_cat = new QCheckBox(QStringLiteral("Include categories"), this);
    m_cat->setGeometry(362, 132, 125, 20);
    QFont system = m_num->font();
    system.setPixelSize(12);
    m_num->setFont(system);
    m_cat->setFont(system);
    // The design's widths cut the captions in most fonts: each box is as wide as its
    // caption needs, and both move left together where the window's edge would cut one.
    const auto needed = [](QCheckBox* box) { return std::max(box->width(), box->sizeHint().width()); };
    // The left edge is max(text box right + 8, min(x, width - needed)). For example, with the
    // text's right edge at 345 and a caption needing 140 in the 497-wide window, both boxes start
    // at 357.
    const int left = std::max(m_text->geometry().right() + 8,
                              std::min({m_num->x(), width() - needed(m_num), width() - needed(m_cat)}));
    for (QCheckBox* box : {m_num, m_cat}) box->setGeometry(left, box->y(), needed(box), box->height());
    m_copy = new QPushButton(QStringLiteral("Copy to clipboard"), this);
    m_copy->setGeometry(372, 285, 117, 22);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry(434, 343, 55, 22);
    for (QPushButton* b : {m_user, m_factory, m_copy, m_ok}) b->setFont(arial);
    toolkit::setWindowKeys(*this, m_ok);
    connect(m_user, &QPushButton::clicked, this,
            [this] { m_text->setPlainText(Librarian::PrintBanks(0, m_num->isChecked(), m_cat->isChecked())); });
    connect(m_factory, &QPushButton::clicked, this,
            [this] { m_text->setPlainText(Librarian::PrintBanks(5, m_num->isChecked(), m_cat->isChecked())); });
    connect(m_cat, &QCheckBox::toggled, this, [this, courier](bool on) {
        // With categories the text is Courier; without them it is the application font. The text
        // starts in Courier while the box is unchecked.
        m_text->setFont(on ? courier : QApplication::font());
    });
    connect(m_copy, &QPushButton::clicked, this, [this] {
        if (QClipboard* c = QApplication::clipboard()) c->setText(m_text->toPlainText());
    });
    // OK closes, and closing deletes, the preview.
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);
}

MsgTr* MsgTr::instance() {
    if (!g_msgTr) g_msgTr = new MsgTr;
    return g_msgTr;
}
bool MsgTr::exists() { return !g_msgTr.isNull(); }

// It is a tool window of the librarian when one exists, and it is deleted on close, so instance()
// makes it anew.
MsgTr::MsgTr() : QWidget(g_librarianWindow, Qt::Tool) {
    setObjectName(QStringLiteral("MsgTr"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowTitle(QStringLiteral("-"));
    // Wide enough for the slot and the whole 20-character name.
    resize(360, 64);
    setMinimumSize(64, 64);
    m_stat = new QLabel(QStringLiteral("-"), this);
    m_stat->setGeometry(10, 14, 340, 20);
    m_stat->setAlignment(Qt::AlignCenter);
    QFont f = m_stat->font();
    f.setPixelSize(12);
    m_stat->setFont(f);
}

namespace MBANK {
LibrarianWindow* MBANK() { return MBANK_instance(); }
bool exists() { return !g_librarianWindow.isNull(); }
void ShowMe() {
    // The librarian is made and opened first if there is none.
    LibrarianWindow* w = MBANK();
    w->show();
    w->raise();
    w->activateWindow();
}
bool SaveAtQuit() {
    // Saves only when the librarian was opened. The flag is cleared, so a second call answers true
    // without writing again.
    if (Declaration_Module::Win_Lib <= 0) return true;
    Declaration_Module::Win_Lib = 0;
    return Librarian::PreSave_Lib();
}
}  // namespace MBANK
