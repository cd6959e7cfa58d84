/*
 * Draws the global page as one widget. On opening, the page lists its positions, builds an
 * off-screen picture and then writes each stored value into its control. The picture is made from
 * a cached background plus the tuning frame, every control's image, the quick-program title, the
 * caption and the labels. A value change goes through showValue, which updates the GlobalControls
 * entry and repaints only that rectangle, unless a shared painter batches the whole page. A mouse
 * press is hit-tested against CntNo and passed to that control in its own coordinates. CurControl
 * carries the pressed control through drag and release.
 */
#include "globals/win/Glob_Con.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "core/win/WindowHelpers.h"
#include "globals/win/GlobalNotices.h"
#include "globals/win/VirMainCont.h"
#include "ui/params/ParamServices.h"
#include "ui/toolkit/Drawing.h"

Seam<QuickSlot*(int, QWidget*)> Glob_Con::MakeQuickSlot("Glob_Con::MakeQuickSlot");

namespace {
constexpr QRgb kTitleColour = 0xF0F0F0;
}

Glob_Con::Glob_Con(QWidget* parent) : toolkit::DrawnControl(parent) {
    setAutoClear(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);  // it takes the focus itself when its window activates
    resize(891, 406);
    for (int i = 0; i < kSlots; ++i) {
        QuickSlot* slot = MakeQuickSlot(i, this);
        // If the seam returns null, or a slot has no widget, the entry stays null. PaintBUFF then
        // falls back to the fixed places, and SelectQuickProgram falls back to the table entries.
        if (!slot || !slot->widget()) continue;
        const SlotPlace& place = kSlotPlaces[size_t(i)];
        slot->widget()->setGeometry(place.left, place.top, kSlotWidth, kSlotHeight);
        slot->setBlack(place.black);
        m_slots[size_t(i)] = slot;
    }
}

Glob_Con::~Glob_Con() = default;

// Null for n outside 0..kSlots-1 and for a slot that was never made.
QuickSlot* Glob_Con::QProg(int64_t n) const { return n >= 0 && n < kSlots ? m_slots[size_t(n)] : nullptr; }

// ------------------------------------------------------------------ list and picture

void Glob_Con::InitializeMe() {
    const std::vector<int64_t> listed = Global_Module::ListedPositions();
    CntNo = QVector<int64_t>(listed.begin(), listed.end());
    // ParEnd is the last index of CntNo, and it is -1 when nothing is listed.
    ParEnd = CntNo.size() - 1;
}

// The tiled panel background depends on the size only: it is laid once per size and
// copied at every full repaint.
void Glob_Con::newBuffer() {
    // The picture is clamped to at least 1x1, so a widget that has no size yet still gets a
    // non-null picture and PaintBUFF does not skip.
    BUFF = newPicture(std::max(width(), 1), std::max(height(), 1));
    m_background = newPicture(BUFF.width(), BUFF.height());
    Declaration_Module::MakeBackGround(m_background);
}

void Glob_Con::openMe() {
    // The slots open before the page: their open step lays a fresh picture, which
    // must not wipe what Display_Main paints below. The editor opens the page before
    // showing it, so the showing alone would open them too late.
    for (QuickSlot* s : m_slots)
        if (s) toolkit::openTree(s->widget());
    InitializeMe();
    newBuffer();
    PaintBUFF();
    Display_Main();
    toolkit::DrawnControl::openMe();
}

void Glob_Con::pageShowing() { runOpen(); }

void Glob_Con::pageLeft() { GlbWarning::Remind(); }

void Glob_Con::resizeEvent(QResizeEvent* e) {
    toolkit::DrawnControl::resizeEvent(e);
    // Before the first open there is nothing to redraw. openMe builds the picture at whatever size
    // the widget has then.
    if (!isOpened()) return;
    newBuffer();
    PaintBUFF();
}

QRect Glob_Con::tuningFrame() const {
    const VirMainCont& coarse = GlobalControls::MprV(0);
    const VirMainCont& fine = GlobalControls::MprV(1);
    // Take the Coarse and Fine rows as GlobalControls::Build lays them out: Coarse at left 30 and
    // top 60 + 16, Fine at left 100 with width 64. The frame is then x 28, y 60, width 100 + 64 -
    // 30 + 4 = 138, and height 86.
    return QRect(int(coarse.Left - 2), int(coarse.Top - 16), int(fine.Left + fine.Width - coarse.Left + 4), 86);
}

void Glob_Con::PaintBUFF() {
    if (BUFF.isNull()) return;
    // Each full paint starts again from the cached background, so nothing from an earlier paint is
    // left under the new control images.
    BUFF = m_background.copy();
    QPainter g(&BUFF);
    g.setRenderHint(QPainter::TextAntialiasing);
    const QRect frame = tuningFrame();
    g.setPen(QColor::fromRgb(kTitleColour));
    g.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel outline on pixel centres, just inside the frame
    // rectangle.
    g.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    for (int64_t p : CntNo) GlobalControls::MprV(p).GetImage(g);
    // The title follows slots 0 and 1 wherever they are.
    const QWidget* s0 = m_slots[0] ? m_slots[0]->widget() : nullptr;
    const QWidget* s1 = m_slots[1] ? m_slots[1]->widget() : nullptr;
    // With the slots at their fixed places, the title starts at x 20 and sits on baseline 333 - 14
    // = 319.
    const int titleX = (s0 ? s0->x() : kSlotPlaces[0].left) + 10;
    const int titleY = (s1 ? s1->y() : kSlotPlaces[1].top) - 14;
    g.setFont(toolkit::font(QStringLiteral("Arial"), 12, true));
    g.setPen(QColor::fromRgb(kTitleColour));
    toolkit::drawText(g, QStringLiteral("QUICK PROGRAMS:"), titleX, titleY);
    // The caption's baseline falls 5 pixels below the frame's top line, so the text straddles the
    // line. PrintCap covers the line behind the text.
    PrintCap(g, QStringLiteral("MASTER TUNING"), frame.x(), frame.y() - 8, frame.width());
    PrintLabels(g);
}

void Glob_Con::PrintCap(QPainter& g, const QString& text, int64_t x, int64_t y, int64_t width) {
    const QFont f = toolkit::font(QStringLiteral("Arial"), 12, true);
    const int w = toolkit::textWidth(f, text);
    // The text is centred by truncation. A 138-wide span and a 100-wide text give a = x + 19.
    const int a = int(x + int64_t(std::trunc(double(width - w) / 2.0)));
    // Panel background behind the caption hides the frame line there.
    g.drawImage(QRect(a - 4, int(y), w + 8, 12), ParamServices::picture(QStringLiteral("ParGBack.bmp")),
                QRect(a, 0, w + 8, 13));
    g.setFont(f);
    g.setPen(QColor::fromRgb(kTitleColour));
    toolkit::drawText(g, text, a, double(y + 13));
}

void Glob_Con::PrintLabels(QPainter& g) {
    g.setFont(toolkit::font(QStringLiteral("Arial"), 10));
    g.setPen(Qt::white);
    for (int64_t p : CntNo) {
        const VirMainCont& c = GlobalControls::MprV(p);
        // Only value-menu controls get this label, 100 pixels to their left. VirMainCont::PaintCap
        // draws no caption for that kind.
        if (c.CntType == VirMainCont::kValueMenu) toolkit::drawText(g, c.Caption, double(c.Left - 100), double(c.Top + 10));
    }
}

void Glob_Con::paintMe(QPainter& g) { g.drawImage(QPoint(0, 0), BUFF); }

// The erase flag is unused. The buffer already holds the new pixels, so only a repaint of the area
// is queued.
void Glob_Con::reDrawRect(int64_t x, int64_t y, int64_t w, int64_t h, bool) { update(QRect(int(x), int(y), int(w), int(h))); }

// ------------------------------------------------------------------ values

void Glob_Con::showValue(QPainter* g, int64_t position, int64_t value) {
    // Positions outside the controls table are ignored, so they never reach the shared scratch
    // control.
    if (position < 0 || position >= GlobalControls::kCount) return;
    VirMainCont& c = GlobalControls::MprV(position);
    // send is false: showing a stored value does not send it back to the instrument.
    c.setValue(value, false);
    if (BUFF.isNull()) return;
    // With a shared painter, the caller queues one repaint at the end. Without one, a private
    // painter draws into BUFF and only this control's rectangle is queued.
    if (g) {
        c.GetImage(*g);
    } else {
        QPainter own(&BUFF);
        c.GetImage(own);
        reDrawRect(c.Left, c.Top, c.Width, c.Height, false);
    }
}

void Glob_Con::Par_SetValue(int64_t position, int64_t value) { showValue(nullptr, position, value); }

void Glob_Con::Display_Main() {
    {
        // One painter for the whole page; one repaint once every control is in.
        std::unique_ptr<QPainter> g = BUFF.isNull() ? nullptr : std::make_unique<QPainter>(&BUFF);
        for (int64_t p : CntNo) showValue(g.get(), p, Global_Module::MAIN_PAR[size_t(p)]);
    }
    // The painter has ended with the block above, before the repaint is queued.
    update();
    // Each slot then takes its bank and program from the value table, without sending.
    for (int n = 0; n < kSlots; ++n)
        SelectQuickProgram(n, Global_Module::MAIN_PAR[size_t(Global_Module::quickBankPosition(n))],
                           Global_Module::MAIN_PAR[size_t(Global_Module::quickProgramPosition(n))], false);
}

void Glob_Con::SelectQuickProgram(int64_t slot, int64_t bank, int64_t program, bool send) {
    if (QuickSlot* s = QProg(slot)) {
        s->SelectItem(slot, bank, program, send);
        return;
    }
    // No slot widget: the two entries still take the values (and send them).
    if (slot < 0 || slot >= kSlots) return;
    GlobalControls::MprV(Global_Module::quickBankPosition(slot)).setValue(bank, send);
    GlobalControls::MprV(Global_Module::quickProgramPosition(slot)).setValue(program, send);
}

// ------------------------------------------------------------------ input

int64_t Glob_Con::FindControl(int64_t x, int64_t y) const {
    for (int64_t p : CntNo) {
        const VirMainCont& c = GlobalControls::MprV(p);
        // The comparisons are strict, so a point on a control's edge hits nothing. Where
        // rectangles overlap, the first listed position wins.
        if (c.Left < x && x < c.Left + c.Width && c.Top < y && y < c.Top + c.Height) return p;
    }
    return -1;
}

bool Glob_Con::mouseDownAt(int x, int y) {
    const int64_t p = FindControl(x, y);
    if (p < 0) return false;
    // CurControl stays set after the press, so drag, release and a lost press reach this control
    // even when the pointer has left it.
    CurControl = p;
    VirMainCont& c = GlobalControls::MprV(p);
    // Only value-menu tops and knobs return true from VirMainCont::MouseDown. Every other kind
    // acts at once and returns false.
    return c.MouseDown(x - c.Left, y - c.Top);
}

void Glob_Con::mouseDragAt(int x, int y) {
    VirMainCont& c = GlobalControls::MprV(CurControl);
    c.MouseDrag(x - c.Left, y - c.Top);
}

void Glob_Con::mouseUpAt(int x, int y) {
    VirMainCont& c = GlobalControls::MprV(CurControl);
    c.MouseUp(x - c.Left, y - c.Top);
}

void Glob_Con::pressLost() {
    if (CurControl >= 0) GlobalControls::MprV(CurControl).PressLost();
}

void Glob_Con::mouseMoveAt(int x, int y) {
    msX = x;
    msY = y;
}

// The wheel acts where the pointer last moved, not where the wheel event says.
bool Glob_Con::mouseWheelAt(int, int, int, int deltaY) {
    const int64_t p = FindControl(msX, msY);
    if (p < 0) return false;
    return GlobalControls::MprV(p).MouseWheel(deltaY);
}

void Glob_Con::changeEvent(QEvent* e) {
    toolkit::DrawnControl::changeEvent(e);
    // Focus is taken only when this page's window becomes active and the page is visible.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) setFocus();
}
