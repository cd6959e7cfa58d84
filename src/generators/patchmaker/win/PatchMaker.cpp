/*
 * Builds and runs the patch maker window around a PatchMakerCore. The constructor makes twenty
 * group selectors with their labels, three buttons, the OLED display and four value controls,
 * three of them carrying a lock. It then wires the core's Locked query to those locks, and the
 * core's signals back to the controls. A selector change asks the core to copy the chosen group,
 * writes the status strip and re-arms the core's delayed send; when that send runs, Sent hides the
 * hint text and LockRestored sets the locked controls. The status strip is a pre-drawn image
 * (StatPic) that paintEvent copies over the tiled background.
 */
#include "generators/patchmaker/win/PatchMaker.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include "banks/library/LibraryStore.h"
#include "core/Declaration_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "ui/params/VekVirCont.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Displays.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/PianoKeys.h"
#include "ui/toolkit/Pictures.h"
#include "ui/params/SingleParam.h"

namespace {

// Tracks the single window; as a QPointer it turns null when the window, deleted on close, is
// destroyed, so the next PatchMaker_() makes a new one.
QPointer<PatchMaker> g_patchMaker;

// The status strip in window coordinates: StatPic has its size and is drawn here, and the same
// rectangle of the background sheet is its backdrop.
constexpr QRect kPatchStatRect(110, 92, 624, 14);

QFont patchMakerFont(int size, bool bold = false) { return toolkit::font(QStringLiteral("Arial"), size, bold); }

// Tiles the top-left 100 x 100 of the background sheet over the area, the last
// column and row reaching past it.
void tilePatchMakerBackground(QPainter& g, int width, int height) {
    const QImage& sheet = _x_ParGBack::ParGBack();
    // Without a sheet nothing is tiled and the black fill from paintEvent stays.
    if (sheet.isNull()) return;
    // The loops include width and height themselves, so in the 719 x 491 window tiles start at x
    // 0..700 and y 0..400, and the last ones are clipped.
    for (int x = 0; x <= width; x += 100)
        for (int y = 0; y <= height; y += 100) g.drawImage(QPoint(x, y), sheet, QRect(0, 0, 100, 100));
}

}  // namespace

// Makes and shows a window only when none exists; an existing one is returned as it is, not raised
// (ShowMe does that).
PatchMaker* PatchMaker::PatchMaker_() {
    if (!g_patchMaker) {
        g_patchMaker = new PatchMaker();
        g_patchMaker->show();
    }
    return g_patchMaker;
}

PatchMaker* PatchMaker::existing() { return g_patchMaker; }

PatchMaker::PatchMaker(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Layout: a fixed document window with close and minimise buttons only.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Patch Maker"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    // The controls must exist before the lambdas below and Event_Open, which use the lock and
    // value-control pointers.
    CreateControls();
    // Answers the core's lock query: only 27, 91 and 87 map to a lock, and any other index reads
    // as unlocked.
    m_core.Locked = [this](int index) {
        const PM_lock_Class* lock = index == 27 ? m_volxL : index == 91 ? m_arpxL : index == 87 ? m_bpmxL : nullptr;
        return lock && lock->ON();
    };
    connect(&m_core, &PatchMakerCore::Sent, this, [this] { m_statH->hide(); });
    connect(&m_core, &PatchMakerCore::LockRestored, this, [this](int index, int value) {
        // Any index other than 27 and 91 lands on the tempo control; the core's kLocks holds only
        // 27, 91 and 87.
        Single_Class* control = index == 27 ? m_volx : index == 91 ? m_arpx : m_bpmx;
        control->Par_SetValue(0, value, false);
    });
    Event_Open();
}

PatchMaker::~PatchMaker() = default;

// Labels are keyed by index in m_layerLabels so LayerLab can find them; a second label with the
// same index would replace the first in the map, though both stay on screen.
QLabel* PatchMaker::makeLabel(int index, const QString& text, int left, int top, bool hidden) {
    auto* l = new QLabel(text, this);
    l->setGeometry(left, top, 84, 20);
    l->setFont(patchMakerFont(12));
    l->setStyleSheet(QStringLiteral("color: #E0E0E0; background: transparent;"));
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (hidden) l->hide();
    m_layerLabels[index] = l;
    return l;
}

// index must lie in 0..19, since it indexes m_selectors unchecked; GroupType fixes which group the
// selector copies, and the filter lets eventFilter see hover.
GroupPrgClass* PatchMaker::makeSelector(int index, int left, int top, int groupType) {
    auto* s = new GroupPrgClass(this);
    s->setGeometry(left, top, 240, 22);
    s->Index = index;
    s->GroupType = groupType;
    s->installEventFilter(this);  // enter and leave reach the status strip
    connect(s, &GroupPrgClass::Changed, this, [this, s] { GroupPrgA_Changed(s); });
    m_selectors[size_t(index)] = s;
    return s;
}

void PatchMaker::CreateControls() {
    m_stl = new QLabel(QStringLiteral("Voice"), this);
    m_stl->setGeometry(23, 114, 70, 20);
    m_stl->setFont(patchMakerFont(14, true));
    m_stl->setStyleSheet(QStringLiteral("color: #E0E0E0; background: transparent;"));
    m_stl->setTextInteractionFlags(Qt::NoTextInteraction);

    // selector is the selector's index and its kGroupTypes slot, label the layer label's index;
    // for example {5, 8, ...} makes selector 5 with group type kGroupTypes[5] = 13 beside label 8,
    // "Effect 2".
    struct Pair {
        int selector, label;
        int selLeft, selTop;
        const char* text;
        int labLeft, labTop;
    };
    // The selector-and-label pairs in the order they are made.
    const Pair pairs[] = {
        {1, 2, 96, 199, "Oscillator 1", 9, 199},      {2, 3, 96, 224, "Oscillator 2", 9, 224},
        {3, 4, 96, 249, "Mixer", 9, 249},             {6, 5, 96, 326, "Distortion", 9, 326},
        {7, 6, 96, 351, "Low Pass Filt", 9, 351},     {8, 7, 96, 376, "High Pass Fi;t", 9, 376},
        {5, 8, 96, 300, "Effect 2", 9, 300},          {9, 9, 96, 401, "Filter Envelope", 9, 401},
        {10, 10, 96, 426, "AMP Envelope", 9, 426},    {11, 11, 459, 199, "LFO", 372, 199},
        {12, 12, 459, 379, "Slider", 372, 379},       {13, 13, 459, 225, "Glide", 371, 225},
        {4, 14, 96, 274, "Effect 1", 8, 274},         {16, 15, 459, 303, "Clock", 371, 303},
        {15, 16, 459, 275, "Modulation", 371, 275},
    };
    for (const Pair& p : pairs) {
        makeSelector(p.selector, p.selLeft, p.selTop, PatchMakerCore::kGroupTypes[size_t(p.selector)]);
        makeLabel(p.label, QString::fromLatin1(p.text), p.labLeft, p.labTop);
    }
    // Selector 0 copies the whole voice; with the pairs and the four made below, every index 0..19
    // of m_selectors is filled, which the loop in GroupPrgA_Changed relies on.
    makeSelector(0, 95, 114, 0);

    // The hint text, hidden by the Sent handler once a delayed send has run.
    m_statH = new QLabel(QStringLiteral("Use mouse wheel and pop-up menus to set changes."), this);
    m_statH->setGeometry(399, 33, 324, 28);
    m_statH->setFont(patchMakerFont(12));
    m_statH->setStyleSheet(QStringLiteral("color: #E5E5E5; background: transparent;"));
    m_statH->setTextInteractionFlags(Qt::NoTextInteraction);

    const struct {
        int index, left, top, width;
    } buttons[] = {{1, 529, 3, 80}, {0, 606, 437, 60}, {2, 399, 3, 120}};
    for (const auto& b : buttons) {
        auto* but = new VekBut(this);
        but->setGeometry(b.left, b.top, b.width, 18);
        but->Index = b.index;
        // Captions are set when the button asks for them, picked by Index: 0 CLOSE, 1 WRITE, 2 ADD
        // TO LIBRARY; ButF_Changed switches on the same Index.
        connect(but, &toolkit::DrawnControl::OpenMe, this, [but] {
            static const char* captions[] = {"CLOSE", "WRITE", "ADD TO LIBRARY"};
            but->SetMe(QString(), 9999, 202);
            but->Caption = QString::fromLatin1(captions[but->Index]);
        });
        connect(but, &VekBut::Changed, this, [this, but] { ButF_Changed(but); });
        // Stored by Index, not by creation order, so ButF(0) is the CLOSE button.
        m_buttons[size_t(b.index)] = but;
    }

    m_oled = new OLEDClass(this);
    m_oled->setGeometry(95, 3, 240, 70);

    m_volx = new Single_Class(this);
    m_volx->setGeometry(347, 114, 68, 73);
    // The lock is a child of its value control, flush with its top-right corner (56 + 12 = 68, the
    // control's width).
    m_volxL = new PM_lock_Class(m_volx);
    m_volxL->setGeometry(56, 0, 12, 12);
    m_volxL->setToolTip(QStringLiteral("Lock Volume"));

    makeSelector(17, 459, 329, PatchMakerCore::kGroupTypes[17]);
    makeSelector(18, 459, 354, PatchMakerCore::kGroupTypes[18]);
    // Selector 19 exists but is hidden, as is its "Spare" label (index 20).
    makeSelector(19, 112, 469, PatchMakerCore::kGroupTypes[19])->hide();
    makeSelector(14, 459, 250, PatchMakerCore::kGroupTypes[14]);
    makeLabel(17, QStringLiteral("Arpeggiator"), 371, 329);
    makeLabel(18, QStringLiteral("Sequencer"), 371, 354);
    makeLabel(20, QStringLiteral("Spare"), 24, 467, true);
    makeLabel(21, QStringLiteral("Miscellaneous "), 371, 248);

    m_arpx = new Single_Class(this);
    m_arpx->setGeometry(623, 125, 65, 50);
    m_arpxL = new PM_lock_Class(m_arpx);
    m_arpxL->setGeometry(53, 0, 12, 12);
    m_arpxL->setToolTip(QStringLiteral("Lock Apr On/Off"));
    m_seq = new Single_Class(this);
    m_seq->setGeometry(756, -63, 65, 20);
    m_bpmx = new Single_Class(this);
    m_bpmx->setGeometry(543, 114, 68, 73);
    m_bpmxL = new PM_lock_Class(m_bpmx);
    m_bpmxL->setGeometry(56, 0, 12, 12);
    m_bpmxL->setToolTip(QStringLiteral("Lock Tempo"));
}

// Runs once from the constructor: sets the OLED's No_ONLINE flag, primes StatPic with the
// background slice behind the strip, and initialises the four value controls.
void PatchMaker::Event_Open() {
    m_oled->No_ONLINE = true;
    StatPic = toolkit::DrawnControl::newPicture(kPatchStatRect.width(), kPatchStatRect.height());
    {
        QPainter g(&StatPic);
        g.drawImage(QPoint(0, 0), _x_ParGBack::ParGBack(), kPatchStatRect);
    }
    // The first three rows repeat PatchMakerCore::kLocks and add each control's size; the
    // sequencer row has no lock.
    const struct {
        Single_Class* control;
        int index, group;
        const char* caption;
        int width, height, min, max, type, kind, nrpn;
    } rows[] = {
        {m_volx, 27, 15, "Prog Volume", 68, 68, 0, 127, 3, 0, 62},
        {m_arpx, 91, 19, "Arpeggiator", 65, 48, 0, 1, 101, 12, 160},
        {m_bpmx, 87, 17, "BPM", 70, 65, 30, 250, 3, 6, 167},
        {m_seq, 417, 18, "Sequencer", 65, 48, 0, 1, 101, 12, 331},
    };
    for (const auto& r : rows) {
        r.control->InitializeMe(r.index, r.group, QString::fromLatin1(r.caption), 0, 20, r.width, r.height, r.min,
                                r.max, r.type, r.kind, r.nrpn);
        // XarV may be absent after InitializeMe; when present it learns the control's place in the
        // window.
        if (r.control->XarV) {
            r.control->XarV->ParentLeft = r.control->x();
            r.control->XarV->ParentTop = r.control->y();
        }
    }
}

// Runs on every activation: shows the edit buffer's name and category only when it has the full
// program size, and reloads the three lockable controls from Zuruzov_DA1_Module::ParV by each
// control's xIndex.
void PatchMaker::Event_Activate() {
    TRZ_program& edit = Declaration_Module::EVL_EDIT;
    if (edit.Data.size() == TRZ_program::kSize) m_oled->setLCD(edit.Name(), edit.Category(), QString());
    for (Single_Class* c : {m_volx, m_arpx, m_bpmx})
        if (c->XarV) c->Par_SetValue(0, Zuruzov_DA1_Module::ParV[size_t(c->XarV->xIndex)].xValue, false);
    // Focus lets keyPressEvent turn keys into piano notes.
    setFocus();
}

void PatchMaker::ShowMe() {
    show();
    raise();
    activateWindow();
}

// Out-of-range indices give nullptr rather than touching the array.
GroupPrgClass* PatchMaker::GroupPrgA(int index) const {
    return index >= 0 && index < PatchMakerCore::kSelectors ? m_selectors[size_t(index)] : nullptr;
}

QLabel* PatchMaker::LayerLab(int index) const {
    const auto it = m_layerLabels.find(index);
    return it == m_layerLabels.end() ? nullptr : it->second;
}

VekBut* PatchMaker::ButF(int index) const { return index >= 0 && index < 3 ? m_buttons[size_t(index)] : nullptr; }

void PatchMaker::GroupPrgA_Changed(GroupPrgClass* selector) {
    const int64_t bank = selector->gBank, program = selector->gProg;
    // The core does the copy; when Take refuses (another slot, or a slot without a record), the
    // status strip and the send timer are left alone.
    if (!m_core.Take(selector->GroupType, bank, program)) return;
    if (selector->GroupType == 0) {
        // Every group selector follows the voice; each copies its group again.
        for (int i = 1; i < PatchMakerCore::kSelectors; ++i) m_selectors[size_t(i)]->SelectItem(bank, program);
    }
    // SourceName is empty for a slot without a name, so the text then carries no name.
    Stat(PatchMakerCore::TakenText(selector->GroupType, selector->get_BankProg(),
                                   PatchMakerCore::SourceName(bank, program)));
    // Arm restarts the 200 ms single-shot timer, so a burst of changes, such as a voice pick
    // re-selecting every group selector, ends in one send 200 ms after the last.
    m_core.Arm();
}

void PatchMaker::ButF_Changed(VekBut* button) {
    switch (button->Index) {
    case 0:
        close();
        break;
    case 1:
        writesnd::Show();
        break;
    case 2:
        addToLibrary();
        break;
    default:
        break;
    }
}

// A copy of the edit buffer goes to its own category of the library.
void PatchMaker::addToLibrary() {
    TRZ_program& edit = Declaration_Module::EVL_EDIT;
    // Only a buffer that passes OK() is added; otherwise the button does nothing.
    if (edit.OK()) PROG_Lib_Module::Libra_AddItem(edit, edit.Cat());
}

void PatchMaker::Stat(const QString& text) {
    Stat_Caption = text;
    {
        QPainter g(&StatPic);
        // Source mode replaces the strip's pixels outright, alpha included, so the old text is
        // wiped before the new text is drawn in the normal mode.
        g.setCompositionMode(QPainter::CompositionMode_Source);
        g.drawImage(QPoint(0, 0), _x_ParGBack::ParGBack(), kPatchStatRect);
        g.setCompositionMode(QPainter::CompositionMode_SourceOver);
        g.setFont(patchMakerFont(12));
        g.setPen(toolkit::rgb(0xE5E5E5));
        toolkit::drawText(g, Stat_Caption, 2, 10);
    }
    // repaint, unlike update, paints the strip at once, so hover and status text appear without
    // waiting for the event loop.
    repaint(kPatchStatRect);
}

void PatchMaker::paintEvent(QPaintEvent*) {
    QPainter g(this);
    // Black first, so any part the tiles leave uncovered, or a missing sheet, shows black.
    g.fillRect(rect(), Qt::black);
    tilePatchMakerBackground(g, width(), height());
    g.drawImage(kPatchStatRect.topLeft(), StatPic);
}

void PatchMaker::keyPressEvent(QKeyEvent* e) {
    toolkit::keyToPiano(e);
    e->ignore();  // the key goes on as usual
}

void PatchMaker::closeEvent(QCloseEvent* e) {
    // Changes waiting for the send still reach the instrument.
    m_core.FlushPending();
    QWidget::closeEvent(e);
}

bool PatchMaker::event(QEvent* e) {
    // Activation refreshes the display before Qt handles the event; the event is never consumed
    // here.
    if (e->type() == QEvent::WindowActivate) Event_Activate();
    return QWidget::event(e);
}

bool PatchMaker::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
        // Only a watched selector updates the strip: Leave clears it, Enter shows that selector's
        // group, layer, bank-program and source name.
        for (GroupPrgClass* s : m_selectors) {
            if (s != watched) continue;
            if (e->type() == QEvent::Leave) {
                Stat(QString());
            } else {
                Stat(PatchMakerCore::HoverText(s->GroupType, s->get_LayerName(), s->get_BankProg(),
                                               PatchMakerCore::SourceName(s->gBank, s->gProg)));
            }
        }
    }
    // Returns the base result, so the selectors still receive their enter and leave events.
    return QWidget::eventFilter(watched, e);
}
