/*
 * Builds the editor's bank page: five page buttons, a search button and a scroll bar over two
 * views that share one place, the strip of ten bank grids and the category browser. USER, FACTORY
 * and the scroll bar move the wide strip left so that the chosen grid starts at the page's edge;
 * CATEGORY hides the strip and shows the browser. LIBRARIAN and PHANTOM call BankBrowserHooks
 * seams, and SEARCH opens the modal search window. BankPageLinks passes selection, list-index and
 * redraw requests to the page's grids through a guarded pointer, and passes the slot exchange to
 * Bank_Module.
 */
#include "banks/browser/win/PRBK_cont.h"

#include <QResizeEvent>

#include "banks/browser/Bank_Module.h"
#include "banks/browser/win/BankBrowserHooks.h"
#include "banks/browser/win/BankLista_cont.h"
#include "banks/browser/win/CatBankCont.h"
#include "banks/browser/win/ProgSearch.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ScrollBars.h"

namespace {
// Index of the first factory grid; its x gives the strip offset for FACTORY.
constexpr int kFactoryGrid = 5;

// Buttons share one row at top 4; the caption is applied only when the button opens.
VekBut* bankPageButton(QWidget* page, const QString& caption, int left) {
    auto* b = new VekBut(page);
    b->setGeometry(left, 4, 94, 17);
    b->setFocusPolicy(Qt::NoFocus);  // a click leaves the keyboard focus where it was
    QObject::connect(b, &VekBut::OpenMe, b, [b, caption] { b->SetMe(caption, 9999, Prefer_Module::ButStyle_app); });
    return b;
}
}  // namespace

PRBK_cont::PRBK_cont(QWidget* parent) : QWidget(parent) {
    resize(915, 485);
    setFocusPolicy(Qt::StrongFocus);
    m_cats = new CatBankCont(this);
    // The browser starts hidden and off the page; BUT_CT_Changed moves it to (0, kViewTop) before
    // showing it.
    m_cats->setGeometry(-512, 522, 961, 473);
    m_cats->hide();
    m_strip = new BankLista_cont(this);
    // The strip holds all ten grids side by side, and the page shows only the part inside its
    // width.
    m_strip->setGeometry(4, 25, 2609, 416);
    m_butCT = bankPageButton(this, QStringLiteral("CATEGORY"), 194);
    m_butUB = bankPageButton(this, QStringLiteral("USER"), 4);
    m_butFB = bankPageButton(this, QStringLiteral("FACTORY"), 99);
    m_butLB = bankPageButton(this, QStringLiteral("LIBRARIAN"), 289);
    m_butPH = bankPageButton(this, QStringLiteral("PHANTOM"), 384);
    m_scroll = new HorScrollClass(this);
    m_scroll->setGeometry(kScrollLeft, 5, 209, 15);
    m_scroll->Orient = 1;
    // Value 0..7 chooses the grid brought to the left edge. Grids stand 240 pixels apart, so value
    // 3 moves the strip to left -720.
    m_scroll->Max = 7;
    m_scroll->LargeChange = 2;
    m_scroll->Value = 0;
    m_butSearch = bankPageButton(this, QStringLiteral("SEARCH"), 479);

    connect(m_butUB, &VekBut::Changed, this, &PRBK_cont::BUT_UB_Changed);
    connect(m_butFB, &VekBut::Changed, this, &PRBK_cont::BUT_FB_Changed);
    connect(m_butCT, &VekBut::Changed, this, &PRBK_cont::BUT_CT_Changed);
    connect(m_butLB, &VekBut::Changed, this, [] { BankBrowserHooks::showLibrarian(); });
    connect(m_butPH, &VekBut::Changed, this, [] { BankBrowserHooks::showPhantom(); });
    connect(m_scroll, &HorScrollClass::Changed, this, &PRBK_cont::BankScr_Changed);
    connect(m_butSearch, &VekBut::Changed, this, &PRBK_cont::BUT_SEARCH_Changed);
    hide();
}

// Hiding both views first leaves the browser hidden whichever view was shown; the strip is shown
// again at its new left.
void PRBK_cont::showStrip(int stripLeft) {
    m_cats->hide();
    m_strip->hide();
    m_strip->move(stripLeft, kViewTop);
    m_strip->show();
}

void PRBK_cont::BUT_UB_Changed() { showStrip(0); }

// Grid 5 stands at x 1200, so FACTORY moves the strip to left -1200.
void PRBK_cont::BUT_FB_Changed() { showStrip(-m_strip->PBGrid(kFactoryGrid)->x()); }

void PRBK_cont::BankScr_Changed() {
    // PBGrid gives null for a value outside 0..9, and then the strip stays where it is.
    VekGridCont* grid = m_strip->PBGrid(m_scroll->Value);
    if (grid) showStrip(-grid->x());
}

void PRBK_cont::BUT_CT_Changed() {
    // The strip is only hidden, so it keeps its offset for the next strip view.
    m_strip->hide();
    m_cats->move(0, kViewTop);
    m_cats->show();
}

void PRBK_cont::BUT_SEARCH_Changed() { ProgSearch::ShowModal(this); }

void PRBK_cont::ResizeMe() {
    // The scroll bar stretches from kScrollLeft to the right edge, for example 915 - 574 = 341
    // pixels; with less than 20 pixels of room it is hidden.
    const int room = width() - m_scroll->x();
    if (room < 20) {
        m_scroll->hide();
    } else {
        m_scroll->resize(room, m_scroll->height());
        m_scroll->show();
    }
    // Both views take the strip's top, whichever of them is shown.
    const int h = height() - m_strip->y() - 2;
    // With the strip at top 26 on a 485-pixel page, both views get 457 pixels.
    m_strip->resize(m_strip->width(), h);
    m_cats->resize(m_cats->width(), h);
}

void PRBK_cont::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ResizeMe();
}

void PRBK_cont::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // When the window becomes active and nothing inside has focus, the page takes the keyboard
    // focus.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !focusWidget()) setFocus();
}

// ---------------------------------------------------------------- links

int BankPageLinks::selectedRow(int bank) {
    // m_page is a QPointer, so an unset page and a destroyed page both give null here.
    if (!m_page) return -1;
    VekGridCont* grid = m_page->BankHolder()->PBGrid(bank);
    // The grid's current row; a bank outside 0..9 has no grid and answers -1.
    return grid ? int(grid->Row) : -1;
}

void BankPageLinks::listIndex(int bank, int row) {
    if (!m_page) return;
    VekGridCont* grid = m_page->BankHolder()->PBGrid(bank);
    if (!grid) return;
    // A row past program 98 is passed as -1.
    grid->ListIndex(row >= BankLista_cont::kBankRows ? -1 : row);
}

void BankPageLinks::redraw(int bank) {
    if (!m_page) return;
    // redrawBank itself does nothing while the strip cannot be seen.
    m_page->BankHolder()->redrawBank(bank);
    // The category list shows slots of any bank.
    if (m_page->CatBank()->isVisible()) m_page->CatBank()->PrGD()->reDraw(false);
}

// The exchange goes straight to Bank_Module and works without a page.
void BankPageLinks::setSourceA(int64_t bank, int64_t program) { Bank_Module::Exchange_SetSource_A(bank, program); }
void BankPageLinks::setSourceB(int64_t bank, int64_t program) { Bank_Module::Exchange_SetSource_B(bank, program); }
void BankPageLinks::execute() { Bank_Module::Exchange_Execute(); }
