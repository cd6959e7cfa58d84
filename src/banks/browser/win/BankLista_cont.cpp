#include "banks/browser/win/BankLista_cont.h"

#include <QPainter>
#include <QResizeEvent>
#include <cmath>

#include "banks/browser/Bank_Module.h"
#include "banks/browser/win/BankBrowserHooks.h"
#include "core/Declaration_Module.h"
#include "core/win/WindowHelpers.h"
#include "protocol/Program_Module.h"
#include "ui/toolkit/Drawing.h"

BankLista_cont::BankLista_cont(QWidget* parent) : DrawnControl(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Background and titles change only with the size: drawn once per size, so a grid's
    // repaint does not tile the whole strip again.
    setAutoClear(false);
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
    m_paintedSize = QSize();  // the titles follow the grids
    // The grids opened first and have their row height now; a size given before that
    // could not fit them.
    fitGridHeights();
    DrawnControl::openMe();
}

void BankLista_cont::paintMe(QPainter& g) {
    if (m_paintedSize == size()) return;
    m_paintedSize = size();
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
