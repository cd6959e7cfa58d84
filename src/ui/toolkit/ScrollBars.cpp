/*
 * Draws and drives a scroll bar whose value runs from 0 to Max, optionally tied to a list through
 * a ScrollLinkedList. Clicks, drags and wheel steps go through Increase or SetPosition, which
 * clamp the value, repaint and emit Changed. When a list is linked, SetPosition recomputes Max
 * from the list and then scrolls it. The geometry assumes 16-pixel ends, and subclasses give only
 * the thumb length, the drag offset and the horizontal thumb and back.
 */
#include "ui/toolkit/ScrollBars.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/Pictures.h"

namespace toolkit {

int64_t ItemViewLink::rowCount() const { return m_view && m_view->model() ? m_view->model()->rowCount() : 0; }
int64_t ItemViewLink::listHeight() const { return m_view ? m_view->height() : 0; }
void ItemViewLink::setScrollPosition(int64_t firstRow) {
    if (!m_view) return;
    // Per-item mode makes the view's scroll bar value count rows, so the row passed here becomes
    // that value; negative rows become 0.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->verticalScrollBar()->setValue(int(std::max<int64_t>(firstRow, 0)));
}

ScrollBarBase::ScrollBarBase(QWidget* parent, int thumbLength, int grabOffset)
    : DrawnControl(parent), m_thumb(thumbLength), m_grab(grabOffset) {}

// Pixels of thumb travel per unit of value: a 200-pixel vertical bar with a 42-pixel thumb has 200
// - 32 - 42 = 126 pixels of travel, and with Max 41 the scale is about 3.07.
float ScrollBarBase::scale() const {
    const int length = horizontal() ? width() : height();
    const double travel = double(length) - 32.0 - m_thumb;
    if (Max <= 0 || travel <= 0) return 0.0f;
    return static_cast<float>(travel / double(Max));
}

int64_t ScrollBarBase::CalculateTop() const {
    // At that scale, Value 41 gives trunc(126 + 16) = 142, so the thumb ends at 184, just above
    // the bottom end; a non-finite result falls back to the track start.
    const double t = std::trunc(double(Value) * double(scale()) + 16.0);
    return std::isfinite(t) ? static_cast<int64_t>(t) : 16;
}

void ScrollBarBase::SetPosition(int64_t v) {
    if (v == Value) return;
    if (v < 0) v = 0;
    if (v > Max) v = Max;
    // Checked again after clamping, so a request that clamps to the current value neither repaints
    // nor emits.
    if (v == Value) return;
    Value = v;
    reDraw(false);
    emit Changed();
    if (LSB) {
        SetMax();
        LSB->setScrollPosition(Value);
    }
}

void ScrollBarBase::Increase(int64_t d) {
    const int64_t a = Value + d;
    if (a < 0)
        SetPosition(0);
    else if (a <= Max)
        SetPosition(a);
    else
        SetPosition(Max);
}

void ScrollBarBase::SetMax() {
    if (LSB) {
        // With 50 rows, a 200-pixel list and 20-pixel rows, Max starts at 49 and 10 rows fit. The
        // bar shows because 49 >= 10, and Max becomes 49 - 10 + 2 = 41. A non-positive row height
        // counts as no rows fitting.
        Max = LSB->rowCount() - 1;
        const int64_t rowH = LSB->defaultRowHeight();
        const int64_t rows = rowH > 0 ? static_cast<int64_t>(std::trunc(double(LSB->listHeight()) / double(rowH))) : 0;
        setVisible(Max >= rows);
        Max = Max - rows + 2;
        resize(width(), int(LSB->listHeight()));
    }
    reDraw(false);
}

// Returns true only for a press on the thumb itself; a press on an end or on the track steps the
// value and returns false.
bool ScrollBarBase::Mouse_Down(int x, int y) {
    if (LSB) SetMax();
    const int64_t top = CalculateTop();
    if (horizontal()) {
        const int thick = height();
        if (x < thick)
            Increase(-1);
        else if (x > width() - thick)
            Increase(1);
        else if (x < top)
            Increase(-LargeChange);
        else if (x <= top + m_thumb)
            return true;
        else
            Increase(LargeChange);
    } else {
        const int thick = width();
        if (y < thick)
            Increase(-LargeChange);
        else if (y > height() - thick)
            Increase(LargeChange);
        else if (y < top)
            Increase(-LargeChange);
        else if (y <= top + m_thumb)
            return true;
        else
            Increase(LargeChange);
    }
    return false;
}

void ScrollBarBase::Mouse_Drag(int x, int y) {
    // Without a range or travel the thumb cannot move.
    const float s = scale();
    if (s <= 0.0f) return;
    // The grab offset is the 16-pixel end plus half the thumb, so the pointer holds the thumb's
    // middle: y 100 on an LscrollClass at scale 3.07 gives (100 - 37) / 3.07, truncated to 20.
    const float p = float((horizontal() ? x : y) - m_grab);
    const float q = std::trunc(p / s);
    if (!std::isfinite(q)) return;
    SetPosition(static_cast<int64_t>(std::clamp(q, -1.0e9f, 1.0e9f)));
}

bool ScrollBarBase::Mouse_Wheel(int, int deltaY) {
    if (deltaY < 0)
        Increase(1);
    else if (deltaY > 0)
        Increase(-1);
    return false;
}

QImage ScrollBarBase::Scroll_Ver() {
    // A bar shorter than 32 pixels gets a 10-pixel track. The thumb is drawn at its top less 16
    // because this picture starts below the top end.
    const int h = height() - 32 < 0 ? 10 : height() - 32;
    QImage pic = newPicture(16, h, QColor(128, 128, 128));
    if (pic.isNull()) return pic;
    QPainter p(&pic);
    if (Max > 0) p.drawImage(0, int(CalculateTop() - 16), _x_Thumb_Ver::Thumb_Ver());
    return pic;
}

QImage ScrollBarBase::Scroll_Hor() {
    QImage pic = newPicture(width() - 32, 16, QColor(128, 128, 128));
    if (pic.isNull()) return pic;
    QPainter p(&pic);
    p.setPen(QColor(97, 97, 97));
    p.drawRect(0, 0, pic.width() - 1, 15);
    const int off = int(CalculateTop() - 16);
    if (Max > 0) p.drawImage(off, 0, horizontalThumb());
    QString text;
    // The caption comes from whatever slot fills the string; with none connected it stays empty
    // and no text is drawn. A caption is centred on the thumb.
    emit GetCaption(text);
    if (!text.isEmpty()) {
        const QFont f = toolkit::font(QStringLiteral("Arial"), 11);
        p.setFont(f);
        p.setPen(Qt::white);
        drawText(p, text, off + (m_thumb - textWidth(f, text)) / 2, 12);
    }
    return pic;
}

void ScrollBarBase::paintMe(QPainter& g) {
    if (!horizontal()) {
        g.drawImage(0, 0, _x_Top_Ver::Top_Ver());
        g.drawImage(0, height() - 16, _x_Bottom_Ver::Bottom_Ver());
        g.drawImage(0, 16, Scroll_Ver());
        return;
    }
    paintHorizontalBack(g);
    g.drawImage(16, 0, Scroll_Hor());
}

}  // namespace toolkit

QImage LscrollClass::horizontalThumb() const { return _x_Thumb_Hor::Thumb_Hor(); }

void LscrollClass::paintHorizontalBack(QPainter& g) {
    g.drawImage(0, 0, _x_Left_Hor::Left_Hor());
    g.drawImage(width() - 16, 0, _x_right_Hor::right_Hor());
}

QImage HorScrollClass::Thumb_H() const {
    QImage pic = newPicture(60, 15);
    QPainter p(&pic);
    const QImage& band = _x_ButtSlvL::ButtSlvL();
    // A 2-pixel column of the band is stretched over the whole 60 by 15 thumb.
    if (!band.isNull()) p.drawImage(QRect(0, 0, 60, 15), band, QRect(5, 0, 2, 15));
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, 0, 15);
    return pic;
}

void HorScrollClass::paintHorizontalBack(QPainter& g) {
    const QImage& band = _x_ButtSlvL::ButtSlvL();
    if (!band.isNull()) g.drawImage(QRect(0, 0, width(), 15), band, QRect(5, 0, 2, 15));
}
