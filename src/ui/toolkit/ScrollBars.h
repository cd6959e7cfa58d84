#pragma once
#include <QImage>
#include <QString>
#include <cstdint>

#include "ui/toolkit/DrawnControl.h"

class QAbstractItemView;

namespace toolkit {

// A list that a scroll bar drives: its row count, the rows its view holds and its
// first visible row. ItemViewLink adapts a Qt item view.
class ScrollLinkedList {
public:
    virtual ~ScrollLinkedList() = default;
    virtual int64_t rowCount() const = 0;
    virtual int64_t listHeight() const = 0;
    virtual int64_t defaultRowHeight() const = 0;
    virtual void setScrollPosition(int64_t firstRow) = 0;
};

class ItemViewLink : public ScrollLinkedList {
public:
    ItemViewLink(QAbstractItemView* view, int rowHeight) : m_view(view), m_rowHeight(rowHeight) {}
    int64_t rowCount() const override;
    int64_t listHeight() const override;
    int64_t defaultRowHeight() const override { return m_rowHeight; }
    void setScrollPosition(int64_t firstRow) override;

private:
    QAbstractItemView* m_view;
    int m_rowHeight;
};

// The shared design of the two drawn scroll bars; the subclasses give the
// thumb length, the drag offset and the horizontal look.
class ScrollBarBase : public DrawnControl {
    Q_OBJECT
public:
    int64_t Value = 0;
    int64_t Max = 100;
    int64_t Orient = 0;  // 0 vertical, other horizontal
    ScrollLinkedList* LSB = nullptr;  // not owned
    int64_t LargeChange = 10;

    void SetPosition(int64_t v);
    void SetMax();
    QImage Scroll_Ver();
    QImage Scroll_Hor();
    int64_t CalculateTop() const;

    bool Mouse_Down(int x, int y);
    void Mouse_Drag(int x, int y);
    bool Mouse_Wheel(int deltaX, int deltaY);

signals:
    void Changed();
    void GetCaption(QString& text);

protected:
    ScrollBarBase(QWidget* parent, int thumbLength, int grabOffset);
    void Increase(int64_t d);
    // scale = travel / Max in single precision; 0 when there is no range or travel
    float scale() const;
    bool horizontal() const { return Orient != 0; }
    virtual QImage horizontalThumb() const = 0;
    virtual void paintHorizontalBack(QPainter& g) = 0;

    void paintMe(QPainter& g) override;
    bool mouseDownAt(int x, int y) override { return Mouse_Down(x, y); }
    void mouseDragAt(int x, int y) override { Mouse_Drag(x, y); }
    bool mouseWheelAt(int, int, int dx, int dy) override { return Mouse_Wheel(dx, dy); }

    const int m_thumb;
    const int m_grab;
};

}  // namespace toolkit

// Scroll bar with 42-pixel thumb and arrow ends in both orientations.
class LscrollClass : public toolkit::ScrollBarBase {
    Q_OBJECT
public:
    explicit LscrollClass(QWidget* parent = nullptr) : ScrollBarBase(parent, 42, 16 + 21) {}

protected:
    QImage horizontalThumb() const override;
    void paintHorizontalBack(QPainter& g) override;
};

// Scroll bar with a 60-pixel drawn thumb and a metal band behind a horizontal track.
class HorScrollClass : public toolkit::ScrollBarBase {
    Q_OBJECT
public:
    explicit HorScrollClass(QWidget* parent = nullptr) : ScrollBarBase(parent, 60, 16 + 30) {}
    QImage Thumb_H() const;

protected:
    QImage horizontalThumb() const override { return Thumb_H(); }
    void paintHorizontalBack(QPainter& g) override;
};
