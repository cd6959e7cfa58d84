/*
 * Builds the XY pad panel and wires its buttons, wheel, timer and canvas to the preset list and
 * the evaluation. A drag on the canvas is clamped to the pad, then either evaluated at once or,
 * with Timed reset on, stored for the next 100 ms timer tick. Evaluation maps the current preset's
 * assignments to program bytes, and each value sent goes through that parameter's control.
 * Selecting a preset, whether from the menu, the wheel or at opening, copies its name and four
 * rows onto the buttons. Changing an assignment writes the row back into the current preset.
 */
#include "performance/win/PadControl.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <QPainter>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "generators/engine/GeneratParClass.h"
#include "ui/params/ParamControls.h"
#include "ui/params/VekVirCont.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/Pictures.h"
#include "ui/toolkit/Switches.h"

namespace {
constexpr int kPadTop = 4;
constexpr int kPadPanelWidth = 184;
constexpr int kPadPanelHeight = 362;
constexpr int kPadTimerMs = 100;
// Menu results above this mean the menu was closed without a choice.
constexpr int64_t kPadMenuClosedAbove = 999;
const char* const kPadAxisLabels[PadControl::kAxes] = {"A-X:", "B-X:", "A-Y:", "B-Y:"};
constexpr int kPadAssignTops[PadControl::kAxes] = {234, 258, 288, 312};

// Positions outside the pad are pinned to its edges; for example -5 becomes 0 and 200 becomes 170.
int64_t padClamp(int64_t v) { return std::clamp<int64_t>(v, 0, PadControl::kPadSize); }
}  // namespace

PadCanvas::PadCanvas(PadControl* panel) : DrawnControl(panel), m_panel(panel) {}

void PadCanvas::paintMe(QPainter& g) {
    const QImage& pic = _x_morphpic::morphpic();
    // Only the top-left kPadSize square of the picture is drawn, and a missing picture still
    // leaves the crosshair drawn.
    if (!pic.isNull()) g.drawImage(QPoint(0, 0), pic, QRect(0, 0, PadControl::kPadSize, PadControl::kPadSize));
    g.setPen(toolkit::rgb(0xEEBB51));
    // The crosshair shows the last evaluated position, so in timed mode it trails the pointer
    // until the next tick.
    const int x = int(m_panel->evaluation().Pad_X);
    const int y = int(m_panel->evaluation().Pad_Y);
    g.drawLine(x, 0, x, PadControl::kPadSize);
    g.drawLine(0, y, PadControl::kPadSize, y);
}

// The press position itself is not evaluated; only the drags that follow move the crosshair.
bool PadCanvas::mouseDownAt(int, int) {
    m_panel->P_A_D_MouseDown();
    return true;
}

void PadCanvas::mouseDragAt(int x, int y) { m_panel->P_A_D_MouseDrag(x, y); }

// The release is passed on in canvas coordinates.
void PadCanvas::mouseUpAt(int x, int y) { emit m_panel->Pad_Mouse_Up(x, y); }

PadControl::PadControl(QWidget* parent) : DrawnControl(parent) {
    resize(kPadPanelWidth, kPadPanelHeight);
    setFocusPolicy(Qt::NoFocus);

    const auto makeButton = [this](int left, int top, int width) {
        auto* b = new PadBut(this);
        b->setBounds(left, top, width, 18);
        b->setFocusPolicy(Qt::NoFocus);
        b->SetMe(QString(), 9999, Prefer_Module::ButStyle_app);
        // The style may only be known once the application has started; keep the caption.
        connect(b, &VekBut::OpenMe, b, [b] { b->SetMe(b->Caption, 9999, Prefer_Module::ButStyle_app); });
        return b;
    };
    m_presetsBut = makeButton(10, 201, 164);
    connect(m_presetsBut, &VekBut::Changed, this, &PadControl::Presets_Changed);
    connect(m_presetsBut, &PadBut::MouseWheel, this, &PadControl::Presets_MouseWheel);
    for (int axis = 0; axis < kAxes; ++axis) {
        PadBut* b = makeButton(34, kPadAssignTops[axis], 140);
        connect(b, &VekBut::Changed, this, [this, axis] { Assign_Changed(axis); });
        connect(b, &PadBut::MouseWheel, this, [this, axis](int d) { Assign_MouseWheel(axis, d); });
        m_buttons[size_t(axis)] = b;
    }

    m_reset = new LedCheckClass(this);
    m_reset->setBounds(34, 336, 78, 16);
    m_reset->setToolTip(QStringLiteral(
        "This option should be enabled if DA-1causes a drop in USB communication while processing commands, "
        "specially with the clock set to \"Maste Out\". The pad may send a lot of parameter changes at once."));

    m_timer.setInterval(kPadTimerMs);
    connect(&m_timer, &QTimer::timeout, this, &PadControl::TimePar_Action);

    // Opening: the preset list, the pad centred across the panel, the first factory preset.
    m_presets.Constructor();
    m_pad = new PadCanvas(this);
    // Centred across the panel: (184 - 170) / 2 = 7 pixels from the left.
    m_pad->setBounds(int((double(width()) - kPadSize) / 2), kPadTop, kPadSize, kPadSize);
    // Set_Preset needs the buttons made above and the generator table from Constructor, because
    // setAssignment fills each caption from that table.
    Set_Preset(0);
    // Timed sending starts on except on macOS, where the USB link keeps up.
#ifdef Q_OS_MACOS
    m_reset->Value = false;
#else
    m_reset->Value = true;
#endif
}

PadControl::~PadControl() = default;

void PadControl::LoadPad(const QByteArray& record) {
    if (record.size() < kRecordBytes) return;
    m_presets.Pad_Add(record);
    // Pad_Add appended the record right after the factory presets, so this index selects it when
    // it is the first preset added.
    Set_Preset(m_presets.PST_Factory_Size + 1);
}

QByteArray PadControl::SavePad() const { return m_presets.Pad_Collect(); }

void PadControl::Set_Preset(int64_t index) {
    if (index < 0 || index > m_presets.Size()) return;
    // The Tag is the index that the wheel steps from.
    m_presetsBut->Tag = index;
    m_presets.set_CurPad(index);
    SetMousePad(m_presets.get_Pad_Name(), m_presets.get_Pad_XA(), m_presets.get_Pad_XB(), m_presets.get_Pad_YA(),
                m_presets.get_Pad_YB());
}

void PadControl::SetMousePad(const QByteArray& name, int64_t xa, int64_t xb, int64_t ya, int64_t yb) {
    m_presetsBut->SetCaption(QString::fromLatin1(name));
    Set_PadX_A(xa);
    Set_PadX_B(xb);
    Set_PadY_A(ya);
    Set_PadY_B(yb);
}

void PadControl::setAssignment(int axis, int64_t row) {
    switch (axis) {
        case AX: m_presets.set_Pad_XA(row); break;
        case BX: m_presets.set_Pad_XB(row); break;
        case AY: m_presets.set_Pad_YA(row); break;
        default: m_presets.set_Pad_YB(row); break;
    }
    PadBut* b = m_buttons[size_t(axis)];
    // The Tag holds the row for wheel stepping, and the caption shows the row's description or
    // NONE.
    b->Tag = row;
    b->SetCaption(Get_ParDescription(row));
}

QString PadControl::Get_ParDescription(int64_t row) const {
    const GeneratParClass& g = *m_presets.GPC;
    // Negative rows, and rows past either table, show NONE.
    if (row < 0 || row >= int64_t(g.GenPar_Inx.size()) || row >= int64_t(g.GenPar_Desc.size()))
        return QStringLiteral("NONE");
    return g.GenPar_Desc[size_t(row)];
}

int64_t PadControl::Get_GenPar_Inx(int64_t row) const {
    const GeneratParClass& g = *m_presets.GPC;
    // Negative rows pass through unchanged, and rows past the table give -1.
    if (row < 0) return row;
    if (row >= int64_t(g.GenPar_Inx.size())) return -1;
    return g.GenPar_Inx[size_t(row)];
}

int64_t PadControl::Get_PadPop() {
    // The menu opens at the pointer's screen position.
    const QPoint at = QCursor::pos();
    return m_presets.GPC->Pad_Pop(at.x(), at.y());
}

void PadControl::Pad_Drag(int64_t x, int64_t y) {
    const PadEvaluation::Result r = m_eval.Pad_Drag(
        x, y, {m_presets.Par_Pad_XA(), m_presets.Par_Pad_XB(), m_presets.Par_Pad_YA(), m_presets.Par_Pad_YB()});
    // Each change goes to the parameter's control, not to the preset, in the order A-X, B-X, A-Y,
    // B-Y.
    for (const auto& change : r.sends) ParamControls::ParV(change.param).setValue(change.value, true);
    if (r.repaint) m_pad->reDraw(false);
}

void PadControl::P_A_D_MouseDown() { m_padOn = true; }

void PadControl::P_A_D_MouseDrag(int x, int y) {
    // Drags count only after a press on the canvas.
    if (!m_padOn) return;
    m_xxx = padClamp(x);
    m_yyy = padClamp(y);
    // In timed mode the latest position waits for the timer, so a burst of drags produces at most
    // one evaluation per tick.
    if (m_reset->Value) {
        if (!m_timer.isActive()) m_timer.start();
        return;
    }
    Pad_Drag(m_xxx, m_yyy);
}

void PadControl::TimePar_Action() { Pad_Drag(m_xxx, m_yyy); }

void PadControl::Presets_Changed() {
    // Select_Preset gives -1 when the menu closes without a choice, and Set_Preset ignores that.
    const QPoint at = QCursor::pos();
    Set_Preset(m_presets.Select_Preset(at.x(), at.y()));
}

void PadControl::Presets_MouseWheel(int deltaY) {
    // A sideways scroll is no step.
    if (deltaY == 0) return;
    // Wheel up (negative) steps to the previous preset and down to the next; the step is one
    // whatever the size of the delta.
    const int64_t next = m_presetsBut->Tag + (deltaY < 0 ? -1 : 1);
    Set_Preset(Declaration_Module::AssertSize(next, -1, m_presets.Size()));
}

void PadControl::Assign_Changed(int axis) {
    const int64_t row = Get_PadPop();
    // A menu closed without a choice leaves the assignment as it was.
    if (row > kPadMenuClosedAbove) return;
    setAssignment(axis, row);
}

void PadControl::Assign_MouseWheel(int axis, int deltaY) {
    if (deltaY == 0) return;
    const int64_t next = m_buttons[size_t(axis)]->Tag + (deltaY < 0 ? -1 : 1);
    setAssignment(axis, Declaration_Module::AssertSize(next, -1, m_presets.GPC->GenUsablePar_Count));
}

void PadControl::paintMe(QPainter& g) {
    g.setPen(toolkit::rgb(0xF4F4F4));
    g.setFont(toolkit::font(QApplication::font().family(), 12));
    toolkit::drawText(g, QStringLiteral("Presets:"), 4, m_presetsBut->y() - 6);
    for (int axis = 0; axis < kAxes; ++axis)
        toolkit::drawText(g, QString::fromLatin1(kPadAxisLabels[axis]), 4, m_buttons[size_t(axis)]->y() + 12);
    g.setPen(toolkit::rgb(0x606060));
    g.setBrush(Qt::NoBrush);
    const int left = m_pad->x();
    const int top = m_pad->y();
    // Two frames are drawn 4 and 2 pixels outside the canvas edges.
    g.drawRect(left - 4, top - 4, 177, 177);
    g.drawRect(left - 2, top - 2, 173, 173);
    g.setPen(toolkit::rgb(0xFFFFFF));
    g.setFont(toolkit::font(QStringLiteral("Helvetical"), 11));
    toolkit::drawText(g, QStringLiteral("Timed reset"), m_reset->x() + 26, m_reset->y() + 10);
}
