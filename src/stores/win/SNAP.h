#pragma once
#include <QTimer>
#include <QWidget>

#include "stores/QSnapShots.h"

class QLabel;
class QPushButton;
namespace toolkit {
class ListBox;
}

// "Snapshots": the snapshot list in a grid; audition, take into the editor, rename,
// categorise, copy, paste, save, load and clear. Closing hides it; the list itself
// lives only for the run.
class SNAP : public QWidget, public QSnapShots::SnapshotView {
    Q_OBJECT
public:
    static SNAP* SNAP_();  // the single window, created on first use
    static SNAP* existing();

    toolkit::ListBox* SnGrid() const { return m_grid; }
    QPushButton* PushFile() const { return m_file; }
    QPushButton* PushEdit() const { return m_edit; }
    QPushButton* PushSend() const { return m_send; }
    QLabel* Stat() const { return m_stat; }
    QTimer& TimerStat() { return m_timerStat; }

    int CurSnap = -1;  // the snapshot last clicked, selected or sent; -1 none

    void SnapList(int index);
    bool SnGrid_CellClick(int row, int column, bool contextual);
    void SnGrid_DoubleClick();
    void SnGrid_Change();
    void RenameOne(const QString& name);
    QStringList contextMenuTexts() const;
    void ContextualMenuAction(int tag);
    void FileMenuAction(int tag);
    void PushEdit_Action();
    void SendOne();
    void mnuCopy();
    void mnuPaste();
    void mnuRename();
    void ResizeMe();

    // QSnapShots::SnapshotView
    void rowAdded(int index) override;
    void cleared() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    SNAP();
    bool validSnap(int index) const;
    QString snapLabel() const;

    toolkit::ListBox* m_grid = nullptr;
    QPushButton* m_file = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_send = nullptr;
    QLabel* m_stat = nullptr;
    QTimer m_timerStat;
    int lastrow = 0;
    QString m_nameBeforeEdit;  // the snapshot's stored name when its in-place edit began
};
