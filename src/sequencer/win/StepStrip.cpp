/*
 * A base for strips of step columns: it keeps one picture, BUFF, as wide as all steps, and paints
 * it at x 0. fill asks the subclass's composeStep for each step from pLeft on. paintStep
 * recomposes one step and repaints only its rectangle, while PaintMe refills everything. m_filled
 * records whether BUFF has been filled. rowColumn caches caption columns keyed by caption and
 * separator.
 */
#include "sequencer/win/StepStrip.h"

#include <QPainter>
#include <algorithm>

#include "core/Declaration_Module.h"
#include "ui/toolkit/Drawing.h"

namespace sequencer {

// Every strip reads and writes the one edit buffer, Declaration_Module::EVL_EDIT.
TRZ_program& edit() { return Declaration_Module::EVL_EDIT; }

StepStrip::StepStrip(QWidget* parent) : toolkit::DrawnControl(parent) { setAutoClear(false); }

int64_t StepStrip::Max_HOR() const { return kSteps - width() / kStepWidth; }

// Not clamped; each caller checks the range itself.
int64_t StepStrip::getCol(int x) const { return x / kStepWidth + pLeft; }

void StepStrip::setLeft(int64_t position) {
    pLeft = std::max<int64_t>(std::min(position, Max_HOR()), 0);
}

void StepStrip::SetPosition(int64_t position) {
    const int64_t before = pLeft;
    setLeft(position);
    // The position is reported as passed, and the limit after the move.
    emit PositionChanged(position);
    emit SetMaxArea(Max_HOR());
    // The strip holds every step already: only a new first step moves them.
    if (pLeft != before || !m_filled) PaintMe();
}

void StepStrip::upDateLen() {
    const int64_t len = edit().SequencerLen();
    // Repaints only when the sequence length differs from the last one seen.
    if (len == pLen) return;
    pLen = len;
    PaintMe();
}

void StepStrip::reDrawRect(int x, int y, int width, int height, bool erase) {
    if (erase) reDraw(true);
    update(QRect(x, y, width, height));
}

void StepStrip::openMe() {
    // The cache is emptied, since its columns take BUFF's height.
    m_columns.clear();
    toolkit::DrawnControl::openMe();
}

bool StepStrip::stripMade() {
    // The strip's picture, all 64 steps wide, is made when the strip first shows, not
    // while the page is built hidden at start-up.
    if (!BUFF.isNull()) return true;
    if (!isOpened() || !isVisible()) return false;
    // The height is at least 1, so a strip not yet laid out still gets a picture.
    BUFF = newPicture(kSteps * kStepWidth, std::max(height(), 1), toolkit::rgb(kStepBack));
    return !BUFF.isNull();
}

void StepStrip::fill() {
    if (!stripMade()) return;
    QPainter g(&BUFF);
    for (int64_t s = 0; s < kSteps; ++s) {
        // Step pLeft lands at x 0. Steps left of it fall off the picture, which is why a new pLeft
        // needs a full refill.
        const int x = int(s - pLeft) * kStepWidth;
        if (x + kStepWidth > 0 && x < BUFF.width()) composeStep(g, x, s);
    }
    m_filled = true;
}

void StepStrip::paintMe(QPainter& g) {
    // Only the first paint fills; later changes come through paintStep or PaintMe.
    if (!m_filled) fill();
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.drawImage(0, 0, BUFF);
}

void StepStrip::PaintMe() {
    fill();
    // fill cannot make the picture before the strip shows; m_filled then stays false and no update
    // is asked for.
    if (m_filled) update();
}

void StepStrip::paintStep(int64_t step) {
    if (!m_filled) {
        PaintMe();  // its first fill holds this step too
        return;
    }
    if (BUFF.isNull() || step < 0 || step >= kSteps) return;
    const int x = int(step - pLeft) * kStepWidth;
    // A step whose column is off the picture is not drawn.
    if (x + kStepWidth <= 0 || x >= BUFF.width()) return;
    {
        QPainter g(&BUFF);
        composeStep(g, x, step);
    }
    reDrawRect(x, 0, kStepWidth, height(), false);
}

const QImage& StepStrip::rowColumn(const QString& caption, bool separator) {
    // For example, "ON|" and "ON." are different columns, and a blank column with a separator has
    // the key "|".
    const QString key = caption + (separator ? QStringLiteral("|") : QStringLiteral("."));
    auto it = m_columns.constFind(key);
    if (it != m_columns.constEnd()) return *it;
    QImage col = newPicture(kStepWidth, BUFF.height(), toolkit::rgb(kStepBack));
    {
        QPainter g(&col);
        if (separator) {
            g.setPen(toolkit::rgb(kSeparator));
            g.drawLine(29, 0, 29, col.height());
        }
        if (!caption.isEmpty()) {
            const QFont f = toolkit::font(QStringLiteral("Arial"), 11);
            g.setFont(f);
            g.setPen(toolkit::rgb(kCaptionText));
            // The caption is centred in the column: with a text 16 pixels wide, (30 - 16) / 2 puts
            // it at x 7, baseline 13.
            toolkit::drawText(g, caption, (kStepWidth - toolkit::textWidth(f, caption)) / 2, 13);
        }
    }
    // The column is stored and the stored copy is returned, so the next request for the same key
    // is a lookup.
    return *m_columns.insert(key, col);
}

}  // namespace sequencer
