/*
 * Draws a scrolled list of rows with up to six text columns and a scroll bar in the rightmost 16
 * pixels, and turns clicks, drags, wheel and arrow keys into selection and scrolling. On each
 * paint RePaint calls SetMax to fix the scroll range, Make_LIst composes the rows from TopIndex
 * through drawRow, which asks the host for each text through GetCaption, and Make_Scroll places
 * the thumb at CalculateTop. SetPosition keeps the scroll position Value and the first shown row
 * TopIndex equal. In style 0 a press with a modifier key followed by a drag starts a program drag:
 * the grids share Bank_Module state and pass the source slot (A) and the target slot (B) to the
 * bankExchange hook, which swaps them on the drop.
 */
#include "ui/toolkit/VekGridCont.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <cmath>

#include "core/AppModel.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/ToolkitHooks.h"

namespace Bank_Module {
// Points at a local QDrag only while Bank_Drag_start is inside runDrag, so a drop on any grid
// during that call knows the drag came from a grid.
QDrag* DPR = nullptr;
// Cleared on each press and set once a program drag starts, so mouseUpAt does not record a source
// slot after a drag.
bool dragprg_OBJ = false;
}  // namespace Bank_Module

namespace {

bool isProgramDrag(const QMimeData* m) { return toolkit::isOwnProgramDrag(m); }

// Copies at most six entries; entries past the end of from keep their old values.
void copyInto(std::array<int64_t, 6>& to, const QList<int64_t>& from) {
    for (int k = 0; k < from.size() && k < 6; ++k) to[k] = from[k];
}

}  // namespace

// Click focus lets the arrow keys reach keyPressEvent once the grid has been clicked.
VekGridCont::VekGridCont(QWidget* parent) : DrawnControl(parent) { setFocusPolicy(Qt::ClickFocus); }

// ---------------------------------------------------------------- model and painting

void VekGridCont::openMe() {
    emit OpenMe();
    bool handled = false;
    // A handler that sets handled keeps the layout already set; otherwise the current Style's
    // layout is applied.
    emit OpenMeHandled(handled);
    if (!handled) Set_Style(Style);
    // The drag handlers check Style == 0 as well, so style 1 and style 2 grids take no program
    // drops.
    setAcceptDrops(Style == 0);  // style-1 grids take no drops
}

void VekGridCont::Set_Style(int64_t style) {
    Style = style;
    // Cols is the last column index, since the loops run k <= Cols: 5 gives six columns, 1 gives
    // two.
    if (style == 0) {
        Cols = 5;
        Rows = 100;
        RowHeight = 46;
        // Cols is set first because setWidths copies only up to index Cols.
        setWidths({40, 140, 140, 20, 20, 20});
        setTextSizes({12, 12, 11, 10, 10, 10});
        setTextLefts({6, 6, 116, 90, 130, 170});
        setTextTops({13, 27, 41, 13, 13, 13});
        const unsigned fore[6] = {0xEFEFEF, 0xEFEFEF, 0x61D0DA, 0xF0D6B3, 0x009FEC, 0xE85757};
        const unsigned sel[6] = {0xFFFFFF, 0xFFFFFF, 0x61D0DA, 0xFFFFFF, 0x009FEC, 0xE85757};
        for (int k = 0; k < 6; ++k) setColors_Columns(k, toolkit::rgb(fore[k]), toolkit::rgb(sel[k]));
    } else if (style == 1) {
        Cols = 1;
        Rows = 127;
        RowHeight = 22;
        setWidths({40, 140});
        setTextSizes({12, 12});
        setTextLefts({4, 64});
        setTextTops({13, 13});
        setColors_Columns(0, toolkit::rgb(0xEFEFEF), toolkit::rgb(0xFFFFFF));
        setColors_Columns(1, toolkit::rgb(0xFFFFFF), toolkit::rgb(0xFFFFFF));
    } else {
        // Style 2 and any other value leave the columns and the colours to the host.
        return;
    }
    SetColors_Back(toolkit::rgb(0x000000), toolkit::rgb(0x4E4E4E), toolkit::rgb(0x7C7C7C));
}

void VekGridCont::setColors_Columns(int column, const QColor& fore, const QColor& foreSel) {
    if (column < 0 || column > 5) return;
    Color_Fore[column] = fore;
    Color_ForeSel[column] = foreSel;
}

void VekGridCont::SetColors_Back(const QColor&, const QColor& backSel, const QColor& grid) {
    Color_BackSel = backSel;
    Color_Grid = grid;
}

void VekGridCont::setWidths(const QList<int64_t>& widths) {
    for (int64_t k = 0; k <= Cols && k < widths.size() && k < 6; ++k) ColWidth[k] = widths[k];
}
void VekGridCont::setTextSizes(const QList<int64_t>& v) { copyInto(TextSizes, v); }
void VekGridCont::setTextTops(const QList<int64_t>& v) { copyInto(TextTops, v); }
void VekGridCont::setTextLefts(const QList<int64_t>& v) { copyInto(TextLefts, v); }

// Counts only whole rows: height 230 with RowHeight 46 gives 5, height 250 gives 5 too.
int64_t VekGridCont::visibleRows() const {
    if (RowHeight <= 0) return 0;
    return static_cast<int64_t>(std::trunc(double(height()) / double(RowHeight)));
}

QImage VekGridCont::drawRow(int64_t row) {
    // 20 pixels are left free on the right for the scroll bar.
    QImage pic = newPicture(width() - 20, int(std::max<int64_t>(RowHeight, 0)));
    if (pic.isNull()) return pic;
    QPainter p(&pic);
    if (row == Row) {
        p.fillRect(pic.rect(), Color_BackSel);
    } else {
        const QImage& back = _x_Plistrow::Plistrow();
        // Unselected rows get the 208 x 45 row background scaled to the row's size.
        if (!back.isNull()) p.drawImage(pic.rect(), back, QRect(0, 0, 208, 45));
    }
    // A row past the end gets only its background, with no text and no grid line.
    if (row > Rows - 1) return pic;
    for (int64_t k = 0; k <= Cols && k < 6; ++k) {
        const bool sel = row == Row;
        p.setFont(toolkit::font(QStringLiteral("Arial"), int(TextSizes[k]), sel));
        p.setPen(sel ? Color_ForeSel[k] : Color_Fore[k]);
        QString text;
        emit GetCaption(int(row), int(k), text);
        // StarColumns holds one bit per column: with bit 2 set, "*Pad" in column 2 is drawn as
        // "Pad" in grey.
        if ((StarColumns >> k & 1u) && text.startsWith('*')) {
            p.setPen(toolkit::rgb(0x727272));
            text.remove(0, 1);
        }
        toolkit::drawText(p, text, double(TextLefts[k]), double(TextTops[k]));
    }
    p.setPen(Color_Grid);
    // The grid line is drawn on the row's bottom pixel row.
    p.drawLine(0, int(RowHeight) - 1, width() - 20, int(RowHeight) - 1);
    return pic;
}

void VekGridCont::Make_LIst() {
    LIST = newPicture(width() - 20, height());
    if (LIST.isNull()) return;
    QPainter p(&LIST);
    if (Style < 0 || Style > 2) return;
    int64_t y = 0;
    if (RowHeight > 0) {
        // One row past the visible count is drawn so a partly visible bottom row shows: Rows 100,
        // TopIndex 10 and 5 visible rows draw rows 10 to 15.
        const int64_t last = std::min(Rows - 1, TopIndex + visibleRows());
        for (int64_t i = std::max<int64_t>(TopIndex, 0); i <= last; ++i) {
            p.drawImage(0, int(y), drawRow(i));
            y += RowHeight;
        }
    }
    const int lw = width() - 20, h = height();
    auto fillBelow = [&] {
        if (y < h) p.fillRect(0, int(y), lw, h - int(y), Color_Back);
    };
    auto frame = [&] {
        p.setPen(Color_Grid);
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, lw - 1, h - 1);
    };
    // The two orders differ: in style 1 the fill covers the frame's sides below the last row.
    if (Style != 1) {
        fillBelow();
        frame();
    } else {
        frame();
        fillBelow();
    }
}

void VekGridCont::Make_Scroll() {
    if (!scrollVisible) return;
    // The track is the height less the two 16-pixel arrow images RePaint draws above and below it.
    SLD = newPicture(16, height() - 32);
    if (SLD.isNull()) return;
    QPainter p(&SLD);
    p.fillRect(SLD.rect(), toolkit::rgb(0x454545));
    p.setPen(toolkit::rgb(0x858585));
    p.drawRect(0, 0, 15, SLD.height() - 1);
    p.drawImage(0, int(CalculateTop()), _x_Thumb_Ver::Thumb_Ver());
}

void VekGridCont::RePaint(QPainter& g) {
    // SetMax comes first because Make_Scroll and CalculateTop read Max and scrollVisible.
    SetMax();
    Make_LIst();
    if (!LIST.isNull()) g.drawImage(0, 0, LIST);
    Make_Scroll();
    if (!SLD.isNull()) {
        g.drawImage(width() - 16, 16, SLD);
    } else if (height() > 32) {
        // never scrolled: an empty track
        g.fillRect(width() - 16, 16, 16, height() - 32, toolkit::rgb(0x454545));
        g.setPen(toolkit::rgb(0x858585));
        g.drawRect(width() - 16, 16, 15, height() - 33);
    }
    g.drawImage(width() - 16, 0, _x_Top_Ver::Top_Ver());
    g.drawImage(width() - 16, height() - 16, _x_Bottom_Ver::Bottom_Ver());
}

void VekGridCont::SetMax() {
    Max = Rows - 1;
    const int64_t visible = visibleRows();
    if (Max < visible) {
        scrollVisible = false;
    } else {
        scrollVisible = true;
        // Rows 100 with 5 visible rows gives Max 96; Rows 3 with 5 visible rows leaves Max 2,
        // below 5, and hides the scroll bar.
        Max = Rows - visible + 1;
    }
}

int64_t VekGridCont::CalculateTop() const {
    // No range or no travel: the thumb stays at the top.
    const double travel = double(height()) - 74.0;
    if (Max <= 0 || travel <= 0) return 0;
    const float s = static_cast<float>(travel / double(Max));
    const double top = std::trunc(double(Value) * double(s));
    return std::isfinite(top) ? static_cast<int64_t>(top) : 0;
}

// ---------------------------------------------------------------- input

int64_t VekGridCont::get_Row(int, int y) const {
    int64_t r = TopIndex;
    // TopIndex 10, RowHeight 46 and y 100 give row 12; with Rows 0 the clamps return -1.
    if (RowHeight > 0) r = static_cast<int64_t>(std::trunc(double(TopIndex) + double(y) / double(RowHeight)));
    if (r < 0) r = 0;
    if (r > Rows - 1) r = Rows - 1;
    return r;
}

int64_t VekGridCont::find_column(int x) const {
    // Sums the column widths left to right: with style 0 widths, x 150 passes 40 and falls below
    // 180, so it is column 1; past the last width the answer is Cols.
    int64_t sum = 0;
    for (int64_t k = 0; k <= Cols && k < 6; ++k) {
        sum += ColWidth[k];
        if (x < sum) return k;
    }
    return Cols;
}

void VekGridCont::ListIndex(int64_t n) {
    // Any negative row becomes -1, meaning no selected row.
    if (n > Rows - 1)
        Row = Rows - 1;
    else if (n < 0)
        Row = -1;
    else
        Row = n;
    reDraw(false);
}

void VekGridCont::setTopIndex(int64_t n) {
    const int64_t visible = visibleRows();
    if (Rows < visible || n < 0)
        TopIndex = 0;
    else
        TopIndex = std::max<int64_t>(0, std::min(n, Rows - visible + 1));
    SetMax();
}

void VekGridCont::SetPosition(int64_t n) {
    // An unchanged position returns before any redraw; the second n < 0 test catches a negative
    // Max.
    if (n == Value) return;
    if (n < 0) n = 0;
    if (n > Max) n = Max;
    if (n < 0) n = 0;
    if (n == Value) return;
    Value = n;
    SetMax();
    // The scroll position is the first row shown.
    TopIndex = Value;
    Action();
}

void VekGridCont::Increase(int64_t delta) {
    int64_t a = Value + delta;
    if (a > Max) a = Max;
    if (a < 0) a = 0;
    SetPosition(a);
}

void VekGridCont::ResetTopIndex() {
    Row = -1;
    // -999 is never a clamped position, so the SetPosition below always runs and redraws, even
    // when already at the top.
    Value = -999;
    setTopIndex(0);
    SetPosition(TopIndex);
    Row = -1;
}

void VekGridCont::Increment(int64_t delta) {
    if (Rows <= 0) return;
    // The selection moves by one row at most, clamped to the list, and each scroll step goes
    // through SetPosition so Value and TopIndex move together.
    int64_t n = std::clamp<int64_t>(Row + delta, 0, Rows - 1);
    if (n == Row) return;
    Row = n;
    emit ValueChanged(int(n));
    if (delta < 0) {
        if (n < TopIndex && TopIndex > 0) SetPosition(TopIndex - 1);
    } else {
        const int64_t v = RowHeight > 0 ? static_cast<int64_t>(std::trunc(double(height()) / RowHeight - 1.0)) : 0;
        if ((v < n + TopIndex || n < TopIndex) && TopIndex + 1 < Max) SetPosition(TopIndex + 1);
    }
    reDraw(false);
}

bool VekGridCont::Scroll_MouseDown(int y) {
    if (!scrollVisible) return false;
    SetMax();
    const int64_t top = 16 + CalculateTop();
    // Regions from the top: the up arrow pages by LargeChange, the track above the thumb by 10,
    // the 42-pixel thumb starts a thumb drag, the track below the thumb by 10, and the down arrow
    // by LargeChange.
    if (y < 16)
        Increase(-LargeChange);
    else if (y > height() - 16)
        Increase(LargeChange);
    else if (y < top)
        Increase(-10);
    else if (y > top + 42)
        Increase(10);
    else {
        drag_On = true;
        // True only on the thumb, the one case that sets drag_On.
        return true;
    }
    return false;
}

bool VekGridCont::mouseDownAt(int x, int y) {
    // Each press clears the drag flags, so a drag needs a new press.
    drag_On = false;
    drag_OBJ = false;
    Bank_Module::dragprg_OBJ = false;
    if (AppModel::is_DoubleClick(x, y)) {
        emit mouse_DoubleClick();
        return false;
    }
    setFocus(Qt::MouseFocusReason);
    if (Rows == 0) return false;
    // The rightmost 20 pixels belong to the scroll bar, although only 16 of them are drawn.
    if (x > width() - 20) return Scroll_MouseDown(y);
    setToolTip(QString());
    const int64_t row = get_Row(x, y);
    // The offset within the row: y 120 with RowHeight 46 gives 28.
    const int64_t offset = RowHeight > 0 ? y - RowHeight * static_cast<int64_t>(std::trunc(double(y) / RowHeight)) : 0;
    if (Style == 0) {
        if (isContextualClick()) {
            emit Pop_Menu(int(row), int(find_column(x)), x, y);
            Action();
            return false;
        }
        // In a bank grid, a click right of column 3's text and low in the row (offset over 30, the
        // third text line) asks the host for a menu through Pop and leaves the selection alone.
        if (TextLefts[3] < x && offset > 30) {
            emit Pop(int(row), 2, x, y);
            return false;
        }
    }
    Row = row;
    emit ValueChanged(int(row));
    Action();
    // A modifier reported by either the event or the current query arms a program drag.
    const Qt::KeyboardModifiers mods = eventModifiers() | QGuiApplication::queryKeyboardModifiers();
    if (mods & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) drag_OBJ = true;
    return true;
}

void VekGridCont::mouseDragAt(int x, int y) {
    if (drag_On) {
        // No range or no travel: the thumb cannot be dragged.
        const float p = float(y - 21 - 16);
        const float travel = float(height() - 74);
        if (Max <= 0 || travel <= 0) return;
        const float s = travel / float(Max);
        const float q = std::trunc(p / s);
        if (!std::isfinite(q)) return;
        // The clamp keeps the float-to-integer cast in range; SetPosition clamps again to 0..Max.
        SetPosition(static_cast<int64_t>(std::clamp(q, -1.0e9f, 1.0e9f)));
    } else if (drag_OBJ) {
        Bank_Module::dragprg_OBJ = true;
        drag_OBJ = false;  // one program drag per press
        Bank_Drag_start(x, y, Index, Row);
    }
}

void VekGridCont::mouseUpAt(int, int) {
    // A plain click records the clicked slot as source A; after a program drag, Bank_Drag_start
    // has already set it.
    if (Style == 0 && !Bank_Module::dragprg_OBJ) ToolkitHooks::bankExchange->setSourceA(Index, Row);
}

bool VekGridCont::mouseWheelAt(int, int, int, int deltaY) {
    if (!scrollVisible || deltaY == 0) return true;
    // msX comes from mouseMoveAt: over the scroll bar the wheel moves Value by one, over the rows
    // it moves TopIndex by one, and a negative deltaY scrolls down.
    if (msX > width() - 20) {
        Increase(deltaY < 0 ? 1 : -1);
    } else {
        setTopIndex(deltaY < 0 ? TopIndex - 1 : TopIndex + 1);
        SetPosition(TopIndex);
    }
    return true;
}

void VekGridCont::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        Increment(-1);
        e->accept();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        Increment(1);
        e->accept();
        return;
    default:
        e->ignore();  // passed on
    }
}

// ---------------------------------------------------------------- program drag

void VekGridCont::Bank_Drag_start(int x, int y, int64_t bank, int64_t row) {
    // Row is the selected row, which mouseDownAt has just set to the pressed row.
    ToolkitHooks::bankExchange->setSourceA(bank, row);
    const QImage pic = drawRow(Row);
    QMimeData* mime =
        toolkit::newProgramMime(QByteArray::number(qlonglong(bank)) + ' ' + QByteArray::number(qlonglong(row)));
    QDrag drag(this);
    drag.setMimeData(mime);
    if (!pic.isNull()) {
        drag.setPixmap(QPixmap::fromImage(pic));
        // The hot spot keeps the pointer's place within the row: the y inside the row is y taken
        // modulo the row height.
        drag.setHotSpot(QPoint(std::clamp(x, 0, pic.width() - 1), std::clamp(y % std::max(1, pic.height()), 0, pic.height() - 1)));
    }
    // The drag object is local, so DPR is valid only while runDrag runs.
    Bank_Module::DPR = &drag;
    toolkit::runDrag(drag);
    // The drag has ended, dropped on a grid or anywhere else: forget it, and the
    // press it came from (the drop swallowed its release).
    Bank_Module::DPR = nullptr;
    endPress();
}

void VekGridCont::Bank_Drag_End() {
    // Acts only during a drag started by a grid; clearing DPR keeps a second drop from exchanging
    // the slots again.
    if (!Bank_Module::DPR) return;
    ToolkitHooks::bankExchange->execute();
    Bank_Module::DPR = nullptr;
}

void VekGridCont::dragEnterEvent(QDragEnterEvent* e) {
    // Only a bank grid takes a drag, and only one carrying a program.
    if (Style == 0 && isProgramDrag(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void VekGridCont::dragMoveEvent(QDragMoveEvent* e) {
    if (Style != 0 || !isProgramDrag(e->mimeData())) {
        e->ignore();
        return;
    }
    const QPoint p = e->position().toPoint();
    // Source B follows the row under the pointer in this grid's bank while the drag moves.
    ToolkitHooks::bankExchange->setSourceB(Index, get_Row(p.x(), p.y()));
    e->acceptProposedAction();
}

void VekGridCont::dropEvent(QDropEvent* e) {
    if (Style == 0 && isProgramDrag(e->mimeData())) {
        const QPoint p = e->position().toPoint();
        // The final target is set at the drop point before the exchange runs.
        ToolkitHooks::bankExchange->setSourceB(Index, get_Row(p.x(), p.y()));
        Bank_Drag_End();
        e->acceptProposedAction();
    } else {
        e->ignore();
    }
}
