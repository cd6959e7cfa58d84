/*
 * Paints the frame around the note surface: the step ruler, the note-name column, the draw mode
 * selector and the velocity scale. When opened, the ruler and the name column each draw one
 * full-size picture, and afterwards copy from it only the part at their scroll position (pLeft,
 * pTop). Their SetPosition stores the position, reports it with PositionChanged and the furthest
 * position with SetMaxArea, then redraws. The mode selector keeps Draw_Mode, which changes through
 * a pop-up menu, and reports each change with Draw_Mode_Change.
 */
#include "sequencer/win/SeqFrame.h"

#include <QCursor>
#include <QPainter>
#include <algorithm>

#include "core/TRZ_program.h"
#include "performance/CaptionModule.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Seams.h"

using namespace sequencer;

namespace {
constexpr unsigned kFrameBack = 0x423E44;
constexpr unsigned kFrameLines = 0x2D2B26;
constexpr unsigned kNumbers = 0xF4F4F4;
constexpr unsigned kNames = 0xE9E9E9;
constexpr int kShadeAlpha = 255 - 0xC0;  // about 25 %
constexpr int kRulerHeight = 19;
}  // namespace

// ---------------------------------------------------------------- step ruler

void SqS_Hor_Control::openMe() {
    // Builds one picture covering every step, with a line at each step's left edge and the step's
    // number, counted from 1, centred in it.
    PANEL_T = newPicture(kSteps * kStepWidth, kRulerHeight, toolkit::rgb(kFrameBack));
    QPainter g(&PANEL_T);
    g.setPen(toolkit::rgb(kFrameLines));
    for (int i = 0; i < kSteps; ++i) g.drawLine(kStepWidth * i, 0, kStepWidth * i, kRulerHeight);
    const QFont f = toolkit::font(QStringLiteral("System"), 10);
    g.setFont(f);
    g.setPen(toolkit::rgb(kNumbers));
    for (int i = 0; i < kSteps; ++i) {
        const QString label = QString::number(i + 1);
        toolkit::drawText(g, label, kStepWidth * i + (kStepWidth - toolkit::textWidth(f, label)) / 2, 12);
    }
    toolkit::DrawnControl::openMe();
}

void SqS_Hor_Control::paintMe(QPainter& g) {
    const int w = width(), h = height();
    g.setCompositionMode(QPainter::CompositionMode_Source);
    // Copies from step pLeft onward; CompositionMode_Source replaces what was there before.
    g.drawImage(QPoint(0, 0), PANEL_T, QRect(int(pLeft) * kStepWidth, 0, w, h));
    g.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Shades the steps past the length. With a length value of 15 and pLeft 0, the shade starts 16
    // step widths in, at step 17; if that point lies beyond the width, nothing is shaded.
    const int x = int(edit().SequencerLen() + 1 - pLeft) * kStepWidth;
    if (w - x > 0) g.fillRect(QRect(x, 0, w - x, h), QColor(0, 0, 0, kShadeAlpha));
}

void SqS_Hor_Control::SetPosition(int64_t position, bool redraw) {
    setLeft(position);
    emit PositionChanged(position);
    emit SetMaxArea(Max_HOR());
    if (redraw) reDraw(false);
}

void SqS_Hor_Control::ResizeMe(int width) {
    // A resize puts the ruler back at step 0 and cuts its width to whole steps, so no partial step
    // shows at the right.
    pLeft = 0;
    resize(std::max(width / kStepWidth * kStepWidth, 0), height());
}

// ---------------------------------------------------------------- note names

int64_t SqS_Ver_Control::Max_VER() const { return kNotes - height() / kRowHeight; }

// Clamps to 0..Max_VER, the highest top row that still fills the column. When more rows fit than
// there are notes, Max_VER is negative and the top becomes 0.
void SqS_Ver_Control::setTOP(int64_t value) { pTop = std::max<int64_t>(std::min(value, Max_VER()), 0); }

void SqS_Ver_Control::SetPosition(int64_t position, bool redraw) {
    setTOP(position);
    emit PositionChanged(position);
    emit SetMaxArea(Max_VER());
    if (redraw) reDraw(false);
}

void SqS_Ver_Control::ResizeMe(int width, int height) {
    // Returns to the top and cuts the height to whole rows.
    pTop = 0;
    resize(std::max(width / kStepWidth * kStepWidth, 0), std::max(height / kRowHeight * kRowHeight, 0));
}

void SqS_Ver_Control::openMe() {
    // Built at the column's own width, whatever size the control has while opening.
    const int w = kWidth, h = kNotes * kRowHeight;
    PANEL_L = newPicture(w, h, toolkit::rgb(kFrameBack));
    QPainter g(&PANEL_L);
    const QImage& keys = _x_SeqKeyImg::SeqKeyImg();
    for (int i = 0; i < 12; ++i) g.drawImage(w - 27, h - 120 * i, keys);
    const QFont f = toolkit::font(QStringLiteral("System"), 12);
    g.setFont(f);
    g.setPen(toolkit::rgb(kNames));
    // Draws a note name and a line every 12 notes from 0 to 120, at 10 pixels of height per note
    // counted up from the bottom.
    for (int n = 0; n <= 120; n += 12) {
        toolkit::drawText(g, CaptionModule::KeyListCol(n), 4, 1278 - 10 * n);
        g.drawLine(2, h - 10 * n, 30, h - 10 * n);
    }
    toolkit::DrawnControl::openMe();
}

void SqS_Ver_Control::paintMe(QPainter& g) {
    g.setCompositionMode(QPainter::CompositionMode_Source);
    // Copies the column's height starting at row pTop.
    g.drawImage(QPoint(0, 0), PANEL_L, QRect(0, int(pTop) * kRowHeight, width(), height()));
}

// ---------------------------------------------------------------- draw mode

void SqS_Mode_Control::Seq_SelectPenMode(int64_t mode) {
    Draw_Mode = mode;
    emit Draw_Mode_Change(mode);
    reDraw(false);
}

void SqS_Mode_Control::PopDrawMode() {
    // Slider is tag 10 and mode 1, and Pen is tag 11 and mode 0. The menu checks the current mode,
    // and a dismissed menu changes nothing.
    const QList<toolkit::MenuEntry> entries = {
        {QStringLiteral("Slider"), 10, Draw_Mode == 1},
        {QStringLiteral("Pen"), 11, Draw_Mode != 1},
    };
    const std::optional<int> tag = toolkit::popUpMenu(entries, QCursor::pos());
    if (!tag) return;
    if (*tag == 10) Seq_SelectPenMode(1);
    else if (*tag == 11) Seq_SelectPenMode(0);
}

bool SqS_Mode_Control::mouseDownAt(int, int) {
    PopDrawMode();
    return false;
}

void SqS_Mode_Control::paintMe(QPainter& g) {
    // Any Draw_Mode other than 0 or 1 shows only the background.
    g.fillRect(QRect(0, 0, width() - 1, height() - 1), toolkit::rgb(kFrameBack));
    g.setPen(QColor(0xFF, 0x80, 0x40));
    g.setFont(toolkit::font(QStringLiteral("System"), 10));
    if (Draw_Mode == 0) toolkit::drawText(g, QStringLiteral("MODE : P"), 4, 12);
    else if (Draw_Mode == 1) toolkit::drawText(g, QStringLiteral("MODE : S"), 4, 12);
}

// ---------------------------------------------------------------- velocity scale

void NoteVelCntr::paintMe(QPainter& g) {
    const int w = width(), h = height();
    g.fillRect(QRect(0, 0, w, h), toolkit::rgb(kFrameBack));
    g.setPen(Qt::white);
    // Draws ticks every 16 pixels from the top: longest at 0 and 64, medium at 32 and 96, short in
    // between, each ending 2 pixels from the right edge. One more tick marks the bottom.
    const int ticks[8][2] = {{0, 10}, {16, 3}, {32, 5}, {48, 3}, {64, 10}, {80, 3}, {96, 5}, {112, 3}};
    for (const auto& t : ticks) g.drawLine(w - t[1], t[0], w - 2, t[0]);
    g.drawLine(w - 10, h - 1, w, h - 1);
}
