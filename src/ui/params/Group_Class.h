#pragma once
#include <QImage>
#include <QPainter>
#include <QVector>
#include <cstdint>
#include <memory>

#include "ui/params/ZoneKeyClass_V.h"
#include "ui/toolkit/DrawnControl.h"

// One parameter group panel: a piece of the instrument's panel artwork with the
// drawn controls of its group composed over it. It finds the control under the
// pointer and hands it the gesture in the control's own coordinates.
class Group_Class : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit Group_Class(int64_t group, QWidget* parent = nullptr);
    ~Group_Class() override;

    QVector<int64_t> CntNo{0};
    int64_t CurControl = 0;
    int64_t ParEnd = 0;
    int64_t GroupType = 0;
    int64_t mLeft = 0, mTop = 0;
    int64_t mWidth = 0, mHeight = 0;
    bool isVisible = false;
    QImage BUFF;
    int64_t msX = 0, msY = 0;
    std::unique_ptr<ZoneKeyClass_V> Zones;  // nothing creates a key-zone strip here

    virtual void Par_SetValue(int64_t index, int64_t value, bool send);
    virtual void setPosition(int64_t left, int64_t top);
    virtual void ParamS_SetValueS();
    virtual void ShowMe();
    virtual void HideMe();
    virtual void Par_SetValue_SeqLen(int64_t index, int64_t value, bool send);
    void reDraw(bool erase = false) override;
    virtual void reDrawRect(int64_t left, int64_t top, int64_t width, int64_t height, bool erase);

    int64_t FindControl(int64_t x, int64_t y) const;
    void PaintMe();

protected:
    void openMe() override;
    void paintMe(QPainter& g) override;
    void paintEvent(QPaintEvent* e) override;
    bool mouseDownAt(int x, int y) override;
    void mouseDragAt(int x, int y) override;
    void mouseUpAt(int x, int y) override;
    void pressLost() override;
    void mouseMoveAt(int x, int y) override;
    bool mouseWheelAt(int x, int y, int deltaX, int deltaY) override;

private:
    // Controls changed through Par_SetValue whose pictures wait for the next paint.
    QVector<int64_t> m_toCompose;
    void composeWaiting();
    void setSize();
    void InitializeMe();
    void PopParMenu(int64_t x, int64_t y);
};
