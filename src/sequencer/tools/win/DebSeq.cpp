/*
 * Shows the edit buffer's 64-step sequence as a six-row list with one column per step, plus a
 * control row that edits the selected step and a length bar. Clicking a column makes it the
 * current step and loads its values into the controls. Moving a control sends the change through
 * the edit buffer's change-and-send methods and adds a line to the log below. The Nogo flag is
 * raised while the window sets the controls itself, so those programmatic changes are not sent
 * back. A guarded pointer holds the one window.
 */
#include "sequencer/tools/win/DebSeq.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include "core/Declaration_Module.h"
#include "performance/CaptionModule.h"
#include "ui/toolkit/ListBox.h"

namespace {

QPointer<DebSeq> g_debSeqWindow;

TRZ_program& debSeqEdit() { return Declaration_Module::EVL_EDIT; }

// Sizes as the window was designed: one point to the pixel.
QFont debSeqFont(int size) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(size);
    return f;
}

QLabel* debSeqLabel(QWidget* parent, const QString& text, int x, int y, int w, int h, int size,
                    Qt::Alignment align = Qt::AlignCenter) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    l->setFont(debSeqFont(size));
    l->setAlignment(align);
    return l;
}

QString debSeqFlag(int value) { return value > 0 ? QStringLiteral("ON") : QStringLiteral("-"); }
QString debSeqVelocity(int v) { return v == 0 ? QStringLiteral("RST") : QString::number(v); }
int debSeqByte(int index) { return uchar(debSeqEdit().Data.at(index)); }

}  // namespace

DebSeq* DebSeq::DebSeq_() {
    if (!g_debSeqWindow) g_debSeqWindow = new DebSeq;
    return g_debSeqWindow.data();
}

DebSeq* DebSeq::existing() { return g_debSeqWindow.data(); }

void DebSeq::ShowAndFill() {
    DebSeq* w = DebSeq_();
    w->show();
    w->raise();
    // Refills from the edit buffer on every call, also for a window that is already open.
    w->Popolate();
}

DebSeq::DebSeq() : QWidget(nullptr, Qt::Window) {
    // With deletion on close, the guarded pointer goes null, so the next DebSeq_ call builds a new
    // window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sequencer Note List"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    m_seqL = new toolkit::ListBox(this);
    m_seqL->setGeometry(116, 48, 822, 152);
    m_seqL->setFont(debSeqFont(14));
    QStringList headings;
    QList<int> widths;
    for (int c = 0; c < 64; ++c) {
        headings << QString();
        widths << 40;
    }
    m_seqL->setColumns(headings, widths);
    m_seqL->setHeadingVisible(false);
    m_seqL->setRowHeightPx(20);
    m_seqL->setSelection(toolkit::ListBox::Selection::Single);
    // Captions start one row below the list top (48 + 20) and step 20 pixels, so each lines up
    // with rows 1..5; row 0 holds the step numbers.
    const char* captions[5] = {"Note", "Note hi bit (tie)", "Velocity", "Velocity hi bit (play)", "Slew"};
    for (int i = 0; i < 5; ++i)
        debSeqLabel(this, QString::fromLatin1(captions[i]), 4, 48 + 20 + 20 * i, 100, 18, 12, Qt::AlignLeft | Qt::AlignVCenter);
    m_nstat = debSeqLabel(this, QStringLiteral("Note #"), 125, 0, 57, 18, 12);
    m_noteNo = debSeqLabel(this, QStringLiteral("-"), 125, 18, 40, 18, 14);
    m_noteVal = new QSlider(Qt::Horizontal, this);
    m_noteVal->setGeometry(181, 18, 110, 23);
    m_noteVal->setRange(12, 108);
    m_noteVal->setPageStep(20);
    m_noteVel = debSeqLabel(this, QStringLiteral("-"), 360, 18, 40, 18, 14);
    m_velVal = new QSlider(Qt::Horizontal, this);
    m_velVal->setGeometry(412, 18, 110, 23);
    m_velVal->setRange(0, 127);
    m_velVal->setPageStep(20);
    debSeqLabel(this, QStringLiteral("Velocity"), 370, 0, 71, 18, 12, Qt::AlignLeft | Qt::AlignVCenter);
    debSeqLabel(this, QStringLiteral("Slew"), 600, 0, 32, 18, 12);
    m_tie = new QPushButton(QStringLiteral("OFF"), this);
    m_tie->setGeometry(303, 18, 32, 22);
    debSeqLabel(this, QStringLiteral("Tie"), 291, 0, 57, 18, 12);
    m_play = new QPushButton(QStringLiteral("OFF"), this);
    m_play->setGeometry(543, 17, 32, 22);
    debSeqLabel(this, QStringLiteral("Vel HB"), 531, 0, 57, 18, 12);
    m_slew = new QPushButton(QStringLiteral("OFF"), this);
    m_slew->setGeometry(600, 18, 32, 22);
    m_log = new toolkit::ListBox(this);
    m_log->setGeometry(116, 243, 425, 126);
    m_log->setColumns({QString()}, {400});
    m_log->setHeadingVisible(false);
    m_log->setSelection(toolkit::ListBox::Selection::Single);
    m_len = new QScrollBar(Qt::Horizontal, this);
    m_len->setGeometry(181, 213, 337, 17);
    m_len->setRange(0, 63);
    m_len->setPageStep(20);
    // Without tracking, the length is sent only when the bar is released, not on every drag step.
    m_len->setTracking(false);
    m_lenLabel = debSeqLabel(this, QStringLiteral("0"), 125, 213, 40, 18, 14);
    debSeqLabel(this, QStringLiteral("Seq Length"), 31, 213, 66, 18, 12);
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setGeometry(565, 256, 60, 22);
    clear->setFocusPolicy(Qt::NoFocus);

    connect(m_noteVal, &QSlider::valueChanged, this, &DebSeq::NoteVal_ValueChanged);
    connect(m_velVal, &QSlider::valueChanged, this, &DebSeq::NoteVelVal_ValueChanged);
    connect(m_tie, &QPushButton::clicked, this, &DebSeq::PushNHB_Action);
    connect(m_play, &QPushButton::clicked, this, &DebSeq::PushVHB_Action);
    connect(m_slew, &QPushButton::clicked, this, &DebSeq::PushSLEW_Action);
    connect(m_len, &QScrollBar::valueChanged, this, &DebSeq::SeqLN_ValueChanged);
    connect(clear, &QPushButton::clicked, this, [this] { m_log->deleteAllRows(); });
    m_seqL->cellClicked = [this](int, int column, const QPoint&, bool) {
        Set_Current(column);
        return false;
    };
    // Row 0 and the rows whose index mod 4 is 1 or 2 get their own fills. With six rows, the
    // tinted rows are 1, 2 and 5, and the limit of 22 is never reached.
    m_seqL->paintCell = [](QPainter& g, const toolkit::ListBox::Cell& c) {
        unsigned colour = 0xD3D3D3;
        if (c.row == 0) colour = 0xF4F4F4;
        else if (c.row <= 22 && (c.row % 4 == 1 || c.row % 4 == 2)) colour = 0xE2ECEF;
        g.fillRect(c.rect, QColor(QRgb(colour)));
    };

    // The list's own opening: six rows, step numbers in the first.
    for (int r = 0; r < 6; ++r) m_seqL->addRow();
    for (int c = 0; c < 64; ++c) m_seqL->setCell(0, c, QString::number(c + 1));
    resize(855, 389);
    ResizeMe();
}

// Stretches the list to the window's right edge less 10 pixels and keeps its height; at width 855
// the list is 855 - 116 - 10 = 729 wide.
void DebSeq::ResizeMe() { m_seqL->resize(width() - m_seqL->x() - 10, m_seqL->height()); }

void DebSeq::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Guards against a resize that arrives before the list has been created.
    if (m_seqL) ResizeMe();
}

// Draws white framed boxes behind the note and velocity value labels.
void DebSeq::paintEvent(QPaintEvent*) {
    QPainter g(this);
    for (QLabel* l : {m_noteNo, m_noteVel}) {
        g.fillRect(l->geometry(), Qt::white);
        g.setPen(Qt::black);
        g.drawRect(l->geometry().adjusted(0, 0, -1, -1));
    }
}

// Each step fills rows 1 to 5, and when the loop reaches the current step the controls are
// refreshed too.
void DebSeq::Popolate() {
    for (int s = 0; s < 64; ++s) {
        Set_Note(s);
        Set_Velocity(s);
        Set_Slew(s);
    }
}

void DebSeq::Set_Note(int s) {
    m_seqL->setCell(1, s, CaptionModule::KeyListCol(debSeqEdit().get_Value_Note(s)));
    m_seqL->setCell(2, s, debSeqFlag(debSeqEdit().get_Value_Tie(s)));
    if (s == Cur_Step) Set_Controls(Cur_Step);
}

void DebSeq::Set_Velocity(int s) {
    m_seqL->setCell(3, s, debSeqVelocity(debSeqEdit().get_Value_Vel(s)));
    m_seqL->setCell(4, s, debSeqFlag(debSeqEdit().get_Velocity_HB(s)));
    if (s == Cur_Step) Set_Controls(Cur_Step);
}

void DebSeq::Set_Slew(int s) {
    m_seqL->setCell(5, s, debSeqFlag(debSeqEdit().get_Value_Slew(s)));
    if (s == Cur_Step) Set_Controls(Cur_Step);
}

void DebSeq::Set_Controls(int s) {
    m_nstat->setText(QStringLiteral("Step ") + QString::number(s + 1));
    // Setting the slider values below fires valueChanged, and Nogo makes those handlers return at
    // once.
    Nogo = true;
    const TRZ_program& e = debSeqEdit();
    m_noteNo->setText(CaptionModule::KeyListCol(e.get_Value_Note(s)));
    m_tie->setText(debSeqFlag(e.get_Value_Tie(s)));
    m_noteVal->setValue(e.get_Value_Note(s));
    const int v = e.get_Value_Vel(s);
    m_noteVel->setText(debSeqVelocity(v));
    m_velVal->setValue(v);
    m_play->setText(debSeqFlag(e.get_Velocity_HB(s)));
    m_slew->setText(debSeqFlag(e.get_Value_Slew(s)));
    Set_Slen();
    Nogo = false;
}

void DebSeq::Set_Current(int s) {
    if (s < 0 || s > 63) return;
    Cur_Step = s;
    Set_Controls(s);
}

void DebSeq::Set_Slen() {
    // The length as the edit buffer holds it (what the length control shows).
    const int n = debSeqEdit().SequencerLen();
    // The buffer holds the index of the last step, so 0 shows as a length of 1 and 63 as 64.
    m_lenLabel->setText(QString::number(n + 1));
    // Set_Slen is also called from Set_Controls while Nogo is already raised, so the old value is
    // restored rather than cleared.
    const bool was = Nogo;
    Nogo = true;
    m_len->setValue(n);
    Nogo = was;
}

void DebSeq::NoteVal_ValueChanged() {
    if (Nogo) return;
    const int v = m_noteVal->value();
    // A value equal to the last one this handler sent is not sent again.
    if (v == nNoteVal) return;
    nNoteVal = v;
    debSeqEdit().Change_and_Send_Seq_Note(Cur_Step, v);
    // For step index 5, this logs parameter 133 and NRPN 261, with the byte now stored at 133 as
    // its value.
    NRPN_LIST(QStringLiteral("Note# "), 128 + Cur_Step, Cur_Step, 256 + Cur_Step, debSeqByte(128 + Cur_Step));
}

void DebSeq::NoteVelVal_ValueChanged() {
    if (Nogo) return;
    const int v = m_velVal->value();
    if (v == nVelVal) return;
    nVelVal = v;
    debSeqEdit().Change_and_Send_Seq_Vel(Cur_Step, v);
    NRPN_LIST(QStringLiteral("Note Vel"), 192 + Cur_Step, Cur_Step, 320 + Cur_Step, debSeqByte(192 + Cur_Step));
}

void DebSeq::PushNHB_Action() {
    if (Nogo) return;
    // This toggles the tie: a tied step is sent 0 and an untied one 1.
    debSeqEdit().Change_and_Send_Seq_Tie(Cur_Step, debSeqEdit().is_Tie(Cur_Step) ? 0 : 1);
    NRPN_LIST(QStringLiteral("Note Tie"), 128 + Cur_Step, Cur_Step, 256 + Cur_Step, debSeqByte(128 + Cur_Step));
}

void DebSeq::PushVHB_Action() {
    if (Nogo) return;
    debSeqEdit().Change_and_Send_Seq_VHB(Cur_Step, debSeqEdit().get_Velocity_HB(Cur_Step) == 0 ? 1 : 0);
    NRPN_LIST(QStringLiteral("Note Play"), 192 + Cur_Step, Cur_Step, 320 + Cur_Step, debSeqByte(192 + Cur_Step));
}

void DebSeq::PushSLEW_Action() {
    if (Nogo) return;
    debSeqEdit().Change_and_Send_Seq_Slew(Cur_Step, debSeqEdit().get_Value_Slew(Cur_Step) == 0 ? 1 : 0);
    NRPN_LIST(QStringLiteral("Slew"), 256 + Cur_Step, Cur_Step, 384 + Cur_Step, debSeqByte(256 + Cur_Step));
}

void DebSeq::SeqLN_ValueChanged() {
    if (Nogo) return;
    const int v = m_len->value();
    if (v == nLenVal) return;
    nLenVal = v;
    debSeqEdit().Change_and_Send_Seq_Length(v);
    Set_Slen();
    // The length has no parameter index, so -1 is logged in its place.
    NRPN_LIST(QStringLiteral("Seq Len"), -1, Cur_Step, 170, v);
}

void DebSeq::NRPN_LIST(const QString& name, int parameter, int step, int nrpn, int value) {
    // An example line for step index 5: "Sent Note# Par: 133 Step: 6 NRPN: 261 Val 60".
    const QString line = QStringLiteral("Sent ") + name + QStringLiteral(" Par: ") + QString::number(parameter) +
                         QStringLiteral(" Step: ") + QString::number(step + 1) + QStringLiteral(" NRPN: ") +
                         QString::number(nrpn) + QStringLiteral(" Val ") + QString::number(value);
    // The log is emptied once it passes 100 rows, so it never holds more than 101 lines.
    if (m_log->rowCount() > 100) m_log->deleteAllRows();
    m_log->addRow({line});
}
