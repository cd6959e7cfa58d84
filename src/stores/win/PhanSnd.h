#pragma once
#include <QMainWindow>
#include <QTimer>

#include "stores/Phantom_Module.h"

class QLabel;
class VekBut;
namespace toolkit {
class ListBox;
}

// "Phantom Program Banks": the bank list (one row per phantom bank with its file),
// the program grid of the selected bank, ADD CURRENT PROGRAM, EDIT, a status notice
// and the window's own menu bar. The store holds every text; this window renders
// them. Closing hides it; at quit the bank list file is written.
class PhanSnd : public QMainWindow, public Phantom_Module::PhantomView {
    Q_OBJECT
public:
    // The single window, created (and shown) on first use.
    static PhanSnd* PhanSnd_();
    static PhanSnd* existing();
    // Writes the bank list file when the window was made in this run (the quit's step).
    static bool saveListAtQuit();

    toolkit::ListBox* LPrGrid() const { return m_grid; }
    toolkit::ListBox* pathList() const { return m_paths; }
    QLabel* Stat() const { return m_stat; }
    QTimer& TimerStat() { return m_timerStat; }
    VekBut* ButAdd() const { return m_add; }
    VekBut* ButEdit() const { return m_edit; }
    QWidget* content() const { return m_content; }

    // Handlers
    void pathList_Change();
    bool LPrGrid_CellClick(int row, int column, bool contextual);
    void LPrGrid_DoubleClick();
    void LPrGrid_Drop(const QByteArray& payload);
    void ContextualMenu();
    QStringList contextMenuTexts() const;  // positions 1..5 of the menu built now
    void ContextualMenuAction(int tag);
    void ButAdd_Changed();
    void ButEdit_Changed();
    void mnuCopy();
    void mnuPaste();
    void mnuRename();
    void mnuInit();
    void ResizeMe();

    // Phantom_Module::PhantomView
    void programRow(int slot) override;
    void allProgramRows() override;
    void bankRow(int bank) override;
    void setProgramListVisible(bool visible) override;
    void selectBankRow(int bank) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    PhanSnd();
    void CreateControls();
    void AddMenuHandlers();
    QString slotLabel() const;

    QWidget* m_content = nullptr;
    toolkit::ListBox* m_grid = nullptr;
    toolkit::ListBox* m_paths = nullptr;
    QLabel* m_stat = nullptr;
    QTimer m_timerStat;
    VekBut* m_add = nullptr;
    VekBut* m_edit = nullptr;
    int lastRow = 0;
    // The slot whose name is edited in place, as it was when the edit began.
    struct {
        int bank = -1;
        QString name;
        bool bankChanged = false;
    } m_beforeEdit;
    bool m_restoring = false;
};
