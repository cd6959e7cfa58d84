#pragma once
#include <QDialog>
#include <QWidget>
#include <array>
#include <cstdint>

#include "platform/Seam.h"

class QTreeWidget;
class VekBut;

// The picker's content: ten bank buttons, the list of the 99 programs of the bank
// shown, and OK. Every change of the list's selection is applied at once to the
// requester named by (TypeX, Item); there is no cancel.
//
// Requesters by TypeX: 1 a quick-program slot of the global page (Item 0..12, through
// QProgClass::SelectItem with send true); 2 a group selector of the patch maker (Item
// 0..19, through PatchMakerSelect); anything else applies nothing.
//
// Action() is the one place that turns a choice into the requester's call;
// DisplayBank() and the row texts (ProgramSlots) are the place for what the list shows;
// a search or another way of choosing selects a row of PrGrid(), which applies it like
// a click.
class ProgSelClass : public QWidget {
    Q_OBJECT
public:
    explicit ProgSelClass(QWidget* parent = nullptr);

    int64_t cur_bank = 0;  // bank shown, 0..9
    int64_t cur_prog = 0;  // program last chosen, 0..98
    int64_t TypeX = 0;
    int64_t Item = 0;

    // Gives the patch maker's group selector `item` the chosen bank and program. The
    // patch maker sits above the bank browser, so the start-up wiring sets this.
    static Seam<void(int64_t item, int64_t bank, int64_t program)> PatchMakerSelect;

    QTreeWidget* PrGrid() const { return m_list; }
    VekBut* ButB(int i) const { return i >= 0 && i < 10 ? m_banks[size_t(i)] : nullptr; }
    VekBut* PushOK() const { return m_ok; }

    // Shows a bank's 99 programs; no row selected afterwards, nothing applied.
    void DisplayBank(int64_t bank);
    void ShowMe(int64_t type, int64_t item);
    void Action();
    void ResizeMe();
    // The list's current index: the first selected row, or -1.
    int currentRow() const;

signals:
    // OK or a double click on the list: the picker ends.
    void ended();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void PrGrid_Change();

    QTreeWidget* m_list = nullptr;
    std::array<VekBut*, 10> m_banks{};
    VekBut* m_ok = nullptr;
};

// "Select Program": a fixed 404 x 452 window holding one ProgSelClass. It is shown
// modally through the toolkit's modal runner; OK or a double click hides it and keeps
// its state for the next use; its close box discards it, so the next use starts anew.
// Typed keys play the keyboard piano; no key closes it.
class ProgSelect : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 404;
    static constexpr int kHeight = 452;

    // The single picker, created on first use.
    static ProgSelect* instance();
    static bool exists();
    // Hands type and item to the picker, centres it horizontally on the first screen and
    // shows it modally; returns when it ends.
    static void ShowMe(int64_t type, int64_t item);
    // Left edge that centres a window of `width` on a screen `available` pixels wide.
    static int LeftEdge(int available, int width) { return int((double(available) - width) / 2.0); }

    ProgSelClass* ProgSel() const { return m_content; }
    void ResizeMe();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void reject() override;

private:
    ProgSelect();
    ~ProgSelect() override;
    ProgSelClass* m_content = nullptr;
    bool m_discard = false;
    bool m_showing = false;
};
