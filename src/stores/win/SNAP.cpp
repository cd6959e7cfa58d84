/*
 * Runs the single Snapshots window: a four-column grid that mirrors QSnapShots::SnapPrg row for
 * row, with buttons and menus to send, edit, rename, categorise, copy, paste, save, load and clear
 * snapshots. The store reports changes through rowAdded and cleared. Handlers that act on a row
 * map it back to its snapshot by reading the one-based number in column 0 and subtracting one,
 * then check it with validSnap. CurSnap carries the snapshot last clicked from the click to the
 * context menu and rename. Closing only hides the window, so its grid and state last until it is
 * shown again.
 */
#include "stores/win/SNAP.h"
#include "stores/win/StoreRowsLinks.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/win/App.h"
#include "core/win/CellPainters.h"
#include "core/win/WindowHelpers.h"
#include "editor/ModPop.h"
#include "files/File_Manager.h"
#include "performance/Key_Piano_Module.h"
#include "protocol/ZZZZZ.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/PianoKeys.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/WindowKeys.h"

namespace {
// A QPointer becomes null if the window is destroyed, so SNAP_ then builds a fresh one.
QPointer<SNAP> g_snapWindow;
}

SNAP* SNAP::SNAP_() {
    // The constructor records itself in g_snapWindow, which is what makes the return below
    // non-null.
    if (!g_snapWindow) Declaration_Module::CenterWithSize(new SNAP, App::MainWindow());
    return g_snapWindow.data();
}

// Never creates the window; callers such as StoreRowsLinks::snapList get null and skip the
// refresh.
SNAP* SNAP::existing() { return g_snapWindow.data(); }

SNAP::SNAP() : QWidget(nullptr, Qt::Window) {
    g_snapWindow = this;
    setWindowTitle(QStringLiteral("Snapshots"));
    // The width is fixed at 387, and the height can grow from 312.
    setMinimumSize(387, 312);
    setMaximumSize(387, 32000);
    setFocusPolicy(Qt::StrongFocus);

    m_grid = new toolkit::ListBox(this);
    m_grid->setGeometry(8, 27, 371, 355);
    m_grid->setColumns({"No.", "Program", "Category", "Send"}, {38, 160, 100, 55});
    m_grid->setRowHeightPx(20);
    m_grid->setFont(QFont(QStringLiteral("Helvetica"), 12));
    m_grid->setSelection(toolkit::ListBox::Selection::Single);
    m_grid->setPaintBelowLastRow(true);  // striped down to the bottom, an empty list too
    // Every key typed in the window plays the piano: the list leaves typed keys to it,
    // and the buttons take no focus that would make Space a click.
    m_grid->setTypedKeysPassOn(true);
    m_file = new QPushButton(QStringLiteral("File"), this);
    m_file->setGeometry(8, 3, 60, 18);
    m_file->setFocusPolicy(Qt::NoFocus);
    m_stat = new QLabel(QStringLiteral("-"), this);
    m_stat->setGeometry(80, 1, 172, 20);
    m_stat->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
    m_edit = new QPushButton(QStringLiteral("Edit"), this);
    m_edit->setGeometry(256, 3, 56, 20);
    m_edit->setFocusPolicy(Qt::NoFocus);
    m_send = new QPushButton(QStringLiteral("Send"), this);
    m_send->setGeometry(322, 3, 56, 20);
    m_send->setFocusPolicy(Qt::NoFocus);
    toolkit::setWindowKeys(*this, m_send);
    // Single-shot: each start clears the status line one second later. SendStoreProgram starts it.
    m_timerStat.setInterval(1000);
    m_timerStat.setSingleShot(true);
    connect(&m_timerStat, &QTimer::timeout, this, [this] { m_stat->setText(QString()); });

    connect(m_file, &QPushButton::clicked, this, [this] {
        const QList<toolkit::MenuEntry> entries{
            {QStringLiteral("Save Programs"), 1}, {QStringLiteral("Load Programs"), 2}, {QStringLiteral("-"), 0},
            {QStringLiteral("Clear the list"), 3}};
        // A dismissed menu yields no tag, so nothing runs. Tags 1 to 3 match the cases in
        // FileMenuAction.
        if (const auto chosen = toolkit::popUpMenu(entries, QCursor::pos())) FileMenuAction(*chosen);
    });
    connect(m_edit, &QPushButton::clicked, this, &SNAP::PushEdit_Action);
    connect(m_send, &QPushButton::clicked, this, &SNAP::SendOne);
    connect(m_grid, &toolkit::ListBox::rowSelectionChanged, this, &SNAP::SnGrid_Change);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { SnGrid_DoubleClick(); });
    // Every change of the name text is stored at once. RenameOne finds the snapshot from the
    // selected row, not the edited one.
    connect(m_grid, &toolkit::ListBox::cellTextEdited, this, [this](int, int column, const QString& text) {
        if (column == 1) RenameOne(text);
    });
    // The name followed the keys; Escape takes it back. Either way the row shows what
    // the snapshot now holds.
    connect(m_grid, &toolkit::ListBox::cellEditFinished, this,
            [this](int row, int column, const QString&, bool accepted) {
                const int index = m_grid->cell(row, 0).toInt() - 1;
                // Only the name edit opened by SnGrid_DoubleClick counts, which is the row it
                // stored in lastrow.
                if (column != 1 || row != lastrow || !validSnap(index)) return;
                if (!accepted) QSnapShots::SnapPrg[size_t(index)].SetNameStored(m_nameBeforeEdit);
                SnapList(index);
            });
    // A plain click returns SnGrid_CellClick's result, which is false on every path for such
    // clicks. A context click always claims the click and opens a three-entry menu.
    m_grid->cellClicked = [this](int row, int column, const QPoint&, bool contextual) {
        const bool claimed = SnGrid_CellClick(row, column, contextual);
        if (!contextual) return claimed;
        // Below the last row too: in an empty list it is the only way to paste.
        const QStringList t = contextMenuTexts();
        const QList<toolkit::MenuEntry> entries{{t[0], 1}, {t[1], 2}, {t[2], 3}};
        if (const auto chosen = toolkit::popUpMenu(entries, QCursor::pos())) ContextualMenuAction(*chosen);
        return true;
    };
    // In the light appearance, rows alternate by parity: even rows get 0x353535 and odd rows
    // 0x242424. Only rows holding a snapshot get the Send icon, so the striping painted below the
    // last row stays blank.
    m_grid->paintCell = [](QPainter& g, const toolkit::ListBox::Cell& c) {
        if (!Additions_Module::isDarkAppearance())
            g.fillRect(c.rect, toolkit::rgb(c.row % 2 == 0 ? 0x353535 : 0x242424));
        if (c.column == 3 && c.row < QSnapShots::SnapPrgCount)
            g.drawImage(c.rect.topLeft() + QPoint(2, 2), _x_SendPh_up::SendPh_up());
    };
    // Returning nullopt leaves the list's default colour. In the light appearance a selected row
    // overrides every column with black.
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

    // Opening: rows for every snapshot taken so far; from now on each add brings one.
    Declaration_Module::Win_Open_SN = 1;
    // Row i is built for snapshot i, and SnapList relies on that order to write by index.
    CurSnap = -1;
    m_grid->deleteAllRows();
    for (int i = 0; i < QSnapShots::SnapPrgCount; ++i) {
        m_grid->addRow({QString()});
        SnapList(i);
    }
    resize(387, 389);
}

// The index must lie inside both the count and the vector, and the record must be exactly kSize
// bytes. snapLabel skips this check and relies on its callers having passed it.
bool SNAP::validSnap(int index) const {
    return index >= 0 && index < QSnapShots::SnapPrgCount && index < int(QSnapShots::SnapPrg.size()) &&
           QSnapShots::SnapPrg[size_t(index)].Data.size() == TRZ_program::kSize;
}

// Writes row `index` directly, so rows must follow the store's order. An index past the grid's
// rows is skipped, which is why rowAdded pads first.
void SNAP::SnapList(int index) {
    if (!validSnap(index) || index >= m_grid->rowCount()) return;
    TRZ_program& p = QSnapShots::SnapPrg[size_t(index)];
    m_grid->setCell(index, 0, QString::number(index + 1));
    m_grid->setCell(index, 1, p.Name());
    m_grid->setCell(index, 2, p.Category());
}

// Example: the grid has 3 rows and the store reports index 5. Rows 3, 4 and 5 are added, and only
// row 5 is filled.
void SNAP::rowAdded(int index) {
    while (m_grid->rowCount() <= index) m_grid->addRow({QString()});
    SnapList(index);
}

// Resets CurSnap and lastrow along with the rows, so no index into the old list survives.
void SNAP::cleared() {
    m_grid->deleteAllRows();
    CurSnap = -1;
    lastrow = 0;
}

// Keeps the grid's 8 px side margins and a 14 px bottom gap. At 387×389 the grid is 371 wide and
// 389−27−14 = 348 high.
void SNAP::ResizeMe() { m_grid->resize(width() - 2 * m_grid->x(), height() - m_grid->y() - 14); }

void SNAP::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ResizeMe();
}

void SNAP::paintEvent(QPaintEvent*) {
    if (Additions_Module::isDarkAppearance()) return;
    QPainter g(this);
    g.fillRect(rect(), Qt::black);
}

void SNAP::closeEvent(QCloseEvent* e) {
    // The event is ignored so the window is not closed; SNAP_ shows the same instance again later.
    e->ignore();
    hide();
}

void SNAP::keyPressEvent(QKeyEvent* e) {
    // Every key goes to the piano first, and the event is then left unaccepted.
    toolkit::keyToPiano(e);
    e->ignore();
}

bool SNAP::SnGrid_CellClick(int row, int column, bool contextual) {
    // GONOT is true while SendStoreProgram runs, so clicks that arrive during a send are dropped.
    if (Declarations::GONOT || row < 0 || row >= m_grid->rowCount()) return false;
    // CurSnap is set before the validity check, so for an invalid snapshot the menu falls back to
    // a bare "Copy" and "Rename".
    CurSnap = m_grid->cell(row, 0).toInt() - 1;
    if (contextual) return true;
    if (!validSnap(CurSnap)) return false;
    TRZ_program& p = QSnapShots::SnapPrg[size_t(CurSnap)];
    if (column == 2) {
        // A negative result means no category was chosen, and the snapshot is left unchanged.
        const int64_t category = ModPop::SetCategory();
        if (category >= 0) {
            p.SetCat(int(category));
            SnapList(CurSnap);
        }
    } else if (column == 3) {
        SendStoreProgram(p, m_stat, m_timerStat);
    }
    Key_Piano_Module::Set_Silence();
    return false;
}

// Stores the row and the stored name before opening the editor, so cellEditFinished can match the
// row and restore the name on Escape.
void SNAP::SnGrid_DoubleClick() {
    const int row = m_grid->listIndex();
    if (row < 0) return;
    CurSnap = m_grid->cell(row, 0).toInt() - 1;
    if (!validSnap(CurSnap)) return;
    lastrow = row;
    m_nameBeforeEdit = QSnapShots::SnapPrg[size_t(CurSnap)].Name();
    m_grid->editCell(row, 1, 20);
}

void SNAP::SnGrid_Change() {
    const int row = m_grid->listIndex();
    // No selection: no current snapshot, so nothing acts on a stale index.
    CurSnap = row >= 0 ? m_grid->cell(row, 0).toInt() - 1 : -1;
}

void SNAP::RenameOne(const QString& name) {
    const int row = m_grid->listIndex();
    if (row < 0) return;
    const int index = m_grid->cell(row, 0).toInt() - 1;
    if (validSnap(index)) QSnapShots::SnapPrg[size_t(index)].SetNameA(name);
}

// Precondition: validSnap(CurSnap). The number is CurSnap itself, padded to two digits. Example:
// CurSnap 3 named Pad gives "03 Pad".
QString SNAP::snapLabel() const {
    return QString::number(CurSnap).rightJustified(2, '0') + ' ' + QSnapShots::SnapPrg[size_t(CurSnap)].Name();
}

// With a clipboard count of 1 the paste label is "Paste A". With 3 it is "Paste A...C", the first
// and last names. With 0 it is just "Paste". Invalid clipboard slots give empty names.
QStringList SNAP::contextMenuTexts() const {
    const bool valid = validSnap(CurSnap);
    const int n = Declaration_Module::COPY_PROG_COUNT;
    const auto& clip = Declaration_Module::COPY_PRG;
    auto nameOf = [&](int i) {
        return i >= 0 && i < int(clip.size()) && clip[size_t(i)].Data.size() == TRZ_program::kSize ? clip[size_t(i)].Name()
                                                                                                   : QString();
    };
    QString paste = QStringLiteral("Paste");
    if (n == 1) paste += ' ' + nameOf(0);
    if (n > 1) paste += ' ' + nameOf(0) + QStringLiteral("...") + nameOf(n - 1);
    return {valid ? "Copy " + snapLabel() : QStringLiteral("Copy"), paste,
            valid ? "Rename " + snapLabel() : QStringLiteral("Rename")};
}

void SNAP::ContextualMenuAction(int tag) {
    switch (tag) {
    case 1: mnuCopy(); break;
    case 2: mnuPaste(); break;
    case 3: mnuRename(); break;
    default: break;
    }
}

void SNAP::FileMenuAction(int tag) {
    switch (tag) {
    case 1: File_Manager::Save_Snap_Shots(QString()); break;
    case 2: File_Manager::Load_Snap_Shots(QString()); break;
    case 3: QSnapShots::ClearList(); break;
    default: break;
    }
}

// Needs a valid CurSnap, then fills clipboard slots from 0 with each selected snapshot, up to the
// clipboard's size. If nothing is copied, the count stays unchanged.
void SNAP::mnuCopy() {
    if (!validSnap(CurSnap)) return;
    auto& clip = Declaration_Module::COPY_PRG;
    int count = 0;
    for (int row : m_grid->selectedRows()) {
        const int index = m_grid->cell(row, 0).toInt() - 1;
        if (!validSnap(index) || count >= int(clip.size())) continue;
        // Each slot is reset to a new program before CopyFrom fills it.
        clip[size_t(count)] = TRZ_program();
        clip[size_t(count)].CopyFrom(QSnapShots::SnapPrg[size_t(index)]);
        ++count;
    }
    if (count > 0) Declaration_Module::COPY_PROG_COUNT = count;
}

void SNAP::mnuPaste() {
    const auto& clip = Declaration_Module::COPY_PRG;
    // A copy first: adding may not read the clipboard it is walking.
    const int n = std::min<int>(Declaration_Module::COPY_PROG_COUNT, int(clip.size()));
    // Each clipboard program is appended to the store as a new snapshot. The clipboard count is
    // capped at the vector's size.
    for (int i = 0; i < n; ++i) QSnapShots::AddSnapShot(TRZ_program(clip[size_t(i)]));
}

void SNAP::mnuRename() {
    if (!validSnap(CurSnap)) return;
    // The rename dialog reaches this snapshot and refreshes its row through StoreRowsLinks'
    // snapshotProgram and snapList.
    renwin::Set_Rename(QSnapShots::SnapPrg[size_t(CurSnap)], 0, CurSnap, QStringLiteral("SN"));
}

// Sends a copy of the selected snapshot to the edit buffer, then hides this window and shows the
// editor.
void SNAP::PushEdit_Action() {
    const int row = m_grid->listIndex();
    if (row < 0) return;
    const int index = m_grid->cell(row, 0).toInt() - 1;
    if (!validSnap(index)) return;
    const TRZ_program program = QSnapShots::SnapPrg[size_t(index)];
    ZZZZZ::Send_Edit_Program(program, true);
    hide();
    App::ShowEditor();
}

// Needs some earlier CurSnap, then takes the selected row instead. Unlike SendStoreProgram, it
// passes true rather than LIVEEDIT and leaves GONOT and the timer alone.
void SNAP::SendOne() {
    if (CurSnap < 0) return;
    const int row = m_grid->listIndex();
    if (row < 0) return;  // no selection: nothing to send
    CurSnap = m_grid->cell(row, 0).toInt() - 1;
    if (!validSnap(CurSnap)) return;
    const TRZ_program program = QSnapShots::SnapPrg[size_t(CurSnap)];
    m_stat->setText(QStringLiteral("Sent: ") + program.Name());
    ZZZZZ::Send_Edit_Program(program, true);
}
