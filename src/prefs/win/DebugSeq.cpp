/*
 * Shows one row for each program byte from 398 to 1023, with its descriptor's caption, range and
 * NRPN number. It also offers a one-time dump request and a once-a-second one. The Sense button
 * starts and stops the timer and sets Deb_Module::ParSensing to false while the timer runs.
 * Closing the window sets that flag back to true. ShowEditBuffer fills the rows from the edit
 * buffer before it brings the window to the front.
 */
#include "prefs/win/DebugSeq.h"

#include "core/Declaration_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "prefs/Deb_Module.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/SingleWindow.h"

namespace {
toolkit::SingleWindow<DebugSeqWindow> g_debugSeq;
}  // namespace

DebugSeqWindow::DebugSeqWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Untitled"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(750, 369);
    setMinimumSize(64, 64);
    ListDS = new toolkit::ListBox(this);
    ListDS->setGeometry(6, 0, 525, 362);
    ListDS->setColumns({QStringLiteral("Byte"), QStringLiteral("Caption"), QStringLiteral("Val"), QStringLiteral("min"),
                        QStringLiteral("max"), QStringLiteral(" NRPN")},
                       {60, 120, 60, 60, 60, 60});
    ListDS->setSelection(toolkit::ListBox::Selection::Single);
    ListDS->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListDS->setRowHeightPx(18);
    ListDS->setShowGrid(true);
    BevelButton1 = new QPushButton(QStringLiteral("Request"), this);
    BevelButton1->setGeometry(556, 14, 76, 22);
    BevelButton2 = new QPushButton(QStringLiteral("Sense"), this);
    BevelButton2->setGeometry(556, 49, 76, 22);
    Timer1.setInterval(1000);
    connect(BevelButton1, &QPushButton::clicked, this, &DebugSeqWindow::BevelButton1_Action);
    connect(BevelButton2, &QPushButton::clicked, this, &DebugSeqWindow::BevelButton2_Action);
    connect(&Timer1, &QTimer::timeout, this, &DebugSeqWindow::Timer1_Action);
}

// Closing stops the requests with the window.
DebugSeqWindow::~DebugSeqWindow() { Deb_Module::ParSensing = true; }

void DebugSeqWindow::DispSq(const TRZ_program& program) {
    ListDS->deleteAllRows();
    // 626 rows, one for each byte in the inclusive range.
    for (int j = kFirstByte; j <= kLastByte; ++j) {
        const ParamDescriptor& d = Zuruzov_DA1_Module::ParV[size_t(j)];
        // A byte beyond the program's data shows 0; for a 500-byte program, bytes 500 to 1023 read
        // 0.
        const int value = program.Data.size() > j ? program.byteAt(j) : 0;
        ListDS->addRow({QString::number(j), d.Caption, QString::number(value), QString::number(d.Min),
                        QString::number(d.Max), QString::number(d.NRPN)});
    }
}

void DebugSeqWindow::BevelButton1_Action() { VEZ_MIDI_Module::Dump_Reqest(6, 0, 0); }
// Each tick sends the same request as the Request button.
void DebugSeqWindow::Timer1_Action() { VEZ_MIDI_Module::Dump_Reqest(6, 0, 0); }

void DebugSeqWindow::BevelButton2_Action() {
    // Whether the timer is running decides the toggle; the button text then names the new state.
    if (Timer1.isActive()) {
        Timer1.stop();
        BevelButton2->setText(QStringLiteral("Sense OFF"));
        Deb_Module::ParSensing = true;
    } else {
        Timer1.start();
        BevelButton2->setText(QStringLiteral("Sense ON"));
        Deb_Module::ParSensing = false;
    }
}

void DebugSeqWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The list keeps its width and follows the window's height.
    ListDS->resize(ListDS->width(), height());
}

namespace DebugSeq {

DebugSeqWindow* DebugSeq() { return g_debugSeq.get(); }
bool exists() { return g_debugSeq.exists(); }

void ShowEditBuffer() {
    // The rows are a snapshot taken at this call.
    g_debugSeq.get()->DispSq(Declaration_Module::EVL_EDIT);
    g_debugSeq.showInFront();
}

}  // namespace DebugSeq
