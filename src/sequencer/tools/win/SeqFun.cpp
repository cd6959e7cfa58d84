/*
 * A single tool window for working on a range of sequencer steps. Two sliders pick a From and a To
 * step, and a chords list and a functions list apply the clicked row through core. The arrow
 * buttons apply two further codes. The range lives in Seq_Module's SeqFunFrom and SeqFunTo, so it
 * outlasts the window, while the undo records in Seq_Module::SeqFunUndo end with it. Activating
 * the window pushes the stored range back into the sliders, marks it on the velocity lane and
 * tells core which sequence to use; deactivating unmarks it. Each edit ends by matching the Undo
 * button to core.undoEnabled.
 */
#include "sequencer/tools/win/SeqFun.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "sequencer/win/SqS_Velocity_Control.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/PianoKeys.h"
#include "ui/toolkit/WindowKeys.h"

namespace {

// Holds the one window; as a QPointer it turns null once the window deletes itself on close, so
// the next SeqFun_ call builds a new one.
QPointer<SeqFun> g_seqFunWindow;

QLabel* seqFunLabel(QWidget* parent, const QString& text, int x, int y, int w, int h, int size = 12, bool bold = false,
                    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    // Sizes as the window was designed: one point to the pixel.
    QFont f = l->font();
    f.setPixelSize(size);
    f.setBold(bold);
    l->setFont(f);
    l->setAlignment(align);
    return l;
}

// Nine rows of 16 pixels take 144 of the list's 152 pixels, so both scroll bars can stay off.
toolkit::ListBox* seqFunList(QWidget* parent, int x, const QStringList& rows) {
    auto* list = new toolkit::ListBox(parent);
    list->setGeometry(x, 13, 100, 152);
    list->setColumns({QString()}, {98});
    QFont f = list->font();
    f.setPixelSize(11);
    list->setFont(f);
    list->setHeadingVisible(false);
    list->setRowHeightPx(16);
    list->setSelection(toolkit::ListBox::Selection::Single);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const QString& r : rows) list->addRow({r});
    // The window plays every key it gets: no jump to a row by its first letter.
    list->setTypedKeysPassOn(true);
    // Every cell gets the same dark fill, so a selected row shows only through its black text.
    list->paintCell = [](QPainter& g, const toolkit::ListBox::Cell& c) { g.fillRect(c.rect, toolkit::rgb(0x3D3D3D)); };
    list->textColor = [](const toolkit::ListBox::Cell& c) -> std::optional<QColor> {
        return toolkit::rgb(c.selected ? 0x000000 : 0xFFFFFF);
    };
    return list;
}

}  // namespace

// The lane is used only when the window is made; while a window exists the argument is ignored and
// that window is returned.
SeqFun* SeqFun::SeqFun_(SqS_Velocity_Control* lane) {
    if (!g_seqFunWindow) g_seqFunWindow = new SeqFun(lane);
    return g_seqFunWindow.data();
}

SeqFun* SeqFun::existing() { return g_seqFunWindow.data(); }

SeqFun::SeqFun(SqS_Velocity_Control* lane) : QWidget(nullptr, Qt::Tool), m_lane(lane) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sequencer Functions"));
    setFixedSize(611, 171);
    setFocusPolicy(Qt::StrongFocus);

    m_list1 = seqFunList(this, 287, {"Basic", "Major", "Minor", "Major(2)", "Minor(2)", "Major 7", "Minor 7",
                                     "Major 7 (2)", "Minor 7 (2)"});
    m_list2 = seqFunList(this, 399,
                         {"Copy", "Paste", "Reverse", "Invert", "Randomize", "Randomize Q", "Step Up", "Step Q", " "});
    seqFunLabel(this, QStringLiteral("Chords"), 287, -4, 100, 20);
    seqFunLabel(this, QStringLiteral("Functions"), 399, -4, 100, 20);
    seqFunLabel(this, QStringLiteral("From Step"), 76, 43, 73, 20);
    seqFunLabel(this, QStringLiteral("To Step"), 76, 70, 73, 20);
    // From runs 0..62 and To 1..63, so the v + 1 and v - 1 pushes in qSv_ValueChanged always land
    // inside the other slider's range. The labels show both values one higher, as step numbers
    // counted from 1.
    for (int i = 0; i < 2; ++i) {
        m_slider[i] = new QSlider(Qt::Horizontal, this);
        m_slider[i]->setGeometry(139, i == 0 ? 45 : 73, 100, 16);
        m_slider[i]->setRange(i == 0 ? 0 : 1, i == 0 ? 62 : 63);
        m_slider[i]->setSingleStep(1);
        m_slider[i]->setPageStep(1);
        m_label[i] = seqFunLabel(this, QStringLiteral("-"), 245, i == 0 ? 41 : 69, 30, 20, 12, false, Qt::AlignCenter);
    }
    seqFunLabel(this, QStringLiteral("Sequencer Functions"), 97, 13, 186, 20, 14, true);
    auto* up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    up->setGeometry(511, 16, 13, 11);
    up->setFocusPolicy(Qt::NoFocus);
    auto* down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    down->setGeometry(511, 28, 13, 11);
    down->setFocusPolicy(Qt::NoFocus);
    seqFunLabel(this, QStringLiteral("Control Adjust"), 498, -4, 93, 20);
    QFont buttonFont = font();
    buttonFont.setPixelSize(11);
    m_undo = new QPushButton(QStringLiteral("Undo"), this);
    m_undo->setFont(buttonFont);
    m_undo->setGeometry(511, 111, 80, 20);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setFont(buttonFont);
    m_done->setGeometry(511, 138, 80, 20);
    // A click leaves the focus where it was, so that Space silences rather than clicks.
    for (QPushButton* b : {m_undo, m_done}) b->setFocusPolicy(Qt::NoFocus);
    toolkit::setWindowKeys(*this, m_done);

    connect(m_slider[0], &QSlider::valueChanged, this, [this] { qSv_ValueChanged(0); });
    connect(m_slider[1], &QSlider::valueChanged, this, [this] { qSv_ValueChanged(1); });
    m_list1->cellClicked = [this](int row, int, const QPoint&, bool) {
        List1_CellClick(row);
        return false;
    };
    m_list2->cellClicked = [this](int row, int, const QPoint&, bool) {
        List2_CellClick(row);
        return false;
    };
    // The arrows apply codes 101 and 102, outside the functions list's row numbers 0..8.
    connect(up, &QToolButton::clicked, this, &SeqFun::LittleArrows1_Up);
    connect(down, &QToolButton::clicked, this, &SeqFun::LittleArrows1_Down);
    connect(m_undo, &QPushButton::clicked, this, &SeqFun::PushU_Action);
    // Closing deletes the window (WA_DeleteOnClose), which runs closeEvent and then the
    // destructor.
    connect(m_done, &QPushButton::clicked, this, &QWidget::close);
}

SeqFun::~SeqFun() { Seq_Module::SeqFunUndo.reset(); }

void SeqFun::closeEvent(QCloseEvent* e) {
    // The undo records end with the window; the range stays for the next one.
    Seq_Module::SeqFunUndo.reset();
    QWidget::closeEvent(e);
}

bool SeqFun::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Event_Activate();
    if (e->type() == QEvent::WindowDeactivate) Event_Deactivate();
    return QWidget::event(e);
}

// Every key is played through the piano, and the event is then marked ignored rather than accepted
// here.
void SeqFun::keyPressEvent(QKeyEvent* e) {
    toolkit::keyToPiano(e);
    e->ignore();
}

// m_lane is a QPointer, so a lane that has been deleted is skipped.
void SeqFun::markRange() {
    if (m_lane) m_lane->SelectRange(Seq_Module::SeqFunFrom, Seq_Module::SeqFunTo);
}

// Both stored values are read first, because setting the From slider runs qSv_ValueChanged, which
// can rewrite SeqFunTo before it is read. markRange and SeqNu_Click are also called here because
// setValue with an unchanged value emits nothing.
void SeqFun::Event_Activate() {
    const int from = Seq_Module::SeqFunFrom, to = Seq_Module::SeqFunTo;
    m_slider[0]->setValue(from);
    m_slider[1]->setValue(to);
    markRange();
    core.SeqNu_Click(Seq_Module::SeqFunSeq);
}

void SeqFun::Event_Deactivate() {
    if (m_lane) m_lane->unSelectRange();
}

// Keeps From below To by pushing the other slider, whose own valueChanged runs this method again.
// For example, with From 10 and To 12, moving From to 12 stores 12 and sets slider 1 to 13. The
// nested call then stores To 13, and both calls show 13 and 14.
void SeqFun::qSv_ValueChanged(int index) {
    const int v = m_slider[index]->value();
    if (index == 0) {
        Seq_Module::SeqFunFrom = v;
        if (Seq_Module::SeqFunTo <= v) m_slider[1]->setValue(v + 1);
    } else {
        Seq_Module::SeqFunTo = v;
        if (v <= Seq_Module::SeqFunFrom) m_slider[0]->setValue(v - 1);
    }
    m_label[0]->setText(QString::number(Seq_Module::SeqFunFrom + 1));
    m_label[1]->setText(QString::number(Seq_Module::SeqFunTo + 1));
    markRange();
    core.SeqNu_Click(Seq_Module::SeqFunSeq);
}

void SeqFun::syncUndo() { m_undo->setEnabled(core.undoEnabled); }

// Clearing the other list leaves at most one highlighted row across both lists; a row below 0
// stops after that. The chord row is also kept in SeqFunChord.
void SeqFun::List1_CellClick(int row) {
    m_list2->setListIndex(-1);
    if (row < 0) return;
    Seq_Module::SeqFunChord = row;
    core.ApplyChord(row);
    syncUndo();
}

// Works like the chords list, except that no row is remembered.
void SeqFun::List2_CellClick(int row) {
    m_list1->setListIndex(-1);
    if (row < 0) return;
    core.ApplyFunction(row);
    syncUndo();
}

void SeqFun::PushU_Action() {
    core.Undo();
    syncUndo();
}
