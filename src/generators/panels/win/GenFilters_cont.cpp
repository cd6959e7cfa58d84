/*
 * Builds the exclusion panel and keeps its list, its LEDs and the generator object's flags in
 * step. The list gets one row per generator row (GenPar_Count + 1), each with a number, an exclude
 * box and the row's description. Ticking a box, or clicking a row's number or text, writes
 * GF_FILTER through set_ParFilter. Each LED writes its own GF_BUTSET entry and every row of its
 * group. Marks the panel sets itself go through setMark with signals blocked, so only user actions
 * reach cellChanged; every user change ends in Changed(), while LoadPref carries the flags back to
 * the screen.
 */
#include "generators/panels/win/GenFilters_cont.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include "core/Declarations.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Drawing.h"

namespace {

// One group LED: its index (its key in the LED map and its GF_BUTSET entry), its y position, the
// group it acts on, and an optional caption of its own.
struct ExclusionLed {
    int index;
    int top;
    int group;
    const char* fixedCaption;  // nullptr: the group's name
};

// In the order they are made; LED 7 and LED 100 carry their own captions.
constexpr ExclusionLed kExclusionLeds[] = {
    {0, 72, 1, nullptr},    {1, 92, 2, nullptr},     {2, 112, 4, nullptr},   {3, 132, 10, nullptr},
    {4, 152, 11, nullptr},  {5, 172, 12, nullptr},   {6, 192, 3, nullptr},   {7, 212, 7, "LOW FREQUENCY OSC"},
    {8, 232, 9, nullptr},   {9, 252, 8, nullptr},    {10, 272, 6, nullptr},  {11, 292, 13, nullptr},
    {12, 312, 14, nullptr}, {13, 332, 15, nullptr},  {14, 352, 19, nullptr}, {15, 372, 17, nullptr},
    {100, 429, 100, "PROGRAM NAME"}, {16, 392, 16, nullptr},
};

constexpr int kExclusionLedLeft = 2;
// Captions start 23 pixels right of the LEDs' left edge, beside the LED.
constexpr int kExclusionCaptionLeft = kExclusionLedLeft + 23;
// LEDs with an index above this are left out of resetAll and LoadPref; every index in the table,
// 100 included, lies under it.
constexpr int kExclusionMaxLed = 120;

// Every cell on the panel's dark blue; the selected row keeps the list's own
// selection marking with black text, the others white text.
class ExclusionCellPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Fills the cell first so the panel colour lies under every cell, then sets the text colours
    // on a copy of the option, so the base painting draws white normal text and black selected
    // text without touching the table's palette.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->fillRect(option.rect, toolkit::rgb(0x21333D));
        QStyleOptionViewItem o = option;
        o.palette.setColor(QPalette::Text, toolkit::rgb(0xFFFFFF));
        o.palette.setColor(QPalette::HighlightedText, toolkit::rgb(0x000000));
        QStyledItemDelegate::paint(p, o, index);
    }
};

// Captions and titles use one face at size 11; only the weight differs.
QFont exclusionFont(bool bold) { return toolkit::font(QStringLiteral("Helvetical"), 11, bold); }

}  // namespace

// The generator object is made in the initialiser list, before any control, because SetParGrid at
// the end reads its row count and descriptions.
GenFilters_cont::GenFilters_cont(QWidget* parent) : DrawnControl(parent), GEN_OBJ(std::make_unique<GeneratParClass>()) {
    resize(kWidth, kHeight);

    m_grid = new QTableWidget(this);
    m_grid->setGeometry(kListLeft, kListTop, 194, 288);
    m_grid->setColumnCount(3);
    m_grid->setColumnWidth(0, 30);
    m_grid->setColumnWidth(1, 18);
    m_grid->setColumnWidth(2, 170);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    // Default and minimum heights both set to kRowHeight keep every row 18 pixels high, the same
    // step openMe gives the scroll link.
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    // The list's own bars stay hidden; the panel's LscrollClass is the only vertical bar.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_grid->setShowGrid(false);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setFont(toolkit::font(QStringLiteral("System"), 12));
    // The painter is parented to the grid and so is freed with it.
    m_grid->setItemDelegate(new ExclusionCellPainter(m_grid));
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, toolkit::rgb(0xFFFFFF));
    palette.setColor(QPalette::HighlightedText, toolkit::rgb(0x000000));
    m_grid->setPalette(palette);
    m_grid->setFrameShape(QFrame::Box);

    // Orient, Max and Value are only starting values; openMe links the bar to the list, and SetMax
    // is called again there and in ResizeMe.
    m_scroll = new LscrollClass(this);
    m_scroll->setGeometry(358, kListTop, 16, 100);
    m_scroll->Orient = 0;
    m_scroll->Max = 100;
    m_scroll->LargeChange = 10;
    m_scroll->Value = 0;

    m_reset = new VekBut(this);
    m_reset->setGeometry(30, 42, 80, 17);
    connect(m_reset, &toolkit::DrawnControl::OpenMe, this,
            [this] { m_reset->SetMe(QStringLiteral("Reset All"), 9999, Prefer_Module::ButStyle_app); });
    connect(m_reset, &VekBut::Changed, this, &GenFilters_cont::resetAll);

    // Each click reads the LED's own Index, GroupType and current Value, so the lambda captures
    // only the LED pointer; Value decides exclude or include.
    for (const ExclusionLed& l : kExclusionLeds) {
        auto* led = new EXCLF(l.index, this);
        led->setGeometry(kExclusionLedLeft, l.top, 146, 13);
        led->GroupType = l.group;
        m_leds[l.index] = led;
        connect(led, &LedCheckClass::Clicked, this, [this, led] {
            ExcludeParameters(led->Index, led->GroupType, led->Value);
            emit Changed();
        });
    }

    // Filled before itemChanged is connected (and with signals blocked inside), so building the
    // boxes raises no cellChanged.
    SetParGrid();
    connect(m_grid, &QTableWidget::itemChanged, this, &GenFilters_cont::cellChanged);
    connect(m_grid, &QTableWidget::cellClicked, this, &GenFilters_cont::cellClicked);
    // A wheel turn over the list moves the list; the bar follows its first row.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int first) { m_scroll->SetPosition(first); });
}

// m_link is freed with the panel; the bar's LSB is cleared first so it no longer points at the
// link.
GenFilters_cont::~GenFilters_cont() {
    if (m_scroll) m_scroll->LSB = nullptr;
}

// Indices in the table are 0..16 and 100; any other index gives nullptr.
GenFilters_cont::EXCLF* GenFilters_cont::EXCLF_(int index) const {
    const auto it = m_leds.find(index);
    return it == m_leds.end() ? nullptr : it->second;
}

// Each open replaces any earlier link with a fresh one between the grid and the bar for rows of
// kRowHeight, hands it to the bar, and lets the bar size its range to the list.
void GenFilters_cont::openMe() {
    emit OpenMe();
    m_link = std::make_unique<toolkit::ItemViewLink>(m_grid, kRowHeight);
    m_scroll->LSB = m_link.get();
    m_scroll->SetMax();
}

// Clears and rebuilds every row with signals blocked. Numbers are padded to three digits, e.g. row
// 7 shows "007". Every box starts unchecked whatever GF_FILTER holds, so LoadPref must run
// afterwards to show the flags.
void GenFilters_cont::SetParGrid() {
    const QSignalBlocker quiet(m_grid);
    m_grid->setRowCount(0);
    const int rows = int(GEN_OBJ->GenPar_Count) + 1;
    m_grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        auto* number = new QTableWidgetItem(QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0')));
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto* box = new QTableWidgetItem();
        box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        box->setCheckState(Qt::Unchecked);
        auto* text = new QTableWidgetItem(GEN_OBJ->GenPar_Desc[size_t(r)]);
        text->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(r, 0, number);
        m_grid->setItem(r, 1, box);
        m_grid->setItem(r, 2, text);
    }
}

// Marks set by the panel itself raise no check-box action.
void GenFilters_cont::setMark(int row, bool on) {
    QTableWidgetItem* box = m_grid->item(row, 1);
    if (!box) return;
    // Blocking the grid's signals here keeps itemChanged, and so cellChanged, from firing for this
    // change.
    const QSignalBlocker quiet(m_grid);
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void GenFilters_cont::cellChanged(QTableWidgetItem* item) {
    // Only column 1, the exclude box, carries a flag.
    if (!item || item->row() < 0 || item->column() != 1) return;
    if (Declarations::GONOT) {
        // The flag did not change: the box goes back to showing it.
        setMark(item->row(), GEN_OBJ->GF_FILTER[size_t(item->row())] != 0);
        return;
    }
    // Otherwise the box's new state becomes the row's flag.
    GEN_OBJ->set_ParFilter(item->row(), item->checkState() == Qt::Checked);
    emit Changed();
}

// A click on a row's number or text toggles the row like its box.
void GenFilters_cont::cellClicked(int row, int column) {
    // Clicks on the box column are left to cellChanged, which the box's own toggle raises;
    // handling them here as well would toggle the row twice. While GONOT is set, clicks do
    // nothing.
    if (row < 0 || row > GEN_OBJ->GenPar_Count || column == 1 || Declarations::GONOT) return;
    // The row flips: GF_FILTER[5] == 0 gives on = true, so row 5 becomes excluded.
    const bool on = GEN_OBJ->GF_FILTER[size_t(row)] == 0;
    GEN_OBJ->set_ParFilter(row, on);
    setMark(row, on);
    emit Changed();
}

// Stores the LED's state under its index, then sets every row whose GenPar_Group equals group to
// that state, flag and box alike. Rows of other groups are untouched. Nothing is raised here; the
// LED's click handler emits Changed.
void GenFilters_cont::ExcludeParameters(int index, int64_t group, bool on) {
    GEN_OBJ->set_ButFilter(index, on);
    for (int64_t r = 0; r <= GEN_OBJ->GenPar_Count; ++r) {
        if (GEN_OBJ->GenPar_Group[size_t(r)] != group) continue;
        GEN_OBJ->set_ParFilter(r, on);
        setMark(int(r), on);
    }
}

void GenFilters_cont::resetAll() {
    // Row flags are cleared up to the smaller of the list's row count and kFlagBytes; Changed is
    // emitted only once, after the rows and the LEDs are all cleared.
    for (int i = 0; i < m_grid->rowCount() && i < GeneratParClass::kFlagBytes; ++i) {
        GEN_OBJ->GF_FILTER[size_t(i)] = 0;
        setMark(i, false);
    }
    for (auto& [index, led] : m_leds) {
        if (index > kExclusionMaxLed) continue;
        led->SetValue(false);
        GEN_OBJ->GF_BUTSET[size_t(index)] = 0;
    }
    emit Changed();
}

void GenFilters_cont::LoadPref() {
    // setMark skips any row that has no box.
    for (int64_t r = 0; r <= GEN_OBJ->GenPar_Count; ++r) setMark(int(r), GEN_OBJ->GF_FILTER[size_t(r)] != 0);
    for (auto& [index, led] : m_leds) {
        if (index > kExclusionMaxLed) continue;
        led->SetValue(GEN_OBJ->GF_BUTSET[size_t(index)] != 0);
    }
}

// Heights under 10 are ignored. The list fills the panel below kListTop, less a 10-pixel margin: a
// height of 620 gives 620 - 42 - 10 = 568. The bar then refits its range to the new list.
void GenFilters_cont::ResizeMe(int height) {
    if (height < 10) return;
    resize(width(), height);
    const int listHeight = this->height() - kListTop - 10;
    if (listHeight < 10) return;
    m_grid->resize(m_grid->width(), listHeight);
    m_scroll->SetMax();
}

// Draws the title, the three column headings 5 pixels above the list, and each LED's caption 12
// pixels below its top: the fixed caption where one is given, otherwise the group's name from
// GrpName.
void GenFilters_cont::paintMe(QPainter& g) {
    g.setPen(toolkit::rgb(0xFFFFFF));
    g.setFont(exclusionFont(true));
    toolkit::drawText(g, QStringLiteral("Exclude Program Parameters"), 6, 12);
    g.setFont(exclusionFont(false));
    const int titles = kListTop - 5;
    toolkit::drawText(g, QStringLiteral("No."), kListLeft + 8, titles);
    toolkit::drawText(g, QStringLiteral("E"), kListLeft + 40, titles);
    toolkit::drawText(g, QStringLiteral("Parameters"), kListLeft + 70, titles);
    for (const ExclusionLed& l : kExclusionLeds) {
        const QString caption = l.fixedCaption ? QString::fromLatin1(l.fixedCaption)
                                               : Zuruzov_DA1_Module::GrpName[size_t(l.group)];
        toolkit::drawText(g, caption, kExclusionCaptionLeft, l.top + 12);
    }
}
