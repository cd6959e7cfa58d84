#include "performance/win/PerformanceWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include "core/win/App.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/PianoKeys.h"

namespace {
bool g_quitting = false;
}

// A tool window of the editor window: the window system keeps it above the editor.
// Without an owner it would be a free window that one click on the editor covers.
PerformanceWindow::PerformanceWindow(const QString& title, QWidget* parent)
    : QWidget(parent ? parent : App::MainWindow(), Qt::Tool) {
    setWindowTitle(title);
    // Close and minimise only: without CustomizeWindowHint X11 adds a maximise button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setFocusPolicy(Qt::StrongFocus);
}

void PerformanceWindow::setQuitting(bool quitting) { g_quitting = quitting; }
bool PerformanceWindow::quitting() { return g_quitting; }

void PerformanceWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), toolkit::rgb(0x292929));
}

// Every key counts as handled: the piano decides what it does.
void PerformanceWindow::keyPressEvent(QKeyEvent* e) {
    toolkit::keyToPiano(e);
    e->accept();
}

void PerformanceWindow::closeEvent(QCloseEvent* e) {
    if (g_quitting) {
        e->accept();
        return;
    }
    hide();
    e->ignore();
}
