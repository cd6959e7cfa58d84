/*
 * The Preferences window: three combo boxes, box i tied to Pref_Control entry i. Each activation
 * sets the rows from the stored values and stores them back, and every change of row is stored at
 * once. Closing writes the file at most once per window and reports the first failure. SaveAtQuit
 * uses the open window's one-time save; with no window open, it writes only when Pref_Module
 * reports unsaved choices.
 */
#include "prefs/win/PrefWin.h"

#include <QCloseEvent>

#include "prefs/Pref_Module.h"
#include "ui/toolkit/Dialogs.h"
#include "ui/toolkit/SingleWindow.h"
#include "ui/toolkit/WindowsInReach.h"

namespace {

toolkit::SingleWindow<PrefWindow> g_prefWin;

// Rows of a box that can show a stored value: box 0 shows row 0 for +1 and row 1 for
// anything else; boxes 1 and 2 show the row their value numbers, or none.
int rowFor(int box, int64_t value, int rows) {
    // Box 0: value 1 gives row 0; −1, 0 or any other value gives row 1.
    if (box == 0) return value == 1 ? 0 : 1;
    // For a three-row box, value 2 gives row 2 and value 3 gives −1, which shows no row.
    return (value >= 0 && value < rows) ? int(value) : -1;
}

}  // namespace

PrefWindow::PrefWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(492, 311);
    setAttribute(Qt::WA_DeleteOnClose);

    TabPanel1 = new QTabWidget(this);
    TabPanel1->setGeometry(20, 14, 452, 269);
    // The page stays empty: the labels and boxes are children of the window, raised above the tab.
    auto* page = new QWidget;
    TabPanel1->addTab(page, QStringLiteral("Editor Controls"));
    ST[4] = new QLabel(QStringLiteral("Mouse wheel value adjustment:"), this);
    ST[4]->setGeometry(43, 79, 201, 20);
    ECcom[0] = new QComboBox(this);
    ECcom[0]->setGeometry(256, 79, 202, 20);
    ECcom[0]->addItems({QStringLiteral("Scroll Down to Increase values"), QStringLiteral("Scroll Up to Increase values")});
    ECcom[1] = new QComboBox(this);
    ECcom[1]->setGeometry(256, 111, 202, 20);
    ECcom[1]->addItems({QStringLiteral("Circular motion"), QStringLiteral("Linear - vertical motion"),
                        QStringLiteral("Linear -vertical/horizontal")});
    ST[5] = new QLabel(QStringLiteral("Knob value adjustments"), this);
    ST[5]->setGeometry(43, 111, 201, 20);
    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    PushButton1->setGeometry(361, 284, 80, 22);
    PushButton1->setAutoDefault(false);
    ECcom[2] = new QComboBox(this);
    // At x 545 the box lies outside the 492-pixel-wide window, so it is never visible, yet its
    // value is still loaded and stored.
    ECcom[2]->setGeometry(545, 32, 202, 20);
    ECcom[2]->addItems({QStringLiteral("Use MIDI song START/STOP commands"), QStringLiteral("Use SYSEX commands")});
    for (QWidget* w : {static_cast<QWidget*>(ST[4]), static_cast<QWidget*>(ST[5]),
                       static_cast<QWidget*>(ECcom[0]), static_cast<QWidget*>(ECcom[1])})
        w->raise();  // they sit on the tab

    for (int i = 0; i < 3; ++i) {
        ECcom[i]->setEditable(false);
        connect(ECcom[i], &QComboBox::currentIndexChanged, this, [this, i] { ECcom_Change(i); });
    }
    connect(PushButton1, &QPushButton::clicked, this, &PrefWindow::PushButton1_Action);
    // The transport box right of the window is set and kept, never reached by a key.
    toolkit::noFocusOutside(this);
}

void PrefWindow::ECcom_Change(int box) {
    if (box < 0 || box > 2) return;
    const int row = ECcom[box]->currentIndex();
    // −1 means no row is shown; the stored value is then left as it was.
    if (row < 0) return;
    // Box 0 row 0 stores +1 and row 1 stores −1; the other boxes store the row number.
    Pref_Module::Pref_Control[size_t(box)] = box == 0 ? (row == 0 ? 1 : -1) : row;
}

void PrefWindow::Event_Activate() {
    // Setting a row stores it as a user's choice does, also when the row stays the same.
    for (int box = 0; box < 3; ++box) {
        QComboBox* c = ECcom[box];
        // Blocked so the loop does not store while it sets rows; the second loop stores them all.
        // Box 0 holding 0 shows row 1 and is stored as −1, while box 1 holding 7 shows no row and
        // keeps 7.
        const QSignalBlocker quiet(c);
        c->setCurrentIndex(rowFor(box, Pref_Module::Pref_Control[size_t(box)], c->count()));
    }
    for (int box = 0; box < 3; ++box) ECcom_Change(box);
}

void PrefWindow::PushButton1_Action() { close(); }

bool PrefWindow::SaveQuietly() {
    // The first call writes; every later call on this window returns that first result without
    // writing.
    if (!m_saved) {
        m_saved = true;
        m_savedOk = Pref_Module::ReadWritePref(QStringLiteral("W"));
    }
    return m_savedOk;
}

bool PrefWindow::Event_Close() {
    const bool first = !m_saved;
    // The message appears only when the first write fails; later calls return the stored result
    // quietly.
    if (SaveQuietly() || !first) return m_savedOk;
    MesQ::MOKBox(QStringLiteral("The preferences could not be saved. They stay in use, and the editor tries "
                                "again when it quits."),
                 false, true, false);
    return false;
}

void PrefWindow::closeEvent(QCloseEvent* e) {
    Event_Close();
    // The window closes even when the write failed; the unsaved flag then makes the quit try
    // again.
    e->accept();
}

bool PrefWindow::event(QEvent* e) {
    // The rows are reloaded each time the window becomes active, so values changed elsewhere show
    // up.
    if (e->type() == QEvent::WindowActivate) Event_Activate();
    return QWidget::event(e);
}

namespace PrefWin {

PrefWindow* PrefWin() {
    if (!g_prefWin.exists()) {
        // Shown and filled as soon as it is created; a later activation fills it again.
        g_prefWin.get()->show();  // visible from its creation
        g_prefWin.get()->Event_Activate();
    }
    return g_prefWin.get();
}

bool exists() { return g_prefWin.exists(); }

void ShowPrefs() {
    PrefWin();
    g_prefWin.showInFront();
}

bool SaveAtQuit() {
    // An open window gives its one-time save result, so closing and quitting never write twice.
    if (g_prefWin.exists()) return g_prefWin.get()->SaveQuietly();
    // With nothing unsaved there is no write; otherwise the write is tried again here.
    return !Pref_Module::unsaved() || Pref_Module::ReadWritePref(QStringLiteral("W"));
}

}  // namespace PrefWin
