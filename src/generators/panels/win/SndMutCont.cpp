/*
 * Builds and runs the sound mutator page. Bank source buttons fill the Mommy and Daddy grids
 * through ParentLists. Generate takes both grids' selected programs, has the exclusion panel's
 * generator object breed kids into MW_Kid and lists 99 of them. The arrow button or a drop copies
 * programs into TopKids, whose fill count is Declaration_Module::TopKidsCount. Choosing a parent,
 * kid or Top Offspring row sends it to the edit buffer while Auto Audition is checked. The drawn
 * bars scroll their lists only after OpenMe creates the links they point at.
 */
#include "generators/panels/win/SndMutCont.h"

#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <functional>
#include <optional>

#include "banks/library/LibraryStore.h"
#include "core/Additions_Module.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/win/CellPainters.h"
#include "core/win/WindowHelpers.h"
#include "editor/ModPop.h"
#include "generators/engine/GeneratParClass.h"
#include "generators/panels/win/GenFilters_cont.h"
#include "generators/panels/win/GeneratorPageMessages.h"
#include "generators/panels/win/ParentLists.h"
#include "performance/win/PadControl.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/ZZZZZ.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/ListBox.h"
#include "ui/menus/MenuBars.h"
#include "ui/toolkit/DrawnControl.h"
#include "ui/toolkit/VekGridCont.h"

namespace {

// Row height in pixels for both lists and for the links OpenMe creates for their drawn bars.
constexpr int kMutRowHeight = 16;

// Places a source button relative to its column's left edge. Indices 0..9 form two rows of five
// 40-pixel buttons, 42 apart; index 7 lands at left0+84, y 49. Indices 10 and 11 share a third row
// at y 70, and 12 follows them.
QRect mutSourceRect(int left0, int index, bool daddy) {
    if (index < 10) return {left0 + 42 * (index % 5), 28 + 21 * (index / 5), 40, 18};
    if (index == 10) return {left0, 70, 40, 18};
    if (index == 11) return {left0 + 42, 70, 82, 18};
    // The wide "From Kids": 3 pixels clear of "By Category" on the left, touching it on the right.
    return {daddy ? left0 + 124 : left0 + 127, 70, 82, 18};
}

// Indices 0..4 give "U - 1".."U - 5" and 5..9 give "F - 1".."F - 5", so index 7 gives "F - 3". Any
// index below 0 or above 12 gets an empty caption.
QString mutSourceCaption(int index) {
    if (index >= 0 && index <= 4) return QStringLiteral("U - %1").arg(index + 1);
    if (index >= 5 && index <= 9) return QStringLiteral("F - %1").arg(index - 4);
    if (index == 10) return QStringLiteral("Arps");
    if (index == 11) return QStringLiteral("By Category");
    if (index == 12) return QStringLiteral("From Kids");
    return {};
}

const char* const kMutModeCaptions[SndMutCont::kModes] = {"Mix", "Morph", "Mutate", "Random"};

// The size test comes first, so OK() is only reached for data of the full size.
bool mutValid(const TRZ_program& p) { return p.Data.size() == TRZ_program::kSize && const_cast<TRZ_program&>(p).OK(); }

// Drag texts the Top Offspring takes.
bool mutTakesDrop(const QByteArray& text) {
    // The list's own drag text, "Top Offspring", is not among these, so dragging an entry onto its
    // own list adds nothing.
    return text == "Bank Preset" || text == "The Kid" || text == "Lib Panel";
}

}  // namespace

SndMutCont::SndMutCont(QWidget* parent) : QWidget(parent) {
    resize(1000, 600);
    setFocusPolicy(Qt::NoFocus);
    buildControls();
}

SndMutCont::~SndMutCont() {
    // The bars point at the links; drop them before the links go.
    m_topListLS->LSB = nullptr;
    m_kidsLS->LSB = nullptr;
}

// Out-of-range indices give nullptr. Buttons 8, 9 and 12 are created later in buildControls than
// the rest, but all 13 of each column exist once it returns.
VekBut* SndMutCont::BUT_M(int index) const {
    return index >= 0 && index < kSourceButtons ? m_butM[size_t(index)] : nullptr;
}
VekBut* SndMutCont::BUT_D(int index) const {
    return index >= 0 && index < kSourceButtons ? m_butD[size_t(index)] : nullptr;
}
VekBut* SndMutCont::ButGen(int index) const { return index >= 0 && index < kModes ? m_butGen[size_t(index)] : nullptr; }

void SndMutCont::buildControls() {
    // Auto Audition starts on, so choosing a row sends it until the user unticks the box.
    m_autoA = new QCheckBox(this);
    m_autoA->setGeometry(533, 4, 15, 15);
    m_autoA->setChecked(true);
    m_autoA->setToolTip(QStringLiteral("Sends selected program to the edit buffer for auditioning"));
    m_autoA->setFocusPolicy(Qt::NoFocus);

    // Builds one of the two 210-pixel lists below the grids; kind selects the text colour scheme.
    // Qt's scroll bars stay off because the drawn LscrollClass bars take their place.
    auto makeList = [this](int left, Additions_Module::ListKind kind) {
        auto* l = new toolkit::ListBox(this);
        l->setGeometry(left, 297, 210, 272);
        l->setColumns({QString(), QString()}, {45, 170});
        l->setHeadingVisible(false);
        l->setRowHeightPx(kMutRowHeight);
        l->setFont(toolkit::font(QStringLiteral("System"), 12));
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setShowGrid(false);
        l->setSelection(toolkit::ListBox::Selection::Single);
        l->setFocusPolicy(Qt::NoFocus);
        if (!Additions_Module::isDarkAppearance()) {
            // Below the last row the list shows the cells' black, not a white gap.
            QPalette p = l->palette();
            p.setColor(QPalette::Base, Qt::black);
            l->setPalette(p);
        }
        // Cells get only the library background here; their text colour comes from textColor
        // below.
        l->paintCell = [](QPainter& g, const toolkit::ListBox::Cell& c) {
            g.save();
            g.translate(c.rect.topLeft());
            Additions_Module::Lib_CellBack(g, c.rect.width(), c.rect.height());
            g.restore();
        };
        // The colour depends on the list kind, the appearance, the cell's row and column and the
        // list's current index. No value leaves the colour to the list.
        l->textColor = [l, kind](const toolkit::ListBox::Cell& c) -> std::optional<QColor> {
            const auto rgb = Additions_Module::cellTextColour(kind, Additions_Module::isDarkAppearance(), c.row,
                                                              l->listIndex(), c.column);
            if (!rgb) return std::nullopt;
            return toolkit::rgb(*rgb);
        };
        // Every key typed on this page plays the piano, also while a list has the focus.
        l->setTypedKeysPassOn(true);
        // A press begins a new gesture: the drag list starts empty.
        l->cellClicked = [](int, int, const QPoint&, bool) {
            Program_Module::drag_prg_count = 0;
            return false;
        };
        return l;
    };
    // The Top Offspring list stands on the right at x 289 and the kids list on the left at x 7,
    // both at y 297.
    m_topList = makeList(289, Additions_Module::ListKind::Top);
    m_kids = makeList(7, Additions_Module::ListKind::Kid);
    // Each list reports through listChanged with its own last-chosen index and store: the Top list
    // is bounded by TopKidsCount, the kids list by MW_Kid's size.
    connect(m_topList, &toolkit::ListBox::rowSelectionChanged, this, [this] {
        listChanged(m_topList, torow, Declaration_Module::TopKids, Declaration_Module::TopKidsCount);
    });
    connect(m_kids, &toolkit::ListBox::rowSelectionChanged, this, [this] {
        listChanged(m_kids, kdrow, Declaration_Module::MW_Kid, int64_t(Declaration_Module::MW_Kid.size()));
    });
    // Only the first selected row is dragged. "The Kid" is a payload the Top list accepts; an
    // out-of-range row or a failed DragProgram gives an empty payload.
    m_kids->dragRows = [](const QList<int>& rows) -> QByteArray {
        if (rows.isEmpty() || rows.first() < 0) return {};
        const size_t row = size_t(rows.first());
        if (row >= Declaration_Module::MW_Kid.size()) return {};
        return Program_Module::DragProgram(&Declaration_Module::MW_Kid[row]) ? QByteArray("The Kid") : QByteArray();
    };
    // The selected rows passed in are ignored; torow, set by listChanged, picks the entry.
    m_topList->dragRows = [this](const QList<int>&) -> QByteArray {
        Program_Module::drag_prg_count = 0;
        // The entry chosen last is what moves; one outside the list starts nothing.
        if (torow < 0 || torow >= Declaration_Module::TopKidsCount) return {};
        return Program_Module::DragProgram(&Declaration_Module::TopKids[size_t(torow)]) ? QByteArray("Top Offspring")
                                                                                         : QByteArray();
    };
    // Every drop on the Top list goes to dropOnTopList, which checks the payload text itself.
    m_topList->programDropped = [this](int) { dropOnTopList(); };

    // The exclusion panel also owns the generator object that Generate, FirstShow and SaveSettings
    // use.
    m_gft = new GenFilters_cont(this);
    m_gft->setGeometry(533, 31, 382, 556);

    // The drawn bars start hidden with a range of 0..100.
    auto makeBar = [this](int left) {
        auto* bar = new LscrollClass(this);
        bar->setGeometry(left, 297, 16, 131);
        bar->Orient = 0;
        bar->Max = 100;
        bar->LargeChange = 10;
        bar->hide();
        return bar;
    };
    // Each bar stands 2 pixels right of its list: 501 is past the Top list's edge at 289+210, and
    // 219 is past the kids' edge at 7+210.
    m_topListLS = makeBar(501);
    m_kidsLS = makeBar(219);
    // The drawn bars follow the lists when the wheel scrolls them.
    connect(m_topList->verticalScrollBar(), &QScrollBar::valueChanged, m_topListLS,
            [this](int v) { m_topListLS->SetPosition(v); });
    connect(m_kids->verticalScrollBar(), &QScrollBar::valueChanged, m_kidsLS, [this](int v) { m_kidsLS->SetPosition(v); });

    // Creates source button index in arr, in the Daddy column at x 293 or the Mommy column at x 7.
    // The Changed handler reads the grid through a pointer to the member, because the grids are
    // built after these buttons and m_prgM and m_prgD are still null here.
    auto makeSource = [this](int index, std::array<VekBut*, kSourceButtons>& arr, bool daddy) {
        auto* b = new VekBut(this);
        b->Index = index;
        b->Caption = QStringLiteral("BANKS");
        b->setGeometry(mutSourceRect(daddy ? 293 : 7, index, daddy));
        arr[size_t(index)] = b;
        connect(b, &VekBut::OpenMe, this, [this, b] { sourceOpen(b); });
        VekGridCont** grid = daddy ? &m_prgD : &m_prgM;
        connect(b, &VekBut::Changed, this, [this, b, grid] { sourceChanged(b, *grid); });
    };
    // Command buttons set their look only when opened; a negative style stands for the app's
    // button style.
    auto makeCommand = [this](const QRect& r, const QString& caption, int64_t style) {
        auto* b = new VekBut(this);
        b->Caption = QStringLiteral("BANKS");
        b->setGeometry(r);
        connect(b, &VekBut::OpenMe, this, [b, caption, style] {
            b->SetMe(QString(), 9999, style < 0 ? Prefer_Module::ButStyle_app : style);
            b->SetCaption(caption);
        });
        return b;
    };

    // Creation order is the tab order.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11}) makeSource(i, m_butM, false);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11}) makeSource(i, m_butD, true);
    // Four 102-pixel mode buttons across the top row. The loop index is the mode passed to
    // Generate, in the order of kMutModeCaptions.
    const int genLefts[kModes] = {6, 112, 217, 322};
    for (int i = 0; i < kModes; ++i) {
        m_butGen[size_t(i)] = makeCommand({genLefts[i], 2, 102, 18}, QString::fromLatin1(kMutModeCaptions[i]), -1);
        m_butGen[size_t(i)]->Index = i;
        connect(m_butGen[size_t(i)], &VekBut::Changed, this, [this, i] { Generate(i); });
    }
    // Adds the edit buffer, not a chosen list row, to the library under the current category.
    m_butAdd = makeCommand({720, 4, 92, 16}, QStringLiteral("Add to Lib"), 202);
    connect(m_butAdd, &VekBut::Changed, this, [] {
        PROG_Lib_Module::Libra_AddItem(Declaration_Module::EVL_EDIT, PROG_Lib_Module::Cur_Cat);
    });
    m_butWrite = makeCommand({815, 4, 92, 16}, QStringLiteral("Write"), 202);
    connect(m_butWrite, &VekBut::Changed, this, [] { writesnd::Show(); });

    // Parent grids start at Row -1, so SelectedProgram fails and Generate asks for both parents
    // until a row is chosen in each.
    auto makeGrid = [this](int left) {
        auto* g = new VekGridCont(this);
        g->setGeometry(left, 110, 212, 154);
        g->Style = 1;
        g->Row = -1;
        g->setFocusPolicy(Qt::StrongFocus);
        connect(g, &VekGridCont::GetCaption, this,
                [g](int row, int column, QString& text) { text = ParentLists::CellText(*g, row, column); });
        connect(g, &VekGridCont::ValueChanged, this, [this, g](int) { parentChosen(g); });
        return g;
    };
    m_prgM = makeGrid(4);
    m_prgD = makeGrid(291);

    m_butCT = makeCommand({448, 276, 49, 18}, QStringLiteral("Clear"), -1);
    m_butCT->setToolTip(QStringLiteral("Clear Top Offspring"));
    connect(m_butCT, &VekBut::Changed, this, [this] { ClearTopOffspring(); });

    // Created after Clear, so buttons 8 and 9 come later in the tab order than their neighbours.
    for (int i : {8, 9}) makeSource(i, m_butM, false);
    for (int i : {8, 9}) makeSource(i, m_butD, true);

    // The arrow button stays hidden until Generate has listed kids.
    m_aButton = new ArrowButton(this);
    m_aButton->setGeometry(244, 297, 28, 84);
    m_aButton->Facing = 1;
    m_aButton->hide();
    connect(m_aButton, &ArrowButton::Action, this, [this] {
        // Copies the last chosen kid to the Top Offspring; a kdrow outside MW_Kid does nothing.
        if (kdrow < 0 || size_t(kdrow) >= Declaration_Module::MW_Kid.size()) return;
        AddToTopOf(Declaration_Module::MW_Kid[size_t(kdrow)]);
    });

    makeSource(12, m_butM, false);
    makeSource(12, m_butD, true);

    m_pad = new PadControl(this);
    m_pad->setGeometry(917, 70, 184, 358);
}

// Applies the app's button style when a source button opens and sets its caption from its index;
// index 10, for example, shows "Arps".
void SndMutCont::sourceOpen(VekBut* b) {
    b->SetMe(QString(), 9999, Prefer_Module::ButStyle_app);
    b->SetCaption(mutSourceCaption(int(b->Index)));
}

// Indices 0..9 list that bank, 10 the arpeggiator programs, 11 opens the category menu and 12 the
// kids. Any other index leaves the grid as it was.
void SndMutCont::sourceChanged(VekBut* b, VekGridCont* grid) {
    const int64_t i = b->Index;
    if (i >= 0 && i <= 9)
        ParentLists::Populate_Bank(i, *grid);
    else if (i == 10)
        ParentLists::Populate_Arp(*grid);
    else if (i == 11)
        ParentLists::Populate_Cat_Menu(*grid);
    else if (i == 12)
        ParentLists::Populate_FromKids(*grid);
}

// Sends nothing without a valid selected row, with Auto Audition off, or when the stored program
// lacks full-size data. SelectedProgram has already checked bank and program against EVL_PROG's
// bounds.
void SndMutCont::parentChosen(VekGridCont* grid) {
    int64_t bank = 0, program = 0;
    if (!ParentLists::SelectedProgram(*grid, bank, program)) return;
    if (!m_autoA->isChecked()) return;
    const TRZ_program& p = Declaration_Module::EVL_PROG[size_t(bank)][size_t(program)];
    if (p.Data.size() != TRZ_program::kSize) return;
    Declarations::BusyGuard busy;
    ZZZZZ::Send_Edit_Program(p, Declaration_Module::LIVEEDIT);
}

// Takes the choice from the row's first cell, which holds a 1-based number, so a cell reading "07"
// picks store entry 6. chosen is assigned before the range check, so it can keep an out-of-range
// value; the arrow button and the Top list's drag check it again.
void SndMutCont::listChanged(toolkit::ListBox* list, int64_t& chosen, std::vector<TRZ_program>& store,
                             int64_t count) {
    // Filling the lists by code is no choice of the user's.
    if (Declarations::GONOT) return;
    const int row = list->listIndex();
    if (row < 0 || list->rowCount() == 0) return;
    bool ok = false;
    const int64_t number = list->cell(row, 0).toLongLong(&ok);
    if (!ok) return;
    chosen = number - 1;
    if (chosen < 0 || chosen >= count || size_t(chosen) >= store.size()) return;
    const TRZ_program& p = store[size_t(chosen)];
    // An invalid entry, or Auto Audition off, skips the send, but chosen keeps the new value
    // either way.
    if (!mutValid(p) || !m_autoA->isChecked()) return;
    Declarations::BusyGuard busy;
    ZZZZZ::Send_Edit_Program(p, Declaration_Module::LIVEEDIT);
}

// Both grids need a selected row, or a message is shown and nothing else happens. When
// Generate_DA1 returns false, the kids list stays as it was. Otherwise the list is rebuilt with 99
// rows numbered "01".."99" and named from MW_Kid, the arrow button appears and the kids list takes
// the focus.
void SndMutCont::Generate(int64_t mode) {
    int64_t bank1 = 0, program1 = 0, bank2 = 0, program2 = 0;
    if (!ParentLists::SelectedProgram(*m_prgM, bank1, program1) ||
        !ParentLists::SelectedProgram(*m_prgD, bank2, program2)) {
        ProtocolHooks::messageBox(QStringLiteral("Please select Parent 1 and 2!"));
        return;
    }
    if (!m_gft->GEN_OBJ->Generate_DA1(mode, bank1, program1, bank2, program2)) return;
    {
        Declarations::BusyGuard filling;
        m_kids->deleteAllRows();
        for (int i = 0; i < 99; ++i)
            m_kids->addRow({QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                            Declaration_Module::MW_Kid[size_t(i)].Name()});
    }
    m_aButton->show();
    m_kids->setFocus();
    m_kidsLS->SetMax();
}

// Appends at slot TopKidsCount, resetting that slot to a fresh program before CopyFrom. The count
// then grows, and the new row is numbered from the list's row count, so with 3 rows it reads "04".
// The append is refused once the count reaches kTopOffspringMax (20001) or TopKids' size,
// whichever is smaller.
bool SndMutCont::AddToTopOf(const TRZ_program& program) {
    if (!mutValid(program)) return false;
    auto& top = Declaration_Module::TopKids;
    int& count = Declaration_Module::TopKidsCount;
    if (count >= kTopOffspringMax || size_t(count) >= top.size()) return false;  // full: refused
    top[size_t(count)] = TRZ_program();
    top[size_t(count)].CopyFrom(program);
    ++count;
    {
        Declarations::BusyGuard filling;
        const int row = m_topList->rowCount();
        m_topList->addRow({QStringLiteral("%1").arg(row + 1, 2, 10, QLatin1Char('0')), top[size_t(count - 1)].Name()});
    }
    m_topListLS->SetMax();
    return true;
}

// Returns at once when nothing was dragged. Otherwise it adds up to drag_prg_count programs if the
// payload text is accepted: an invalid program is skipped, and a full list ends the loop. The
// count is then reset, so the next drag starts empty.
void SndMutCont::dropOnTopList() {
    auto& dragged = Declaration_Module::drag_prg;
    if (dragged.empty() || dragged[0].Data.isNull()) return;
    if (mutTakesDrop(m_topList->droppedPayload()))
        for (int64_t i = 0; i < Program_Module::drag_prg_count && size_t(i) < dragged.size(); ++i)
            if (!AddToTopOf(dragged[size_t(i)]) && Declaration_Module::TopKidsCount >= kTopOffspringMax) break;
    Program_Module::drag_prg_count = 0;
    m_topListLS->SetMax();
}

// Only the count goes to zero; the TopKids entries stay in place until later AddToTopOf calls
// overwrite them.
void SndMutCont::ClearTopOffspring() {
    Declaration_Module::TopKidsCount = 0;
    {
        Declarations::BusyGuard filling;
        m_topList->deleteAllRows();
    }
    m_topListLS->SetMax();
}

// The table's test holds a QPointer, so it answers false once the page is gone, and
// EditClearToKids also checks self before clearing. unhandled wraps an action as a handler that
// runs it and returns false.
void SndMutCont::AddMenuHandlers(QWidget* window) {
    menus::Dispatcher* d = MenuBars::dispatcherOf(window);
    if (!d) return;
    QPointer<SndMutCont> self(this);
    const auto unhandled = [](std::function<void()> act) {
        return [act = std::move(act)](int) {
            act();
            return false;
        };
    };
    // Quitting leaves the page shown: a cancelled quit must not leave the window blank.
    // The other three names are no items of the editor's bar; its own items open
    // those windows.
    d->addPageTable([self] { return self && self->isVisible(); },
                    {{QStringLiteral("FileQuit"), unhandled([] {}), {}},
                     {QStringLiteral("FileZud2BankManagerLibrarian"), unhandled([] { ModPop::AccessPRO(501); }), {}},
                     {QStringLiteral("FilePhantomProgramBanks"), unhandled([] { ModPop::AccessPRO(508); }), {}},
                     {QStringLiteral("EditClearToKids"), unhandled([self] {
                          if (self) self->ClearTopOffspring();
                      }),
                      {}}});
}

// Marks the page loaded, sets Win_GENE to 1, lists bank 0 in both grids and creates the links the
// drawn bars scroll through. The bars get their LSB only here, and the destructor clears it again
// before the links are freed.
void SndMutCont::OpenMe() {
    Loaded = true;
    Declaration_Module::Win_GENE = 1;
    ParentLists::Populate_Bank(0, *m_prgM);
    ParentLists::Populate_Bank(0, *m_prgD);
    m_topLink = std::make_unique<toolkit::ItemViewLink>(m_topList, kMutRowHeight);
    m_kidsLink = std::make_unique<toolkit::ItemViewLink>(m_kids, kMutRowHeight);
    m_topListLS->LSB = m_topLink.get();
    m_kidsLS->LSB = m_kidsLink.get();
}

// Only resizes the page; resizeEvent then lays out the lists, the bars and the panel.
void SndMutCont::ResizeMe(int height) {
    if (height < 10) return;
    resize(width(), height);
}

// Stretches the lists and bars to end 20 pixels above the page's bottom edge. At height 600 and a
// list top of 297 they get 283 pixels, and the panel at top 31 gets 549. A list height under 10
// also skips the panel.
void SndMutCont::resizeEvent(QResizeEvent*) {
    const int h = height();
    if (h < 10) return;
    const int listHeight = h - (m_kids->y() + 20);
    if (listHeight < 10) return;
    for (QWidget* w : {static_cast<QWidget*>(m_kids), static_cast<QWidget*>(m_kidsLS),
                       static_cast<QWidget*>(m_topList), static_cast<QWidget*>(m_topListLS)})
        w->resize(w->width(), listHeight);
    m_topListLS->SetMax();
    m_kidsLS->SetMax();
    const int panelHeight = h - (m_gft->y() + 20);
    if (panelHeight < 10) return;
    m_gft->ResizeMe(panelHeight);
}

// FirstShow's Loaded test lets it call OpenMe once. ReadOnFirstShow gets the generator, its
// channel and two callbacks: showFlags reloads the panel's preferences, and loadPad passes a
// stored pad record to the pad.
void SndMutCont::FirstShow() {
    // As on the morpher page: the controls open before the set-up fills them.
    toolkit::openTree(this);
    if (!Loaded) OpenMe();
    GeneratorSettings::Page page;
    page.gen = m_gft->GEN_OBJ.get();
    page.channel = GeneratParClass::kChannelGenerator;
    page.showFlags = [this] { m_gft->LoadPref(); };
    page.loadPad = [this](const QByteArray& record) { m_pad->LoadPad(record); };
    GeneratorSettings::ReadOnFirstShow(page);
}

// Uses the same page description with the pad's record as savePad. pageHidden passes the returned
// text to showLater.
QString SndMutCont::SaveSettings() {
    GeneratorSettings::Page page;
    page.gen = m_gft->GEN_OBJ.get();
    page.channel = GeneratParClass::kChannelGenerator;
    page.savePad = [this] { return m_pad->SavePad(); };
    return GeneratorSettings::WriteOnLeave(page);
}

void SndMutCont::pageShowing() { FirstShow(); }

void SndMutCont::pageHidden(bool) { GeneratorPageMessages::showLater(SaveSettings()); }

// Paints the background only in the light appearance, then draws white captions 5 pixels above
// each grid and list and beside the checkbox. The captions are placed from the controls' current
// positions.
void SndMutCont::paintEvent(QPaintEvent*) {
    QPainter g(this);
    if (!Additions_Module::isDarkAppearance()) Declaration_Module::MakeBackGround(g, width(), height());
    g.setPen(toolkit::rgb(0xFFFFFF));
    g.setFont(toolkit::font(QStringLiteral("Helvetical"), 11));
    g.drawText(m_prgM->x() + 8, m_prgM->y() - 5, QStringLiteral("Mommy"));
    g.drawText(m_prgD->x() + 8, m_prgD->y() - 5, QStringLiteral("Daddy"));
    g.drawText(m_kids->x() + 8, m_kids->y() - 5, QStringLiteral("The Kids"));
    g.drawText(m_topList->x() + 8, m_topList->y() - 5, QStringLiteral("Top Offspring"));
    g.drawText(m_autoA->x() + 23, m_autoA->y() + 12, QStringLiteral("Auto Audition"));
}
