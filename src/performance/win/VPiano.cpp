/*
 * Builds the single V-Piano window and turns its controls into MIDI messages. Piano keys become
 * note-on and note-off on Key_Piano_Module::MIDI_CH, offset by Transp. The wheels send modulation
 * and pitch bend. The three labels share one hidden slider: LabelClicked re-ranges it with Adj
 * cleared, then sets Adj so that Slid_ValueChanged writes the chosen setting. The VPiano namespace
 * keeps the one window in g_vpiano and only draws incoming notes when a window is there.
 */
#include "performance/win/VPiano.h"

#include <QEvent>

#include "core/win/WindowHelpers.h"
#include "midi/MIDI_Module.h"
#include "performance/CaptionModule.h"
#include "performance/Key_Piano_Module.h"
#include "performance/win/GrandPiano_Class.h"
#include "performance/win/ParameterP.h"
#include "ui/toolkit/Drawing.h"
#include "ui/toolkit/SingleWindow.h"

namespace {

toolkit::SingleWindow<VPianoWindow> g_vpiano;

// Colour is 0xRRGGBB. The size is in pixels so the text fits the fixed 12 or 13 pixel label
// heights.
QLabel* pianoLabel(QWidget* parent, int x, int y, int w, int h, int size, unsigned colour, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    QFont f = l->font();
    f.setPixelSize(size);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, toolkit::rgb(colour));
    l->setPalette(pal);
    return l;
}

}  // namespace

VPianoWindow::VPianoWindow(QWidget* parent) : PerformanceWindow(QStringLiteral("V-Piano"), parent) {
    resize(900, 120);
    setMinimumSize(200, 120);
    // Equal minimum and maximum heights fix the height at 120, so only the width varies, from 200
    // to 1480.
    setMaximumSize(1480, 120);

    GrandP = new GrandPiano_Class(this);
    GrandP->setGeometry(70, 11, 744, 92);
    GrandP->DragMe = true;
    ModC11 = new ParameterP(ParameterP::kModulation, this);
    ModC11->move(39, 13);
    WheelC11 = new ParameterP(ParameterP::kPitch, this);
    WheelC11->move(11, 13);
    // The channel and velocity labels start empty; Event_Activate fills them below.
    MIDIbox = pianoLabel(this, 822, 40, 51, 13, 12, 0xFFA6A6, QString());
    MIDIbox->setToolTip(QStringLiteral("MIDI Channel"));
    LabVol = pianoLabel(this, 822, 64, 53, 13, 12, 0xFFA6A6, QString());
    LabVol->setToolTip(QStringLiteral("Piano Note Velocity"));
    LabOct = pianoLabel(this, 822, 85, 53, 13, 12, 0xFFA6A6, QString());
    Slid = new QSlider(Qt::Vertical, this);
    Slid->setGeometry(870, 30, 30, 82);
    Slid->setSingleStep(1);
    Slid->setPageStep(20);
    Slid->setTracking(true);
    // Shown only after a click on one of the three labels, and hidden again when the pointer
    // leaves it.
    Slid->hide();
    Stat = pianoLabel(this, 70, 106, 297, 12, 10, 0xC0C0C0, QStringLiteral("-"));
    // Sends label presses and releases and the slider's Leave to eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(MIDIbox), static_cast<QWidget*>(LabVol),
                       static_cast<QWidget*>(LabOct), static_cast<QWidget*>(Slid)})
        w->installEventFilter(this);

    connect(GrandP, &GrandPiano_Class::Key_ON, this, &VPianoWindow::GrandP_Key_ON);
    connect(GrandP, &GrandPiano_Class::Key_OFF, this, &VPianoWindow::GrandP_Key_OFF);
    connect(ModC11, &ParameterP::ValueChanged, this, &VPianoWindow::ModC11_ValueChanged);
    connect(WheelC11, &ParameterP::ValueChanged, this, &VPianoWindow::WheelC11_ValueChanged);
    connect(WheelC11, &ParameterP::MouseUp, this, &VPianoWindow::WheelC11_MouseUp);
    connect(Slid, &QSlider::valueChanged, this, &VPianoWindow::Slid_ValueChanged);

    // Open: the keyboard starts at note 36; nothing is sent.
    toolkit::openTree(this);
    Transp = 36;
    // 36 / 12 shows " Oct + 3".
    LabOct->setText(QStringLiteral(" Oct + ") + QString::number(Transp / 12));
    // destroyForTests clears this flag again.
    Key_Piano_Module::VPiano_Win = true;
    Event_Activate();
    // Lays out the piano and labels for the initial 900 width.
    ResizeMe();
}

void VPianoWindow::FirePiano(int64_t note, int64_t velocity) {
    if (note > 127) return;
    // 0x90 plus the channel (0 to 15) is a note-on status byte.
    MIDI_Module::Send_CC(0x90 + Key_Piano_Module::MIDI_CH, int(note), int(velocity));
}

void VPianoWindow::GrandP_Key_ON(int key) {
    const int64_t note = key + Transp;
    // Notes above 127 are dropped; with Transp 72, key 60 gives 132 and sends nothing.
    if (note > 127) return;
    FirePiano(note, Key_Piano_Module::MIDIVolume);
    // The channel is shown 1-based: MIDI_CH 0 reads "Play Chn: 1".
    Stat->setText(QStringLiteral("Play Chn: ") + QString::number(Key_Piano_Module::MIDI_CH + 1) +
                  QStringLiteral(" Key: ") + CaptionModule::KeyListCol(note) + QStringLiteral(" Vel: ") +
                  QString::number(Key_Piano_Module::MIDIVolume));
}

void VPianoWindow::GrandP_Key_OFF(int key) {
    const int64_t note = key + Transp;
    // A note-off (0x80 plus channel) with velocity 0, skipped under the same 127 limit as the
    // note-on.
    if (note <= 127) MIDI_Module::Send_CC(0x80 + Key_Piano_Module::MIDI_CH, int(note), 0);
}

void VPianoWindow::ModC11_ValueChanged() {
    Stat->setText(QStringLiteral("Modul: ") + QString::number(ModC11->Value));
    // 0xB0 is a control change; controller 1 is modulation, with the wheel's value as its data.
    MIDI_Module::Send_CC(0xB0 + Key_Piano_Module::MIDI_CH, 1, int(ModC11->Value));
}

void VPianoWindow::WheelC11_ValueChanged() {
    Stat->setText(QStringLiteral("Pitch: ") + QString::number(WheelC11->Value));
    // 0xE0 is pitch bend: 0 as the first data byte and the wheel's value as the second, so 64 is
    // centre.
    MIDI_Module::Send_CC(0xE0 + Key_Piano_Module::MIDI_CH, 0, int(WheelC11->Value));
}

void VPianoWindow::WheelC11_MouseUp() {
    // SetValue raises no ValueChanged, so the centring message is sent here directly.
    WheelC11->SetValue(64);
    MIDI_Module::Send_CC(0xE0 + Key_Piano_Module::MIDI_CH, 0, 64);
}

void VPianoWindow::LabelClicked(int which) {
    Adj = 0;  // the slider's reports while it is re-ranged change nothing
    switch (which) {
        case 1:
            Slid->setMinimum(0);
            // Channels 0 to 15, shown as 1 to 16.
            Slid->setMaximum(15);
            Slid->setValue(Key_Piano_Module::MIDI_CH);
            break;
        case 2:
            Slid->setMinimum(0);
            Slid->setMaximum(127);
            Slid->setValue(int(Key_Piano_Module::MIDIVolume));
            break;
        case 3:
            Slid->setMinimum(0);
            Slid->setMaximum(6);
            // Octave index 0 to 6, e.g. Transp 36 gives 3.
            Slid->setValue(int(Transp / 12));
            break;
        // An unknown label leaves Adj at 0 and the slider hidden.
        default: return;
    }
    Adj = which;
    Slid->show();
}

void VPianoWindow::Slid_ValueChanged(int value) {
    switch (Adj) {
        case 1:
            Key_Piano_Module::MIDI_CH = value;
            MIDIbox->setText(QStringLiteral("Chn. ") + QString::number(value + 1));
            break;
        case 2:
            Key_Piano_Module::MIDIVolume = value;
            LabVol->setText(QStringLiteral("Vel.") + QString::number(value));
            break;
        case 3:
            // Octave index 0 to 6 gives Transp 0 to 72, so every key moves by whole octaves.
            Transp = int64_t(value) * 12;
            LabOct->setText(QStringLiteral(" Oct + ") + QString::number(Transp / 12));
            break;
        default: break;
    }
}

void VPianoWindow::Slid_MouseExit() {
    Slid->hide();
    // Focus goes back to the window so computer keys reach keyPressEvent and the piano again.
    setFocus(Qt::OtherFocusReason);
}

// Re-read on each activation, so the labels show the module's current channel and velocity.
void VPianoWindow::Event_Activate() {
    LabVol->setText(QStringLiteral("Vel.") + QString::number(Key_Piano_Module::MIDIVolume));
    MIDIbox->setText(QStringLiteral("Chn. ") + QString::number(Key_Piano_Module::MIDI_CH + 1));
    setFocus(Qt::ActiveWindowFocusReason);
}

void VPianoWindow::ResizeMe() {
    // The piano takes all but 146 pixels. At width 900 it is 754 wide, the labels go to x 830 and
    // the slider to 878.
    GrandP->resize(width() - 146, GrandP->height());
    const int x = GrandP->x() + GrandP->width();
    for (QLabel* l : {MIDIbox, LabVol, LabOct}) l->move(x + 6, l->y());
    Slid->move(x + 54, Slid->y());
}

// Converts an absolute note to a key index: note 60 with Transp 36 is key 24.
void VPianoWindow::NoteON(int64_t note) { GrandP->PaintKeyDN(note - Transp, true); }
void VPianoWindow::NoteOFF(int64_t note) { GrandP->PaintKeyUP(note - Transp, true); }

void VPianoWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ResizeMe();
}

bool VPianoWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Event_Activate();
    // The base class still handles the activation.
    return PerformanceWindow::event(e);
}

bool VPianoWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Slid) {
        if (e->type() == QEvent::Leave) Slid_MouseExit();
        // The slider keeps all of its own events; only Leave is also watched.
        return false;
    }
    // The labels take the press so that the release comes to them; the release picks.
    if (e->type() == QEvent::MouseButtonPress) return true;
    if (e->type() == QEvent::MouseButtonRelease) {
        // Any other watched object gives 0, which LabelClicked ignores.
        LabelClicked(watched == MIDIbox ? 1 : watched == LabVol ? 2 : watched == LabOct ? 3 : 0);
        return true;
    }
    return false;
}

namespace VPiano {

VPianoWindow* VPiano() {
    // Shown only when created; later calls return it as it is.
    if (!g_vpiano.exists()) g_vpiano.get()->show();  // visible from its creation
    return g_vpiano.get();
}

bool exists() { return g_vpiano.exists(); }

void ShowPiano() {
    // First use: centred; later uses show it where it was.
    if (!g_vpiano.exists()) Declaration_Module::CenterWithSize(VPiano());
    g_vpiano.showInFront();
}

void NoteON(int64_t note) {
    // With no window there is nothing to draw on and nothing happens.
    if (VPianoWindow* w = g_vpiano.current()) w->NoteON(note);
}

void NoteOFF(int64_t note) {
    if (VPianoWindow* w = g_vpiano.current()) w->NoteOFF(note);
}

void destroyForTests() {
    g_vpiano.destroy();
    Key_Piano_Module::VPiano_Win = false;
}

}  // namespace VPiano
