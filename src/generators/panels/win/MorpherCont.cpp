/*
 * Builds the morph page: two parent lists with bank buttons, a step bar from 0 to 100, the
 * exclusion panel, a pad, two reset switches and the graph screen. Choosing programs in both lists
 * copies them into the exclusion panel's generator object as MOM_P12 and DAD_P12 and runs
 * Morph_Function. Moving the bar sends that step's program with Send_Edit_Program and redraws the
 * graph at that step. The settings file is read on the first showing and written on each hiding;
 * the background is painted into BUFF again only when the page size changes.
 */
#include "generators/panels/win/MorpherCont.h"

#include <QPainter>
#include <optional>

#include "banks/library/LibraryStore.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/win/WindowHelpers.h"
#include "generators/engine/GeneratParClass.h"
#include "generators/panels/win/GenFilters_cont.h"
#include "generators/panels/win/GeneratorPageMessages.h"
#include "generators/panels/win/ParentLists.h"
#include "params/Zuruzov_DA1_Module.h"
#include "performance/win/PadControl.h"
#include "protocol/ZZZZZ.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Displays.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/ScrollBars.h"
#include "ui/toolkit/Switches.h"
#include "ui/toolkit/VekGridCont.h"

namespace {

// Where bank button i of an array stands: three rows of five at a 42 x 21 pitch; the
// third row holds "Arps" and the wide "By Category".
QRect morphBankButtonRect(int left0, int index) {
    // Indices 0..9 fill rows 0 and 1, five across; 10 and 11 go to row 2 at columns 0 and 1. Index
    // 7 gives row 1, column 2, so x = left0 + 84 and y = 221. Index 11 is 82 wide, spanning two
    // pitches.
    const int row = index < 10 ? index / 5 : 2;
    const int column = index < 10 ? index % 5 : index - 10;
    return {left0 + 42 * column, 200 + 21 * row, index == 11 ? 82 : 40, 18};
}

// 0..4 read "U - 1".."U - 5" and 5..9 read "F - 1".."F - 5"; any other index gets an empty
// caption.
QString morphBankCaption(int index) {
    if (index >= 0 && index <= 4) return QStringLiteral("U - %1").arg(index + 1);
    if (index >= 5 && index <= 9) return QStringLiteral("F - %1").arg(index - 4);
    if (index == 10) return QStringLiteral("Arps");
    if (index == 11) return QStringLiteral("By Category");
    return {};
}

// A plain label in the given colour, transparent behind and not selectable, so the page background
// shows through it.
QLabel* morphTextLabel(QWidget* parent, const QString& text, const QRect& r, QRgb colour, bool bold) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    l->setFont(toolkit::font(QStringLiteral("System"), 12, bold));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, toolkit::rgb(colour));
    l->setPalette(p);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// "U-1 P 01  Name" with the name's blanks trimmed.
QString morphParentText(int64_t bank, int64_t program) {
    // Indexes EVL_PROG directly; callers pass a bank and program that SelectedProgram has just
    // returned.
    return Zuruzov_DA1_Module::FormatPrg(bank, program) + QStringLiteral("  ") +
           Declaration_Module::EVL_PROG[size_t(bank)][size_t(program)].Name().trimmed();
}

}  // namespace

MorpherCont::MorpherCont(QWidget* parent) : QWidget(parent) {
    resize(1024, 632);
    setFocusPolicy(Qt::NoFocus);
    buildControls();
    // The page's Open: both reset switches on. Its background (a picture the page's
    // size) is made when it first paints: the page is built hidden at start-up.
    m_resetM->Value = true;
    m_resetD->Value = true;
}

MorpherCont::~MorpherCont() = default;

// Indices outside 0..kBankButtons-1 give nullptr.
VekBut* MorpherCont::BUT_A(int index) const {
    return index >= 0 && index < kBankButtons ? m_butA[size_t(index)] : nullptr;
}
VekBut* MorpherCont::BUT_B(int index) const {
    return index >= 0 && index < kBankButtons ? m_butB[size_t(index)] : nullptr;
}

void MorpherCont::buildControls() {
    m_morphLabel = morphTextLabel(this, QStringLiteral("Morph"), {12, 176, 344, 16}, 0xF7F7F7, true);

    m_gft = new GenFilters_cont(this);
    m_gft->setGeometry(659, 5, 383, 620);
    // Opening the exclusion panel clears GONOT, so its boxes and clicks write flags again.
    connect(m_gft, &GenFilters_cont::OpenMe, this, [] { Declarations::GONOT = false; });
    // Any exclusion change re-runs the morph at the bar's current step, so excluded rows take
    // effect at once.
    connect(m_gft, &GenFilters_cont::Changed, this, [this] { SetPrograms(m_scr->Value); });

    m_staticText2 = morphTextLabel(this, QStringLiteral("Use Controller:"), {362, -51, 82, 20}, 0x000000, false);

    m_scr = new LscrollClass(this);
    m_scr->setGeometry(172, 150, 280, 16);
    m_scr->Orient = 1;
    m_scr->Max = 100;
    m_scr->LargeChange = 10;
    m_scr->Value = 0;
    // The bar shows its value as a percentage, e.g. "41 %".
    connect(m_scr, &LscrollClass::GetCaption, this, [this](QString& text) { text = QStringLiteral("%1 %").arg(m_scr->Value); });
    connect(m_scr, &LscrollClass::Changed, this, [this] { SCR_Changed(); });

    auto makeBank = [this](int index, std::array<VekBut*, kBankButtons>& arr, int left0) {
        auto* b = new VekBut(this);
        b->Index = index;
        b->Caption = QStringLiteral("BANKS");
        b->setGeometry(morphBankButtonRect(left0, index));
        arr[size_t(index)] = b;
        connect(b, &VekBut::OpenMe, this, [this, b] { bankButtonOpen(b); });
        // The list is chosen by which array the button goes into: m_butA feeds m_prgA, and m_butB
        // feeds m_prgB. The member's address is captured and read only at click time, because the
        // first buttons are made before makeList has created the lists.
        VekGridCont** list = &arr == &m_butA ? &m_prgA : &m_prgB;
        connect(b, &VekBut::Changed, this, [this, b, list] { bankButtonChanged(b, *list); });
    };
    // Creation order is the tab order: 8 and 9 of each array come after the lists.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11}) makeBank(i, m_butA, 12);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11}) makeBank(i, m_butB, 416);

    auto makeCommand = [this](const QRect& r, const QString& caption) {
        auto* b = new VekBut(this);
        b->Caption = QStringLiteral("BANKS");
        b->setGeometry(r);
        // The caption is applied on each open, together with the button style.
        connect(b, &VekBut::OpenMe, this, [b, caption] { b->SetMe(caption, 9999, Prefer_Module::ButStyle_app); });
        return b;
    };
    m_butAdd = makeCommand({416, 176, 92, 16}, QStringLiteral("Add to Lib"));
    connect(m_butAdd, &VekBut::Changed, this, [] {
        PROG_Lib_Module::Libra_AddItem(Declaration_Module::EVL_EDIT, PROG_Lib_Module::Cur_Cat);
    });
    m_butWrite = makeCommand({514, 176, 92, 16}, QStringLiteral("Write"));
    connect(m_butWrite, &VekBut::Changed, this, [] { writesnd::Show(); });

    // Lists start with no row chosen (Row -1) and take their cell texts from
    // ParentLists::CellText.
    auto makeList = [this](int left) {
        auto* g = new VekGridCont(this);
        g->setGeometry(left, 271, 210, 222);
        g->Style = 1;
        g->Row = -1;
        g->setFocusPolicy(Qt::StrongFocus);
        connect(g, &VekGridCont::GetCaption, this, [g](int row, int column, QString& text) {
            text = ParentLists::CellText(*g, row, column);
        });
        return g;
    };
    m_prgA = makeList(10);
    // Choosing parent A starts at step 0 when its reset switch is on, and otherwise keeps the
    // bar's step; parent B likewise starts at 100.
    connect(m_prgA, &VekGridCont::ValueChanged, this, [this](int) { SetPrograms(m_resetM->Value ? 0 : m_scr->Value); });
    m_prgB = makeList(415);
    connect(m_prgB, &VekGridCont::ValueChanged, this, [this](int) { SetPrograms(m_resetD->Value ? 100 : m_scr->Value); });

    for (int i : {8, 9}) makeBank(i, m_butA, 12);
    for (int i : {8, 9}) makeBank(i, m_butB, 416);

    m_pad = new PadControl(this);
    m_pad->setGeometry(226, 271, 184, 361);

    m_resetM = new LedCheckClass(this);
    m_resetM->setGeometry(148, 245, 78, 16);
    m_resetM->setToolTip(QStringLiteral("If enabled, selecting preset will reset to 0%"));
    m_resetD = new LedCheckClass(this);
    m_resetD->setGeometry(552, 245, 72, 16);
    m_resetD->setToolTip(QStringLiteral("If enabled, selecting preset will reset to 100%"));

    m_screen = new MorphScreenClass(this);
    m_screen->setGeometry(268, 34, 100, 100);
    // Its Open places it over the top of the page with a picture of its own.
    connect(m_screen, &MorphScreenClass::OpenMe, this,
            [this] { m_screen->setBounds(kScreenLeft, kScreenTop, kScreenWidth, kScreenHeight); });
    // Placed now as well as on each open, so it already stands at its bounds before the first
    // open.
    m_screen->setBounds(kScreenLeft, kScreenTop, kScreenWidth, kScreenHeight);
}

void MorpherCont::bankButtonOpen(VekBut* b) {
    // Style first with an empty caption, then the caption for the button's index.
    b->SetMe(QString(), 9999, Prefer_Module::ButStyle_app);
    b->SetCaption(morphBankCaption(int(b->Index)));
}

void MorpherCont::bankButtonChanged(VekBut* b, VekGridCont* list) {
    const int64_t i = b->Index;
    // Indices 0..9 fill the list with that bank, 10 uses Populate_Arp and 11 uses
    // Populate_Cat_Menu; any other index leaves the list as it was.
    if (i >= 0 && i <= 9)
        ParentLists::Populate_Bank(i, *list);
    else if (i == 10)
        ParentLists::Populate_Arp(*list);
    else if (i == 11)
        ParentLists::Populate_Cat_Menu(*list);
}

// Needs a selected program in both lists. If either is missing, or either slot is not a full
// program, the page and the generator stay as they were. Otherwise both parents are copied into
// fresh programs in the generator, the morph steps are rebuilt, and the bar is moved to step.
void MorpherCont::SetPrograms(int64_t step) {
    int64_t bankA = 0, progA = 0, bankB = 0, progB = 0;
    if (!ParentLists::SelectedProgram(*m_prgA, bankA, progA) || !ParentLists::SelectedProgram(*m_prgB, bankB, progB))
        return;
    const TRZ_program& a = Declaration_Module::EVL_PROG[size_t(bankA)][size_t(progA)];
    const TRZ_program& b = Declaration_Module::EVL_PROG[size_t(bankB)][size_t(progB)];
    // An empty slot is no parent: nothing changes.
    if (a.Data.size() != TRZ_program::kSize || b.Data.size() != TRZ_program::kSize) return;
    m_morphLabel->setText(morphParentText(bankA, progA) + QStringLiteral(" to -> ") + morphParentText(bankB, progB));
    GeneratParClass& gen = *m_gft->GEN_OBJ;
    gen.MOM_P12 = TRZ_program();
    gen.MOM_P12.CopyFrom(a);
    gen.DAD_P12 = TRZ_program();
    gen.DAD_P12.CopyFrom(b);
    gen.Morph_Function();
    // SlidTag and the bar are reset to -1 so the step set next differs from the last one sent;
    // qSv_Change skips a value equal to SlidTag, which after a new morph would refer to the old
    // steps.
    SlidTag = -1;
    m_scr->Value = -1;
    m_scr->SetPosition(step);
}

void MorpherCont::qSv_Change() {
    // Sends each value only once: a repeat of SlidTag sends nothing. A step outside 0..kSteps-1,
    // beyond Morphers, or not a full program also sends nothing and leaves SlidTag unchanged.
    const int64_t v = m_scr->Value;
    if (v == SlidTag) return;
    auto& steps = MorpherModule::Morphers;
    if (v < 0 || v >= MorpherModule::kSteps || size_t(v) >= steps.size() ||
        steps[size_t(v)].Data.size() != TRZ_program::kSize)
        return;
    ZZZZZ::Send_Edit_Program(steps[size_t(v)], true);
    SlidTag = v;
}

void MorpherCont::SCR_Changed() {
    qSv_Change();
    drawGraph();
}

// Paints the generator's morph graph onto the screen's picture at the bar's step, and ends the
// painter before the screen redraws so the picture is complete. A screen with no picture yet gets
// nothing.
void MorpherCont::drawGraph() {
    if (m_screen->PPP.isNull()) return;
    QPainter g(&m_screen->PPP);
    m_gft->GEN_OBJ->mh_SetGraph(g, m_scr->Value);
    g.end();
    m_screen->reDraw(false);
}

void MorpherCont::OpenMe() {
    // Loaded stops FirstShow from repeating this set-up. The graph is sized to the screen's bounds
    // and both lists start at bank 0; SetMorphPreset then picks the starting pair, with step 41
    // and pad preset 1.
    Loaded = true;
    CheckVal[1] = true;
    m_gft->GEN_OBJ->mh_InitializeMe(kScreenLeft, kScreenTop, kScreenWidth, kScreenHeight);
    ParentLists::Populate_Bank(0, *m_prgA);
    ParentLists::Populate_Bank(0, *m_prgB);
    SetMorphPreset(4, 50, 4, 93, 41, 1);
}

void MorpherCont::SetMorphPreset(int64_t bankA, int64_t rowA, int64_t bankB, int64_t rowB, int64_t amount,
                                 int64_t padPreset) {
    // Loads both banks, selects the rows and morphs them at step 0. The bar is then set straight
    // to amount and redrawn, so qSv_Change and drawGraph are called by hand to send and draw that
    // step. An amount outside 0..100, or equal to the bar's value, leaves the bar as it is.
    ParentLists::Populate_Bank(bankA, *m_prgA);
    ParentLists::Populate_Bank(bankB, *m_prgB);
    m_prgA->Row = rowA;
    m_prgB->Row = rowB;
    SetPrograms(0);
    if (amount >= 0 && amount <= 100 && amount != m_scr->Value) {
        m_scr->Value = amount;
        m_scr->reDraw(false);
    }
    qSv_Change();
    drawGraph();
    m_pad->Set_Preset(padPreset);
}

// Heights under 10 are ignored; only the page is resized here, and resizeEvent sizes the children.
void MorpherCont::ResizeMe(int height) {
    if (height < 10) return;
    resize(width(), height);
}

void MorpherCont::resizeEvent(QResizeEvent*) {
    const int h = height();
    if (h < 10) return;
    // Both lists reach down to 10 pixels above the page's foot: a height of 632 gives 632 - 271 -
    // 10 = 351. Lists that would be under 10 high are left alone, and the exclusion panel gets the
    // whole page height.
    const int d = h - m_prgA->y() - 10;
    if (d < 10) return;
    m_prgA->resize(m_prgA->width(), d);
    m_prgB->resize(m_prgB->width(), d);
    m_gft->ResizeMe(h);
}

void MorpherCont::FirstShow() {
    if (Loaded) return;
    // The editor runs this before the page comes on screen; the controls' open steps
    // (the graph's fresh picture, the lists' row counts) must come first, not wipe
    // what the set-up below draws.
    toolkit::openTree(this);
    // The pad record is held until after OpenMe, whose SetMorphPreset sets a pad preset; loading
    // it last lets the file's pad record win.
    std::optional<QByteArray> pad;
    GeneratorSettings::Page page;
    page.gen = m_gft->GEN_OBJ.get();
    page.channel = GeneratParClass::kChannelMorpher;
    page.showFlags = [this] { m_gft->LoadPref(); };
    page.loadPad = [&pad](const QByteArray& record) { pad = record; };
    GeneratorSettings::ReadOnFirstShow(page);
    OpenMe();
    if (pad) m_pad->LoadPad(*pad);
}

QString MorpherCont::SaveSettings() {
    GeneratorSettings::Page page;
    page.gen = m_gft->GEN_OBJ.get();
    page.channel = GeneratParClass::kChannelMorpher;
    // The pad's current record is handed over to be stored. The result is the failure text, or
    // empty on success or when nothing was written.
    page.savePad = [this] { return m_pad->SavePad(); };
    return GeneratorSettings::WriteOnLeave(page);
}

void MorpherCont::pageShowing() { FirstShow(); }

// Each hiding writes the file; any failure message waits until the page change has finished.
void MorpherCont::pageHidden(bool) { GeneratorPageMessages::showLater(SaveSettings()); }

void MorpherCont::init_BUFF() {
    // The background is rebuilt only when the page size differs from the last one built. It holds
    // the double frame around the screen area and the two "Reset" captions beside the switches.
    if (width() == gwidth && height() == gHeight) return;
    gwidth = width();
    gHeight = height();
    BUFF = QImage(gwidth, gHeight, QImage::Format_ARGB32_Premultiplied);
    BUFF.fill(Qt::black);
    QPainter g(&BUFF);
    Declaration_Module::MakeBackGround(g, gwidth, gHeight);
    g.setPen(toolkit::rgb(0x606060));
    g.drawRect(QRectF(12, 6, 615, 138));
    g.drawRect(QRectF(14, 8, 611, 134));
    g.setPen(toolkit::rgb(0xFFFFFF));
    g.setFont(toolkit::font(QStringLiteral("Helvetical"), 11));
    g.drawText(m_resetM->x() + 26, m_resetM->y() + 10, QStringLiteral("Reset"));
    g.drawText(m_resetD->x() + 26, m_resetD->y() + 10, QStringLiteral("Reset"));
}

void MorpherCont::paintEvent(QPaintEvent*) {
    init_BUFF();
    QPainter p(this);
    p.drawImage(0, 0, BUFF);
}
