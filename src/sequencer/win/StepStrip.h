#pragma once
#include <QHash>
#include <QImage>
#include <QString>
#include <cstdint>

#include "ui/toolkit/DrawnControl.h"

class TRZ_program;

namespace sequencer {

constexpr int kStepWidth = 30;  // pixels of one step column
constexpr int kRowHeight = 10;  // pixels of one note row
constexpr int kSteps = 64;
constexpr int kNotes = 128;

// The edit buffer, which every sequencer control shows and edits.
TRZ_program& edit();

// Colours of the step lanes and rows.
constexpr unsigned kStepBack = 0x0C0C0C;
constexpr unsigned kSeparator = 0x4E4E4E;
constexpr unsigned kCaptionText = 0xD3D3D3;

// A control that shows the 64 steps side by side, 30 pixels each, scrolled by whole
// steps: all 64 columns live in a 1920-pixel strip, step s at (s - pLeft) * 30, and
// the control shows the strip from its left edge.
class StepStrip : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit StepStrip(QWidget* parent = nullptr);

    int64_t pLeft = 0;  // first visible step
    int64_t pLen = 0;   // the sequence length last painted for

    // Largest useful first step: 64 minus the whole steps that fit.
    int64_t Max_HOR() const;
    // The step under pixel column x (no limits).
    int64_t getCol(int x) const;
    void setLeft(int64_t position);
    // Scrolls to position (clamped), reports the position asked for and the largest
    // one, and repaints every step.
    void SetPosition(int64_t position);
    // Repaints every step when the edit buffer's length differs from the last one.
    void upDateLen();
    void reDrawRect(int x, int y, int width, int height, bool erase);

    // Repaints every step into the strip.
    virtual void PaintMe();
    const QImage& strip() const { return BUFF; }

signals:
    void PositionChanged(int64_t position);
    void SetMaxArea(int64_t maxLeft);

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    // Draws one step's whole column into the strip at x (the painter is on the strip).
    virtual void composeStep(QPainter& g, int x, int64_t step) = 0;
    // Repaints one step's column and asks for its repaint on the screen.
    void paintStep(int64_t step);
    // A 30-pixel column of the row look: background, caption centred in Arial 11
    // (none when empty) and the separator on its right edge, made once per look.
    const QImage& rowColumn(const QString& caption, bool separator);

    QImage BUFF;

private:
    // Makes the strip's picture once the strip shows; false before.
    bool stripMade();
    // Composes every step into the picture.
    void fill();
    bool m_filled = false;  // the strip has had its first full repaint
    QHash<QString, QImage> m_columns;
};

}  // namespace sequencer
