/*
 * Shows the phantom banks window: a bank list above a program grid, with a status label, two
 * buttons and a File/Edit/MIDI menu bar whose items call Phantom_Module and File_Manager. When the
 * store asks for rows to be redrawn, the row methods here write the store's texts into the two
 * list boxes, so what the rows show is decided by the store. A single instance is kept in
 * g_phanSnd, and closing the window only hides it. A change of the selected bank row goes through
 * ChangePhanBank. Clicks, double-clicks, drops and context-menu choices on the grid set
 * PhantomProg and then run the matching store command.
 */
#include "stores/win/PhanSnd.h"
#include "stores/win/StoreRowsLinks.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/win/App.h"
#include "core/win/CellPainters.h"
#include "editor/ModPop.h"
#include "files/File_Manager.h"
#include "performance/Key_Piano_Module.h"
#include "protocol/Program_Module.h"
#include "protocol/ZZZZZ.h"
#include "ui/menus/MenuBuilder.h"
#include "ui/menus/MenuDispatcher.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/DrawnControl.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/PianoKeys.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/ProgramDrag.h"
#include "ui/toolkit/Seams.h"

namespace {

// Becomes null when the window is deleted, so PhanSnd_ then builds a new one.
QPointer<PhanSnd> g_phanSnd;

// Rows that share a name, such as LoadFromProgramBank, differ by their last field, 0..9, which
// their handler in AddMenuHandlers receives and checks.
constexpr menus::Kind kPhanPlain = menus::Kind::Plain;
// The window's bar: File, Edit, MIDI (the items with empty text are left out).
constexpr menus::Row kPhanBarRows[] = {
    {"UntitledMenu2", "", "", kPhanPlain, "", -1},
    {"FileMenu", "&File", "", kPhanPlain, "", -1},
    {"FileLoadBankData", "Load Bank Data", "Cmd+L", kPhanPlain, "FileMenu", -1},
    {"FileSaveAs", "Save As", "Cmd+S", kPhanPlain, "FileMenu", -1},
    {"FileLoadFrom", "Load From", "", kPhanPlain, "FileMenu", -1},
    {"LoadFromProgramBank", "Program Bank U-1", "", kPhanPlain, "FileLoadFrom", 0},
    {"LoadFromProgramBank", "Program Bank U-2", "", kPhanPlain, "FileLoadFrom", 1},
    {"LoadFromProgramBank", "Program Bank U-3", "", kPhanPlain, "FileLoadFrom", 2},
    {"LoadFromProgramBank", "Program Bank U-4", "", kPhanPlain, "FileLoadFrom", 3},
    {"LoadFromProgramBank", "Program Bank U-5", "", kPhanPlain, "FileLoadFrom", 4},
    {"UntitledMenu1", "-", "", kPhanPlain, "FileLoadFrom", -1},
    {"LoadFromProgramBank", "Program Bank F1", "", kPhanPlain, "FileLoadFrom", 5},
    {"LoadFromProgramBank", "Program Bank F2", "", kPhanPlain, "FileLoadFrom", 6},
    {"LoadFromProgramBank", "Program Bank F3", "", kPhanPlain, "FileLoadFrom", 7},
    {"LoadFromProgramBank", "Program Bank F4", "", kPhanPlain, "FileLoadFrom", 8},
    {"LoadFromProgramBank", "Program Bank F5", "", kPhanPlain, "FileLoadFrom", 9},
    {"UntitledSeparator1", "-", "", kPhanPlain, "FileLoadFrom", -1},
    {"LoadFromGeneticsTopOffSpring", "Genetics Top OffSpring", "Cmd+G", kPhanPlain, "FileLoadFrom", -1},
    {"UntitledMenu8", "", "", kPhanPlain, "FileLoadFrom", -1},
    {"UntitledMenu0", "-", "", kPhanPlain, "FileMenu", -1},
    {"FileClose", "Close", "Cmd+W", kPhanPlain, "FileMenu", -1},
    {"UntitledMenu7", "", "", kPhanPlain, "FileMenu", -1},
    {"EditMenu", "&Edit", "", kPhanPlain, "", -1},
    {"EditCopyX", "Copy Program", "Cmd+C", kPhanPlain, "EditMenu", -1},
    {"EditPaste", "Paste Program", "Cmd+V", kPhanPlain, "EditMenu", -1},
    {"EditRename", "Rename", "Cmd+N", kPhanPlain, "EditMenu", -1},
    {"UntitledSeparator", "-", "", kPhanPlain, "EditMenu", -1},
    {"EditInsterInitialProgram", "Insert Initial Program", "Cmd+I", kPhanPlain, "EditMenu", -1},
    {"EditClearBank", "Remove Bank", "Cmd+Shift+Option+R", kPhanPlain, "EditMenu", -1},
    {"UntitledMenu6", "", "", kPhanPlain, "EditMenu", -1},
    {"MIDIMenu", "MIDI", "", kPhanPlain, "", -1},
    {"MIDIDumpBanktoBank", "Dump Bank to Bank U1", "", kPhanPlain, "MIDIMenu", 0},
    {"MIDIDumpBanktoBank", "Dump Bank to Bank U2", "", kPhanPlain, "MIDIMenu", 1},
    {"MIDIDumpBanktoBank", "Dump Bank to Bank U3", "", kPhanPlain, "MIDIMenu", 2},
    {"MIDIDumpBanktoBank", "Dump Bank to Bank U4", "", kPhanPlain, "MIDIMenu", 3},
    {"MIDIDumpBanktoBank", "Dump Bank to Bank U5", "", kPhanPlain, "MIDIMenu", 4},
    {"UntitledSeparator0", "-", "", kPhanPlain, "MIDIMenu", -1},
    {"MIDIDumpBanktoBank", "Dump Bank to Bank F1", "", kPhanPlain, "MIDIMenu", 5},
    {"MIDIDumpBanktoBank", "Dump Bank to Bank F2", "", kPhanPlain, "MIDIMenu", 6},
    {"MIDIDumpBanktoBank", "Dump Bank to Bank F3", "", kPhanPlain, "MIDIMenu", 7},
    {"MIDIDumpBanktoBank", "Dump Bank to Bank F4", "", kPhanPlain, "MIDIMenu", 8},
    {"MIDIDumpBanktoBank", "Dump Bank to Bank F5", "", kPhanPlain, "MIDIMenu", 9},
    {"UntitledMenu5", "", "", kPhanPlain, "MIDIMenu", -1},
    {"UntitledMenu4", "", "", menus::Kind::Application, "MIDIMenu", -1},
    {"UntitledMenu3", "", "", kPhanPlain, "", -1},
};

// Paints the window's content: a dark look in the light appearance.
class PhanContent : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        // The dark appearance keeps the default background.
        if (Additions_Module::isDarkAppearance()) return;
        QPainter g(this);
        g.fillRect(rect(), toolkit::rgb(0x0B0B0B));
    }
};

// Example: three clipboard entries named A, B and C give "Paste A...C". An entry without a whole
// block shows as an empty name.
QString phanPasteText() {
    const int n = Declaration_Module::COPY_PROG_COUNT;
    const auto& clip = Declaration_Module::COPY_PRG;
    auto nameOf = [&](int i) {
        return i >= 0 && i < int(clip.size()) && clip[size_t(i)].Data.size() == TRZ_program::kSize ? clip[size_t(i)].Name()
                                                                                                   : QString();
    };
    if (n <= 0) return QStringLiteral("Paste");
    if (n == 1) return QStringLiteral("Paste ") + nameOf(0);
    return QStringLiteral("Paste ") + nameOf(0) + QStringLiteral("...") + nameOf(n - 1);
}

}  // namespace

// Creates and shows the window on first use; later calls return it as it is, without showing it.
PhanSnd* PhanSnd::PhanSnd_() {
    if (!g_phanSnd) {
        g_phanSnd = new PhanSnd;
        g_phanSnd->show();
    }
    return g_phanSnd.data();
}

PhanSnd* PhanSnd::existing() { return g_phanSnd.data(); }

// With no window nothing is written and the quit goes on; otherwise the result of writing the list
// decides.
bool PhanSnd::saveListAtQuit() { return !g_phanSnd || Phantom_Module::ReadWritePHAN(QStringLiteral("W")); }

PhanSnd::PhanSnd() : QMainWindow(nullptr) {
    g_phanSnd = this;  // the store reaches the rows while the window is still opening
    setWindowTitle(QStringLiteral("Phantom Program Banks"));
    setMinimumSize(300, 120);
    setMaximumSize(32000, 32000);
    setFocusPolicy(Qt::StrongFocus);
    auto* d = new menus::Dispatcher(this);
    d->setObjectName(QStringLiteral("menuDispatcher"));
    AddMenuHandlers();
    setMenuBar(menus::build(kPhanBarRows, d, this));
    CreateControls();
    toolkit::openTree(this);
    resize(460, 384 + menuBar()->sizeHint().height());

    // Opening: nothing on show yet, the rows, the list file, then bank 0.
    Phantom_Module::mPhantomBank = -1;
    // Bank rows read "1." to "99.". pathList_Change turns the number before the dot back into a
    // bank index, so the labels must keep this form.
    for (int b = 0; b < Phantom_Module::kBanks; ++b) m_paths->addRow({QString::number(b + 1) + '.', QString(), QString()});
    // Slot rows read "S01" to "S99". LPrGrid_CellClick reads the digits after "S" to set
    // PhantomProg.
    for (int s = 0; s < Phantom_Module::kSlots; ++s)
        m_grid->addRow({QStringLiteral("S") + QString::number(s + 1).rightJustified(2, '0'), QString(), QString(), QString()});
    // Read once the rows exist, since LogPhantomPath fills bank rows through bankRow.
    Phantom_Module::ReadWritePHAN(QStringLiteral("R"));
    m_paths->setListIndex(0);
    ResizeMe();
}

void PhanSnd::CreateControls() {
    m_content = new PhanContent(this);
    setCentralWidget(m_content);
    m_grid = new toolkit::ListBox(m_content);
    m_grid->setGeometry(8, 124, 445, 254);
    m_grid->setColumns({"No.", "Program", "Category", "Send"}, {38, 160, 172, 55});
    m_grid->setFont(QFont(QStringLiteral("Helvetica"), 11));
    m_grid->setRowHeightPx(22);
    m_grid->setSelection(toolkit::ListBox::Selection::Extended);
    m_paths = new toolkit::ListBox(m_content);
    m_paths->setGeometry(8, 30, 445, 93);
    m_paths->setColumns({"Bank", "File", "Path"}, {38, 160, 227});
    m_paths->setRowHeightPx(22);
    m_paths->setSelection(toolkit::ListBox::Selection::Single);
    // Every key typed in the window plays the piano, whichever list has the focus.
    for (toolkit::ListBox* list : {m_grid, m_paths}) list->setTypedKeysPassOn(true);
    m_stat = new QLabel(QStringLiteral("-"), m_content);
    m_stat->setGeometry(234, 3, 219, 20);
    m_stat->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
    // Single shot of one second: the status text clears one second after the timer is started.
    m_timerStat.setInterval(1000);
    m_timerStat.setSingleShot(true);
    connect(&m_timerStat, &QTimer::timeout, this, [this] { m_stat->setText(QString()); });
    m_add = new VekBut(m_content);
    m_add->setBounds(8, 6, 147, 18);
    m_edit = new VekBut(m_content);
    m_edit->setBounds(160, 6, 55, 18);
    m_edit->setToolTip(QStringLiteral("Edit Program from the Bank"));
    connect(m_add, &VekBut::OpenMe, this, [this] { m_add->SetMe(QStringLiteral("ADD CURRENT PROGRAM"), 9999, 202); });
    connect(m_edit, &VekBut::OpenMe, this, [this] { m_edit->SetMe(QStringLiteral("EDIT"), 9999, 202); });
    connect(m_add, &VekBut::Changed, this, &PhanSnd::ButAdd_Changed);
    connect(m_edit, &VekBut::Changed, this, &PhanSnd::ButEdit_Changed);
    connect(m_paths, &toolkit::ListBox::rowSelectionChanged, this, &PhanSnd::pathList_Change);

    // In the light appearance the bank list gets dark cells and white text; the dark appearance
    // keeps the list's own colours.
    m_paths->paintCell = [](QPainter& g, const toolkit::ListBox::Cell& c) {
        if (!Additions_Module::isDarkAppearance()) g.fillRect(c.rect, toolkit::rgb(0x242424));
    };
    m_paths->textColor = [](const toolkit::ListBox::Cell&) -> std::optional<QColor> {
        if (Additions_Module::isDarkAppearance()) return std::nullopt;
        return toolkit::rgb(0xFFFFFF);
    };
    // Alternating row shades in the light appearance. Column 3 also draws the send picture in
    // every row.
    m_grid->paintCell = [](QPainter& g, const toolkit::ListBox::Cell& c) {
        if (!Additions_Module::isDarkAppearance())
            g.fillRect(c.rect, toolkit::rgb(c.row % 2 == 0 ? 0x353535 : 0x242424));
        if (c.column == 3) g.drawImage(c.rect.topLeft() + QPoint(2, 2), _x_SendPh_up::SendPh_up());
    };
    m_grid->textColor = [](const toolkit::ListBox::Cell& c) -> std::optional<QColor> {
        const bool dark = Additions_Module::isDarkAppearance();
        if (!dark && c.selected) return QColor(0, 0, 0);
        switch (c.column) {
        case 0: return toolkit::rgb(0xEEC139);
        case 1: return dark ? std::nullopt : std::optional<QColor>(toolkit::rgb(0xFFFFFF));
        case 2: return toolkit::rgb(0x6098D7);
        default: return std::nullopt;
        }
    };
    // A plain click returns what LPrGrid_CellClick decided. A contextual click always claims the
    // click and opens the menu.
    m_grid->cellClicked = [this](int row, int column, const QPoint&, bool contextual) {
        const bool claimed = LPrGrid_CellClick(row, column, contextual);
        if (!contextual) return claimed;
        ContextualMenu();  // below the last row too, on the current slot
        return true;
    };
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { LPrGrid_DoubleClick(); });
    connect(m_grid, &toolkit::ListBox::cellTextEdited, this, [](int row, int, const QString& text) {
        Phantom_Module::RenameInPlace(row, text);
    });
    // The name followed the keys; Escape takes it back, and the bank's changed mark
    // with it. Either way the row shows what the slot now holds.
    connect(m_grid, &toolkit::ListBox::cellEditFinished, this, [this](int row, int, const QString&, bool accepted) {
        // Cleared before the checks, so an old snapshot is never used twice. If the bank or the
        // edited row changed meanwhile, nothing is restored.
        const int bank = m_beforeEdit.bank;
        m_beforeEdit.bank = -1;
        if (bank != Phantom_Module::PhantomBank || row != lastRow) return;
        TRZ_program& program = Phantom_Module::PHANP[size_t(bank)][size_t(row)];
        // On Escape the name stored before editing comes back, and so does the changed flag from
        // then, undoing RenameInPlace's mark.
        if (!accepted && program.OK()) {
            program.SetNameStored(m_beforeEdit.name);
            Phantom_Module::PhantomBankChg[size_t(bank)] = m_beforeEdit.bankChanged;
        }
        Phantom_Module::PhanList(bank, row);
    });
    m_grid->programDropped = [this](int) { LPrGrid_Drop(m_grid->droppedPayload()); };
}

void PhanSnd::AddMenuHandlers() {
    auto* d = findChild<menus::Dispatcher*>(QStringLiteral("menuDispatcher"), Qt::FindDirectChildrenOnly);
    using Phantom_Module::PhantomBank;
    // Wraps a command that ignores the menu index and always reports the item as handled. The
    // index handlers below return false for indices outside 0..9.
    auto plain = [](std::function<void()> f) {
        return [f = std::move(f)](int) {
            f();
            return true;
        };
    };
    d->add({
        {"FileSaveAs", plain([] { File_Manager::Save_Phantom_Bank_As(Phantom_Module::PhantomBank, QString()); }), {}},
        {"LoadFromProgramBank",
         [](int i) {
             if (i < 0 || i > 9) return false;
             File_Manager::LoadFromBankToPhantom(i, Phantom_Module::PhantomBank);
             return true;
         },
         {}},
        {"LoadFromGeneticsTopOffSpring", plain([] { Phantom_Module::LoadTopOffspring(); }), {}},
        {"EditPaste", plain([this] { mnuPaste(); }), {}},
        {"EditRename", plain([this] { mnuRename(); }), {}},
        {"EditInsterInitialProgram", plain([] { Phantom_Module::InstertInitialPrograms(); }), {}},
        {"EditClearBank", plain([] { Phantom_Module::ClearPhantomBank(Phantom_Module::PhantomBank); }), {}},
        {"MIDIDumpBanktoBank",
         [](int i) {
             if (i < 0 || i > 9) return false;
             Phantom_Module::DumpPhantomBank(i, Phantom_Module::PhantomBank);
             return true;
         },
         {}},
        {"FileClose", plain([this] { hide(); }), {}},
        {"EditCopyX", plain([this] { mnuCopy(); }), {}},
        {"FileLoadBankData", plain([] { File_Manager::Load_Bank_Phantom_As(Phantom_Module::PhantomBank, QString()); }), {}},
    });
}

void PhanSnd::ResizeMe() {
    // The grid fills down to 16 pixels above the bottom, and both lists keep the same side margin.
    // Example: content 460×384 gives h = 384 − 124 − 16 = 244.
    const int h = m_content->height() - m_grid->y() - 16;
    // A low window keeps one row of the grid instead of a grid of no height.
    m_paths->resize(m_content->width() - 2 * m_paths->x(), m_paths->height());
    m_grid->resize(m_paths->width(), std::max(h, 22 + m_grid->horizontalHeader()->height()));
}

void PhanSnd::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (m_grid) ResizeMe();
}

void PhanSnd::closeEvent(QCloseEvent* e) {
    // Only hides, so the window and its state are still there for the next PhanSnd_.
    e->ignore();
    hide();
}

void PhanSnd::keyPressEvent(QKeyEvent* e) {
    // Typed keys play the piano and are then ignored, so they travel on to the parent.
    toolkit::keyToPiano(e);
    e->ignore();
}

void PhanSnd::pathList_Change() {
    // m_restoring blocks the change made by selectBankRow. GONOT blocks changes while
    // ButEdit_Changed is sending a program.
    if (m_restoring || Declarations::GONOT) return;
    const int row = m_paths->listIndex();
    if (row < 0) return;
    // Example: the label "12." gives 12 − 1 = 11.
    Phantom_Module::ChangePhanBank(m_paths->cell(row, 0).section('.', 0, 0).toInt() - 1);
}

void PhanSnd::selectBankRow(int bank) {
    m_restoring = true;
    m_paths->setListIndex(bank);
    m_restoring = false;
}

void PhanSnd::programRow(int slot) {
    // Slots outside the grid's rows are ignored.
    if (slot < 0 || slot >= m_grid->rowCount()) return;
    m_grid->setCell(slot, 1, Phantom_Module::rowName(slot));
    m_grid->setCell(slot, 2, Phantom_Module::rowCategory(slot));
}

void PhanSnd::allProgramRows() {
    // One repaint for the whole bank rather than one per cell.
    m_grid->setUpdatesEnabled(false);
    for (int s = 0; s < m_grid->rowCount(); ++s) programRow(s);
    m_grid->setUpdatesEnabled(true);
}

void PhanSnd::bankRow(int bank) {
    if (bank < 0 || bank >= m_paths->rowCount()) return;
    m_paths->setCell(bank, 1, Phantom_Module::PhantomFile[size_t(bank)]);
    m_paths->setCell(bank, 2, Phantom_Module::PhantomPath[size_t(bank)]);
}

void PhanSnd::setProgramListVisible(bool visible) { m_grid->setUpdatesEnabled(visible); }

// PhantomProg comes from the row label, so "S07" gives 7 − 1 = 6. A contextual click stops there,
// so the menu acts on that slot. On a valid slot, the Category column opens the category popup and
// the Send column sends the program, with status text in m_stat.
bool PhanSnd::LPrGrid_CellClick(int row, int column, bool contextual) {
    if (Declarations::GONOT || row < 0 || row >= Phantom_Module::kSlots) return false;
    Phantom_Module::PhantomProg = m_grid->cell(row, 0).mid(1).toInt() - 1;
    if (contextual) return true;
    const int slot = Phantom_Module::PhantomProg;
    TRZ_program& p = Phantom_Module::PHANP[size_t(Phantom_Module::PhantomBank)][size_t(slot)];
    if (!p.OK()) return false;
    if (column == 2) {
        const int64_t category = ModPop::SetCategory();
        if (category >= 0) Phantom_Module::SetSlotCategory(slot, int(category));
    } else if (column == 3) {
        SendStoreProgram(p, m_stat, m_timerStat);
    }
    Key_Piano_Module::Set_Silence();
    return false;
}

// lastRow and m_beforeEdit keep the row, the bank, the old name and the changed flag, so
// cellEditFinished can undo an edit ended by Escape.
void PhanSnd::LPrGrid_DoubleClick() {
    const int row = m_grid->listIndex();
    if (row < 0 || row >= Phantom_Module::kSlots) return;
    if (!Phantom_Module::PHANP[size_t(Phantom_Module::PhantomBank)][size_t(row)].OK()) return;
    lastRow = row;
    const int bank = Phantom_Module::PhantomBank;
    m_beforeEdit = {bank, Phantom_Module::PHANP[size_t(bank)][size_t(row)].Name(),
                    Phantom_Module::PhantomBankChg[size_t(bank)]};
    // The instrument keeps 16 characters of a name: the editor takes no more, so the
    // stored name is what was typed.
    m_grid->editCell(row, 1, 16);
}

// A payload of "bank row", with bank 0..9 and row below kPrograms, drops that program from the
// bank store: "3 17" drops EVL_PROG[3][17]. Otherwise, when Win_GENE is 1, the two named payloads
// drop entry drag_prg_count − 1 of drag_prg.
void PhanSnd::LPrGrid_Drop(const QByteArray& payload) {
    const QList<QByteArray> parts = payload.split(' ');
    bool ok1 = false, ok2 = false;
    const int bank = parts.size() == 2 ? parts[0].toInt(&ok1) : -1;
    const int row = parts.size() == 2 ? parts[1].toInt(&ok2) : -1;
    if (ok1 && ok2 && bank >= 0 && bank <= 9 && row >= 0 && row < Declaration_Module::kPrograms) {
        Phantom_Module::DropProgram(Declaration_Module::EVL_PROG[size_t(bank)][size_t(row)]);
        return;
    }
    if (Declaration_Module::Win_GENE == 1 && (payload == "The Kid" || payload == "Top Offspring")) {
        const int64_t n = Program_Module::drag_prg_count;
        const auto& list = Declaration_Module::drag_prg;
        if (n >= 1 && n <= int64_t(list.size())) Phantom_Module::DropProgram(list[size_t(n - 1)]);
    }
}

// Shows PhantomProg as two digits, so 6 gives "06", followed by the name when the slot holds a
// whole block.
QString PhanSnd::slotLabel() const {
    const int slot = Phantom_Module::PhantomProg;
    const TRZ_program& p = Phantom_Module::PHANP[size_t(Phantom_Module::PhantomBank)][size_t(slot)];
    return QString::number(slot).rightJustified(2, '0') + ' ' + (p.Data.size() == TRZ_program::kSize ? p.Name() : QString());
}

// Copy and Rename name the slot only when it holds a whole block; Initialize always names it.
QStringList PhanSnd::contextMenuTexts() const {
    const int slot = Phantom_Module::PhantomProg;
    const bool valid =
        Phantom_Module::PHANP[size_t(Phantom_Module::PhantomBank)][size_t(slot)].Data.size() == TRZ_program::kSize;
    const QString label = slotLabel();
    return {valid ? "Copy " + label : QStringLiteral("Copy"), phanPasteText(),
            valid ? "Rename " + label : QStringLiteral("Rename"), QStringLiteral("-"), "Initialize " + label};
}

void PhanSnd::ContextualMenu() {
    const QStringList texts = contextMenuTexts();
    // Tags 1 to 4 pick the commands in ContextualMenuAction. The separator carries tag 0, which
    // does nothing.
    const QList<toolkit::MenuEntry> entries{{texts[0], 1}, {texts[1], 2}, {texts[2], 3}, {texts[3], 0}, {texts[4], 4}};
    if (const auto chosen = toolkit::popUpMenu(entries, QCursor::pos())) ContextualMenuAction(*chosen);
}

void PhanSnd::ContextualMenuAction(int tag) {
    switch (tag) {
    case 1: mnuCopy(); break;
    case 2: mnuPaste(); break;
    case 3: mnuRename(); break;
    case 4: mnuInit(); break;
    default: break;
    }
}

void PhanSnd::mnuCopy() { Phantom_Module::CopySlots(m_grid->selectedRows()); }

void PhanSnd::mnuPaste() { Phantom_Module::PasteSlots(); }

void PhanSnd::mnuRename() {
    TRZ_program& p = Phantom_Module::PHANP[size_t(Phantom_Module::PhantomBank)][size_t(Phantom_Module::PhantomProg)];
    if (!p.OK()) return;
    // The bank is marked changed before the rename window opens, whether or not a rename follows.
    Phantom_Module::PhantomBankChg[size_t(Phantom_Module::PhantomBank)] = true;
    renwin::Set_Rename(p, Phantom_Module::PhantomBank, Phantom_Module::PhantomProg, QStringLiteral("PH"));
}

void PhanSnd::mnuInit() { Phantom_Module::InitSlot(); }

void PhanSnd::ButAdd_Changed() { Phantom_Module::AddCurrentProgram(); }

void PhanSnd::ButEdit_Changed() {
    TRZ_program& p = Phantom_Module::PHANP[size_t(Phantom_Module::PhantomBank)][size_t(Phantom_Module::PhantomProg)];
    if (!p.OK()) return;
    // A copy is sent with GONOT set, so the list handlers ignore events during the send. The
    // window then hides and the editor is shown.
    const TRZ_program program = p;
    Declarations::GONOT = true;
    ZZZZZ::Send_Edit_Program(program, true);
    Declarations::GONOT = false;
    hide();
    App::ShowEditor();
}
