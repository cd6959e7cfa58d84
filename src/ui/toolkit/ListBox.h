#pragma once
#include <QColor>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <optional>

class FileType;
class QPainter;

namespace toolkit {

class ListBoxModel;

// The editor's list box, for every list of rows that is not a drawn grid (the
// librarian's lists, the bank loader, the program picker, phantom banks, snapshots,
// the sequencer tools). A QTableView over a small model of text cells; the rows stay
// in the order the host gives them (headings never sort).
//
// Rows and cells
//   setColumns(headings, widths)   column headings and widths in pixels, however narrow;
//                                  clears nothing
//   addRow / insertRow / removeRow / deleteAllRows / setAllRows, cell / setCell, rowCount
//   setRowTag / rowTag             any value a host keeps with a row (a store position)
//   setRowHeightPx, setHeadingVisible, setFont (QWidget), setPaintBelowLastRow for the look
//
// Selection
//   setSelection(Single | Extended)  one row, or any rows (Shift and Ctrl extend)
//   listIndex / setListIndex       the current row, -1 for none; setting selects only it
//   selectedRows / isRowSelected / setRowSelected
//   signal rowSelectionChanged()    after every change of the selected rows
//
// Painting: each cell is painted in three layers, bottom first:
//   paintCell(painter, cell)   the host's background, under the selection highlight
//   the selection highlight    the list's own, over selected rows
//   the text                   in textColor(cell) when the host gives one, else the palette's
//
// Clicks: cellClicked(row, column, position, contextual) runs on every press on a cell
//   (row -1 below the last row); contextual is the platform's contextual click
//   (toolkit::isContextualClick: a Ctrl or Command press is not one, it extends the
//   selection). Answer true to claim the press: the selection then stays as it was.
//
// In-place edit: editCell(row, column, maxLength) opens an editor over the cell;
//   signal cellTextEdited(row, column, text) reports each keystroke (text never longer
//   than maxLength); cellEditFinished(row, column, text, accepted) reports the end:
//   Return or leaving the editor keeps the text in the cell (accepted), Escape puts
//   the old text back (not accepted).
//
// Program drags: when dragRows is set, dragging selected rows calls it with those rows;
//   it fills the editor's drag list and answers the payload of the drag (empty: no
//   drag). The drag carries the private program type (ProgramDrag.h) and runs through
//   toolkit::runDrag. When programDropped is set, drops of program drags that this
//   process started are offered to it with the row under the pointer (rowCount() below
//   the last row); foreign drags are refused.
//
// File drops: with setFileDropTypes(types) and fileDropped set, a file of one of those
//   document types dropped from the desktop calls fileDropped(path, row).
//
// Typed keys: with setTypedKeysPassOn(true) a key that types a character (a letter,
//   a digit, Space) is left to the window around the list, which plays it on the
//   computer-keyboard piano: no jump to a row by its first letter, no selection by
//   Space. Arrows and the other keys still move through the rows.
//
// Tab and Shift+Tab leave the list for the window's next and previous control; they
//   never move through its cells or change its selection.
//
// Sideways: a list whose horizontal scroll bar is off never scrolls sideways, whatever
//   would move it; one that shows its bar scrolls as usual.
class ListBox : public QTableView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;

    // ---- columns and rows
    void setColumns(const QStringList& headings, const QList<int>& widths);
    int columnCount() const;
    int rowCount() const;
    int addRow(const QStringList& cells = {});
    void insertRow(int row, const QStringList& cells = {});
    void removeRow(int row);
    void deleteAllRows();
    // Replaces every row at once (one redraw for thousands of rows).
    void setAllRows(const QList<QStringList>& rows);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    void setRowTag(int row, const QVariant& tag);
    QVariant rowTag(int row) const;
    // The height of every row, whatever font is set before or after.
    void setRowHeightPx(int height);
    void setHeadingVisible(bool visible);
    // paintCell also paints the places of rows below the last one (row >= rowCount(),
    // never selected, no text), so that a striped list is striped down to its bottom.
    void setPaintBelowLastRow(bool on);

    // ---- selection
    enum class Selection { Single, Extended };
    void setSelection(Selection mode);
    int listIndex() const;
    void setListIndex(int row);
    QList<int> selectedRows() const;
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);

    // ---- hooks
    struct Cell {
        int row = 0;
        int column = 0;
        QRect rect;
        bool selected = false;
    };
    std::function<void(QPainter& painter, const Cell& cell)> paintCell;
    std::function<std::optional<QColor>(const Cell& cell)> textColor;
    std::function<bool(int row, int column, const QPoint& position, bool contextual)> cellClicked;

    // ---- in-place edit
    void editCell(int row, int column, int maxLength);
    bool isEditingCell() const;

    // ---- drags and drops
    std::function<QByteArray(const QList<int>& rows)> dragRows;
    std::function<void(int row)> programDropped;
    // The payload of the program drag being dropped (valid inside programDropped).
    QByteArray droppedPayload() const { return m_dropPayload; }
    void setFileDropTypes(const QList<FileType*>& types);
    std::function<void(const QString& path, int row)> fileDropped;

    // The row at a point of the viewport; rowCount() below the last row, -1 outside.
    int rowAtPoint(const QPoint& viewportPos) const;

    // ---- keys
    void setTypedKeysPassOn(bool passOn) { m_typedKeysPassOn = passOn; }

signals:
    void rowSelectionChanged();
    void cellTextEdited(int row, int column, const QString& text);
    void cellEditFinished(int row, int column, const QString& text, bool accepted);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void startDrag(Qt::DropActions supported) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool acceptsDrop(const QMimeData* mime, QString* path) const;
    void finishEdit(bool accepted);

    ListBoxModel* m_model;
    QList<FileType*> m_fileTypes;
    class QLineEdit* m_editor = nullptr;
    int m_editRow = -1;
    int m_editColumn = -1;
    QByteArray m_dropPayload;
    int m_rowHeight = 0;  // 0: the style's
    bool m_paintBelowLastRow = false;
    bool m_typedKeysPassOn = false;
};

}  // namespace toolkit
