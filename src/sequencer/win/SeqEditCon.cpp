/*
 * The sequencer editing page. It holds a note surface with a step ruler above it, note names to
 * its left and a draw mode selector in the corner. Below come the velocity lane with its scale,
 * the velocity, tie and slew rows, two scroll bars, and the sequence length controls. The surface
 * leads scrolling: its PositionChanged moves every lane, the ruler and the name column, and
 * mirrors into the bars with their signals blocked, while the bars move the surface. PageViews
 * places the page in the editor's chain of ProgramHooks views, repainting lanes from the edit
 * buffer and passing every other call on.
 */
#include "sequencer/win/SeqEditCon.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include "core/TRZ_program.h"
#include "sequencer/win/SeqFrame.h"
#include "sequencer/win/SqS_Surface_Control.h"
#include "sequencer/win/SqS_Velocity_Control.h"
#include "sequencer/win/StepRows.h"
#include "ui/params/Group_Class.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/ScrollBars.h"

using sequencer::edit;

// Whether this is set decides whether the FUNCTIONS button is enabled; a click on that button
// calls it.
Seam<void()> SeqFunAccess{"SeqFunAccess"};

namespace {

// These are the left and top edges of the note surface, and the ruler, name column and mode
// selector are placed against them.
constexpr int kSurfLeft = 76;
constexpr int kSurfTop = 44;
constexpr int kGap = 2;
constexpr int kSliderTMin = 7;  // the bar never shows notes 121..127 at the top
constexpr int kLengthIndex = 95;

// Makes a static caption in the system font at the given size and colour, with a transparent
// background and no text selection.
QLabel* label(QWidget* parent, const QString& text, int size, unsigned colour, QRect place) {
    auto* l = new QLabel(text, parent);
    l->setFont(toolkit::font(QStringLiteral("System"), size));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, toolkit::rgb(colour));
    l->setPalette(pal);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setGeometry(place);
    return l;
}

// Makes a bar running from minimum to 100 at first, moving 1 per step and 20 per page, and
// reporting while it is dragged. SqS_Surf_SetMaxArea later gives it its real maximum.
QScrollBar* bar(QWidget* parent, Qt::Orientation o, int minimum, QRect place) {
    auto* b = new QScrollBar(o, parent);
    b->setRange(minimum, 100);
    b->setValue(0);
    b->setSingleStep(1);
    b->setPageStep(20);
    b->setTracking(true);
    b->setGeometry(place);
    return b;
}

// Qt would move the minimum down to a smaller maximum: keep the design minimum, so a
// bar with nowhere to go stays put. The surface clamps itself, so the bar's own
// clamp must not move it.
void setBarMaximum(QScrollBar* b, int designMinimum, int64_t maximum) {
    // With maxTop 3 the vertical bar gets 7..7, and a maximum of 5000 is cut to 1000.
    const int max = int(std::clamp<int64_t>(maximum, designMinimum, 1000));
    const QSignalBlocker quiet(b);
    b->setRange(designMinimum, max);
}

}  // namespace

// ---------------------------------------------------------------- the page as a view

class SeqEditCon::PageViews : public ProgramHooks::Views {
public:
    // Forwards each view call the page does not handle to next, the view that was current before
    // it. With no next, those calls do nothing.
    PageViews(SeqEditCon* page) : m_page(page) {}
    ProgramHooks::Views* next = nullptr;

    void envelopeSetValue(int g, int s, int v) override {
        if (next) next->envelopeSetValue(g, s, v);
    }
    void controlSetValue(int i, int v) override {
        if (next) next->controlSetValue(i, v);
    }
    void storeShownValue(int i, int v) override {
        if (next) next->storeShownValue(i, v);
    }
    void topPanelSetValue(int g, int i, int v) override {
        if (next) next->topPanelSetValue(g, i, v);
    }
    void voicePanelSetValue(int g, int i, int v) override {
        if (next) next->voicePanelSetValue(g, i, v);
    }
    void setLCD(const QString& n, const QString& c, const QString& l) override {
        if (next) next->setLCD(n, c, l);
    }
    void resetParamUndo() override {
        if (next) next->resetParamUndo();
    }
    void refreshVisiblePanels() override {
        if (next) next->refreshVisiblePanels();
    }

    // One step on every lane, from the edit buffer, without sending.
    void updateSeqStep(int s) override {
        const TRZ_program& e = edit();
        m_page->m_surf->PAINT_NOTE(s, true);
        m_page->m_vel->Set_Value(s, e.get_Value_Vel(s), false);
        m_page->m_capS->Set_SlewValue(s, e.get_Value_Slew(s), false);
        m_page->m_capT->Set_TieValue(s, e.get_Value_Tie(s), false);
    }
    void updateSeqSlew(int s) override { m_page->m_capS->Set_SlewValue(s, edit().get_Value_Slew(s), false); }
    // Shows a new length in the value box and lets the ruler and every lane reshape for it,
    // without repainting step values.
    void displaySeqLength() override {
        m_page->m_groupSeq->Par_SetValue_SeqLen(kLengthIndex, edit().SequencerLen(), false);
        m_page->m_shc->upDateLen();
        m_page->m_vel->upDateLen();
        m_page->m_capV->upDateLen();
        m_page->m_capS->upDateLen();
        m_page->m_capT->upDateLen();
    }
    // After the length has been shown: the length controls, then every lane.
    void updateSequencer() override {
        const int len = edit().SequencerLen();
        m_page->m_groupSeq->Par_SetValue_SeqLen(kLengthIndex, len, false);
        // A new length raises Changed, which the page takes as a length change.
        m_page->m_scrLen->SetPosition(len);
        m_page->m_vel->PaintMe();
        // Every row in full (a program of the same length must not leave the velocity
        // and tie rows showing the last one; a stored slew above 1 shows as on).
        m_page->m_capS->PaintMe();
        m_page->m_capV->PaintMe();
        m_page->m_capT->PaintMe();
        m_page->m_surf->PaintAllNotes();
    }

private:
    SeqEditCon* m_page;
};

// Links the page in front of next and returns the page's view for the caller to install. The page
// keeps ownership through m_views.
ProgramHooks::Views* SeqEditCon::views(ProgramHooks::Views* next) {
    m_views->next = next;
    return m_views.get();
}

// ---------------------------------------------------------------- construction

SeqEditCon::SeqEditCon(QWidget* parent) : QWidget(parent), m_views(std::make_unique<PageViews>(this)) {
    setObjectName(QStringLiteral("SeqEditCon"));
    resize(1000, 600);
    setFocusPolicy(Qt::StrongFocus);

    // These bounds are design places; Event_Open and ResizeMe move most controls beside the
    // surface.
    m_surf = new SqS_Surface_Control(this);
    m_surf->setBounds(16, 24, 684, 325);
    m_sliderL = bar(this, Qt::Horizontal, 0, QRect(87, 422, 613, 16));
    m_sliderT = bar(this, Qt::Vertical, kSliderTMin, QRect(839, 68, 16, 100));
    m_vel = new SqS_Velocity_Control(this);
    m_vel->setBounds(119, 311, 736, 127);
    m_capV = new SqS_CapVel_Control(this);
    m_capV->setBounds(119, 450, 736, 20);
    m_nvc = new NoteVelCntr(this);
    m_nvc->setBounds(-7, 370, 100, 100);
    m_capS = new SqS_CapSlew_control(this);
    m_capS->setBounds(119, 482, 736, 20);
    m_labSlew = label(this, QStringLiteral("Slew:"), 12, 0xDADADA, QRect(19, 489, 49, 20));
    m_labVel = label(this, QStringLiteral("Velocity:"), 12, 0xDADADA, QRect(19, 514, 49, 20));
    // The 99 is the one index GroupSeq answers to.
    m_groupSeq = new Group_Class(99, this);
    m_groupSeq->setBounds(119, 4, 40, 20);
    m_staticText1 = label(this, QStringLiteral("Sequencer Length:"), 11, 0xE0E0E0, QRect(16, 3, 99, 15));
    m_scrLen = new HorScrollClass(this);
    m_scrLen->setBounds(164, 4, 536, 15);
    // The length scroller runs 0..63 and moves 2 per large change.
    m_scrLen->Max = 63;
    m_scrLen->LargeChange = 2;
    m_scrLen->Orient = 1;
    m_scrLen->Value = 0;
    m_svc = new SqS_Ver_Control(this);
    m_svc->setBounds(-25, -15, 20, 33);
    m_shc = new SqS_Hor_Control(this);
    m_shc->setBounds(-25, 46, 20, 34);
    m_smc = new SqS_Mode_Control(this);
    m_smc->setBounds(-25, 108, 20, 35);
    m_labTie = label(this, QStringLiteral("Tie:"), 12, 0xDADADA, QRect(19, 539, 49, 20));
    m_capT = new SqS_CapTie_control(this);
    m_capT->setBounds(119, 514, 736, 20);
    m_functions = new VekBut(this);
    m_functions->setBounds(706, 2, 69, 17);

    connect(m_surf, &SqS_Surface_Control::SetMaxArea, this, &SeqEditCon::SqS_Surf_SetMaxArea);
    connect(m_surf, &SqS_Surface_Control::PositionChanged, this, &SeqEditCon::SqS_Surf_PositionChanged);
    connect(m_surf, &SqS_Surface_Control::WheelScroll, this, &SeqEditCon::SqS_Surf_WheelScroll);
    connect(m_surf, &SqS_Surface_Control::Draw_Mode_Change, m_vel, &SqS_Velocity_Control::Seq_SelectPenMode);
    // The selector's choice drives the velocity lane; both start in Slider mode.
    connect(m_smc, &SqS_Mode_Control::Draw_Mode_Change, m_vel, &SqS_Velocity_Control::Seq_SelectPenMode);
    connect(m_sliderL, &QScrollBar::valueChanged, this, &SeqEditCon::SliderL_ValueChanged);
    connect(m_sliderT, &QScrollBar::valueChanged, this, &SeqEditCon::SliderT_ValueChanged);
    // The lane's second value is dropped, because the caption and the note repaint need only the
    // step.
    connect(m_vel, &SqS_Velocity_Control::ValueChanged, this, [this](int64_t step, int64_t) { SqS_Vel_ValueChanged(step); });
    connect(m_capV, &SqS_CapVel_Control::ValueChanged, this, &SeqEditCon::SqS_CapV_ValueChanged);
    connect(m_scrLen, &HorScrollClass::Changed, this, &SeqEditCon::ScrLen_Changed);
    // On opening, the button takes its caption and the app's button style.
    connect(m_functions, &VekBut::OpenMe, this,
            [this] { m_functions->SetMe(QStringLiteral("FUNCTIONS"), 9999, Prefer_Module::ButStyle_app); });
    connect(m_functions, &VekBut::Changed, this, &SeqEditCon::SeqFunctions_Changed);

    Event_Open();
}

SeqEditCon::~SeqEditCon() {
    // Unhooks only if this page's view is the one installed, and puts back the view it forwarded
    // to. The step lanes are cleared the same way.
    if (ProgramHooks::views.get() == m_views.get()) ProgramHooks::views = m_views->next;
    if (DA1_Module::stepLanes.get() == this) DA1_Module::stepLanes = nullptr;
}

void SeqEditCon::Event_Open() {
    // The selector fills x 16..76 on the ruler's line, ending where the surface begins at
    // kSurfLeft. The ruler's 19 rows end at y 43, one pixel above the surface top at 44.
    m_smc->setBounds(16, 24, 60, 20);
    m_shc->setBounds(kSurfLeft, 24, m_shc->width(), 19);
    m_svc->setBounds(16, kSurfTop, SqS_Ver_Control::kWidth, m_svc->height());
    m_surf->move(kSurfLeft, kSurfTop);
    // Every drawn control makes its pictures now, at its design height.
    toolkit::openTree(this);
    m_groupSeq->isVisible = true;
    m_functions->setEnabled(static_cast<bool>(SeqFunAccess));
    ResizeMe();
}

// ---------------------------------------------------------------- layout

void SeqEditCon::ResizeMe() {
    m_laidOut = size();
    const int W = width(), H = height();
    // Works out the height left for the surface. With a height of 600, lanes of 127, 20, 20 and
    // 20, and a 16-pixel bar, r = 600 - 44 - 10 - 187 - 16 - 10 = 333, so the surface is asked for
    // a height of 313 and a width of W - 96.
    int r = H - kSurfTop - kGap - m_vel->height() - kGap - m_capV->height() - kGap - m_capS->height() - kGap -
            m_capT->height() - kGap - m_sliderL->height() - 10;
    // A remainder that is too small becomes 20, so the surface is asked for a height of 0 rather
    // than a negative one.
    if (r < 10) r = 20;
    m_surf->ResizeMe(W - kSurfLeft - 20, r - 20);
    // The surface may round the size it was asked for, so everything below uses its real width and
    // height.
    const int sw = m_surf->width(), sh = m_surf->height();
    m_shc->ResizeMe(sw);
    m_svc->ResizeMe(SqS_Ver_Control::kWidth, sh);
    m_sliderT->setGeometry(kSurfLeft + sw + 4, kSurfTop, m_sliderT->width(), sh);
    // Stacks the rows 2 pixels apart below the surface: velocity lane, velocity row, tie, slew,
    // then the horizontal bar. Each label moves down with its row.
    int y = kSurfTop + sh + kGap;
    m_vel->setBounds(kSurfLeft, y, sw, m_vel->height());
    // The velocity scale sits under the name column, level with the velocity lane.
    m_nvc->setBounds(m_svc->x(), y, SqS_Ver_Control::kWidth, m_vel->height());
    y += m_vel->height() + kGap;
    m_capV->setBounds(kSurfLeft, y, sw, m_capV->height());
    m_labVel->move(m_labVel->x(), y);
    y += m_capV->height() + kGap;
    m_capT->setBounds(kSurfLeft, y, sw, m_capT->height());
    m_labTie->move(m_labTie->x(), y);
    y += m_capT->height() + kGap;
    m_capS->setBounds(kSurfLeft, y, sw, m_capS->height());
    m_labSlew->move(m_labSlew->x(), y);
    y += m_capS->height() + kGap;
    m_sliderL->setGeometry(kSurfLeft, y, sw, m_sliderL->height());
    // The surface is back at step 0 and row 0: bring everything else and both bars
    // to it, so nothing stays scrolled away from the notes it belongs to.
    m_surf->SetPosition(m_surf->pLeft, m_surf->pTop, true);
}

void SeqEditCon::ShowMe() {
    // Bounds set while the page was hidden reach resizeEvent only once it shows, which
    // would put the view back at step 0 and row 0 after it was centred: lay out now.
    if (size() != m_laidOut) ResizeMe();
    m_functions->setEnabled(static_cast<bool>(SeqFunAccess));
    // Refreshes the sequence from the edit buffer before CenterIt scrolls to the notes.
    edit().Update_Sequencer();
    m_surf->CenterIt();
    setVisible(true);
    setFocus();
}

void SeqEditCon::resizeEvent(QResizeEvent*) {
    // Qt may deliver a resize only when the page first shows: lay out only real changes.
    if (size() != m_laidOut) ResizeMe();
}

void SeqEditCon::paintEvent(QPaintEvent*) {
    QPainter g(this);
    // Tiles a 100 by 100 piece of the background picture. The loops run up to the width and height
    // themselves, so partial tiles cover the right and bottom edges.
    const QImage& tile = toolkit::pictures::piece(QStringLiteral("ParGBack"), QRect(0, 0, 100, 100));
    for (int x = 0; x <= width(); x += 100)
        for (int y = 0; y <= height(); y += 100) g.drawImage(QPoint(x, y), tile);
}

// ---------------------------------------------------------------- scrolling

void SeqEditCon::SqS_Surf_SetMaxArea(int64_t maxLeft, int64_t maxTop) {
    // The horizontal bar starts at 0 and the vertical one at kSliderTMin, so the topmost rows stay
    // out of the bar's reach.
    setBarMaximum(m_sliderL, 0, maxLeft);
    setBarMaximum(m_sliderT, kSliderTMin, maxTop);
}

void SeqEditCon::SqS_Surf_PositionChanged(int64_t left, int64_t top) {
    m_vel->SetPosition(left);
    m_capV->SetPosition(left);
    m_capS->SetPosition(left);
    m_capT->SetPosition(left);
    m_shc->SetPosition(left, true);
    m_svc->SetPosition(top, true);
    // The bars only mirror the surface here: the surface is where it must be already.
    const QSignalBlocker quietL(m_sliderL);
    const QSignalBlocker quietT(m_sliderT);
    // The horizontal bar follows the surface's own pLeft. The vertical bar takes top only when it
    // is within 0 and the bar's maximum; otherwise the bar stays where it was.
    m_sliderL->setValue(int(m_surf->pLeft));
    if (top >= 0 && top <= m_sliderT->maximum()) m_sliderT->setValue(int(top));
}

void SeqEditCon::SqS_Surf_WheelScroll(int64_t direction) {
    // Moves by direction rows and ignores a move out of the bar's range: from 7 (the minimum), a
    // direction of -1 gives 6 and nothing happens. A move within range reaches the surface through
    // SliderT_ValueChanged.
    const int64_t n = m_sliderT->value() + direction;
    if (n <= m_sliderT->maximum() && n >= m_sliderT->minimum()) m_sliderT->setValue(int(n));
}

void SeqEditCon::SliderL_ValueChanged() {
    // Only the horizontal place changes: the surface keeps its rows, even above the
    // vertical bar's minimum.
    m_surf->SetPosition(m_sliderL->value(), m_surf->pTop, true);
}

void SeqEditCon::SliderT_ValueChanged() {
    // Passes both places, with the horizontal one read from its bar, so the surface lands where
    // both bars point; the name column follows at once.
    m_surf->SetPosition(m_sliderL->value(), m_sliderT->value(), true);
    m_svc->SetPosition(m_sliderT->value(), true);
}

// ---------------------------------------------------------------- values

void SeqEditCon::SqS_Vel_ValueChanged(int64_t step) {
    m_capV->set_VelCaption(step);
    m_surf->PAINT_NOTE(step, true);
}

void SeqEditCon::SqS_CapV_ValueChanged(int64_t step) {
    // A click on the velocity row toggles the step. A sounding step goes to 0 and its velocity is
    // kept in TAG; a silent step gets the kept value back, or 100 if none was kept. For example,
    // with velocity 80 one click gives 0 with TAG 80, and the next click gives 80 again.
    if (step < 0 || step >= sequencer::kSteps) return;
    const int v = edit().get_Value_Vel(int(step));
    int64_t& remembered = m_capV->TAG[size_t(step)];
    if (v > 0) {
        remembered = v;
        m_vel->Set_Value(step, 0, true);
    } else if (remembered > 0) {
        m_vel->Set_Value(step, remembered, true);
    } else {
        m_vel->Set_Value(step, 100, true);
    }
}

void SeqEditCon::ScrLen_Changed() {
    // Sends the new length, then refreshes the sequence from the edit buffer.
    edit().Change_and_Send_Seq_Length(int(m_scrLen->Value));
    edit().Update_Sequencer();
}

void SeqEditCon::SeqFunctions_Changed() { SeqFunAccess(); }

int64_t SeqEditCon::StepValue(int64_t kind, int64_t step) const {
    // A step outside 0..kSteps-1 or an unknown kind reads as 0; kinds 6, 9 and 10 all read the
    // velocity.
    if (step < 0 || step >= sequencer::kSteps) return 0;
    const TRZ_program& e = edit();
    const int s = int(step);
    switch (kind) {
        case 2: return e.get_Value_Note(s);
        case 6:
        case 9:
        case 10: return e.get_Value_Vel(s);
        case 7: return e.get_Value_Slew(s);
        case 8: return e.get_Value_Tie(s);
        default: return 0;
    }
}

void SeqEditCon::StepSetValueSend(int64_t kind, int64_t step, int64_t value) {
    // Each kind goes through its own lane with sending on, so the lane repaints and sends; unknown
    // kinds are ignored.
    switch (kind) {
        case 2: m_surf->Set_NoteValue(step, value, true); break;
        case 6:
        case 9:
        case 10: m_vel->Set_Value(step, value, true); break;
        case 7: m_capS->Set_SlewValue(step, value, true); break;
        case 8: m_capT->Set_TieValue(step, value, true); break;
        default: break;
    }
}

// ---------------------------------------------------------------- focus and keys

void SeqEditCon::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Each time the window holding the page becomes active while the page shows, the page takes
    // keyboard focus back.
    if (e->type() == QEvent::ActivationChange && isVisible() && isActiveWindow()) setFocus();
}
