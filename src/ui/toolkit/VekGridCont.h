#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/DrawnControl.h"
#include "ui/toolkit/ProgramDrag.h"

class QDrag;

// Shared state of a program drag between grids (read and written by the grids only).
namespace Bank_Module {
extern QDrag* DPR;         // the drag under way; null before a drag and once it has ended
extern bool dragprg_OBJ;   // a program drag started since the last press on a grid
}  // namespace Bank_Module


// Drawn list of rows with up to six text columns, one selected row and its own
// vertical scroll bar. Texts come from the host through GetCaption on every paint.
class VekGridCont : public toolkit::DrawnControl {
    Q_OBJECT
public:
    explicit VekGridCont(QWidget* parent = nullptr);

    int64_t Rows = 0;
    int64_t RowHeight = 0;
    QColor Color_Grid{0, 0, 0};
    int64_t Row = -1;
    int64_t Cols = 0;
    std::array<int64_t, 6> ColWidth{};
    QColor Color_Back{0, 0, 0};
    QColor Color_BackSel{0, 0, 0};
    std::array<QColor, 6> Color_Fore{};
    std::array<QColor, 6> Color_ForeSel{};
    int64_t TopIndex = 0;
    std::array<int64_t, 6> TextSizes{};
    int64_t LargeChange = 10;
    int64_t Max = 100;
    int64_t Value = 0;
    bool scrollVisible = false;
    int64_t Style = 0;
    std::array<int64_t, 6> TextTops{};
    std::array<int64_t, 6> TextLefts{};
    QList<int64_t> BN;
    QList<int64_t> PR;
    QImage LIST;
    QImage SLD;
    bool drag_On = false;
    bool drag_OBJ = false;
    int64_t msX = 0;
    int64_t Index = toolkit::kNoIndex;  // bank grids: their bank 0-9
    // Columns (bit per column) whose texts starting with "*" are drawn without it in
    // 0x727272: the template grids' marks for a section that is switched off.
    unsigned StarColumns = 0;

    // Model and painting
    // Styles: 0 bank grid, 1 short list, 2 template grid (the host sets columns).
    void Set_Style(int64_t style);
    void setColors_Columns(int column, const QColor& fore, const QColor& foreSel);
    void SetColors_Back(const QColor& back, const QColor& backSel, const QColor& grid);
    void setWidths(const QList<int64_t>& widths);
    void setTextSizes(const QList<int64_t>& values);
    void setTextTops(const QList<int64_t>& values);
    void setTextLefts(const QList<int64_t>& values);
    QImage drawRow(int64_t row);
    void Make_LIst();
    void Make_Scroll();
    void RePaint(QPainter& g);
    void SetMax();
    int64_t CalculateTop() const;
    void Action() { reDraw(false); }

    // Input, scrolling and selection
    int64_t get_Row(int x, int y) const;
    int64_t find_column(int x) const;
    void ListIndex(int64_t row);
    void ResetTopIndex();
    void setTopIndex(int64_t row);
    void SetPosition(int64_t position);
    void Increase(int64_t delta);
    void Increment(int64_t delta);
    bool Scroll_MouseDown(int y);
    void Bank_Drag_start(int x, int y, int64_t bank, int64_t row);
    void Bank_Drag_End();

    // rows that fit wholly; 0 when there is no row height
    int64_t visibleRows() const;

signals:
    void ValueChanged(int row);
    void Pop(int row, int column, int x, int y);
    void GetCaption(int row, int column, QString& text);
    void Pop_Menu(int row, int column, int x, int y);
    // Raised when the control opens; a handler that sets handled keeps the design
    // values (the style is then not applied).
    void OpenMeHandled(bool& handled);
    void mouse_DoubleClick();

protected:
    void openMe() override;
    void paintMe(QPainter& g) override { RePaint(g); }
    bool mouseDownAt(int x, int y) override;
    void mouseDragAt(int x, int y) override;
    void mouseUpAt(int x, int y) override;
    void mouseMoveAt(int x, int y) override { msX = x; }
    bool mouseWheelAt(int x, int y, int deltaX, int deltaY) override;
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};
