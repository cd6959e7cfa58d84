/*
 * Builds the program picker: one shared ProgSelect window holding a ProgSelClass that lists one
 * bank's 99 programs at a time. Ten bank buttons reload the list through DisplayBank. Each
 * selection change sets cur_prog and runs Action, which acts on the TypeX and Item stored by
 * ShowMe: type 1 selects a quick program on the global page, and type 2 calls the PatchMakerSelect
 * seam. OK or a double-click ends the modal run. Keys never move the list; they play the keyboard
 * piano instead. The close box marks the window for discarding, and ShowMe deletes it after the
 * modal run, so the next call to instance() builds a new one.
 */
#include "banks/browser/win/ProgSelect.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "banks/browser/ProgramSlots.h"
#include "core/Declarations.h"
#include "core/win/WindowHelpers.h"
#include "globals/Global_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "performance/Key_Piano_Module.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/Seams.h"

namespace {

// Programs per bank; rows 0..98.
constexpr int kRows = 99;
// Every row is drawn 18 pixels high, whatever the font suggests.
constexpr int kRowHeight = 18;

// Cell colours of the list: a dark ground, text by column, black for the current row;
// the selection highlight still shows under the text.
class ColourDelegate : public QStyledItemDelegate {
public:
    // The owner is asked for the current row at each cell paint.
    explicit ColourDelegate(ProgSelClass* owner) : QStyledItemDelegate(owner), m_owner(owner) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        p->fillRect(option.rect, toolkit::rgb(0x0D1317));
        // The dark ground is painted first and the selection highlight over it, so the text stays
        // readable on both.
        if (option.state & QStyle::State_Selected) p->fillRect(option.rect, option.palette.highlight());
        static const unsigned kColumnColour[] = {0xD3A412, 0xFFFFFF, 0x6098D7};
        QColor colour = Qt::white;
        // The current row is the lowest selected row and is drawn black; other rows take the
        // colour of columns 0..2, and any other column stays white.
        if (index.row() == m_owner->currentRow()) colour = Qt::black;
        else if (index.column() >= 0 && index.column() < 3) colour = toolkit::rgb(kColumnColour[index.column()]);
        p->setPen(colour);
        p->setFont(option.font);
        p->drawText(option.rect.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(Qt::DisplayRole).toString());
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Width comes from the base delegate; only the height is fixed.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
    }

private:
    ProgSelClass* m_owner;
};

// The single picker, made by instance() and cleared by the destructor.
ProgSelect* g_picker = nullptr;

// Only printable text reaches the piano; keys with empty text, such as arrows, play nothing.
void playKey(QKeyEvent* e) {
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).isPrint()) Key_Piano_Module::PlayNoteON(t);
}

}  // namespace

// ------------------------------------------------------------------ content

ProgSelClass::ProgSelClass(QWidget* parent) : QWidget(parent) {
    setGeometry(0, 0, ProgSelect::kWidth, 422);
    m_list = new QTreeWidget(this);
    m_list->setGeometry(6, 53, 398, 354);
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({QStringLiteral("No."), QStringLiteral("Program"), QStringLiteral("Category"), QString()});
    m_list->setColumnWidth(0, 60);
    m_list->setColumnWidth(1, 200);
    m_list->setColumnWidth(2, 200);
    // Column 3 holds the program number as text and is never shown.
    m_list->hideColumn(3);
    m_list->header()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionsClickable(false);
    m_list->setRootIsDecorated(false);
    m_list->setIndentation(0);
    m_list->setUniformRowHeights(true);
    m_list->setSortingEnabled(false);
    // Several rows can be selected; currentRow takes the lowest of them.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont system = QApplication::font();
    system.setPixelSize(13);
    m_list->setFont(system);
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Base, toolkit::rgb(0x0D1317));
    m_list->setPalette(pal);
    m_list->setItemDelegate(new ColourDelegate(this));
    // Filtering both the list and its viewport keeps every key press away from the list's
    // navigation.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { PrGrid_Change(); });
    // A double-click ends the picker the same way OK does.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { emit ended(); });

    for (int i = 0; i < 10; ++i) {
        auto* b = new VekBut(this);
        b->Index = i;
        // Two rows of five bank buttons, 50 pixels apart: banks 0..4 at top 8, banks 5..9 at top
        // 28.
        b->setBounds(6 + 50 * (i % 5), i < 5 ? 8 : 28, 49, 18);
        b->SetMe(QString(), 9999, 202);
        b->SetCaption(Zuruzov_DA1_Module::Get_Bank_Name_sp(i));
        connect(b, &VekBut::Changed, this, [this, i] { DisplayBank(i); });
        m_banks[size_t(i)] = b;
    }
    m_ok = new VekBut(this);
    m_ok->setBounds(331, 419, 64, 18);
    m_ok->SetMe(QStringLiteral("OK"), 9999, 202);
    m_ok->setToolTip(QStringLiteral("Edit Program from the Bank"));
    connect(m_ok, &VekBut::Changed, this, [this] { emit ended(); });

    DisplayBank(cur_bank);
}

void ProgSelClass::DisplayBank(int64_t bank) {
    cur_bank = bank;
    // All 99 rows are rebuilt for the new bank, and no row is selected afterwards.
    m_list->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        // For each row: the formatted slot number, the name and the category from ProgramSlots,
        // and the plain index for the hidden column.
        rows.append(new QTreeWidgetItem(QStringList{Zuruzov_DA1_Module::FormatPrg(bank, i),
                                                    ProgramSlots::name(bank, i), ProgramSlots::category(bank, i),
                                                    QString::number(i)}));
    }
    m_list->addTopLevelItems(rows);
}

int ProgSelClass::currentRow() const {
    // Returns the lowest selected row, or -1 when nothing is selected.
    int first = -1;
    for (const QModelIndex& i : m_list->selectionModel()->selectedRows())
        if (first < 0 || i.row() < first) first = i.row();
    return first;
}

Seam<void(int64_t, int64_t, int64_t)> ProgSelClass::PatchMakerSelect("ProgSelClass::PatchMakerSelect");

// Only stores the type and item; Action reads them on the next selection change.
void ProgSelClass::ShowMe(int64_t type, int64_t item) {
    TypeX = type;
    Item = item;
}

void ProgSelClass::PrGrid_Change() {
    // While Declarations::GONOT is set, selection changes take no action.
    if (Declarations::GONOT) return;
    const int row = currentRow();
    if (row < 0 || m_list->topLevelItemCount() == 0) return;
    // The lowest selected row, 0..98, becomes the program in the current bank.
    cur_prog = row;
    Action();
}

void ProgSelClass::Action() {
    // Type 1 acts on the global page, and is skipped when GlbC gives none; type 2 goes to the
    // seam; any other type does nothing.
    switch (TypeX) {
    case 1:
        if (Global_Module::Page* page = Global_Module::GlbC()) page->SelectQuickProgram(Item, cur_bank, cur_prog, true);
        break;
    case 2: PatchMakerSelect(Item, cur_bank, cur_prog); break;
    default: break;
    }
}

void ProgSelClass::ResizeMe() {
    // The list fills the width less 10 pixels and leaves 40 pixels below it; OK sits 90 pixels
    // from the right and 30 from the bottom.
    m_list->resize(width() - 10, height() - m_list->y() - 40);
    m_ok->move(width() - 90, height() - 30);
}

void ProgSelClass::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ResizeMe();
}

void ProgSelClass::paintEvent(QPaintEvent*) {
    QPainter g(this);
    // The background stops 50 pixels above the bottom edge.
    Declaration_Module::MakeBackGround(g, width(), height() - 50);
}

// The list never handles keys: they play the keyboard piano.
bool ProgSelClass::eventFilter(QObject* watched, QEvent* e) {
    // Returning true consumes the key, so the list never sees it.
    if ((watched == m_list || watched == m_list->viewport()) && e->type() == QEvent::KeyPress) {
        playKey(static_cast<QKeyEvent*>(e));
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// ------------------------------------------------------------------ window

ProgSelect::ProgSelect() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Select Program"));
    setFixedSize(kWidth, kHeight);
    m_content = new ProgSelClass(this);
    // ended accepts the dialog, which ends the modal run in ShowMe.
    connect(m_content, &ProgSelClass::ended, this, [this] { accept(); });
    // Laid out at once, because the hidden window may receive no resize event until it is shown.
    ResizeMe();
    // Where a new picker first stands; ShowMe sets its left edge each time.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(x(), std::max(0, (screen->availableGeometry().height() - kHeight) / 2));
}

ProgSelect::~ProgSelect() {
    // Clearing the pointer makes the next instance() call build a new picker.
    if (g_picker == this) g_picker = nullptr;
}

ProgSelect* ProgSelect::instance() {
    // Created on first use, with no parent.
    if (!g_picker) g_picker = new ProgSelect();
    return g_picker;
}

bool ProgSelect::exists() { return g_picker != nullptr; }

void ProgSelect::ShowMe(int64_t type, int64_t item) {
    ProgSelect* w = instance();
    w->m_content->ShowMe(type, item);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 by 768 area is assumed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Only the left edge is set here; the top chosen in the constructor is kept.
    w->move(area.left() + LeftEdge(area.width(), w->width()), w->y());
    // m_showing tells closeEvent that the modal run is still on, so the deletion is left to this
    // function.
    w->m_showing = true;
    toolkit::runModal(*w);
    w->m_showing = false;
    // Set by the close box during the run, the discard flag deletes the picker here, once runModal
    // has returned.
    if (w->m_discard) delete w;
}

void ProgSelect::ResizeMe() {
    m_content->setGeometry(0, 0, width(), height());
    m_content->ResizeMe();  // also while hidden, when the resize event waits for the showing
}

void ProgSelect::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    ResizeMe();
}

// Every key plays the keyboard piano; Escape does not close the picker.
void ProgSelect::keyPressEvent(QKeyEvent* e) {
    playKey(e);
    e->accept();
}

// Left empty so that Escape and the other reject paths never close the picker; only the close box
// and OK end it.
void ProgSelect::reject() {}

// The close box ends the picker and discards it; the next use starts anew.
void ProgSelect::closeEvent(QCloseEvent* e) {
    // Read by ShowMe after the modal run, to discard the picker.
    m_discard = true;
    // done is called directly because reject is empty; it ends the modal run.
    done(QDialog::Rejected);
    e->accept();
    if (!m_showing) deleteLater();  // ShowMe discards it once the modal run has returned
}

void ProgSelect::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // On activation the window takes focus, so key presses reach keyPressEvent and play the piano.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) setFocus();
}
