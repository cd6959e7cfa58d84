#pragma once
#include <QPointer>
#include <QWidget>

#include "sequencer/tools/SeqFunctions.h"

class QLabel;
class QPushButton;
class QSlider;
class SqS_Velocity_Control;
namespace toolkit {
class ListBox;
}

// "Sequencer Functions": the step range (From and To sliders), the chords and
// functions lists, the Control Adjust arrows, Undo and Done. While it is in front the
// sequencer page's velocity lane marks the range. Done and the close box end it.
class SeqFun : public QWidget {
    Q_OBJECT
public:
    // The window, made on first use, marking its range on the given velocity lane.
    static SeqFun* SeqFun_(SqS_Velocity_Control* lane);
    static SeqFun* existing();
    ~SeqFun() override;

    SeqFunCore core;

    toolkit::ListBox* List1() const { return m_list1; }
    toolkit::ListBox* List2() const { return m_list2; }
    QSlider* qSv(int index) const { return m_slider[index == 0 ? 0 : 1]; }
    QLabel* Qsp(int index) const { return m_label[index == 0 ? 0 : 1]; }
    QPushButton* PushU() const { return m_undo; }
    QPushButton* PushD() const { return m_done; }

    void qSv_ValueChanged(int index);
    void List1_CellClick(int row);
    void List2_CellClick(int row);
    void LittleArrows1_Up() {
        core.ApplyFunction(101);
        syncUndo();
    }
    void LittleArrows1_Down() {
        core.ApplyFunction(102);
        syncUndo();
    }
    void PushU_Action();
    void Event_Activate();
    void Event_Deactivate();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    explicit SeqFun(SqS_Velocity_Control* lane);
    void syncUndo();
    void markRange();

    QPointer<SqS_Velocity_Control> m_lane;
    toolkit::ListBox* m_list1 = nullptr;
    toolkit::ListBox* m_list2 = nullptr;
    QSlider* m_slider[2] = {};
    QLabel* m_label[2] = {};
    QPushButton* m_undo = nullptr;
    QPushButton* m_done = nullptr;
};
