#pragma once
#include <QImage>
#include <array>
#include <cstdint>

#include "ui/toolkit/DrawnControl.h"

// The note surface: 128 note rows (note 127 at the top, 10 pixels each) by 64 step
// columns (30 pixels each), the sequence of the edit buffer drawn as one bar per step.
// A press on a step without a note makes one and a drag sets its pitch; a press on a
// note's end and a release elsewhere ties or frees the steps after it; a second press
// on the same pixel deletes the note there; a press past the last step lengthens the
// sequence first. The surface owns the scroll position and reports every move.
class SqS_Surface_Control : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit SqS_Surface_Control(QWidget* parent = nullptr);

    int64_t pLeft = 0;  // first visible step
    int64_t pTop = 0;   // rows scrolled down from note 127
    int64_t Draw_Mode = 1;
    int64_t Drag_Type = 0;  // 0 nothing, 3 note drag, 5 note-end drag
    int64_t CurX = 0, CurY = 0;
    int64_t CurStep = 0, CurRow = 0;
    int64_t b_Step = 0;  // tie root of the note whose end is dragged

    // Stores a step's note (keeping its tie); with send, an unchanged note does
    // nothing and a changed one is sent and shown.
    void Set_NoteValue(int64_t step, int64_t note, bool send);
    void SetPosition(int64_t left, int64_t top, bool redraw);
    // Whole columns and rows of the size given; back to step 0 and row 0 unreported.
    void ResizeMe(int width, int height);
    // Scrolls ten rows at a time until the first visible step's note lies between
    // y 120 and 200 (at most 61 moves).
    void CenterIt();
    void PAINT_NOTE(int64_t step, bool redraw);
    // PAINT_NOTE of all 64 steps, with one repaint.
    void PaintAllNotes();
    void SET_SURFACE(bool redraw);

    int64_t getCol(int x) const;
    int64_t getRow(int y) const;
    int64_t Max_HOR() const;
    int64_t Max_VER() const;
    void setLeft(int64_t value);
    void setTOP(int64_t value);
    int64_t First_Note_Pos() const;
    // Tie root of the note whose end zone is under (x, y), or -1.
    int64_t FindEdgeOfNote(int x, int y) const;
    // Tie root of the note whose last column holds (x, y), or -1.
    int64_t FindNoteOnStep(int x, int y) const;

    const QImage& view() const { return BUFF; }

signals:
    void ValueChanged(int64_t note, int64_t step);
    void PositionChanged(int64_t left, int64_t top);
    void SetMaxArea(int64_t maxLeft, int64_t maxTop);
    void Draw_Mode_Change(int64_t mode);
    void WheelScroll(int64_t direction);

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
    void mouseDragAt(int x, int y) override;
    void mouseUpAt(int x, int y) override;
    void mouseMoveAt(int x, int y) override;
    bool mouseWheelAt(int x, int y, int deltaX, int deltaY) override;

private:
    void Make_Surface();
    // The step's blank column, and its bar; the painter is on the view buffer. Each
    // answers the rectangle it changed (empty when none).
    QRect paintColumn(QPainter& g, int64_t step);
    QRect paintNote(QPainter& g, int64_t step);
    void Drag_Surface(int x, int y);
    void Set_Ties(int x);
    void Double_Click(int x, int y);
    // The note whose last step is under x, when its root column and row are in view:
    // its tie root, the steps walked back to it, and the root's bar origin.
    bool noteEndUnder(int x, int64_t& root, int64_t& walked, int64_t& gx, int64_t& gy) const;
    bool contextualClick() const;
    int colLeft(int64_t step) const { return int(step - pLeft) * 30; }
    int rowTop(int64_t note) const { return int(127 - note - pTop) * 10; }

    QImage PPP;   // background: every row and column with its grid lines
    QImage BUFF;  // what the control shows: step pLeft at x 0, note 127 - pTop at y 0
    std::array<bool, 128> Sharp{};
};
