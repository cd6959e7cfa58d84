/*
 * A single fixed-size MIDI setup window, made on first use through instance() and laid out in
 * absolute pixels. Its controls pass user actions straight to MIDI_IO_Core methods or MIDI_Module
 * flags, while the core's statusChanged, listsChanged and selectionChanged signals make
 * showStatus, fillLists and showSelection copy the core's fields back into the widgets. SetViews
 * switches between two tab views by hiding the other view's controls and moving them off-screen.
 * InstallUi hooks the window into MIDI_Hooks and installs the key filter. A close hides the window
 * under one back end and destroys it under the other.
 */
#include "midi/win/MIDI_IO.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>

#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/win/KeyStateFilter.h"
#include "performance/Key_Piano_Module.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/WindowKeys.h"
#include "ui/toolkit/WindowsInReach.h"

namespace {

// A function-local QPointer nulls itself when the window is destroyed, so instance() and exists()
// treat a deleted window as none.
QPointer<MIDI_IO>& holder() {
    static QPointer<MIDI_IO> window;
    return window;
}

// Reads the current palette on each call, so a palette change shows at the next repaint; a window
// lightness of 127 counts as dark and 128 as light.
bool darkAppearance() { return QApplication::palette().color(QPalette::Window).lightness() < 128; }

// Each part gets a newline and the whole gets one more, so {"a", "b"} gives "a\nb\n\n".
QString lines(std::initializer_list<const char*> parts) {
    QString text;
    for (const char* part : parts) text += QString::fromLatin1(part) + QLatin1Char('\n');
    return text + QLatin1Char('\n');
}

}  // namespace

// A new window is made on the first call and again after a close has destroyed one. Each creation
// adds an aboutToQuit connection that deletes whatever window the holder points to then; once that
// one is gone, the other connections delete a null pointer, which does nothing.
MIDI_IO& MIDI_IO::instance() {
    auto& w = holder();
    if (!w) {
        w = new MIDI_IO();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete holder().data(); });
    }
    return *w;
}

// Unlike instance(), this never creates the window.
bool MIDI_IO::exists() { return !holder().isNull(); }

// Fills MIDI_Hooks with lambdas, so ShowMIDISetup creates the window only when first asked to show
// it.
void MIDI_IO::InstallUi() {
    MIDI_Hooks::ShowMIDISetup = [] {
        MIDI_IO& w = instance();
        w.show();
        w.raise();
        w.activateWindow();
    };
    MIDI_Hooks::MessageBox = [](const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok);
        toolkit::runModal(box);
    };
    KeyStateFilter::install();
}

// Order matters: setWindowKeys needs m_Welcl from CreateControls, and the drawn controls must be
// opened before Event_Open sets their values. The core signals are connected before Event_Open,
// which also calls the three refreshes itself.
MIDI_IO::MIDI_IO() : QWidget(nullptr, Qt::Window), m_core(MIDI_IO_Core::instance()) {
    setWindowTitle(QStringLiteral("MIDI Setup"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::CustomizeWindowHint);
    setFixedSize(613, 355);
    CreateControls();
    toolkit::setWindowKeys(*this, m_Welcl);
    // The drawn controls size themselves when they open (check boxes 20 x 20, the
    // channel selector 110 x 18) before the window's own open step uses them.
    for (toolkit::DrawnControl* c : std::initializer_list<toolkit::DrawnControl*>{
             m_MSButton1, m_MSButton2, m_MSButton3, m_ChKbd, m_MIDIClock1, m_MChannel})
        c->runOpen();
    connect(&m_core, &MIDI_IO_Core::statusChanged, this, &MIDI_IO::showStatus);
    connect(&m_core, &MIDI_IO_Core::listsChanged, this, &MIDI_IO::fillLists);
    connect(&m_core, &MIDI_IO_Core::selectionChanged, this, &MIDI_IO::showSelection);
    Event_Open();
    // The options and the Global Settings button right of the window keep working
    // unseen; no key reaches them.
    toolkit::noFocusOutside(this);
}

// Two fixed columns, 20 px for the port number and 300 px for the name, in a single-selection
// list; fillLists supplies the rows.
toolkit::ListBox* MIDI_IO::makeList(int left, int top, int width, int height) {
    auto* list = new toolkit::ListBox(this);
    list->setGeometry(left, top, width, height);
    list->setColumns({QString(), QString()}, {20, 300});
    list->setHeadingVisible(false);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->setShowGrid(true);
    list->setSelection(toolkit::ListBox::Selection::Single);
    list->setDragEnabled(false);
    // The names run past the list's right edge, with no bar to scroll back by.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    // A two-digit port number is a little wider than its 20-px column: cut, not "...".
    list->setTextElideMode(Qt::ElideNone);
    QFont f = list->font();
    f.setPixelSize(12);
    list->setFont(f);
    list->setRowHeightPx(22);
    // Black cells, light blue text, black text on the selected row; in the dark
    // appearance the system's own colours.
    list->paintCell = [](QPainter& p, const toolkit::ListBox::Cell& cell) {
        if (!darkAppearance()) p.fillRect(cell.rect, Qt::black);
    };
    list->textColor = [](const toolkit::ListBox::Cell& cell) -> std::optional<QColor> {
        if (darkAppearance()) return std::nullopt;
        return cell.selected ? QColor(Qt::black) : QColor(0xCD, 0xE2, 0xFC);
    };
    return list;
}

QLabel* MIDI_IO::makeLabel(const QString& text, int left, int top, int width, int height, int size,
                           Qt::Alignment align, QRgb colour, bool wrap) {
    // Text sizes are the platform's points of 1/72 inch as pixels, as designed.
    auto* label = new QLabel(text, this);
    label->setGeometry(left, top, width, height);
    label->setAlignment(align | Qt::AlignTop);
    label->setWordWrap(wrap);
    QFont f = label->font();
    f.setPixelSize(size);
    label->setFont(f);
    // QColor(QRgb) ignores the alpha byte, so 0xFFFFFF becomes opaque white.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(colour));
    label->setPalette(pal);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// These positions are only a start: SetViews, called from Event_Open, moves most controls again.
// Controls placed past the 613-px width, such as m_CheckMS at x 672 and m_Gtt1 at x 682, stay
// outside the visible window.
void MIDI_IO::CreateControls() {
    auto button = [this](const QString& text, int l, int t, int w, int h) {
        auto* b = new QPushButton(text, this);
        b->setGeometry(l, t, w, h);
        QFont f = b->font();
        f.setPixelSize(11);
        b->setFont(f);
        return b;
    };
    auto check = [this](const QString& text, int l, int t, int w, int h) {
        auto* c = new QCheckBox(text, this);
        c->setGeometry(l, t, w, h);
        QFont f = c->font();
        f.setPixelSize(11);
        c->setFont(f);
        return c;
    };

    m_Welcl = button(QStringLiteral("OK"), 504, 323, 69, 20);
    m_Welcl->setDefault(true);
    m_Gtt = button(QStringLiteral("Poll"), 416, 323, 69, 20);
    m_Gtt->setToolTip(QStringLiteral("Request  Device ID"));
    // showStatus later replaces this text and sets its colour, weight and visibility from the
    // core.
    m_StatC = makeLabel(QStringLiteral("-"), 5, 4, 579, 14, 12, Qt::AlignHCenter, 0xFFFFFF, true);
    m_CheckMS = check(QStringLiteral("Activate CC Mapping"), 672, 442, 230, 19);
    m_RealCheck = check(QStringLiteral("Enable editor's controls real time update."), 672, 356, 266, 20);
    m_SysChk = check(QStringLiteral("Use Sysex parameter messages"), 672, 394, 266, 20);
    m_StatVIP = makeLabel(QStringLiteral("Important : In order for the editor to control the Vavede DA-1 correctly set "
                                         "Global settings as follows:"),
                          5, 232, 555, 16, 11, Qt::AlignLeft, 0xFFFFFF, true);
    m_StaticText2 = makeLabel(lines({"To control the Vavede DA-1 in real-time:", "MIDI Controller Enable:: ON",
                                     "MIDI Parameter Send: NRPN", "MIDI Parameter Receive:: NRPN"}),
                              27, 260, 223, 59, 11, Qt::AlignLeft, 0xD2D2FF, true);
    m_StaticText4 = makeLabel(lines({"For data communication:", "MIDI SysEx Enable: ON",
                                     "MIDI SysEx Cable: USB or MIDI (depending on the connection)"}),
                              262, 260, 342, 47, 11, Qt::AlignLeft, 0xD2D2FF, true);
    m_Gtt1 = button(QStringLiteral("Global Settings"), 682, 503, 103, 20);
    m_Gtt1->setToolTip(QStringLiteral("Request  Device ID"));

    // Tabs start 16 px tall at y 42; SetViews moves them up to y 24.
    auto tab = [this](const QString& caption, int left) {
        auto* b = new MSButton(this);
        b->setGeometry(left, 42, 198, 16);
        b->Caption = caption;
        b->Style = 16;
        b->FontSize = 12;
        b->topOffset = 0;
        b->ForeColor = Qt::black;
        return b;
    };
    m_MSButton1 = tab(QStringLiteral("MIDI PORTS"), 5);
    m_MSButton2 = tab(QStringLiteral("MIDI IN - KEYBOARD CONTROLLER"), 206);

    m_cbi_LB = makeLabel(QStringLiteral("MIDI IN PORT"), 8, 68, 170, 20, 12, Qt::AlignHCenter, 0xFFFFFF, false);
    m_cbo_LB = makeLabel(QStringLiteral("MIDI OUT PORT"), 155, 68, 170, 20, 12, Qt::AlignHCenter, 0xFFFFFF, false);
    m_cbk_LB = makeLabel(QStringLiteral("MIDI IN (Midi Controller) "), 332, 68, 170, 20, 12, Qt::AlignHCenter, 0xFFFFFF,
                         false);
    m_ChKbd_LB = makeLabel(QStringLiteral("Activate MIDI Controller port"), 685, 227, 213, 20, 12, Qt::AlignLeft,
                           0xFFFFFF, false);
    m_MIDIClock1_LB = makeLabel(QStringLiteral("Enable MIDI Clock Thru to Midi Out"), 685, 259, 213, 20, 12,
                                Qt::AlignLeft, 0xFFFFFF, false);
    m_ChKbd = new msCheckClass(this);
    m_ChKbd->move(651, 227);
    m_MIDIClock1 = new msCheckClass(this);
    m_MIDIClock1->move(651, 267);
    m_MChannel = new MChannelClass(this);
    m_MChannel->move(179, 189);
    m_mSChanCap = makeLabel(QStringLiteral("MIDI Global Channel:"), 55, 187, 122, 20, 12, Qt::AlignLeft, 0xFFFFFF, false);
    m_cbk = makeList(237, 107, 117, 39);
    m_cbi = makeList(20, 107, 97, 39);
    m_Cbo = makeList(129, 107, 86, 39);
    // The third tab has no caption and no Changed handler, so clicking it switches no view.
    m_MSButton3 = tab(QString(), 406);

    // Handlers.
    connect(m_Welcl, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_Gtt, &QPushButton::clicked, this, [this] { m_core.Gtt_Action(); });
    connect(m_Gtt1, &QPushButton::clicked, this, [this] { m_core.Gtt1_Action(); });
    // While Declarations::GONOT is set the box can change without changing CCMapActive.
    connect(m_CheckMS, &QCheckBox::toggled, this, [](bool on) {
        if (!Declarations::GONOT) MIDI_Module::CCMapActive = on;
    });
    connect(m_RealCheck, &QCheckBox::toggled, this, [](bool on) { MIDI_Module::RealTmCnt = on; });
    connect(m_SysChk, &QCheckBox::toggled, this, [](bool on) { MIDI_Module::VsysexOn = on; });
    connect(m_MSButton1, &MSButton::Changed, this, [this] { SetViews(0); });
    connect(m_MSButton2, &MSButton::Changed, this, [this] { SetViews(1); });
    // The drawn check box's mValue is read after it emits Clicked, so the core gets the new state.
    connect(m_ChKbd, &msCheckClass::Clicked, this, [this] { m_core.ChKbd_Clicked(m_ChKbd->mValue); });
    connect(m_MIDIClock1, &msCheckClass::Clicked, this,
            [this] { m_core.MIDIClock1_Clicked(m_MIDIClock1->mValue); });
    connect(m_MChannel, &MChannelClass::Changed, this, [this](int ch) { m_core.MChannel_Changed(ch); });
    // The core gets the list index of the selected row. selectRow and fillLists block these
    // signals, so selections made by code are not sent back to the core.
    connect(m_cbi, &toolkit::ListBox::rowSelectionChanged, this, [this] { m_core.cbi_Change(m_cbi->listIndex()); });
    connect(m_Cbo, &toolkit::ListBox::rowSelectionChanged, this, [this] { m_core.Cbo_Change(m_Cbo->listIndex()); });
    connect(m_cbk, &toolkit::ListBox::rowSelectionChanged, this, [this] { m_core.cbk_Change(m_cbk->listIndex()); });
}

// Win_MIDI_IO is 1 while the window exists; the destroying close sets it back to 0.
void MIDI_IO::Event_Open() {
    MIDI_Module::StartPendingMIDI();  // the options and ports come from MIDI's start
    MIDI_Module::Win_MIDI_IO = 1;
    m_RealCheck->setChecked(MIDI_Module::RealTmCnt);
    m_SysChk->setChecked(MIDI_Module::VsysexOn);
    m_MIDIClock1->SetValue(MIDI_Module::ClockOn);
    // The channel is shown one higher than it is stored: a stored MIDI_CH of 0 shows as 1.
    m_MChannel->SetChannel(Key_Piano_Module::MIDI_CH + 1);
    showStatus();
    fillLists();
    showSelection();
    SetViews(0);
}

// Runs on every activation. The check box is set while the BusyGuard is alive, so its toggled
// handler also runs inside the guard; the device display refreshes after the guard ends.
void MIDI_IO::Event_Activate() {
    {
        Declarations::BusyGuard busy;
        m_CheckMS->setChecked(MIDI_Module::CCMapActive);
    }
    DisplayDevices();
}

void MIDI_IO::DisplayDevices() { m_core.DisplayDevices(); }

// m_core is a reference, so even this const accessor hands out the core's timer for changes; the
// timers outlive the window.
QTimer& MIDI_IO::PArMIDITimer() const { return m_core.PArMIDITimer; }
QTimer& MIDI_IO::SearchForIF() const { return m_core.SearchForIF; }
QTimer& MIDI_IO::TimerConn() const { return m_core.TimerConn; }
QTimer& MIDI_IO::WinMIDITimer() const { return m_core.WinMIDITimer; }
QTimer& MIDI_IO::TimerNote() const { return m_core.TimerNote; }

void MIDI_IO::showStatus() {
    m_StatC->setText(m_core.StatText);
    QPalette pal = m_StatC->palette();
    pal.setColor(QPalette::WindowText, QColor(QRgb(m_core.StatColor)));
    m_StatC->setPalette(pal);
    QFont f = m_StatC->font();
    f.setBold(m_core.StatBold);
    m_StatC->setFont(f);
    m_StatC->setVisible(m_core.StatVisible);
}

// Blocking signals keeps the rebuilt rows from reaching the core as selection changes;
// showSelection restores the selections separately.
void MIDI_IO::fillLists() {
    using namespace MIDI_Module;
    const QSignalBlocker b1(m_cbi), b2(m_Cbo), b3(m_cbk);
    auto fill = [](toolkit::ListBox* list, const auto& names, int count) {
        QList<QStringList> rows;
        // Names are read from index 1: with a count of 3, the rows are 1..3 showing
        // names[1]..names[3], and names[0] is never shown.
        for (int i = 1; i <= count; ++i) rows.append({QString::number(i), names[i]});
        list->setAllRows(rows);
    };
    // The controller list and the MIDI IN list show the same input port names.
    fill(m_cbk, MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT);
    fill(m_cbi, MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT);
    fill(m_Cbo, MIDIPORT_OUT_NAME, MIDIPORT_OUT_COUNT);
}

void MIDI_IO::selectRow(toolkit::ListBox* list, int row) {
    // The blocker ends at return, after the index is set, so this selection never reaches the
    // core.
    const QSignalBlocker block(list);
    list->setListIndex(row);  // none selected when the row is not there
    list->viewport()->update();
}

void MIDI_IO::showSelection() {
    selectRow(m_cbi, m_core.SelIn);
    selectRow(m_Cbo, m_core.SelOut);
    selectRow(m_cbk, m_core.SelKbd);
    m_ChKbd->SetValue(m_core.KbdTicked);
}

// First resets the layout both views share, then hides every view-specific control off-screen,
// then shows only the chosen view's controls. A type other than 0 or 1 leaves all of them hidden.
void MIDI_IO::SetViews(int type) {
    for (auto* b : {m_MSButton1, m_MSButton2, m_MSButton3}) b->move(b->x(), 24);
    m_StatC->setGeometry(m_StatC->x(), 3, m_StatC->width(), 18);
    m_mSChanCap->move(27, 180);
    m_MChannel->move(152, 180);
    m_StatVIP->move(27, 214);
    for (auto* l : {m_cbi, m_Cbo, m_cbk}) l->resize(270, 100);
    for (auto* l : {m_cbi_LB, m_cbo_LB, m_cbk_LB}) l->resize(270, 20);

    auto away = [](QWidget* w, int left, int top) {
        w->move(left, top);
        w->setVisible(false);
    };
    // Only the coordinate that takes a control off-screen changes; the other one keeps its current
    // value.
    away(m_cbi, m_cbi->x(), -156);
    away(m_Cbo, m_Cbo->x(), -156);
    away(m_cbi_LB, m_cbi_LB->x(), -176);
    away(m_cbo_LB, m_cbo_LB->x(), -176);
    away(m_cbk, m_cbk->x(), -1156);
    away(m_cbk_LB, m_cbk_LB->x(), -196);
    away(m_ChKbd, -1350, m_ChKbd->y());
    away(m_MIDIClock1, m_MIDIClock1->x(), -1128);
    away(m_ChKbd_LB, -1350, m_ChKbd_LB->y());
    away(m_MIDIClock1_LB, m_MIDIClock1_LB->x(), -1128);

    auto place = [](QWidget* w, int left, int top) {
        w->move(left, top);
        w->setVisible(true);
    };
    // View 0 puts the IN and OUT lists side by side, at x 20 and 302.
    if (type == 0) {
        place(m_cbi_LB, 20, 44);
        place(m_cbo_LB, 302, 44);
        place(m_cbi, 20, 70);
        place(m_Cbo, 302, 70);
    } else if (type == 1) {
        place(m_cbk, 20, 70);
        place(m_cbk_LB, 20, 44);
        place(m_ChKbd, 350, 90);
        place(m_MIDIClock1, 350, 128);
        place(m_ChKbd_LB, 380, 90);
        place(m_MIDIClock1_LB, 380, 128);
    }
}

// In the light appearance the whole window is filled dark grey, which matches the black list cells
// and white labels.
void MIDI_IO::paintEvent(QPaintEvent*) {
    // In the dark appearance the window keeps the system's colours.
    if (darkAppearance()) return;
    QPainter p(this);
    p.fillRect(rect(), QColor(0x41, 0x41, 0x41));
}

void MIDI_IO::changeEvent(QEvent* e) {
    // The base handler runs first; then a change that leaves this window active reloads the
    // mapping box and the devices.
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Event_Activate();
}

void MIDI_IO::closeEvent(QCloseEvent* e) {
    // Device-style back end: the close box only hides the window.
    if (!Declarations::MACX && !QCoreApplication::closingDown()) {
        e->ignore();
        hide();
        return;
    }
    // Packet-style back end: the window goes; the next use of the accessor makes a
    // fresh one in view 0 with the neutral status. The transport's timers live on in
    // MIDI_IO_Core.
    QWidget::closeEvent(e);
    MIDI_Module::Win_MIDI_IO = 0;
    // The holder is cleared only if it still points to this window, so a newer window made through
    // instance() is left in place.
    if (holder() == this) holder().clear();
    // The core's status is reset before the window goes, so the next window starts with the
    // neutral status.
    m_core.StatC_Open();
    // deleteLater rather than delete, because this window's own close event is still being
    // handled.
    deleteLater();
}
