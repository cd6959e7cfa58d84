#pragma once
#include <QImage>
#include <cstdint>

#include "sequencer/win/StepStrip.h"

// The step ruler above the note surface: step numbers 1 to 64 in 30-pixel columns,
// the steps past the sequence's last step shaded. Display only.
class SqS_Hor_Control : public sequencer::StepStrip {
    Q_OBJECT
public:
    explicit SqS_Hor_Control(QWidget* parent = nullptr) : StepStrip(parent) {}

    void SetPosition(int64_t position, bool redraw);
    // Position 0 and the width cut to whole steps; the height stays.
    void ResizeMe(int width);
    // Asks for a repaint; the ruler draws straight from its picture.
    void PaintMe() override { reDraw(false); }

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    void composeStep(QPainter&, int, int64_t) override {}

private:
    QImage PANEL_T;  // all 64 numbered columns
};

// The note-name column left of the note surface: a piano keyboard and the names of
// the C notes, one 10-pixel row per note, note 127 at the top. Display only.
class SqS_Ver_Control : public toolkit::DrawnControl {
    Q_OBJECT
public:
    static constexpr int kWidth = 60;

    explicit SqS_Ver_Control(QWidget* parent = nullptr) : DrawnControl(parent) {}

    int64_t pTop = 0;  // rows scrolled down from note 127

    int64_t Max_VER() const;
    void setTOP(int64_t value);
    void SetPosition(int64_t position, bool redraw);
    void ResizeMe(int width, int height);
    const QImage& panel() const { return PANEL_L; }

signals:
    void PositionChanged(int64_t position);
    void SetMaxArea(int64_t maxTop);

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;

private:
    QImage PANEL_L;  // 60 x 1280, all 128 rows
};

// The draw-mode selector: "MODE : S" (Slider, 1) or "MODE : P" (Pen, 0); a click pops
// the two modes up.
class SqS_Mode_Control : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit SqS_Mode_Control(QWidget* parent = nullptr) : DrawnControl(parent) {}

    int64_t Draw_Mode = 1;

    void Seq_SelectPenMode(int64_t mode);
    void PopDrawMode();

signals:
    void Draw_Mode_Change(int64_t mode);

protected:
    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override;
};

// The velocity scale beside the velocity lane: tick marks every 16 rows.
class NoteVelCntr : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit NoteVelCntr(QWidget* parent = nullptr) : DrawnControl(parent) {}

protected:
    void paintMe(QPainter& g) override;
};
