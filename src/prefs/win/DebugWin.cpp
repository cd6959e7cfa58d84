/*
 * A developer log window. Most Print methods append text to the editor through append. PrintXR and
 * PrintXS instead add to a separate message log, DebStr, and replace the editor's whole text with
 * it, so text printed or typed before that is no longer shown. Copy puts only DebStr on the
 * clipboard. Deb_Module::DebugWin_ON is true from construction until destruction.
 */
#include "prefs/win/DebugWin.h"

#include <QClipboard>
#include <QGuiApplication>

#include "core/Declarations.h"
#include "prefs/Deb_Module.h"
#include "ui/toolkit/SingleWindow.h"

namespace {
toolkit::SingleWindow<DebugWindow> g_debugWin;
}  // namespace

DebugWindow::DebugWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Debug"));
    // Title, close and minimise buttons only; there is no maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(491, 300);
    setMinimumSize(64, 64);
    // The width is fixed at 491, and only the height can grow.
    setMaximumSize(491, 32000);
    Text1 = new QPlainTextEdit(this);
    Text1->setGeometry(13, 8, 374, 280);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BevelButton1 = new QPushButton(QStringLiteral("Copy"), this);
    BevelButton1->setGeometry(405, 22, 60, 22);
    BevelButton2 = new QPushButton(QStringLiteral("Clear"), this);
    BevelButton2->setGeometry(405, 56, 60, 22);
    connect(BevelButton1, &QPushButton::clicked, this, &DebugWindow::BevelButton1_Action);
    connect(BevelButton2, &QPushButton::clicked, this, &DebugWindow::BevelButton2_Action);
    // Set for as long as this window exists; the destructor clears it.
    Deb_Module::DebugWin_ON = true;
}

DebugWindow::~DebugWindow() { Deb_Module::DebugWin_ON = false; }

// Every print reads the text as it stands, typed text included, and adds to it.
void DebugWindow::append(const QString& text) { Text1->setPlainText(Text1->toPlainText() + text); }

void DebugWindow::Print(const QString& s) {
    // The title shows the latest value, so it can be read even when the window is small.
    setWindowTitle(s);
    append(s + Declarations::NL);
}

void DebugWindow::PrintI(int64_t n) {
    setWindowTitle(QString::number(n));
    append(QString::number(n) + Declarations::NL);
}

void DebugWindow::PrintS(const QString& s) { append(s + Declarations::NL); }
// No line break: the numbers pile up on one line, each after a space.
void DebugWindow::PrintIL(int64_t n) { append(QStringLiteral(" ") + QString::number(n)); }

void DebugWindow::PrintC(int64_t a, int64_t b, int64_t c) {
    // Three values in hexadecimal, separated by single spaces, end a line.
    append(Deb_Module::Hex(a) + QLatin1Char(' ') + Deb_Module::Hex(b) + QLatin1Char(' ') + Deb_Module::Hex(c) +
           Declarations::NL);
}

void DebugWindow::PrintX(const QByteArray& s) { append(Deb_Module::DumpLine(s)); }
void DebugWindow::PrintXL(const QByteArray& s, int64_t count) { append(Deb_Module::DumpLine(s, count)); }

void DebugWindow::PrintXR(const QByteArray& s) {
    // The received and sent messages build up in DebStr, and the editor is reset to exactly that
    // log.
    DebStr += QStringLiteral("REC ") + Deb_Module::DumpLine(s);
    Text1->setPlainText(DebStr);
}

void DebugWindow::PrintXS(const QByteArray& s) {
    DebStr += QStringLiteral("TRN ") + Deb_Module::DumpLine(s);
    Text1->setPlainText(DebStr);
}

void DebugWindow::ClearD() {
    // Both the log and the shown text are emptied, so Copy afterwards gives an empty string.
    DebStr.clear();
    Text1->clear();
}

void DebugWindow::BevelButton1_Action() {
    // Copies the message log, not whatever the editor shows.
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(DebStr);
}

void DebugWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The editor follows the window's height, leaving a 20-pixel margin.
    Text1->resize(Text1->width(), height() - 20);
}

namespace DebugWin {

DebugWindow* DebugWin() { return g_debugWin.get(); }
bool exists() { return g_debugWin.exists(); }
void ShowDebug() { g_debugWin.showInFront(); }

}  // namespace DebugWin
