/*
 * Shows rows of strings as a list built on a table view, with whole-row selection, single or
 * extended. ListBoxModel holds the headings and the rows, each row's cells plus a tag;
 * ListBoxDelegate paints each cell by calling the host's paintCell, then the selection highlight,
 * then the text in textColor's colour or the palette's. ListBox adds editing in place through a
 * QLineEdit on the viewport, tracked by m_editor, m_editRow and m_editColumn and ended only by
 * finishEdit. Selected rows drag out as program data made by dragRows; own program drags and files
 * of the set types drop in through programDropped and fileDropped with the row under the pointer.
 */
#include "ui/toolkit/ListBox.h"

#include <QAbstractTableModel>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "core/Orv_FileTypes.h"
#include "ui/toolkit/DrawnControl.h"
#include "ui/toolkit/FileDrop.h"
#include "ui/toolkit/ProgramDrag.h"
#include "ui/toolkit/Seams.h"

namespace toolkit {

// ---------------------------------------------------------------- model

class ListBoxModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // cells holds one string per column; tag is any value set by setRowTag, and new rows start
    // with an empty one.
    struct Row {
        QStringList cells;
        QVariant tag;
    };
    QStringList headings;
    QList<Row> rows;

    // A flat table: only the invisible root has rows and columns.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(headings.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        // value() answers an empty string past a row's last cell, so short rows show blank cells.
        return rows[index.row()].cells.value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole) return headings.value(section);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // The root is drop-enabled so drops below the last row are allowed.
        if (!index.isValid()) return Qt::ItemIsDropEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    }
    void setHeadings(const QStringList& h) {
        beginResetModel();
        headings = h;
        endResetModel();
    }
    // No bounds check here; ListBox clamps or appends before calling.
    void insert(int at, const QStringList& cells) {
        beginInsertRows({}, at, at);
        rows.insert(at, Row{cells, {}});
        endInsertRows();
    }
    void remove(int at) {
        beginRemoveRows({}, at, at);
        rows.removeAt(at);
        endRemoveRows();
    }
    void clear() {
        beginResetModel();
        rows.clear();
        endResetModel();
    }
    void replace(const QList<QStringList>& all) {
        beginResetModel();
        rows.clear();
        rows.reserve(all.size());
        for (const QStringList& cells : all) rows.append(Row{cells, {}});
        endResetModel();
    }
    void set(int row, int column, const QString& text) {
        QStringList& cells = rows[row].cells;
        while (cells.size() <= column) cells.append(QString());
        cells[column] = text;
        emit dataChanged(index(row, column), index(row, column));
    }
};

// ---------------------------------------------------------------- delegate

class ListBoxDelegate : public QStyledItemDelegate {
public:
    explicit ListBoxDelegate(ListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ListBox::Cell cell;
        cell.row = index.row();
        cell.column = index.column();
        cell.rect = option.rect;
        cell.selected = option.state.testFlag(QStyle::State_Selected);
        p->save();
        p->setClipRect(option.rect);
        // The order matters: the highlight is painted over the host's painting for selected rows,
        // and the text over both.
        if (m_list->paintCell) m_list->paintCell(*p, cell);
        if (cell.selected) p->fillRect(option.rect, option.palette.brush(QPalette::Active, QPalette::Highlight));
        std::optional<QColor> colour = m_list->textColor ? m_list->textColor(cell) : std::nullopt;
        if (!colour)
            colour = option.palette.color(QPalette::Active, cell.selected ? QPalette::HighlightedText : QPalette::Text);
        p->setPen(*colour);
        p->setFont(option.font);
        // The text is inset 3 pixels on the left and 2 on the right of the cell.
        const QRect text = option.rect.adjusted(3, 0, -2, 0);
        const QString shown = m_list->textElideMode() == Qt::ElideNone
                                  ? index.data().toString()  // cut at the cell's edge
                                  : option.fontMetrics.elidedText(index.data().toString(),
                                                                  m_list->textElideMode(), text.width());
        p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
        p->restore();
    }

private:
    ListBox* m_list;
};

// ---------------------------------------------------------------- list box

ListBox::ListBox(QWidget* parent) : QTableView(parent), m_model(new ListBoxModel(this)) {
    setModel(m_model);
    setItemDelegate(new ListBoxDelegate(this));
    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The list starts in single selection.
    setSelection(Selection::Single);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    // Tab and Shift+Tab leave the list for the window's next and previous control; a
    // table view would walk its cells with them and so change the selection.
    setTabKeyNavigation(false);
    // Relayed for every change, those made by setListIndex or setRowSelected included.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit rowSelectionChanged(); });
    // A list that shows no horizontal scroll bar offers no way back from a sideways
    // scroll: whatever moves it (a click or a key bringing a wide cell into view, the
    // host's current cell, a sideways wheel, a drag near its edge), it stays at its left
    // edge.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int x) {
        // Only with the bar switched off; under the constructor's as-needed policy a sideways
        // scroll is kept.
        if (x != 0 && horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) horizontalScrollBar()->setValue(0);
    });
}

ListBox::~ListBox() = default;

void ListBox::setColumns(const QStringList& headings, const QList<int>& widths) {
    m_model->setHeadings(headings);
    // The heading's minimum follows its font and would widen a narrow column.
    int narrowest = horizontalHeader()->minimumSectionSize();
    // A column with no width gets 100. With widths {40, 200} and three headings, the minimum drops
    // to min(current, 40, 200, 100) = 40 at most, so the 40-pixel column is not widened.
    for (int c = 0; c < headings.size(); ++c) narrowest = std::min(narrowest, widths.value(c, 100));
    horizontalHeader()->setMinimumSectionSize(std::max(0, narrowest));
    for (int c = 0; c < headings.size(); ++c) setColumnWidth(c, widths.value(c, 100));
}

int ListBox::columnCount() const { return m_model->columnCount(); }
int ListBox::rowCount() const { return m_model->rowCount(); }

int ListBox::addRow(const QStringList& cells) {
    m_model->insert(rowCount(), cells);
    // The row is appended, so its index is the new count less one.
    return rowCount() - 1;
}

// The position is clamped: -5 inserts at 0, and anything past the end appends.
void ListBox::insertRow(int row, const QStringList& cells) { m_model->insert(std::clamp(row, 0, rowCount()), cells); }

void ListBox::removeRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    // An edit on the removed row is cancelled before the row goes.
    if (row == m_editRow) finishEdit(false);
    m_model->remove(row);
}

void ListBox::deleteAllRows() {
    // Any edit is cancelled first, as its row disappears.
    finishEdit(false);
    m_model->clear();
}

void ListBox::setAllRows(const QList<QStringList>& rows) {
    finishEdit(false);
    m_model->replace(rows);
}

QString ListBox::cell(int row, int column) const {
    if (row < 0 || row >= rowCount()) return {};
    return m_model->rows[row].cells.value(column);
}

void ListBox::setCell(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0) return;
    m_model->set(row, column, text);
}

void ListBox::setRowTag(int row, const QVariant& tag) {
    if (row >= 0 && row < rowCount()) m_model->rows[row].tag = tag;
}

QVariant ListBox::rowTag(int row) const { return row >= 0 && row < rowCount() ? m_model->rows[row].tag : QVariant(); }

void ListBox::setRowHeightPx(int height) {
    // At least 1; kept so changeEvent can apply it again after a font change.
    m_rowHeight = std::max(1, height);
    // The header's minimum follows its font; a larger font set later would raise the rows.
    verticalHeader()->setMinimumSectionSize(m_rowHeight);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
}

void ListBox::setHeadingVisible(bool visible) { horizontalHeader()->setVisible(visible); }

void ListBox::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    // Only once a height has been stored (m_rowHeight above 0).
    if (e->type() == QEvent::FontChange && m_rowHeight > 0) setRowHeightPx(m_rowHeight);
}

void ListBox::setPaintBelowLastRow(bool on) {
    m_paintBelowLastRow = on;
    viewport()->update();
}

void ListBox::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    if (!m_paintBelowLastRow || !paintCell || columnCount() == 0) return;
    const int rows = rowCount();
    // The step is the last row's height, or the default size for an empty list. With 10 rows of 20
    // pixels, the last at 180, top starts at 200; a 300-pixel viewport then gets rows 10 to 14 at
    // 200, 220, 240, 260 and 280.
    const int step = rows > 0 ? rowHeight(rows - 1) : verticalHeader()->defaultSectionSize();
    int top = rows > 0 ? rowViewportPosition(rows - 1) + step : 0;
    if (step <= 0 || top >= viewport()->height()) return;
    QPainter g(viewport());
    // Row numbers here are at or past rowCount, so paintCell must not read rows with them.
    for (int row = rows; top < viewport()->height(); ++row, top += step)
        for (int column = 0; column < columnCount(); ++column) {
            if (isColumnHidden(column)) continue;
            Cell cell;
            cell.row = row;
            cell.column = column;
            cell.rect = QRect(columnViewportPosition(column), top, columnWidth(column), step);
            g.save();
            g.setClipRect(cell.rect);
            paintCell(g, cell);
            g.restore();
        }
}

// ---- selection

void ListBox::setSelection(Selection mode) {
    setSelectionMode(mode == Selection::Single ? QAbstractItemView::SingleSelection
                                               : QAbstractItemView::ExtendedSelection);
}

int ListBox::listIndex() const {
    const QModelIndex current = selectionModel()->currentIndex();
    // The current row is preferred when it is selected; otherwise the lowest selected row, or -1
    // with none.
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), {})) return current.row();
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

void ListBox::setListIndex(int row) {
    // A row out of range, such as -1, clears the selection.
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    // Makes the row current and selects the whole row alone in one step.
    selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QList<int> ListBox::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows.append(i.row());
    // Sorted, as the selection model does not answer rows in row order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool ListBox::isRowSelected(int row) const { return selectionModel()->isRowSelected(row, {}); }

void ListBox::setRowSelected(int row, bool selected) {
    if (row < 0 || row >= rowCount()) return;
    // A plain Select would add to the selection even in single mode; setListIndex replaces it
    // instead.
    if (selected && selectionMode() == QAbstractItemView::SingleSelection) {
        setListIndex(row);
        return;
    }
    selectionModel()->select(m_model->index(row, 0), (selected ? QItemSelectionModel::Select
                                                               : QItemSelectionModel::Deselect) |
                                                         QItemSelectionModel::Rows);
}

int ListBox::rowAtPoint(const QPoint& pos) const {
    if (!viewport()->rect().contains(pos)) return -1;
    const int row = QTableView::rowAt(pos.y());
    // A point inside the viewport below the rows answers rowCount, the append position; a point
    // outside answers -1.
    return row < 0 ? rowCount() : row;
}

// ---- clicks

void ListBox::mousePressEvent(QMouseEvent* e) {
    // A click anywhere ends an open edit, keeping its text.
    if (m_editor) finishEdit(true);
    if (cellClicked) {
        const QPoint pos = e->position().toPoint();
        const QModelIndex index = indexAt(pos);
        const bool contextual = isContextualClick(e->button(), e->modifiers());
        const int row = index.isValid() ? index.row() : -1;
        // Below the last row the row is -1 but the column is still found from x.
        const int column = index.isValid() ? index.column() : columnAt(pos.x());
        // A true answer takes the click; otherwise the table's own selection handling runs.
        if (cellClicked(row, column, pos, contextual)) {
            e->accept();
            return;
        }
    }
    QTableView::mousePressEvent(e);
}

// ---- in-place edit

void ListBox::editCell(int row, int column, int maxLength) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    // An open edit elsewhere is accepted before this one starts.
    finishEdit(true);
    scrollTo(m_model->index(row, column));
    m_editRow = row;
    m_editColumn = column;
    m_editor = new QLineEdit(viewport());
    m_editor->setFrame(false);
    m_editor->setFont(font());
    // The length is at least 1, and the cell's text is cut to it.
    m_editor->setMaxLength(std::max(1, maxLength));
    m_editor->setText(cell(row, column).left(m_editor->maxLength()));
    m_editor->setGeometry(visualRect(m_model->index(row, column)));
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::textEdited, this,
            [this](const QString& text) { emit cellTextEdited(m_editRow, m_editColumn, text); });
    connect(m_editor, &QLineEdit::returnPressed, this, [this] { finishEdit(true); });
    // Covers focus loss: after Return, finishEdit has already cleared m_editor, so this does
    // nothing.
    connect(m_editor, &QLineEdit::editingFinished, this, [this] {
        if (m_editor && !m_editor->hasFocus()) finishEdit(true);
    });
    m_editor->show();
    m_editor->selectAll();
    m_editor->setFocus();
}

bool ListBox::isEditingCell() const { return m_editor != nullptr; }

void ListBox::finishEdit(bool accepted) {
    if (!m_editor) return;
    QLineEdit* editor = m_editor;
    // Cleared first so calls made while finishing, such as editingFinished when the editor is
    // hidden, find no editor and return.
    m_editor = nullptr;
    const int row = m_editRow, column = m_editColumn;
    m_editRow = m_editColumn = -1;
    const QString text = editor->text();
    editor->removeEventFilter(this);
    editor->hide();
    // Deleted later, as this can run inside one of the editor's own signals.
    editor->deleteLater();
    if (accepted) setCell(row, column, text);
    setFocus();
    // Emitted on cancel too, with the unsaved text and accepted false.
    emit cellEditFinished(row, column, text, accepted);
}

bool ListBox::eventFilter(QObject* watched, QEvent* event) {
    // Escape cancels the edit and is taken here, so it goes no further.
    if (watched == m_editor && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        finishEdit(false);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void ListBox::keyPressEvent(QKeyEvent* e) {
    const QString text = e->text();
    // Printable text with Shift at most counts as typed; with m_typedKeysPassOn it is ignored so
    // the parent gets it instead of the table's own key handling.
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (m_typedKeysPassOn && typed) {
        e->ignore();
        return;
    }
    QTableView::keyPressEvent(e);
}

// ---- drags and drops

void ListBox::startDrag(Qt::DropActions) {
    // Without dragRows, or with an empty payload, no drag starts.
    if (!dragRows) return;
    const QByteArray payload = dragRows(selectedRows());
    if (payload.isEmpty()) return;
    QDrag drag(this);
    drag.setMimeData(newProgramMime(payload));
    runDrag(drag);
}

void ListBox::setFileDropTypes(const QList<FileType*>& types) { m_fileTypes = types; }

bool ListBox::acceptsDrop(const QMimeData* mime, QString* path) const {
    // Own program drags need only programDropped; files need fileDropped and a type match. path is
    // set only for files, so an empty path later marks a program drop.
    if (isOwnProgramDrag(mime)) return static_cast<bool>(programDropped);
    if (!fileDropped) return false;
    const QString file = droppedFile(mime, m_fileTypes);
    if (path) *path = file;
    return !file.isEmpty();
}

// Entering is judged the same as moving.
void ListBox::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

void ListBox::dragMoveEvent(QDragMoveEvent* e) {
    if (!acceptsDrop(e->mimeData(), nullptr))
        e->ignore();
    else if (isOwnProgramDrag(e->mimeData()))
        e->acceptProposedAction();
    else if (!acceptAsCopy(e))
        e->ignore();
}

void ListBox::dropEvent(QDropEvent* e) {
    QString path;
    if (!acceptsDrop(e->mimeData(), &path)) {
        e->ignore();
        return;
    }
    if (path.isEmpty()) {
        e->acceptProposedAction();
    } else if (!acceptAsCopy(e)) {
        e->ignore();
        return;
    }
    // The row under the pointer: rowCount below the last row, -1 outside the viewport.
    const int row = rowAtPoint(e->position().toPoint());
    if (path.isEmpty()) {
        // The payload is held in m_dropPayload only while programDropped runs, then cleared.
        m_dropPayload = e->mimeData()->data(QLatin1String(kProgramMime));
        programDropped(row);
        m_dropPayload.clear();
    } else
        fileDropped(path, row);
}

}  // namespace toolkit
