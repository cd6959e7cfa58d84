#include "performance/win/PadControl.h"

#include <QPainter>

#include "generators/engine/GeneratParClass.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Pictures.h"

namespace {
const char* const kPadAxisNames[PadControl::kAxes] = {"A-X", "B-X", "A-Y", "B-Y"};
}

PadControl::PadControl(QWidget* parent)
    : DrawnControl(parent), m_gen(std::make_unique<GeneratParClass>()), m_record(kRecordBytes, '\0') {
    resize(184, 362);
    for (int axis = 0; axis < kAxes; ++axis) {
        auto* b = new VekBut(this);
        b->Index = axis;
        b->setBounds(7 + (axis % 2) * 86, 176 + (axis / 2) * 21, 84, 18);
        connect(b, &VekBut::OpenMe, this, [this, b, axis] {
            b->SetMe(QString(), 9999, Prefer_Module::ButStyle_app);
            showAssignment(axis);
        });
        connect(b, &VekBut::Changed, this, [this, axis] { assign(axis); });
        m_buttons[size_t(axis)] = b;
    }
    m_presetsBut = new VekBut(this);
    m_presetsBut->setBounds(7, 222, 170, 18);
    connect(m_presetsBut, &VekBut::OpenMe, this, [this] {
        m_presetsBut->SetMe(QStringLiteral("Presets"), 9999, Prefer_Module::ButStyle_app);
    });
}

PadControl::~PadControl() = default;

void PadControl::LoadPad(const QByteArray& record) {
    QByteArray r = record.left(kRecordBytes);
    r.append(QByteArray(kRecordBytes - r.size(), '\0'));
    m_presets.push_back(r);
    Set_Preset(int64_t(m_presets.size()) - 1);
}

QByteArray PadControl::SavePad() const { return m_record; }

void PadControl::Set_Preset(int64_t index) {
    if (index < 0 || index >= int64_t(m_presets.size())) return;
    m_current = index;
    m_record = m_presets[size_t(index)];
    m_presetsBut->Tag = index;
    reDraw();
}

void PadControl::assign(int axis) {
    const QPoint at = m_buttons[size_t(axis)]->mapToGlobal(QPoint(0, 18));
    const int64_t row = m_gen->Pad_Pop(at.x(), at.y());
    if (row == GeneratParClass::kMenuClosed) return;
    m_assign[size_t(axis)] = row;
    showAssignment(axis);
}

void PadControl::showAssignment(int axis) {
    const int64_t row = m_assign[size_t(axis)];
    QString text = QString::fromLatin1(kPadAxisNames[axis]);
    if (row >= 0 && row < int64_t(m_gen->GenPar_Desc.size()))
        text += QStringLiteral(": ") + m_gen->GenPar_Desc[size_t(row)].trimmed();
    m_buttons[size_t(axis)]->SetCaption(text);
}

void PadControl::paintMe(QPainter& g) {
    const QImage& pic = _x_morphpic::morphpic();
    g.fillRect(7, 0, kPadSize, kPadSize, Qt::black);
    if (!pic.isNull()) g.drawImage(QPoint(7, 0), pic, QRect(0, 0, kPadSize, kPadSize));
    g.setPen(QColor(0x60, 0x60, 0x60));
    g.drawRect(7, 0, kPadSize - 1, kPadSize - 1);
}

bool PadControl::mouseDownAt(int x, int y) { return x >= 7 && x < 7 + kPadSize && y < kPadSize; }

void PadControl::mouseUpAt(int, int) { emit Event_Pad_Mouse_Up(); }
