#include "banks/browser/win/BankLista_cont.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QUrl>
#include <cmath>

#include "banks/browser/Bank_Module.h"
#include "banks/browser/win/BankBrowserHooks.h"
#include "core/Declaration_Module.h"
#include "core/Orv_FileTypes.h"
#include "core/win/WindowHelpers.h"
#include "files/File_Manager.h"
#include "performance/Key_Piano_Module.h"
#include "protocol/Program_Module.h"
#include "ui/toolkit/Drawing.h"

namespace {

// The first local file of a drop that the given type names, or empty.
QString bankStripDroppedFile(const QMimeData* mime, FileType* type) {
    if (!mime || !mime->hasUrls() || !type) return {};
    for (const QUrl& url : mime->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && type->matches(path)) return path;
    }
    return {};
}

}  // namespace

BankLista_cont::BankLista_cont(QWidget* parent) : DrawnControl(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    for (int i = 0; i < kGrids; ++i) {
        auto* grid = new VekGridCont(this);
        grid->Index = i;
        grid->setObjectName(QStringLiteral("PBGrid"));
        grid->setToolTip(QStringLiteral("To drag programs press on Shift or Control keys."));
        grid->Style = 0;
        grid->setGeometry(kGridStep * i, kGridTop, kGridWidth, 399);
        // Style 0 gives 100 rows; a bank has 99 programs, so the grid keeps to them.
        connect(grid, &VekGridCont::OpenMeHandled, this, [grid](bool& handled) {
            grid->Set_Style(0);
            grid->Rows = kBankRows;
            handled = true;
        });
        connect(grid, &VekGridCont::ValueChanged, this, [this, i](int row) { PBGrid_ValueChanged(i, row); });
        connect(grid, &VekGridCont::Pop, this, [this, i](int row, int, int, int) { PBGrid_Pop(i, row); });
        connect(grid, &VekGridCont::Pop_Menu, this, [this, i](int row, int, int, int) { PBGrid_Pop_Menu(i, row); });
        connect(grid, &VekGridCont::GetCaption, this, [i](int row, int column, QString& text) {
            text = row < kBankRows ? Bank_Module::cellText(i, row, column, Bank_Module::kBankArpMark) : QString();
        });
        // User grids take a dropped program bank file into their bank.
        if (i < 5) grid->installEventFilter(this);
        m_grids[size_t(i)] = grid;
    }
}

VekGridCont* BankLista_cont::PBGrid(int64_t index) const {
    return index >= 0 && index < kGrids ? m_grids[size_t(index)] : nullptr;
}

void BankLista_cont::redrawBank(int bank) {
    VekGridCont* grid = PBGrid(bank);
    if (grid && isVisible()) grid->reDraw(false);
}

void BankLista_cont::openMe() {
    // The bank store was loaded by the editor window before any page opens.
    for (int i = 0; i < kGrids; ++i) m_grids[size_t(i)]->move(kGridStep * i, kGridTop);
    DrawnControl::openMe();
}

void BankLista_cont::paintMe(QPainter& g) {
    Declaration_Module::MakeBackGround(g, width(), height());
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(14);
    f.setBold(true);
    g.setFont(f);
    g.setPen(toolkit::rgb(0xD7D7D7));
    for (int i = 0; i < kGrids; ++i) {
        const QString title =
            i < 5 ? QStringLiteral("USER %1").arg(i + 1) : QStringLiteral("FACTORY %1").arg(i - 4);
        g.drawText(m_grids[size_t(i)]->x() + 4, 16, title);
    }
}

void BankLista_cont::resizeEvent(QResizeEvent* e) {
    DrawnControl::resizeEvent(e);
    fitGridHeights();
}

void BankLista_cont::fitGridHeights() {
    VekGridCont* first = m_grids[0];
    // Before the style is applied there is no row height to divide by.
    if (first->RowHeight <= 0) return;
    const double rows = std::trunc(double(height() - first->y() - 4) / double(first->RowHeight));
    const int h = std::max(0, int(rows) * int(first->RowHeight));
    for (VekGridCont* grid : m_grids) grid->resize(grid->width(), h);
}

void BankLista_cont::keyPressEvent(QKeyEvent* e) {
    Key_Piano_Module::PlayNoteON(e->text());
    e->ignore();
}

void BankLista_cont::PBGrid_ValueChanged(int64_t bank, int row) {
    if (row < 0 || row >= kBankRows) return;
    Program_Module::SelectPrg(bank, row);
}

void BankLista_cont::PBGrid_Pop(int64_t bank, int row) {
    if (row < 0 || row >= kBankRows) return;
    Declaration_Module::PopCatMenu(QStringLiteral("BN"), int(bank), row);
}

void BankLista_cont::PBGrid_Pop_Menu(int64_t bank, int row) {
    const TRZ_program* p = Bank_Module::storedProgram(bank, row);
    if (!p || row >= kBankRows) return;
    BankBrowserHooks::programMenu(p->Name(), bank, row);
}

// ---------------------------------------------------------------- dropped files

void BankLista_cont::dragEnterEvent(QDragEnterEvent* e) {
    if (!bankStripDroppedFile(e->mimeData(), Orv_FileTypes::TRZ_AllData()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void BankLista_cont::dropEvent(QDropEvent* e) {
    const QString path = bankStripDroppedFile(e->mimeData(), Orv_FileTypes::TRZ_AllData());
    if (path.isEmpty()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    File_Manager::Drop_File(path, int(e->dropAction()), QStringLiteral("AllData"), 0);
}

bool BankLista_cont::eventFilter(QObject* watched, QEvent* event) {
    const auto* grid = qobject_cast<VekGridCont*>(watched);
    if (!grid || (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove &&
                  event->type() != QEvent::Drop))
        return DrawnControl::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = bankStripDroppedFile(drop->mimeData(), Orv_FileTypes::TRZ_ProgramBank());
    if (path.isEmpty()) return false;  // the grid's own program drag
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        File_Manager::Drop_File(path, 0, QStringLiteral("BankData"), int(grid->Index));
    return true;
}
