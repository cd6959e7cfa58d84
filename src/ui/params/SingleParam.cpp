/*
 * Single_Class wraps one VekVirCont record as its own drawn widget. InitializeMe creates the
 * record and paintMe copies its picture. Each gesture is shifted into the record's coordinates and
 * handled there. The widget then re-reads the value from the ParamControls table and emits
 * Changed. PM_lock_Class is a two-state toggle drawn from one lock picture and flipped on each
 * press.
 */
#include "ui/params/SingleParam.h"

#include <QPainter>

#include "ui/params/ParamControls.h"
#include "ui/params/VekVirCont.h"
#include "ui/toolkit/Pictures.h"

// ---------------------------------------------------------------- Single_Class

Single_Class::Single_Class(QWidget* parent) : DrawnControl(parent) {}
Single_Class::~Single_Class() = default;

void Single_Class::InitializeMe(int64_t index, int64_t group, const QString& caption, int64_t left, int64_t top,
                                int64_t width, int64_t height, int64_t min, int64_t max, int64_t type,
                                int64_t kind, int64_t nrpn) {
    // A zero or negative size leaves XarV empty, and every handler below then does nothing.
    if (width < 1 || height < 1) return;
    XarV = std::make_unique<VekVirCont>();
    XarV->InitializeMe(index, group, caption, left, top, width, height, min, max, type, kind, nrpn);
}

void Single_Class::Par_SetValue(int64_t, int64_t value, bool send) {
    if (!XarV) return;
    XarV->setValue(value, send);
    reDraw(false);
}

void Single_Class::paintMe(QPainter& g) {
    if (XarV) XarV->GetImage(g);
}

// A gesture goes out to the edit buffer, which refreshes the table's record of
// that parameter; the host copies the value back from there.
void Single_Class::showTableValue() {
    // Reads the table's record at the same index; this is only called from handlers that have
    // already checked XarV.
    Par_SetValue(0, ParamControls::ParV(XarV->xIndex).xValue, false);
}

bool Single_Class::mouseDownAt(int x, int y) {
    if (!XarV) return false;
    // Subtracting Left and Top turns widget coordinates into the record's own, which its hit tests
    // use.
    const bool r = XarV->MouseDown(x - XarV->Left, y - XarV->Top);
    showTableValue();
    emit Changed();
    return r;
}

void Single_Class::mouseDragAt(int x, int y) {
    if (!XarV) return;
    XarV->MouseDrag(x - XarV->Left, y - XarV->Top);
    showTableValue();
    emit Changed();
}

void Single_Class::mouseUpAt(int x, int y) {
    if (!XarV) return;
    XarV->MouseUp(x - XarV->Left, y - XarV->Top);
    showTableValue();
    emit Changed();
}

void Single_Class::pressLost() {
    if (XarV) XarV->PressLost();
}

bool Single_Class::mouseWheelAt(int, int, int, int deltaY) {
    if (!XarV) return false;
    const bool r = XarV->MouseWheel(deltaY);
    showTableValue();
    // Unlike press, drag and release, the wheel emits Changed only when MouseWheel reports true.
    if (r) emit Changed();
    return r;
}

// ---------------------------------------------------------------- PM_lock_Class

PM_lock_Class::PM_lock_Class(QWidget* parent) : DrawnControl(parent) {}

void PM_lock_Class::setON(bool value) {
    mON = value;
    reDraw(false);
}

bool PM_lock_Class::mouseDownAt(int, int) {
    mON = !mON;
    reDraw(false);
    return false;
}

void PM_lock_Class::paintMe(QPainter& g) {
    const QImage& pic = _x_lockBut::lockBut();
    // The picture holds both states side by side: x 0 for off, x 12 for on.
    if (!pic.isNull()) g.drawImage(QRect(0, 0, 12, 12), pic, QRect(mON ? 12 : 0, 0, 12, 12));
}
