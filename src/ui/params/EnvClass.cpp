/*
 * Implements the envelope control. Initialize sets up the point arrays and the pictures. SetValueX
 * and SetValueY store one point's value and recompute the pixel coordinates XX and YY. PaintMeP or
 * PaintMe redraw SLF, and paintMe copies SLF onto the widget scaled by ScaleWN. A press picks a
 * handle near a point, a drag moves it, and each changed value goes out through sendOne. The
 * constructor registers the object with ParamControls under its group and the destructor
 * unregisters it.
 */
#include "ui/params/EnvClass.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

#include "ui/params/ParamControls.h"
#include "ui/params/ParamServices.h"
#include "ui/params/VekVirCont.h"

EnvClass::EnvClass(int64_t group, QWidget* parent) : toolkit::DrawnControl(parent), GroupNo(group) {
    setAttribute(Qt::WA_TranslucentBackground);
    ParamControls::registerEnvelope(GroupNo, this);
}

EnvClass::~EnvClass() { ParamControls::unregisterEnvelope(GroupNo, this); }

void EnvClass::openMe() {
    // openMe always places the envelope at 10,10 with a size of 200x58, with background and grid.
    // It paints with the background path before the base class opens.
    Initialize(10, 10, 200, 58, 3, true, true);
    PaintMeP();
    toolkit::DrawnControl::openMe();
}

void EnvClass::Initialize(int64_t left, int64_t top, int64_t width, int64_t height, int64_t,
                          bool withBackground, bool withGrid) {
    ScaleWN = 1.0f;
    Eleft = left;
    ETop = top;
    EWidth = width;
    EHeight = height;
    HasGrid = withGrid;
    NumberOfLines = 3;
    HasBk = withBackground;
    if (withBackground) {
        SLFbk = toolkit::DrawnControl::newPicture(int(EWidth), int(EHeight));
        QPainter p(&SLFbk);
        p.drawImage(QPoint(0, 0), ParamServices::picture(QStringLiteral("EnvBkNew.png")));
    }
    Box.fill(false);
    SkipY.fill(false);
    // Handles exist only on points 1, 2 and 4. Points 1, 3 and 4 ignore vertical drags, so point
    // 2, the sustain level, is the only one that moves up and down.
    SkipY[1] = SkipY[3] = SkipY[4] = true;
    Box[1] = Box[2] = Box[4] = true;
    MaxX = 127;
    MinY = 0;
    MaxY = 127;
    // Scale maps the range 0-127 onto the height minus 6. With the height of 58 that is 52/127,
    // about 0.409 pixels per step.
    Scale = float(double(EHeight - 6) / 127.0);
    SLF = toolkit::DrawnControl::newPicture(int(EWidth), int(EHeight));
    ValueX.fill(0);
    ValueY.fill(0);
    XX.fill(0);
    YY.fill(0);
    // This is the starting shape: point 1 at the top level and point 3 with a width of 80 after
    // point 2.
    SetValueY(1, 127);
    SetValueX(3, 80);
}

void EnvClass::InitializePar(int64_t a, int64_t d, int64_t s, int64_t r) {
    Par1 = a; Par2 = d; Par3 = s; Par4 = r;
}

void EnvClass::InitializeNR(int64_t a, int64_t d, int64_t s, int64_t r) {
    NRPN1 = a; NRPN2 = d; NRPN3 = s; NRPN4 = r;
}

void EnvClass::SetValueX(int64_t point, int64_t value) {
    if (point <= 0 || point > 12) return;
    ValueX[size_t(point)] = value;
    // XX is a running sum: each point's x is the previous x plus its own value times Scale,
    // truncated, so an X value is a width, not a position. XX[0] stays 0. With ValueX[3] = 80 and
    // Scale about 0.409, point 3 lies 32 pixels after point 2.
    for (size_t i = 1; i <= 10; ++i)
        XX[i] = int64_t(std::trunc(double(XX[i - 1]) + double(ValueX[i]) * double(Scale)));
}

void EnvClass::SetValueY(int64_t point, int64_t value) {
    // A value outside MinY..MaxY is dropped, not clamped.
    if (value < MinY || value > MaxY || point < 0 || point > 12) return;
    ValueY[size_t(point)] = value;
    // Point 3 always takes point 2's level, so the sustain segment stays flat.
    ValueY[3] = ValueY[2];
    for (size_t i = 0; i <= 10; ++i)
        YY[i] = int64_t(std::trunc(double(EHeight - 3) - double(ValueY[i]) * double(Scale)));
}

void EnvClass::SetValue(int64_t kind, int64_t value) {
    // Kind 0 (attack) sets point 1's X, kind 1 (decay) point 2's X, kind 2 (sustain) point 2's
    // level and kind 3 (release) point 4's X. Any other kind only repaints.
    switch (kind) {
        case 0: SetValueX(1, value); break;
        case 1: SetValueX(2, value); break;
        case 2: SetValueY(2, value); break;
        case 3: SetValueX(4, value); break;
        default: break;
    }
    PaintMeP();
    reDraw(false);
}

void EnvClass::SetValueS(int64_t attack, int64_t decay, int64_t sustain, int64_t release) {
    SetValueX(1, attack);
    SetValueX(2, decay);
    SetValueY(2, sustain);
    SetValueX(4, release);
    PaintMeP();
    reDraw(false);
}

void EnvClass::sendOne(int64_t index, int64_t nrpn, int64_t value) {
    // Undo is recorded only for a valid index; the change is sent in either case.
    if (ParamControls::valid(index)) ParamControls::ParV(index).set_UNDO();
    ParamServices::sendParamChange(1, index, -1, nrpn, value, true);
}

void EnvClass::ValueChangedX(int64_t point, int64_t value) {
    if (point == 1) sendOne(Par1, NRPN1, value);
    else if (point == 2) sendOne(Par2, NRPN2, value);
    else if (point == 4) sendOne(Par4, NRPN4, value);
}

void EnvClass::ValueChangedY(int64_t point, int64_t value) {
    if (point == 2) sendOne(Par3, NRPN3, value);
}

bool EnvClass::mouseDownAt(int x, int y) {
    DragOn = false;
    // Points 0..4 are tested in order. The first one that has a handle and whose 12x12 box (±6,
    // bounds excluded) holds the press wins. The box is scaled by ScaleWN to match the on-screen
    // picture.
    for (int64_t i = 0; i <= NumberOfLines + 1; ++i) {
        const double xl = double(XX[size_t(i)] + Eleft - 6) * ScaleWN;
        const double xr = double(XX[size_t(i)] + Eleft + 6) * ScaleWN;
        const double yt = double(YY[size_t(i)] + ETop - 6) * ScaleWN;
        const double yb = double(YY[size_t(i)] + ETop + 6) * ScaleWN;
        if (xl < x && x < xr && yt < y && y < yb && Box[size_t(i)]) {
            DownIndex = i;
            Down = true;
            CurrentY = y;
            CurrentX = x;
            DragOn = true;
            // The values at the press are kept so that a drag sets an absolute offset from them
            // instead of adding up steps.
            DValX = ValueX[size_t(i)];
            DvalY = ValueY[size_t(i)];
            return true;
        }
    }
    return false;
}

void EnvClass::mouseDragAt(int x, int y) {
    if (!DragOn) return;
    const int64_t d = DownIndex;
    // xxx and yyy hold the last coordinate handled, so an event at the same coordinate changes
    // nothing.
    if (x != xxx) {
        xxx = x;
        // One pixel of movement is one value step, whatever Scale or ScaleWN is. Dragging 10
        // pixels right from 80 gives 90, clamped to 0..MaxX.
        int64_t v = DValX + (x - CurrentX);
        if (v > MaxX) v = MaxX;
        if (v < 0) v = 0;
        if (v == ValueX[size_t(d)]) return;
        SetValueX(d, v);
        ValueChangedX(d, ValueX[size_t(d)]);
    }
    if (y != yyy && !SkipY[size_t(d)]) {
        yyy = y;
        // Screen y grows downward, so moving up raises the level.
        int64_t v = DvalY + (CurrentY - y);
        if (v > MaxY) v = MaxY;
        if (v < MinY) v = MinY;
        if (v != ValueY[size_t(d)]) {
            SetValueY(d, v);
            ValueChangedY(d, ValueY[size_t(d)]);
        }
    }
}

void EnvClass::mouseUpAt(int, int) {
    DragOn = false;
    Down = false;
    // Down is already false, so the repaint drops the value label. The painter used matches
    // whether there is a background.
    if (HasBk) PaintMeP();
    else PaintMe();
    reDraw(false);
}

void EnvClass::drawLinesAndHandles(QPainter& p) {
    const QColor line(0xB9, 0xB9, 0xB9);
    p.setPen(line);
    for (int64_t i = 0; i <= NumberOfLines; ++i)
        p.drawLine(int(XX[size_t(i)]), int(YY[size_t(i)]), int(XX[size_t(i + 1)]), int(YY[size_t(i + 1)]));
    p.setBrush(line);
    for (int64_t i = 0; i <= NumberOfLines + 1; ++i)
        if (Box[size_t(i)]) p.drawEllipse(QRect(int(XX[size_t(i)] - 2), int(YY[size_t(i)] - 2), 4, 4));
    p.setBrush(Qt::NoBrush);
}

void EnvClass::drawLabel(QPainter& p) {
    // The label shows while a handle is held. It gives "x , y" to the right of the point, with the
    // baseline kept at least 15 pixels down so the text stays inside the picture.
    if (!Down) return;
    const size_t d = size_t(DownIndex);
    QFont f = p.font();
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(QColor(0xCD, 0xCD, 0xCD));
    const QString text = QString::number(ValueX[d]) + QStringLiteral(" , ") + QString::number(ValueY[d]);
    p.drawText(QPoint(int(XX[d] + 5), int(YY[d] < 15 ? 15 : YY[d])), text);
}

void EnvClass::PaintMeP() {
    if (SLF.isNull()) return;
    QPainter p(&SLF);
    // Source mode makes the background replace SLF's pixels, alpha included. The shape is then
    // drawn over it in SourceOver mode.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (!SLFbk.isNull()) p.drawImage(QPoint(0, 0), SLFbk);
    else p.fillRect(SLF.rect(), QColor(0x29, 0x54, 0x54));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPolygon poly;
    // The filled area runs through points 0..4 and is closed by the edge from point 4 back to
    // point 0.
    for (int64_t i = 0; i <= NumberOfLines + 1; ++i) poly << QPoint(int(XX[size_t(i)]), int(YY[size_t(i)]));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6B, 0x6B, 0x6B));
    p.drawPolygon(poly);
    p.setBrush(Qt::NoBrush);
    drawLinesAndHandles(p);
    drawLabel(p);
}

void EnvClass::PaintMe() {
    if (SLF.isNull()) return;
    QPainter p(&SLF);
    p.fillRect(QRect(0, 0, int(EWidth), int(EHeight)), QColor(0x29, 0x54, 0x54));
    p.setPen(QColor(0x6B, 0x6B, 0x6B));
    int64_t a = 0;
    if (HasGrid) {
        // The grid spacing is a = (EHeight - 5) / 4; a height of 58 gives 13. Horizontal lines go
        // at 3, 16, 42 and 55, with the middle one at 29 drawn below, in green only with
        // HasMidGrid.
        a = (EHeight - 5) / 4;
        for (int64_t y : {int64_t(3), a + 3, 3 * a + 3, 4 * a + 3}) p.drawLine(0, int(y), int(EWidth), int(y));
        if (a > 0)
            for (int64_t x = a; x < width(); x += a) p.drawLine(int(x), 3, int(x), height() - 3);
    }
    if (HasMidGrid) p.setPen(QColor(0x00, 0x8A, 0x23));
    p.drawLine(0, int(2 * a + 3), width(), int(2 * a + 3));
    drawLinesAndHandles(p);
    drawLabel(p);
    p.setPen(QColor(0, 0, 0));
    // The dark top and left edges and the light bottom and right edges frame the picture as an
    // inset.
    p.drawLine(0, 1, int(EWidth), 1);
    p.drawLine(1, 0, 1, int(EHeight));
    p.setPen(QColor(0xF5, 0xF5, 0xF5));
    p.drawLine(0, int(EHeight - 1), int(EWidth), int(EHeight - 1));
    p.drawLine(int(EWidth - 1), 0, int(EWidth - 1), int(EHeight));
}

void EnvClass::ParEnvel(QPainter& g) {
    if (SLF.isNull()) return;
    // SLF is stretched into the rectangle scaled by ScaleWN, the same factor mouseDownAt uses for
    // hit testing.
    g.drawImage(QRectF(Eleft * ScaleWN, ETop * ScaleWN, EWidth * ScaleWN, EHeight * ScaleWN), SLF);
}

void EnvClass::paintMe(QPainter& g) { ParEnvel(g); }

void EnvClass::setBoundsE(int64_t left, int64_t top, int64_t width, int64_t height) {
    setBounds(int(left), int(top), int(width), int(height));
}
