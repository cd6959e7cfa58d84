#include "prefs/win/OSUpdate.h"

#include <QPainter>
#include <algorithm>

#include "core/Orv_FileTypes.h"
#include "files/FileChooser.h"
#include "midi/MIDI_Module.h"
#include "prefs/OSUpdateFile.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/WindowKeys.h"

int M_UP::kArmMs = 500;
int M_UP::kAfterSendMs = 30000;
int M_UP::kCloseMs = 10000;

namespace {
QLabel* osLabel(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(left, top, width, 20);
    return l;
}

QPushButton* osButton(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* b = new QPushButton(text, parent);
    b->setGeometry(left, top, width, 20);
    return b;
}
}  // namespace

// ---------------------------------------------------------------- transfer window

M_UP::M_UP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("M_UP"));
    setWindowTitle(QStringLiteral("Raw SysEx dumping utility."));
    setModal(true);
    Stat = osLabel(this, QStringLiteral("---"), 43, 9, 396);
    PushButton1 = osButton(this, QStringLiteral("Cancel"), 277, 38, 75);
    StartCom = osButton(this, QStringLiteral("Start"), 364, 38, 75);
    toolkit::setWindowKeys(*this, StartCom);
    // Opens on Cancel, the first of the focus order: a stray Space starts nothing.
    PushButton1->setFocus();
    Stat11 = osLabel(this, QStringLiteral("Monitor oLED display. It should count from 999 to 0."), 18, 70, 443);
    Stat1 = osLabel(this,
                    QStringLiteral("If you are using USB cable, you may have to restart the editor after the synth "
                                   "reboots."),
                    20, 91, 443);
    // The two hints are long for their width: a smaller face, and where a font is
    // still too wide, a second line, with the window grown to show it whole.
    int below = Stat11->y();
    for (QLabel* hint : {Stat11, Stat1}) {
        QFont f = hint->font();
        f.setPixelSize(11);
        hint->setFont(f);
        hint->setWordWrap(true);
        const int top = std::max(hint->y(), below);
        hint->setGeometry(hint->x(), top, hint->width(), std::max(20, hint->heightForWidth(hint->width())));
        below = hint->geometry().bottom() + 1;
    }
    setFixedSize(481, std::max(119, below + 8));
    for (QTimer* t : {&Timer1, &TimerWait, &TimerE}) t->setSingleShot(true);
    connect(StartCom, &QPushButton::clicked, this, &M_UP::StartCom_Action);
    connect(PushButton1, &QPushButton::clicked, this, &M_UP::PushButton1_Action);
    connect(&Timer1, &QTimer::timeout, this, &M_UP::SendOS);
    connect(&TimerWait, &QTimer::timeout, this, [this] {
        m_state = State::Closing;
        TimerE.start(kCloseMs);
    });
    connect(&TimerE, &QTimer::timeout, this, [this] { done(QDialog::Accepted); });
    connect(&m_transfer, &OSTransfer::finished, this, &M_UP::sent);
}

M_UP::~M_UP() = default;

void M_UP::StartCom_Action() {
    if (m_state != State::Ready) return;
    StartCom->setEnabled(false);
    PushButton1->hide();
    Stat->setText(QStringLiteral("Transmitting OS... DO NOT TURN OFF POWER! "));
    m_state = State::Armed;
    Timer1.start(kArmMs);
}

void M_UP::PushButton1_Action() {
    if (m_state == State::Ready || m_state == State::Failed) done(QDialog::Rejected);
}

// Escape and the close box end the window only before the transfer or after it failed.
void M_UP::reject() { PushButton1_Action(); }

// The instrument takes nothing else until the window has closed, flash wait included.
void M_UP::done(int result) {
    m_transfer.release();
    QDialog::done(result);
}

void M_UP::SendOS() {
    m_state = State::Sending;
    m_transfer.start(MIDI_Module::SYSEXSTR);
}

void M_UP::sent(bool ok) {
    if (ok) {
        m_state = State::Waiting;
        TimerWait.start(kAfterSendMs);
        return;
    }
    // Never closes as if done: the window says how much left and waits for the user.
    m_state = State::Failed;
    Stat->setText(m_transfer.failure());
    Stat->setWordWrap(true);
    Stat->setGeometry(18, 4, 443, 32);
    PushButton1->setText(QStringLiteral("Close"));
    PushButton1->show();
}

// ---------------------------------------------------------------- update window

ADOSUP::ADOSUP(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("ADOSUP"));
    setFixedSize(399, 111);
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    PushBut = osButton(this, QStringLiteral("OS Update From File..."), 32, 39, 211);
    PushButton1 = osButton(this, QStringLiteral("Cancel"), 264, 38, 75);
    // No default button, and Escape is no way out: only Cancel or a sent update close it.
    toolkit::setWindowKeys(*this, nullptr, toolkit::EscapeKey::DoesNothing);
    connect(PushBut, &QPushButton::clicked, this, &ADOSUP::PushBut_Action);
    connect(PushButton1, &QPushButton::clicked, this, &ADOSUP::PushButton1_Action);
    setWindowTitle(QStringLiteral("Vavede DA-1 OD Update"));
}

// No title bar: a plain line around the window keeps it apart from what lies below.
void ADOSUP::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

QByteArray ADOSUP::OpenUpdate() {
    FileType* type = Orv_FileTypes::RawSysex();
    const QString filter = type ? type->FilterText() : QStringLiteral("Raw SysEx Data (*.syx)");
    const std::optional<QString> path =
        FileChooser::choose(FileChooser::Kind::Open, QString(), filter, QStringLiteral("Load Raw SysEx Data"), QString());
    if (!path || path->isEmpty()) return {};
    const OSUpdateFile::Loaded loaded = OSUpdateFile::load(*path);
    const QString text = OSUpdateFile::message(loaded.verdict);
    if (!text.isEmpty()) MesQ::MOKBox(text, false, true, false);
    return loaded.bytes;
}

void ADOSUP::PushBut_Action() {
    const QByteArray update = OpenUpdate();
    if (update.isEmpty()) return;
    MIDI_Module::SYSEXSTR = update;
    M_UP transfer(this);
    toolkit::runModal(transfer);
    close();
}

namespace OSUpdate {

void OSUPDATER() {
    // A new window for each update, in its first state.
    ADOSUP window;
    toolkit::runModal(window);
}

}  // namespace OSUpdate
