/*
 * Draws one template list as a grid. A per-kind style sets the text positions and colours when the
 * base grid opens. setVisible sizes the rows from the list and pulls the scroll position back into
 * range. Clicks and arrow keys move Row and emit ValueChanged, while a strip 20 pixels wide at the
 * right edge belongs to the scroll bar. Drags are passed on only while a press has set drag_On,
 * and every drag-and-drop event is refused.
 */
#include "templates/win/TemplateGrid.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/Pictures.h"

namespace {

// One entry per kind, picked by int(kind) in the order Filter, Arp, Seq.
struct TemplateGridStyle {
    int64_t lefts[3];  // columns 2, 3, 4
    int64_t tops[2];   // columns 3, 4
    unsigned fore4, sel4;
    // One bit per column number: 1u << 4 marks column 4, and Arp also marks column 3, the two
    // columns where the list puts its star.
    unsigned starColumns;
};

const TemplateGridStyle& templateGridStyle(Templates::Kind k) {
    static const TemplateGridStyle styles[3] = {
        {{100, 180, 180}, {17, 32}, 0xF0D6B3, 0xFFFFFF, 1u << 4},
        {{90, 170, 170}, {17, 32}, 0xF0D6B3, 0xFFFFFF, (1u << 3) | (1u << 4)},
        {{116, 150, 184}, {13, 16}, 0xE85757, 0xE85757, 1u << 4},
    };
    return styles[int(k)];
}

}  // namespace

TemplateGrid::TemplateGrid(Templates::Kind kind, QWidget* parent) : VekGridCont(parent), m_list(kind) {
    setFocusPolicy(Qt::NoFocus);  // the window keeps the keys for the piano
    setAcceptDrops(false);
}

void TemplateGrid::openMe() {
    emit OpenMe();
    const TemplateGridStyle& st = templateGridStyle(kind());
    Style = 2;
    Cols = 4;
    Rows = 0;
    RowHeight = 46;
    // Five entries per setter, one for each of columns 0 to 4, the columns the list's caption
    // fills.
    setWidths({40, 140, 140, 20, 20});
    setTextSizes({12, 12, 11, 10, 10});
    setTextLefts({6, 6, st.lefts[0], st.lefts[1], st.lefts[2]});
    setTextTops({13, 27, 41, st.tops[0], st.tops[1]});
    setColors_Columns(0, toolkit::rgb(0xEFEFEF), toolkit::rgb(0xFFFFFF));
    setColors_Columns(1, toolkit::rgb(0xEFEFEF), toolkit::rgb(0xFFFFFF));
    setColors_Columns(2, toolkit::rgb(0x61D0DA), toolkit::rgb(0x61D0DA));
    setColors_Columns(3, toolkit::rgb(0xF0D6B3), toolkit::rgb(0xFFFFFF));
    setColors_Columns(4, toolkit::rgb(st.fore4), toolkit::rgb(st.sel4));
    SetColors_Back(toolkit::rgb(0x000000), toolkit::rgb(0x4E4E4E), toolkit::rgb(0x7C7C7C));
    StarColumns = st.starColumns;
    setAcceptDrops(false);
}

int64_t TemplateGrid::fit() const { return std::max<int64_t>(1, visibleRows()); }

void TemplateGrid::Temp_Delete() {
    if (m_list.remove(Row)) setVisible();
}

void TemplateGrid::Temp_Reset() {
    m_list.reset();
    Rows = 0;
    setVisible();
}

void TemplateGrid::setVisible() {
    const int n = m_list.count();
    // An empty list hides the whole grid instead of drawing zero rows.
    if (n <= 0) {
        QWidget::setVisible(false);
        return;
    }
    Rows = n;
    // A shrunk list leaves no rows scrolled out of reach: top when every row fits,
    // else no further than the last position.
    SetMax();
    // With no scroll bar every row fits, so the view returns to the top.
    if (!scrollVisible)
        Value = TopIndex = 0;
    else if (Value > Max || TopIndex > Max)
        Value = TopIndex = Max;
    QWidget::setVisible(true);
    reDraw(false);
}

void TemplateGrid::paintMe(QPainter& g) {
    SetMax();
    Make_LIst();
    if (!LIST.isNull()) g.drawImage(0, 0, LIST);
    if (!scrollVisible) return;  // the window's background shows through
    Make_Scroll();
    if (!SLD.isNull()) g.drawImage(width() - 16, 16, SLD);
    g.drawImage(width() - 16, 0, _x_Top_Ver::Top_Ver());
    g.drawImage(width() - 16, height() - 16, _x_Bottom_Ver::Bottom_Ver());
}

bool TemplateGrid::mouseDownAt(int x, int y) {
    // Both drag flags are cleared on every press, so a drag runs only when this press sets one
    // again.
    drag_On = false;
    drag_OBJ = false;
    if (Rows == 0) return false;
    if (x > width() - 20) return Scroll_MouseDown(y);
    const int64_t r = get_Row(x, y);
    // A contextual click reports its row and column for the menu but leaves the selection as it
    // is.
    if (isContextualClick()) {
        emit Pop_Menu(int(r), int(find_column(x)), x, y);
    } else {
        Row = r;
        // A plain click emits even when the row is already selected, so a listener hears every
        // click.
        emit ValueChanged(int(r));
    }
    reDraw(false);
    return false;
}

void TemplateGrid::mouseDragAt(int x, int y) {
    if (drag_On) VekGridCont::mouseDragAt(x, y);
}

void TemplateGrid::mouseUpAt(int, int) { drag_On = false; }

void TemplateGrid::step(int delta) {
    if (Rows <= 0) return;
    // Clamped to the list: at row 0 a step of -1 stays 0 and returns without a signal.
    const int64_t n = std::clamp<int64_t>(Row + delta, 0, Rows - 1);
    if (n == Row) return;
    Row = n;
    emit ValueChanged(int(n));
    // The selection stays in view; a key never scrolls past the last full page.
    SetMax();
    if (scrollVisible) {
        if (n < TopIndex)
            SetPosition(n);
        else if (n >= TopIndex + fit())
            SetPosition(std::min(n - fit() + 1, Max - 1));
    }
    reDraw(false);
}

void TemplateGrid::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step(-1);
        e->accept();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step(1);
        e->accept();
        return;
    // Other keys are ignored so they can reach the window, which plays them on the piano.
    default: e->ignore();
    }
}

// Every drag-and-drop event is refused, which matches setAcceptDrops(false).
void TemplateGrid::dragEnterEvent(QDragEnterEvent* e) { e->ignore(); }
void TemplateGrid::dragMoveEvent(QDragMoveEvent* e) { e->ignore(); }
void TemplateGrid::dropEvent(QDropEvent* e) { e->ignore(); }
