/*
 * Runs the recording notice, the leave-page hint and the help window. RecWarn and Global_Setup
 * each keep at most one current instance in a file-level pointer. instance() fills the pointer,
 * and the window clears it as it goes; both windows delete themselves on close. RecWarn keeps
 * Declaration_Module::RecWarn_ON in step with its showing, and its first close sends the recording
 * NRPN with the value 0. GlbWarning is made anew for each reminder and run modally unless
 * GlbNoShow is set. The help text is built from the global descriptor table when the window is
 * made.
 */
#include "globals/win/GlobalNotices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStringList>

#include "core/Declaration_Module.h"
#include "globals/Global_Module.h"
#include "midi/MIDI_Module.h"
#include "ui/toolkit/Seams.h"

namespace {

// The application's font at a pixel size, so the notices follow the platform's face.
QFont systemFont(int size) {
    QFont f = QApplication::font();
    f.setPixelSize(size);
    return f;
}

// The notice on offer now. It goes back to null at close, before the window is deleted.
RecWarn* g_recWarn = nullptr;
Global_Setup* g_setup = nullptr;

constexpr int kRecordingNrpn = 172;

}  // namespace

// ------------------------------------------------------------------ recording notice

Seam<void()> RecWarn::ResetSequencerScroll("RecWarn::ResetSequencerScroll");

RecWarn::RecWarn()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    // Deletion on close works together with the pointer check in the destructor below.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sequencer recording in progress..."));
    setFixedSize(242, 64);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry(87, 34, 69, 20);
    m_ok->setDefault(true);
    m_ok->setFont(systemFont(11));
    // OK closes the notice through closeEvent, just as the title-bar close does.
    connect(m_ok, &QPushButton::clicked, this, [this] { close(); });
}

RecWarn::~RecWarn() {
    // A notice closed earlier was let go at its close: a newer one may be on show.
    if (g_recWarn != this) return;
    g_recWarn = nullptr;
    // Only the current notice clears the flag, so an old window deleted late leaves a newer
    // notice's flag alone.
    Declaration_Module::RecWarn_ON = false;
}

RecWarn* RecWarn::instance() {
    // Only creates the notice; showing it is left to ShowME.
    if (!g_recWarn) g_recWarn = new RecWarn();
    return g_recWarn;
}

bool RecWarn::exists() { return g_recWarn != nullptr; }

void RecWarn::ShowME() {
    // The scroll is reset first, even when a notice is already on show.
    ResetSequencerScroll();
    RecWarn* w = instance();
    w->show();
    w->raise();
}

void RecWarn::CloseNotice() {
    // A notice that has closed but is not yet deleted is no longer current, so it is not closed
    // twice.
    if (g_recWarn) g_recWarn->close();
}

void RecWarn::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Every showing sets the flag, including when a hidden notice is shown again.
    Declaration_Module::RecWarn_ON = true;
}

void RecWarn::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // A closed notice that the window system activates once more on its way out shows
    // nothing: the flag stays with the notice on show.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !m_closed) Declaration_Module::RecWarn_ON = true;
}

void RecWarn::closeEvent(QCloseEvent* e) {
    e->accept();
    // m_closed turns any later close event into a no-op, so each window sends the NRPN at most
    // once.
    if (m_closed) return;
    m_closed = true;
    // Its deletion is still to come: the next notice is a new window, not this one
    // shown again and then deleted under the instrument's recording.
    if (g_recWarn == this) g_recWarn = nullptr;
    Declaration_Module::RecWarn_ON = false;
    MIDI_Module::Send_NRPN(kRecordingNrpn, 0);  // whatever the busy flag: the instrument stops recording
}

// ------------------------------------------------------------------ hint

GlbWarning::GlbWarning(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Global Settings"));
    setFixedSize(362, 115);
    m_text = new QLabel(QStringLiteral("Please use GLOBAL button  on the unit to apply the changes by entering and "
                                       "exiting the Global mode.\n"),
                        this);
    m_text->setGeometry(20, 14, 333, 67);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setFont(systemFont(12));
    m_check = new QCheckBox(QStringLiteral("Don't show this again "), this);
    m_check->setGeometry(27, 81, 161, 20);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry(262, 80, 80, 22);
    m_ok->setDefault(true);
    // Ticking silences the hint at once; unticking does not bring it back.
    connect(m_check, &QCheckBox::toggled, this, [](bool ticked) {
        if (ticked) Declaration_Module::GlbNoShow = 1;
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
}

void GlbWarning::Remind() {
    // Any non-zero value silences the hint.
    if (Declaration_Module::GlbNoShow != 0) return;
    // A new dialog lives on the stack for each reminder and is destroyed when the modal run
    // returns.
    GlbWarning hint;
    toolkit::runModal(hint);
}

// ------------------------------------------------------------------ help

Global_Setup::Global_Setup() : QWidget(nullptr, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Global Settings"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(644, 419);
    m_label = new QLabel(QStringLiteral("From Vavede DA-1 Operation Manual:"), this);
    m_label->setGeometry(6, 0, 365, 20);
    m_label->setFont(systemFont(14));
    m_text = new QTextEdit(this);
    m_text->setGeometry(0, 27, 644, 383);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    m_text->setFont(systemFont(14));
    m_text->setAcceptRichText(false);
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(pal);
    // The text is built once, when the window is made. A later change to the table shows only in a
    // new window.
    m_text->setPlainText(HelpText());
}

Global_Setup::~Global_Setup() {
    // As with RecWarn, only the current window clears the pointer.
    if (g_setup == this) g_setup = nullptr;
}

Global_Setup* Global_Setup::instance() {
    if (!g_setup) g_setup = new Global_Setup();
    return g_setup;
}

bool Global_Setup::exists() { return g_setup != nullptr; }

void Global_Setup::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The text area follows the window's size and keeps the 27-pixel band above it for the label.
    m_text->setGeometry(0, 27, width(), height() - 27);
}

// Written from the global settings table: each setting shown on the global page with
// the choices its value texts offer.
QString Global_Setup::HelpText() {
    QStringList lines{
        QStringLiteral("To set a Global parameter:"),
        QStringLiteral("1. Open the global page (Parameters > Global); the editor asks the unit for its settings."),
        QStringLiteral("2. Turn a knob, click a switch or pick a value from a box: each change goes to the unit "
                       "at once."),
        QStringLiteral("3. Press the GLOBAL button on the unit to enter the Global mode."),
        QStringLiteral("4. Press GLOBAL again to leave it: the unit applies the changes."),
        QString(),
        QStringLiteral("The global parameters and their choices:"),
    };
    for (int64_t p : Global_Module::ListedPositions()) {
        const ParamDescriptor& d = Global_Module::MprV[size_t(p)];
        if (d.CntType < 0) continue;  // the quick programs have their own slots
        QString choices;
        // Text kinds 1 and 2, used by the Coarse and Fine rows, are given as a span from Min to
        // Max. Fine's range of 0..100 would otherwise list 101 entries.
        if (d.Param == 1 || d.Param == 2) {
            choices = Global_Module::MainValDes(d.Param, d.Min) + QStringLiteral(" to ") +
                      Global_Module::MainValDes(d.Param, d.Max);
        } else {
            QStringList texts;
            // Every other setting lists each value's text, so a setting with range 0..2 gives
            // three choices.
            for (int64_t v = d.Min; v <= d.Max; ++v) texts << Global_Module::MainValDes(d.Param, v);
            choices = texts.join(QStringLiteral(", "));
        }
        QString caption = d.Caption.trimmed();
        // A trailing colon is dropped, so "MIDI Channel:" reads "MIDI Channel: ..." rather than
        // having two colons.
        if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
        lines << caption + QStringLiteral(": ") + choices;
    }
    lines << QString()
          << QStringLiteral("QUICK PROGRAMS: 13 slots, each a bank (U-1 to F-5) and a program (01 to 99). Click a "
                            "slot on the global page to choose its program.");
    return lines.join(QLatin1Char('\n'));
}

void GlobalSettingsUi::showGlobalSetup() {
    // Creates the one help window if none exists, then shows it and brings it to the front.
    Global_Setup* help = Global_Setup::instance();
    help->show();
    help->raise();
}
