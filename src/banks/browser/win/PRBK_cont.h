#pragma once
#include <QPointer>
#include <QWidget>

#include "protocol/ProtocolHooks.h"
#include "ui/toolkit/ToolkitHooks.h"

class BankLista_cont;
class CatBankCont;
class HorScrollClass;
class VekBut;

// The editor's bank page: a row of buttons and a scroll bar over two views that share
// one place, the strip of ten bank grids and the category browser. USER, FACTORY and
// the scroll bar bring a bank grid to the left edge; CATEGORY shows the browser.
class PRBK_cont : public QWidget {
    Q_OBJECT
public:
    static constexpr int kViewTop = 26;
    static constexpr int kScrollLeft = 574;

    explicit PRBK_cont(QWidget* parent = nullptr);

    BankLista_cont* BankHolder() const { return m_strip; }
    CatBankCont* CatBank() const { return m_cats; }
    VekBut* BUT_CT() const { return m_butCT; }
    VekBut* BUT_UB() const { return m_butUB; }
    VekBut* BUT_FB() const { return m_butFB; }
    VekBut* BUT_LB() const { return m_butLB; }
    VekBut* BUT_PH() const { return m_butPH; }
    VekBut* BUT_SEARCH() const { return m_butSearch; }
    HorScrollClass* BankScr() const { return m_scroll; }

    // Fits the scroll bar and the two views to the page's size.
    void ResizeMe();

    // The button and scroll handlers (also reached by tests).
    void BUT_UB_Changed();
    void BUT_FB_Changed();
    void BUT_CT_Changed();
    void BankScr_Changed();
    void BUT_SEARCH_Changed();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void showStrip(int stripLeft);

    CatBankCont* m_cats = nullptr;
    BankLista_cont* m_strip = nullptr;
    VekBut* m_butCT = nullptr;
    VekBut* m_butUB = nullptr;
    VekBut* m_butFB = nullptr;
    VekBut* m_butLB = nullptr;
    VekBut* m_butPH = nullptr;
    HorScrollClass* m_scroll = nullptr;
    VekBut* m_butSearch = nullptr;
};

// The bank page as the protocol and the toolkit reach it: its grids for selection and
// redraws, and the slot exchange of a program dragged between them.
class BankPageLinks final : public ProtocolHooks::BankViews, public ToolkitHooks::BankExchange {
public:
    // The page served; none (or a page that was destroyed) answers -1 and does nothing.
    void setPage(PRBK_cont* page) { m_page = page; }
    PRBK_cont* page() const { return m_page; }
    int selectedRow(int bank) override;
    void listIndex(int bank, int row) override;
    void redraw(int bank) override;
    void setSourceA(int64_t bank, int64_t program) override;
    void setSourceB(int64_t bank, int64_t program) override;
    void execute() override;

private:
    QPointer<PRBK_cont> m_page;
};
