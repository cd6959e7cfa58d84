/*
 * Draws the note surface and turns presses on it into note edits of the edit buffer. Make_Surface
 * paints PPP once, with row stripes and grid lines. BUFF is then rebuilt by copying each step's
 * slice of PPP at the current scroll position and laying that step's velocity-coloured bar over
 * it, and paintMe copies BUFF to the screen. Pointer handling runs through Drag_Type: a press
 * starts either a note-end drag (5), finished on release by Set_Ties, or a pitch drag (3), carried
 * out by Drag_Surface on each move. pLeft and pTop hold the scroll position; setLeft and setTOP
 * clamp it, and SetPosition reports each change.
 */
#include "sequencer/win/SqS_Surface_Control.h"

#include <QCursor>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/TRZ_program.h"
#include "sequencer/win/StepStrip.h"
#include "ui/toolkit/Drawing.h"

using namespace sequencer;

namespace {

// Fill of natural-note rows; Make_Surface picks kBlackRow instead wherever Sharp is set.
constexpr unsigned kWhiteRow = 0x68645B;
constexpr unsigned kBlackRow = 0x504C46;
constexpr unsigned kSurfaceGrid = 0x2D2B26;
// Size of the whole surface picture in pixels, every step by every note, so any scroll position is
// a plain copy out of PPP.
constexpr int kWidthAll = kSteps * kStepWidth;
constexpr int kHeightAll = kNotes * kRowHeight;
constexpr int kTopNewNote = 120;  // no note is made in the rows of notes 121..127

// Soft notes violet-blue, loud ones red.
QColor barColour(int v) { return QColor(v + 128, static_cast<int>(std::trunc(64.0 - v / 2.0)), 255 - 2 * v); }

}  // namespace

// Auto-clear is off because paintMe covers the control with BUFF in Source mode.
SqS_Surface_Control::SqS_Surface_Control(QWidget* parent) : toolkit::DrawnControl(parent) { setAutoClear(false); }

// Sharp is filled before the base openMe, so it is ready once isOpened() lets SET_SURFACE call
// Make_Surface.
void SqS_Surface_Control::openMe() {
    for (int n = 0; n < kNotes; ++n) {
        const int k = n % 12;
        // Pitch classes 1, 3, 6, 8 and 10 count from n % 12 == 0; for example, note 61 gives 61 %
        // 12 = 1, a sharp row.
        Sharp[size_t(n)] = k == 1 || k == 3 || k == 6 || k == 8 || k == 10;
    }
    toolkit::DrawnControl::openMe();
}

// Note n's row starts at y (127 - n) * kRowHeight, so note 127 is the top row. Only left edges get
// vertical lines, while all kNotes + 1 horizontal lines are drawn, the bottom edge included.
void SqS_Surface_Control::Make_Surface() {
    PPP = newPicture(kWidthAll, kHeightAll);
    BUFF = newPicture(kWidthAll, kHeightAll);
    QPainter g(&PPP);
    for (int n = 0; n < kNotes; ++n)
        g.fillRect(0, (127 - n) * kRowHeight, kWidthAll, kRowHeight, toolkit::rgb(Sharp[size_t(n)] ? kBlackRow : kWhiteRow));
    g.setPen(toolkit::rgb(kSurfaceGrid));
    for (int j = 0; j < kSteps; ++j) g.drawLine(kStepWidth * j, 0, kStepWidth * j, kHeightAll);
    for (int k = 0; k <= kNotes; ++k) g.drawLine(0, kRowHeight * k, kWidthAll, kRowHeight * k);
}

// ---------------------------------------------------------------- geometry

int64_t SqS_Surface_Control::getCol(int x) const { return std::min<int64_t>(x / kStepWidth + pLeft, kSteps - 1); }
// Rows are counted from the top plus pTop, then flipped into a note. With the 10-pixel rows that
// rowTop uses, y 25 and pTop 5 give 127 - (2 + 5) = 120. Only the low end is clamped.
int64_t SqS_Surface_Control::getRow(int y) const { return std::max<int64_t>(127 - (y / kRowHeight + pTop), 0); }
// The largest pLeft that still fills the width with steps. It is negative when the control is
// wider than all steps, and setLeft then gives 0.
int64_t SqS_Surface_Control::Max_HOR() const { return kSteps - width() / kStepWidth; }
int64_t SqS_Surface_Control::Max_VER() const { return kNotes - height() / kRowHeight; }
// min is applied before max, so a negative Max_HOR still leaves pLeft at 0.
void SqS_Surface_Control::setLeft(int64_t value) { pLeft = std::max<int64_t>(std::min(value, Max_HOR()), 0); }
void SqS_Surface_Control::setTOP(int64_t value) { pTop = std::max<int64_t>(std::min(value, Max_VER()), 0); }

int64_t SqS_Surface_Control::First_Note_Pos() const {
    // The bar top of step pLeft's stored note, with the same +1 as paintNote, whatever its
    // velocity or tie. CenterIt steers by this.
    return rowTop(edit().get_Value_Note(int(std::clamp<int64_t>(pLeft, 0, kSteps - 1)))) + 1;
}

// ---------------------------------------------------------------- painting

QRect SqS_Surface_Control::paintColumn(QPainter& g, int64_t step) {
    const int x = colLeft(step);
    // A step left of pLeft lies off the picture, so nothing is drawn and the empty rectangle tells
    // PAINT_NOTE there is nothing to repaint.
    if (x < 0) return {};
    const int h = height();
    // Source mode lets the blank column replace whatever bar was there before.
    g.setCompositionMode(QPainter::CompositionMode_Source);
    // The source is the step's own column of PPP, starting at the row pTop. BUFF's column x
    // therefore shows step pLeft + x / 30.
    g.drawImage(QPoint(x, 0), PPP, QRect(int(step) * kStepWidth, int(pTop) * kRowHeight, kStepWidth, h));
    return QRect(x, 0, kStepWidth, h);
}

QRect SqS_Surface_Control::paintNote(QPainter& g, int64_t step) {
    QRect changed = paintColumn(g, step);
    const TRZ_program& e = edit();
    const int s = int(step);
    // Step SequencerLen itself is drawn, so the length works as the last step's index; later steps
    // keep only the blank column.
    if (e.SequencerLen() < s) return changed;
    const bool tied = e.is_Tie(s);
    // A tied step takes its root's note and velocity, so the whole run stays on one pitch and one
    // colour.
    const int r = tied ? e.find_TieRoot(s) : s;
    const int x = colLeft(step) + 1;
    const int y = rowTop(e.get_Value_Note(r)) + 1;
    // A 30-pixel margin lets a bar near either side through. Bars above the view are skipped.
    if (x < -30 || x >= width() + 30 || y < 0) return changed;
    const int v = e.get_Value_Vel(r);
    // Velocity 0 is a rest and gets no bar.
    if (v == 0) return changed;
    // A tied step's bar reaches back over the gap to the bar before it.
    const QRect bar = tied ? QRect(x - 2, y + 1, 30, 7) : QRect(x + 1, y + 1, 27, 7);
    g.setCompositionMode(QPainter::CompositionMode_SourceOver);
    g.fillRect(bar, barColour(v));
    // The union covers a tied bar's pixels in the previous column, so PAINT_NOTE repaints all it
    // changed.
    return changed.united(bar);
}

void SqS_Surface_Control::PAINT_NOTE(int64_t step, bool redraw) {
    // Nothing is drawn before the surface is made. The painter closes before update() is
    // requested.
    if (step < 0 || step >= kSteps || BUFF.isNull()) return;
    QRect changed;
    {
        QPainter g(&BUFF);
        changed = paintNote(g, step);
    }
    if (redraw && !changed.isEmpty()) update(changed);
}

void SqS_Surface_Control::PaintAllNotes() {
    if (BUFF.isNull()) return;
    {
        QPainter g(&BUFF);
        for (int64_t s = 0; s < kSteps; ++s) paintNote(g, s);
    }
    update();
}

// Every blank column is laid down before any bar, so a tied bar reaching back into the previous
// column is not erased by that column's blank.
void SqS_Surface_Control::SET_SURFACE(bool redraw) {
    // The two pictures of the whole surface (10 MB each) are made when it first shows,
    // not when the page is built, hidden, at start-up: each paint draws it whole.
    if (BUFF.isNull()) {
        // BUFF stays null here, and every other painting method checks for that.
        if (!isOpened() || !isVisible()) return;
        Make_Surface();
    }
    {
        QPainter g(&BUFF);
        for (int64_t s = 0; s < kSteps; ++s) paintColumn(g, s);
        for (int64_t s = 0; s < kSteps; ++s) paintNote(g, s);
    }
    if (redraw) update();
}

void SqS_Surface_Control::paintMe(QPainter& g) {
    SET_SURFACE(false);
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.drawImage(0, 0, BUFF);
}

// ---------------------------------------------------------------- position

void SqS_Surface_Control::SetPosition(int64_t left, int64_t top, bool redraw) {
    setLeft(left);
    setTOP(top);
    // The signal carries left and top as passed; pLeft and pTop hold the clamped values.
    emit PositionChanged(left, top);
    // The limits are reported after the move, since they depend on the control's current size.
    emit SetMaxArea(Max_HOR(), Max_VER());
    if (redraw) SET_SURFACE(true);
}

void SqS_Surface_Control::ResizeMe(int width, int height) {
    pLeft = 0;
    pTop = 0;
    // The size is cut down to whole cells; with 30-pixel columns, a width of 100 becomes 90.
    resize(std::max(width / kStepWidth * kStepWidth, 0), std::max(height / kRowHeight * kRowHeight, 0));
}

void SqS_Surface_Control::CenterIt() {
    int64_t p = First_Note_Pos();
    int moves = 0;
    // A bar above y 120 scrolls the view up by ten rows, so the bar moves 100 pixels down: p 41
    // becomes 141 and the loop stops. One counter serves both loops, giving 61 moves in all. That
    // bound also ends the loop when setTOP clamps at 0 and p stops changing.
    while (p < 120 && moves <= 60) {
        // No repaint per move, though each move still signals; SET_SURFACE draws once at the end.
        SetPosition(pLeft, pTop - 10, false);
        ++moves;
        p = First_Note_Pos();
    }
    while (p > 200 && moves <= 60) {
        SetPosition(pLeft, pTop + 10, false);
        ++moves;
        p = First_Note_Pos();
    }
    SET_SURFACE(true);
}

// ---------------------------------------------------------------- notes

void SqS_Surface_Control::Set_NoteValue(int64_t step, int64_t note, bool send) {
    if (step < 0 || note < 0 || step >= kSteps || note >= kNotes) return;
    TRZ_program& e = edit();
    // With send, an unchanged note returns early. Without send, the note is always stored and
    // reported, which suits redisplay.
    if (send && e.get_Value_Note(int(step)) == note) return;
    e.set_Value_Note(int(step), int(note));
    if (send) e.Send_Sequencer_Note(int(step));
    // The signal carries the note first, then the step. No repaint is done here.
    emit ValueChanged(note, step);
}

bool SqS_Surface_Control::noteEndUnder(int x, int64_t& root, int64_t& walked, int64_t& gx, int64_t& gy) const {
    const TRZ_program& e = edit();
    int64_t t = getCol(x);
    // getCol is not clamped below, so a pointer far left of x 0 gives a negative step.
    if (t < 0) return false;
    // Only the last step of a note has an end.
    if (t < kSteps - 1 && e.is_Tie(int(t + 1))) return false;
    const int64_t start = t;
    while (t > 0 && e.is_Tie(int(t))) --t;  // a tied step 0 starts its own note
    // For example, with steps 5 and 6 tied to step 4 and step 7 not tied, x over step 6 walks back
    // to t = 4, so walked is 2.
    if (!e.is_Note(int(t))) return false;
    gx = colLeft(t) + 1;
    gy = rowTop(e.get_Value_Note(int(t))) + 1;
    // The root's bar must start in view, and at least 20 pixels short of the right edge.
    if (gx < 0 || gx >= width() - 20 || gy < 0) return false;
    root = t;
    walked = start - t;
    return true;
}

int64_t SqS_Surface_Control::FindEdgeOfNote(int x, int y) const {
    int64_t root = 0, walked = 0, gx = 0, gy = 0;
    if (!noteEndUnder(x, root, walked, gx, gy)) return -1;
    // Moving x back 30 pixels per walked step maps the last column onto the root's column. For
    // example, gx 1, walked 2 and x 85 give xp 25, which lies in the end zone 20.8..31.
    const double xp = x - 30.0 * double(walked);
    if (double(gx) + 19.8 <= xp && xp <= double(gx) + 30 && gy <= y && y <= gy + 10) return root;
    return -1;
}

int64_t SqS_Surface_Control::FindNoteOnStep(int x, int y) const {
    int64_t root = 0, walked = 0, gx = 0, gy = 0;
    if (!noteEndUnder(x, root, walked, gx, gy)) return -1;
    const int64_t xp = x - 30 * walked;
    // The whole column counts here, and the rows reach 3 pixels above and below the 7-pixel bar.
    if (gx <= xp && xp <= gx + 30 && gy - 3 < y && y <= gy + 13) return root;
    return -1;
}

// ---------------------------------------------------------------- mouse

bool SqS_Surface_Control::contextualClick() const {
#ifdef Q_OS_MACOS
    const Qt::KeyboardModifier control = Qt::MetaModifier;  // Qt names the Command key Control there
#else
    const Qt::KeyboardModifier control = Qt::ControlModifier;
#endif
    // Such a press on the same pixel as the last one is not taken as a delete.
    return isContextualClick() || eventModifiers().testFlag(control);
}

bool SqS_Surface_Control::mouseDownAt(int x, int y) {
    TRZ_program& e = edit();
    // Cleared first, so a press that starts nothing leaves drag and release idle.
    Drag_Type = 0;
    // A press past the last step makes it the last step, whatever the press does next.
    const int64_t k = getCol(x);
    if (e.SequencerLen() < k) {
        // getCol caps k at the last step. The length changes even when this press is rejected
        // below.
        e.Change_and_Send_Seq_Length(int(k));
        e.Update_Sequencer();
    }
    // The end zone is checked before the repeat-press test, so a repeated press on a note's end
    // never deletes.
    const int64_t end = FindEdgeOfNote(x, y);
    if (end >= 0) {
        b_Step = end;
        Drag_Type = 5;
        return true;
    }
    // Only a press on exactly the stored pixel counts. Resetting CurX and CurY keeps the next
    // press from counting again.
    if (x == CurX && y == CurY) {
        if (!contextualClick()) Double_Click(x, y);
        CurX = 0;
        CurY = 0;
        return false;
    }
    CurX = x;
    CurY = y;
    CurStep = getCol(x);
    CurRow = getRow(y);
    // Rows above kTopNewNote start nothing, but CurX and CurY are already stored for a repeat
    // press.
    if (CurRow < 0 || CurRow > kTopNewNote || CurStep < 0 || CurStep >= kSteps) return false;
    // An existing note keeps its pitch until the drag moves.
    if (!e.is_Note(int(CurStep))) {
        e.Note_Create(int(CurStep));
        e.Update_Sequencer();
    }
    Drag_Type = 3;
    return true;
}

void SqS_Surface_Control::mouseDragAt(int x, int y) {
    if (Drag_Type == 3) Drag_Surface(x, y);
}

void SqS_Surface_Control::mouseUpAt(int x, int) {
    // Drag_Type is not cleared here; the next press resets it.
    if (Drag_Type == 5) Set_Ties(x);
}

void SqS_Surface_Control::mouseMoveAt(int x, int y) {
    // The horizontal resize cursor marks a note's end zone.
    if (FindEdgeOfNote(x, y) >= 0)
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

bool SqS_Surface_Control::mouseWheelAt(int, int, int, int deltaY) {
    // Only the sign of the vertical turn is reported; the control does not scroll itself.
    emit WheelScroll(deltaY > 0 ? 1 : (deltaY < 0 ? -1 : 0));
    return false;
}

void SqS_Surface_Control::Drag_Surface(int, int y) {
    const int64_t s = CurStep;  // the pressed step, wherever the pointer goes sideways
    const int64_t n = getRow(y);
    if (n < 0 || n >= kNotes || s < 0 || s >= kSteps) return;
    // An undo entry is taken on every move, before Set_NoteValue decides whether the pitch
    // changed.
    edit().UNDO_Set_Key(int(s), int(n));
    Set_NoteValue(s, n, true);
}

void SqS_Surface_Control::Set_Ties(int x) {
    TRZ_program& e = edit();
    const int64_t last = getCol(x);
    const int64_t k = e.get_NoteLength(int(b_Step));
    // a reaches the farther of the release step and b_Step + k, then is capped at SequencerLen and
    // the last step. With b_Step 4 and k 2, a release over step 9 ties steps 5..9, while a release
    // over step 3 frees steps 5..6.
    int64_t a = std::max(last, b_Step + k);
    a = std::min<int64_t>(std::min<int64_t>(a, e.SequencerLen()), kSteps - 1);
    bool changed = false;
    for (int64_t i = b_Step + 1; i <= a; ++i) {
        // Every step in the range is sent, changed or not.
        e.Change_and_Send_Seq_Tie(int(i), i <= last ? 1 : 0);
        changed = true;
    }
    if (changed) e.Update_Sequencer();
}

void SqS_Surface_Control::Double_Click(int x, int y) {
    const int64_t t = FindNoteOnStep(x, y);
    if (t < 0) return;
    // Deletes the note whose last column holds the press, passing its tie root.
    edit().Note_Delete(int(t));
    edit().Update_Sequencer();
}
