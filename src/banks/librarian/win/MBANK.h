#pragma once
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <vector>

#include "banks/library/LibraryStore.h"
#include "protocol/ProtocolHooks.h"
#include "ui/toolkit/ToolkitHooks.h"

class ArrowButton;
class LedCheckClassLb;
class QTextEdit;
class QCheckBox;
class VekBut;
namespace toolkit {
class ListBox;
}

// A category name of the librarian: a press shows its category, program drags of
// this process dropped on it are filed into it.
class LibCategoryLabel : public QLabel {
    Q_OBJECT
public:
    LibCategoryLabel(int index, QWidget* parent);
    const int index;
signals:
    void pressed(int index);
    void programsDropped(int index, const QByteArray& tag);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

// The librarian window "Program Bank Manager": the bank shown (Cur_Bank) beside one
// library category, 26 category labels with counts, move arrows, buttons and its own
// menu bar. One instance, created on first use and hidden (not closed) by its close box.
class LibrarianWindow : public QMainWindow,
                        public PROG_Lib_Module::LibraryView,
                        public ProtocolHooks::LibrarianViews,
                        public ToolkitHooks::LibraryRows {
    Q_OBJECT
public:
    static constexpr int kWidth = 1012, kHeight = 620;

    int Cur_Bank = 0;     // bank listed, 0-4 user, 5-9 factory
    int Cur_MoveTo = 0;   // target category of the library-to-library arrow
    bool BlockMe = false; // the next activation only clears this

    // Controls, by their names.
    toolkit::ListBox* PrGrid() const { return m_prGrid; }
    toolkit::ListBox* LbGrid() const { return m_lbGrid; }
    QLabel* CatN(int i) const { return m_catN[size_t(i)]; }
    QLabel* CatNu(int i) const { return m_catNu[size_t(i)]; }
    QWidget* SSCommand1() const { return m_ss; }
    VekBut* ButB(int i) const { return m_butB[size_t(i)]; }
    VekBut* PushBB(int i) const { return m_pushBB[size_t(i)]; }
    VekBut* PushTRN() const { return m_pushTRN; }
    VekBut* PushEdB() const { return m_pushEdB; }
    VekBut* PushEdL() const { return m_pushEdL; }
    LedCheckClassLb* AutoBLD() const { return m_autoBLD; }
    LedCheckClassLb* AutoLAA() const { return m_autoLAA; }
    ArrowButton* ArrowB(int i) const { return m_arrowB[size_t(i)]; }
    QLabel* CatArr() const { return m_catArr; }
    QWidget* content() const { return m_content; }
    // The menu handler names, in the order they were registered.
    const QStringList& registeredMenuNames() const { return m_registered; }

    void Layout();
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    // A press on the window itself: beside a count label, aims the arrow there.
    void Event_MouseDown(int x, int y);
    void ResizeMe();
    void Bank_DisplayAll();
    void Set_Libra_Height();

    // Operations on what is selected.
    void Change_BankSelection(int row);
    void Change_LibSelection(int row);
    void ButB_Changed(int bank);
    void PushBB_Changed(int index);
    void ArrowB_Action(int index);
    void CopyFromBank();
    void mnuLCopyAction();
    void mnuLDelAction();
    void RenameB();
    void RenameL();
    void PasteTo_Bank();
    void EditFromLibrary();
    void EditFromBank();
    void showBankMenu(const QPoint& global);
    void showLibraryMenu(const QPoint& global);
    // Drops of program drags of this process, by tag.
    void dropOnBankList(const QByteArray& tag);
    void dropOnLibraryList(const QByteArray& tag);
    void dropOnCategory(int category, const QByteArray& tag);
    void selectCategoryLabel(int category);

    // Library positions (column 2) and bank slots (column 3) of the selected rows, top down.
    std::vector<int> selectedPositions() const;
    std::vector<int> selectedSlots() const;
    int selectedBankRow() const;  // lowest selected row, -1 none
    int selectedLibRow() const;

    // LibraryView
    void showCounts() override;
    void showCountLabel(int category) override;
    void showCategory(int category) override;
    void setListVisible(bool visible) override;
    // LibrarianViews
    void row(int bank, int program) override;
    void blockRefresh() override { BlockMe = true; }
    // LibraryRows
    TRZ_program* program(int64_t category, int64_t position) override;
    int64_t curCat() override { return PROG_Lib_Module::Cur_Cat; }
    int64_t selectedRow() override { return selectedLibRow(); }
    void setRowName(int64_t row, const QString& name) override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend LibrarianWindow* MBANK_instance();
    LibrarianWindow();
    void _CreateControls();
    void bankRowText(int row);

    QStringList m_registered;
    QWidget* m_content = nullptr;
    toolkit::ListBox* m_prGrid = nullptr;
    toolkit::ListBox* m_lbGrid = nullptr;
    std::array<LibCategoryLabel*, 26> m_catN{};
    std::array<QLabel*, 26> m_catNu{};
    QPushButton* m_ss = nullptr;
    std::array<VekBut*, 10> m_butB{};
    std::array<VekBut*, 9> m_pushBB{};  // no member 4
    VekBut* m_pushTRN = nullptr;
    VekBut* m_pushEdB = nullptr;
    VekBut* m_pushEdL = nullptr;
    QLabel* m_bankCap = nullptr;
    QLabel* m_catArr = nullptr;
    LedCheckClassLb* m_autoBLD = nullptr;
    LedCheckClassLb* m_autoLAA = nullptr;
    std::array<ArrowButton*, 2> m_arrowB{};
};

// "Program Bank Names": a bank's names as text, for the clipboard.
class BankPreview : public QWidget {
    Q_OBJECT
public:
    static BankPreview* instance();  // a new one after each close
    QPushButton* VekBut(int i) const { return m_banks[size_t(i)]; }
    QPushButton* VekButU() const { return m_user; }
    QPushButton* VekButF() const { return m_factory; }
    QTextEdit* EditField1() const { return m_text; }
    QCheckBox* CheckB_num() const { return m_num; }
    QCheckBox* CheckB_cat() const { return m_cat; }
    QPushButton* scl() const { return m_copy; }
    QPushButton* oks() const { return m_ok; }

private:
    BankPreview();
    std::array<QPushButton*, 10> m_banks{};
    QPushButton *m_user, *m_factory, *m_copy, *m_ok;
    QTextEdit* m_text;
    QCheckBox *m_num, *m_cat;
};

// The status window of a write loop into a bank.
class MsgTr : public QWidget {
    Q_OBJECT
public:
    static MsgTr* instance();  // created on first use, a new one after close
    static bool exists();
    QLabel* Stat() const { return m_stat; }

private:
    MsgTr();
    QLabel* m_stat;
};

namespace MBANK {
// The single librarian window, created (and opened, reading the autosave) on first use.
LibrarianWindow* MBANK();
bool exists();
// Shows it (non-modal) and brings it to the front.
void ShowMe();
// The autosave at quit: writes the library while the window exists. False when the
// file could not be written.
bool SaveAtQuit();
}  // namespace MBANK
