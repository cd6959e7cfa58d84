#include "protocol/win/BankWindows.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "protocol/BankReceive.h"
#include "protocol/BankTransmit.h"
#include "protocol/ProtocolHooks.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/WindowKeys.h"

namespace {

QLabel* label(QWidget* parent, int x, int y, int w, int h, bool heading) {
    auto* l = new QLabel(QStringLiteral(":"), parent);
    l->setGeometry(x, y, w, h);
    QFont f(heading ? QGuiApplication::font() : QFont(QStringLiteral("Helvetica")));
    f.setPointSize(12);
    f.setBold(heading);
    l->setFont(f);
    l->setAlignment(heading ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QPushButton* button(QWidget* parent, const QString& caption, int x, int y) {
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(x, y, 86, 20);
    return b;
}

void setup(QDialog& d, const QString& title, int w, int h) {
    d.setWindowTitle(title);
    d.setFixedSize(w, h);
    d.setModal(true);
    d.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
}

void centre(QWidget& w) {
    if (QScreen* s = QGuiApplication::primaryScreen()) w.move(s->availableGeometry().center() - w.rect().center());
}

// Every opening starts on Close, the first of the focus order, also for a window kept
// for the run: a stray Space then starts nothing (Return still presses Start).
void open(QDialog& w, QPushButton* close) {
    centre(w);
    close->setFocus();
    w.show();
    w.raise();
}

}  // namespace

// ------------------------------------------------------------------ receive

M_REC& M_REC::instance() {
    // Lives for the run; the application deletes it with its other windows at the end,
    // so a later application in the same process (tests) gets a new one.
    static QPointer<M_REC> window;
    if (!window) window = new M_REC;
    return *window;
}

M_REC::M_REC() {
    setup(*this, QStringLiteral("Receive"), 423, 106);
    SType = label(this, 8, 2, 405, 20, true);
    PBar = new QProgressBar(this);
    PBar->setGeometry(13, 28, 395, 20);
    PBar->setRange(0, 128);
    PBar->setValue(0);
    PBar->setTextVisible(false);
    Stat = label(this, 16, 46, 390, 20, false);
    SSPanel1 = label(this, 111, 81, 86, 13, false);
    SSPanel1->setWordWrap(true);
    PushButton1 = button(this, QStringLiteral("Close"), 217, 78);
    StartCom = button(this, QStringLiteral("Start"), 315, 78);
    toolkit::setWindowKeys(*this, StartCom);

    BankReceive& r = BankReceive::instance();
    connect(StartCom, &QPushButton::clicked, &r, &BankReceive::StartCom_Action);
    connect(PushButton1, &QPushButton::clicked, &r, &BankReceive::Close);
    connect(&r, &BankReceive::changed, this, &M_REC::refresh);
    connect(&r, &BankReceive::closeRequested, this, &QDialog::hide);
    refresh();
}

void M_REC::refresh() {
    const BankReceive& r = BankReceive::instance();
    SType->setText(r.heading());
    Stat->setText(r.status());
    PBar->setMaximum(r.maximum());
    PBar->setValue(std::min(r.progress(), r.maximum()));
}

bool M_REC::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) BankReceive::instance().Event_Activate();
    return QDialog::event(e);
}

void M_REC::closeEvent(QCloseEvent* e) {
    if (BankReceive::instance().isShown()) BankReceive::instance().Close();
    QDialog::closeEvent(e);
}

// QDialog hides on Escape without a close event; the cycle must end all the same.
void M_REC::reject() {
    if (BankReceive::instance().isShown()) BankReceive::instance().Close();
    QDialog::reject();
}

// ------------------------------------------------------------------ transmit

M_TRN& M_TRN::instance() {
    // Lives for the run; the application deletes it with its other windows at the end,
    // so a later application in the same process (tests) gets a new one.
    static QPointer<M_TRN> window;
    if (!window) window = new M_TRN;
    return *window;
}

M_TRN::M_TRN() {
    setup(*this, QStringLiteral("Transmit"), 425, 107);
    SType = label(this, 15, 4, 395, 25, true);
    PBar = new QProgressBar(this);
    PBar->setGeometry(15, 32, 395, 20);
    PBar->setRange(0, 100);
    PBar->setValue(0);
    PBar->setTextVisible(false);
    Stat = label(this, 15, 52, 395, 17, false);
    PushButton1 = button(this, QStringLiteral("Close"), 216, 78);
    StartCom = button(this, QStringLiteral("Start"), 314, 78);
    // The window lives for the run: Close taking the focus once must not make every
    // later Return close it.
    toolkit::setWindowKeys(*this, StartCom);

    BankTransmit& t = BankTransmit::instance();
    connect(StartCom, &QPushButton::clicked, &t, &BankTransmit::StartCom_Click);
    connect(PushButton1, &QPushButton::clicked, &t, &BankTransmit::Close);
    connect(&t, &BankTransmit::changed, this, &M_TRN::refresh);
    connect(&t, &BankTransmit::closeRequested, this, &QDialog::hide);
    refresh();
}

void M_TRN::refresh() {
    const BankTransmit& t = BankTransmit::instance();
    SType->setText(t.heading());
    Stat->setText(t.status());
    PBar->setMaximum(t.maximum());
    PBar->setValue(std::min(t.progress(), t.maximum()));
    StartCom->setEnabled(t.startEnabled());
}

bool M_TRN::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        PBar->setVisible(true);
        BankTransmit::instance().Event_Activate();
    }
    return QDialog::event(e);
}

void M_TRN::closeEvent(QCloseEvent* e) {
    if (BankTransmit::instance().isShown()) BankTransmit::instance().Close();
    QDialog::closeEvent(e);
}

void M_TRN::reject() {
    if (BankTransmit::instance().isShown()) BankTransmit::instance().Close();
    QDialog::reject();
}

// ------------------------------------------------------------------ wiring

namespace ProtocolUi {

void install() {
    QObject::connect(&BankReceive::instance(), &BankReceive::showRequested, [] {
        M_REC& w = M_REC::instance();
        open(w, w.PushButton1);
    });
    QObject::connect(&BankTransmit::instance(), &BankTransmit::showRequested, [] {
        M_TRN& w = M_TRN::instance();
        open(w, w.PushButton1);
    });
    if (!ProtocolHooks::messageBox)
        ProtocolHooks::messageBox = [](const QString& text) {
            QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok);
            toolkit::runModal(box);
        };
    if (!ProtocolHooks::askYesNo)
        ProtocolHooks::askYesNo = [](const QString& text) {
            QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No);
            // Before a transfer that replaces a bank: Return, Space and Escape answer No.
            box.setDefaultButton(QMessageBox::No);
            toolkit::runModal(box);
            return box.clickedButton() == box.button(QMessageBox::Yes);
        };
    if (!ProtocolHooks::askMOK)
        ProtocolHooks::askMOK = [](const QString& text, bool cancel, bool ok, bool no) {
            // Stand-in for the system's own three-answer box until it is wired.
            QMessageBox box(QMessageBox::Question, QString(), text);
            QAbstractButton* bCancel = cancel ? box.addButton(QStringLiteral("&Cancel"), QMessageBox::RejectRole) : nullptr;
            QAbstractButton* bOk = ok ? box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole) : nullptr;
            QAbstractButton* bNo = no ? box.addButton(QStringLiteral("&NO"), QMessageBox::DestructiveRole) : nullptr;
            toolkit::runModal(box);
            if (box.clickedButton() == bOk && bOk) return 1;
            if (box.clickedButton() == bNo && bNo) return 2;
            (void)bCancel;
            return 0;
        };
}

}  // namespace ProtocolUi
