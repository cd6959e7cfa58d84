/*
 * Builds the bank page's category browser: 26 category buttons and ten bank buttons above one
 * program list, plus a status label. Pressing a button calls Bank_Module::Populate_Cat or
 * Populate_Bank with this object as the Bank_Module::ProgramGrid, whose setRows override stores
 * each listed row's bank and program in the grid's BN and PR lists. The status line then shows the
 * button's caption and the PR count. Every grid event (caption, click, category pop, context menu)
 * turns its row back into a slot through rowSlot, so BN and PR are the only state shared between
 * the fill and the grid. openMe empties the lists so nothing is listed before the first press.
 */
#include "banks/browser/win/CatBankCont.h"

#include <QPainter>
#include <QResizeEvent>

#include "banks/browser/win/BankBrowserHooks.h"
#include "core/Categories.h"
#include "core/Declaration_Module.h"
#include "protocol/Program_Module.h"
#include "ui/toolkit/Drawing.h"

namespace {
// Top of the program list; resizeEvent also uses it to fit the list to the height left below.
constexpr int kCatGridTop = 28;

// Banks 0..4 read "U - 1".."U - 5" and banks 5..9 read "F - 1".."F - 5"; for example bank 7 gives
// "F - 3".
QString catBankButtonCaption(int bank) {
    return bank < 5 ? QStringLiteral("U - %1").arg(bank + 1) : QStringLiteral("F - %1").arg(bank - 4);
}
}  // namespace

CatBankCont::CatBankCont(QWidget* parent) : DrawnControl(parent) {
    setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < kCategories; ++i) {
        auto* b = new VekBut(this);
        b->Index = i;
        b->setObjectName(QStringLiteral("ButC"));
        b->Caption = QStringLiteral("BANKS");
        // Categories 0..23 stand in eight rows of three, 27 pixels apart from top 121, and 24 and
        // 25 share the line at 338. For example i = 10 lands in row 3 at top 202, column 1 at left
        // 376.
        const int top = i >= 24 ? 338 : 121 + 27 * (i / 3);
        b->setGeometry(288 + 88 * (i % 3), top, 86, 18);
        // At opening the style is set and the caption is replaced by the category label, so the
        // "BANKS" caption set above is not what shows.
        connect(b, &VekBut::OpenMe, this, [b, i] {
            b->SetMe(QString(), 9999, Prefer_Module::ButStyle_app);
            b->SetCaption(PROG_Lib_Module::CatLabel[size_t(i)]);
        });
        connect(b, &VekBut::Changed, this, [this, i] { ButC_Changed(i); });
        m_cats[size_t(i)] = b;
    }
    m_stat = new QLabel(QStringLiteral("-"), this);
    m_stat->setGeometry(25, 3, 245, 16);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    m_stat->setFont(f);
    m_stat->setStyleSheet(QStringLiteral("color: #E1E1E1; background: transparent;"));
    for (int i = 0; i < kBanks; ++i) {
        auto* b = new VekBut(this);
        b->Index = i;
        b->setObjectName(QStringLiteral("ButB"));
        b->Caption = QStringLiteral("BANKS");
        // Two rows of five, 53 pixels apart: user banks 0..4 at top 33, factory banks 5..9 at top
        // 77.
        b->setGeometry(288 + 53 * (i % 5), i < 5 ? 33 : 77, 50, 18);
        connect(b, &VekBut::OpenMe, this, [b, i] {
            b->SetMe(QString(), 9999, Prefer_Module::ButStyle_app);
            b->SetCaption(catBankButtonCaption(i));
        });
        connect(b, &VekBut::Changed, this, [this, i] { ButB_Changed(i); });
        m_banks[size_t(i)] = b;
    }
    // Not one of the bank grids: its negative index keeps it out of the slot exchange.
    m_grid = new VekGridCont(this);
    m_grid->setObjectName(QStringLiteral("PrGD"));
    m_grid->Style = 0;
    m_grid->setGeometry(20, kCatGridTop, 230, 399);
    m_grid->setFocusPolicy(Qt::StrongFocus);
    // Texts are fetched at each paint; a row that rowSlot rejects paints empty.
    connect(m_grid, &VekGridCont::GetCaption, this, [this](int row, int column, QString& text) {
        int64_t b = 0, p = 0;
        text = rowSlot(row, b, p) ? Bank_Module::cellText(b, p, column, Bank_Module::kListArpMark) : QString();
    });
    connect(m_grid, &VekGridCont::ValueChanged, this, [this](int row) {
        int64_t b = 0, p = 0;
        if (rowSlot(row, b, p)) Program_Module::SelectPrg(b, p);
    });
    connect(m_grid, &VekGridCont::Pop, this, [this](int row, int, int, int) {
        int64_t b = 0, p = 0;
        if (rowSlot(row, b, p)) Declaration_Module::PopCatMenu(QStringLiteral("BN"), int(b), int(p));
    });
    connect(m_grid, &VekGridCont::Pop_Menu, this, [this](int row, int, int, int) {
        int64_t b = 0, p = 0;
        if (!rowSlot(row, b, p)) return;
        // The menu opens only when the slot holds a stored program; an empty slot does nothing.
        if (const TRZ_program* prog = Bank_Module::storedProgram(b, p)) BankBrowserHooks::programMenu(prog->Name(), b, p);
    });
}

// Maps a grid row to its bank and program through the BN and PR lists filled by setRows.
bool CatBankCont::rowSlot(int row, int64_t& bank, int64_t& program) const {
    // Rows is set from the program list alone, so both list sizes are checked as well as Rows.
    if (row < 0 || row >= m_grid->Rows || row >= m_grid->BN.size() || row >= m_grid->PR.size()) return false;
    bank = m_grid->BN[row];
    program = m_grid->PR[row];
    // When this range check fails, bank and program have already been written; callers must use
    // them only on true.
    return bank >= 0 && bank <= 9 && program >= 0 && program <= 98;
}

// Rows takes the program count, and ResetTopIndex scrolls the new list back to its first row.
void CatBankCont::setRows(const QList<int64_t>& banks, const QList<int64_t>& programs) {
    m_grid->BN = banks;
    m_grid->PR = programs;
    m_grid->Rows = programs.size();
    m_grid->ResetTopIndex();
}

// The count is read after the fill, so it is the number of rows just listed, for example "(12)".
void CatBankCont::ButC_Changed(int index) {
    Bank_Module::Populate_Cat(index, *this);
    m_stat->setText(QStringLiteral("Caregory: ") + m_cats[size_t(index)]->Caption + QStringLiteral("   (") +
                    QString::number(m_grid->PR.size()) + QLatin1Char(')'));
}

void CatBankCont::ButB_Changed(int index) {
    Bank_Module::Populate_Bank(index, *this);
    m_stat->setText(QStringLiteral("Bank: ") + m_banks[size_t(index)]->Caption + QStringLiteral("   (") +
                    QString::number(m_grid->PR.size()) + QLatin1Char(')'));
}

void CatBankCont::openMe() {
    // The grid opened first and took its style's 100 rows: start with an empty list.
    m_grid->Rows = 0;
    // With both lists empty and Rows at 0, rowSlot rejects every row until a button fills the
    // list.
    m_grid->BN.clear();
    m_grid->PR.clear();
    DrawnControl::openMe();
}

void CatBankCont::paintMe(QPainter& g) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    g.setFont(f);
    g.setPen(toolkit::rgb(0xE1E1E1));
    // Not cached: each group label is drawn at every paint, 8 pixels above the group's first
    // button.
    g.drawText(m_banks[0]->x() + 2, m_banks[0]->y() - 8, QStringLiteral("User Banks:"));
    g.drawText(m_banks[5]->x() + 2, m_banks[5]->y() - 8, QStringLiteral("Factory Banks:"));
    g.drawText(m_cats[0]->x() + 2, m_cats[0]->y() - 8, QStringLiteral("Category:"));
}

void CatBankCont::resizeEvent(QResizeEvent* e) {
    DrawnControl::resizeEvent(e);
    // The list fills the height below its top with a 6-pixel margin, clamped to 0 on a short
    // control.
    m_grid->resize(m_grid->width(), std::max(0, height() - kCatGridTop - 6));
}
