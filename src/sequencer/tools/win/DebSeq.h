#pragma once
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollBar;
class QSlider;
namespace toolkit {
class ListBox;
}

// "Sequencer Note List": every step of the edit buffer's sequence in a 64-column list,
// a control row that changes the selected step on the instrument, the length bar and
// a log of what was sent. Closing ends the window.
class DebSeq : public QWidget {
    Q_OBJECT
public:
    static DebSeq* DebSeq_();  // made on first use
    static DebSeq* existing();
    // Command 5030: shows the window and fills it from the edit buffer.
    static void ShowAndFill();

    toolkit::ListBox* seqL() const { return m_seqL; }
    toolkit::ListBox* LT() const { return m_log; }
    QLabel* NStat() const { return m_nstat; }
    QLabel* NoteNo() const { return m_noteNo; }
    QLabel* NoteVel() const { return m_noteVel; }
    QSlider* NoteVal() const { return m_noteVal; }
    QSlider* NoteVelVal() const { return m_velVal; }
    QPushButton* PushNHB() const { return m_tie; }
    QPushButton* PushVHB() const { return m_play; }
    QPushButton* PushSLEW() const { return m_slew; }
    QScrollBar* SeqLN() const { return m_len; }
    QLabel* SeqLNLAb() const { return m_lenLabel; }

    int Cur_Step = 0;
    bool Nogo = false;

    void Popolate();
    void Set_Note(int step);
    void Set_Velocity(int step);
    void Set_Slew(int step);
    void Set_Slen();
    void Set_Controls(int step);
    void Set_Current(int step);
    void NoteVal_ValueChanged();
    void NoteVelVal_ValueChanged();
    void PushNHB_Action();
    void PushVHB_Action();
    void PushSLEW_Action();
    void SeqLN_ValueChanged();
    void NRPN_LIST(const QString& name, int parameter, int step, int nrpn, int value);
    void ResizeMe();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    DebSeq();
    int nNoteVal = 0, nVelVal = 0, nLenVal = 0;
    toolkit::ListBox* m_seqL = nullptr;
    toolkit::ListBox* m_log = nullptr;
    QLabel* m_nstat = nullptr;
    QLabel* m_noteNo = nullptr;
    QLabel* m_noteVel = nullptr;
    QLabel* m_lenLabel = nullptr;
    QSlider* m_noteVal = nullptr;
    QSlider* m_velVal = nullptr;
    QPushButton* m_tie = nullptr;
    QPushButton* m_play = nullptr;
    QPushButton* m_slew = nullptr;
    QScrollBar* m_len = nullptr;
};
