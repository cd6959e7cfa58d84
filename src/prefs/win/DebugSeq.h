#pragma once
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "core/TRZ_program.h"

namespace toolkit {
class ListBox;
}

// The developer's program-bytes window: bytes 398 to 1023 of a program, each with its
// descriptor's caption, range and NRPN number; "Request" asks the instrument for its
// edit buffer once, "Sense" every second until pressed again.
class DebugSeqWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstByte = 398;
    static constexpr int kLastByte = 1023;

    explicit DebugSeqWindow(QWidget* parent = nullptr);
    ~DebugSeqWindow() override;

    toolkit::ListBox* ListDS;
    QPushButton* BevelButton1;  // Request
    QTimer Timer1;              // Sense: one request a second
    QPushButton* BevelButton2;  // Sense

    // Fills the list from the program, a snapshot of this moment.
    void DispSq(const TRZ_program& program);
    void BevelButton1_Action();
    void Timer1_Action();
    void BevelButton2_Action();

protected:
    void resizeEvent(QResizeEvent* e) override;
};

namespace DebugSeq {
DebugSeqWindow* DebugSeq();
bool exists();
// The "Debug_Seq_Data" item: the edit buffer's bytes, shown in front.
void ShowEditBuffer();
}  // namespace DebugSeq
