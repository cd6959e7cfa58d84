/*
 * Shows the VekVirCont records of one group, held by ParamControls, by composing their pictures
 * into BUFF and drawing BUFF to the screen. openMe sizes the panel from the group tables, makes
 * BUFF and collects the group's record indexes into CntNo. Mouse events go to the record under the
 * pointer, with coordinates made relative to that record. A value change puts a record on the
 * waiting list m_toCompose. Each paint recomposes every record when the panel counts as visible,
 * which empties that list; otherwise only the waiting records are composed.
 */
#include "ui/params/Group_Class.h"

#include "core/Declaration_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/params/ParamArtwork.h"
#include "ui/params/ParamControls.h"
#include "ui/params/ParamServices.h"
#include "ui/params/VekVirCont.h"

namespace {
int64_t tableEntry(const std::array<int64_t, Zuruzov_DA1_Module::kGroupRects>& t, int64_t g) {
    // A group outside the table gives 0 instead of reading past its end.
    return g >= 0 && g < int64_t(t.size()) ? t[size_t(g)] : 0;
}
}  // namespace

Group_Class::Group_Class(int64_t group, QWidget* parent) : toolkit::DrawnControl(parent) {
    GroupType = group;
    setAutoClear(false);
    ParamControls::registerPanel(GroupType, this);
}

Group_Class::~Group_Class() { ParamControls::unregisterPanel(GroupType, this); }

void Group_Class::openMe() {
    setSize();
    // When either size is zero, a 1x1 picture is asked for instead.
    BUFF = toolkit::DrawnControl::newPicture(mWidth > 0 && mHeight > 0 ? int(mWidth) : 1,
                                             mWidth > 0 && mHeight > 0 ? int(mHeight) : 1);
    InitializeMe();
    toolkit::DrawnControl::openMe();
}

void Group_Class::setSize() {
    const int64_t w = tableEntry(Zuruzov_DA1_Module::GrpWIDTH, GroupType);
    const int64_t h = tableEntry(Zuruzov_DA1_Module::GrpHEIGHT, GroupType);
    resize(int(w), int(h));
    mWidth = width();
    mHeight = height();
}

void Group_Class::InitializeMe() {
    CntNo.clear();
    // Group 22 collects no records, so ParEnd becomes -1 and every loop over CntNo runs zero
    // times.
    if (GroupType != 22) {
        // Indexes 0..511 are scanned in order, so where records overlap, FindControl picks the
        // lowest index.
        for (int64_t i = 0; i < 512; ++i)
            if (ParamControls::ParV(i).Group == GroupType) CntNo.append(i);
    }
    ParEnd = CntNo.size() - 1;
}

int64_t Group_Class::FindControl(int64_t x, int64_t y) const {
    for (int64_t k = 0; k <= ParEnd; ++k) {
        const VekVirCont& c = ParamControls::ParV(CntNo[k]);
        // The bounds are strict, so a record's edge pixels belong to no record; hidden records are
        // passed over.
        if (c.Left < x && x < c.Left + c.Width && c.Top < y && y < c.Top + c.Height && c.Visible)
            return CntNo[k];
    }
    return -1;
}

void Group_Class::PopParMenu(int64_t, int64_t) {}

bool Group_Class::mouseDownAt(int x, int y) {
    // Except in group 99, a press in the top-left 40x25 corner goes to PopParMenu and never
    // reaches a control.
    if (GroupType != 99 && x < 40 && y < 25) {
        PopParMenu(x, y);
        return false;
    }
    const int64_t idx = FindControl(x, y);
    if (idx == -1) return false;
    CurControl = idx;
    VekVirCont& c = ParamControls::ParV(idx);
    // The record's answer to the press is the panel's answer.
    return c.MouseDown(x - c.Left, y - c.Top);
}

void Group_Class::mouseDragAt(int x, int y) {
    // Drag and release go to the record chosen at the press, even after the pointer has left it.
    VekVirCont& c = ParamControls::ParV(CurControl);
    c.MouseDrag(x - c.Left, y - c.Top);
}

void Group_Class::mouseUpAt(int x, int y) {
    VekVirCont& c = ParamControls::ParV(CurControl);
    c.MouseUp(x - c.Left, y - c.Top);
}

void Group_Class::pressLost() {
    if (ParamControls::valid(CurControl)) ParamControls::ParV(CurControl).PressLost();
}

void Group_Class::mouseMoveAt(int x, int y) {
    // The wheel's target is found from the last position the pointer moved to, not from the wheel
    // event's coordinates.
    msX = x;
    msY = y;
}

bool Group_Class::mouseWheelAt(int, int, int, int deltaY) {
    const int64_t idx = FindControl(msX, msY);
    if (idx == -1) return false;
    return ParamControls::ParV(idx).MouseWheel(deltaY);
}

void Group_Class::Par_SetValue(int64_t index, int64_t value, bool send) {
    if (!ParamControls::valid(index)) return;
    VekVirCont& c = ParamControls::ParV(index);
    c.setValue(value, send);
    // Composed at the next paint: a pad drag or a knob turn changes values many times
    // between two screen updates. A control already waiting has its repaint asked for.
    if (m_toCompose.contains(index)) return;
    // Only the record's rectangle is scheduled for repaint.
    m_toCompose.append(index);
    reDrawRect(c.Left, c.Top, c.Width, c.Height, false);
}

void Group_Class::composeWaiting() {
    if (m_toCompose.isEmpty()) return;
    if (!BUFF.isNull()) {
        QPainter g(&BUFF);
        for (int64_t i : m_toCompose) ParamControls::ParV(i).GetImage(g);
    }
    m_toCompose.clear();
}

void Group_Class::Par_SetValue_SeqLen(int64_t index, int64_t value, bool send) {
    Par_SetValue(index, value, send);
}

void Group_Class::ParamS_SetValueS() {
    const TRZ_program& edit = Declaration_Module::EVL_EDIT;
    // The program is used only when its data is exactly kSize bytes long; otherwise each record
    // keeps its own xValue.
    const bool haveProgram = edit.Data.size() == TRZ_program::kSize;
    // The effect knobs are relabelled while the type is shown and store their value
    // back as they go: they must hold the program's value by then, not a stale one.
    if (haveProgram)
        for (int64_t k = 0; k <= ParEnd; ++k) ParamControls::ParV(CntNo[k]).xValue = edit.byteAt(int(CntNo[k]));
    for (int64_t k = 0; k <= ParEnd; ++k) {
        VekVirCont& c = ParamControls::ParV(CntNo[k]);
        // With send false, the value is shown but not sent.
        c.setValue(haveProgram ? edit.byteAt(int(CntNo[k])) : c.xValue, false);
    }
    // Composed once all values are set: a relabelled control repaints itself (and
    // this panel) while the values go in.
    m_toCompose.clear();
    if (!BUFF.isNull()) {
        QPainter g(&BUFF);
        for (int64_t k = 0; k <= ParEnd; ++k) ParamControls::ParV(CntNo[k]).GetImage(g);
    }
    reDraw(false);
}

void Group_Class::ShowMe() {
    setVisible(true);
    isVisible = true;
    ParamS_SetValueS();
}

void Group_Class::HideMe() {
    setVisible(false);
    isVisible = false;
}

void Group_Class::setPosition(int64_t left, int64_t top) {
    mLeft = left;
    mTop = top;
    // The widget is moved only when its position actually differs.
    if (x() != left || y() != top) move(int(left), int(top));
}

void Group_Class::reDraw(bool erase) { toolkit::DrawnControl::reDraw(erase); }

void Group_Class::reDrawRect(int64_t left, int64_t top, int64_t width, int64_t height, bool) {
    // The erase flag is ignored; update schedules a paint of that rectangle.
    update(QRect(int(left), int(top), int(width), int(height)));
}

void Group_Class::PaintMe() {
    if (!isVisible || BUFF.isNull()) return;
    m_toCompose.clear();
    QPainter g(&BUFF);
    if (GroupType != 99) {
        // Source mode copies this group's piece of the background over BUFF, alpha included, and
        // the records are drawn on top. Group 99 keeps what BUFF already holds and only redraws
        // the records.
        g.setCompositionMode(QPainter::CompositionMode_Source);
        g.drawImage(QPoint(0, 0), ParamServices::picture(QStringLiteral("da1_back.bmp")),
                    ParamArtwork::pieceOf(GroupType));
        g.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    for (int64_t k = 0; k <= ParEnd; ++k) ParamControls::ParV(CntNo[k]).GetImage(g);
}

void Group_Class::paintMe(QPainter& g) {
    PaintMe();
    composeWaiting();
    // BUFF goes to the screen whether or not PaintMe rebuilt it.
    g.drawImage(QPoint(0, 0), BUFF);
}

void Group_Class::paintEvent(QPaintEvent*) {
    // BUFF is the panel's picture already: drawn straight to the screen, not through a
    // second picture of the panel's size.
    QPainter screen(this);
    paintMe(screen);
}
