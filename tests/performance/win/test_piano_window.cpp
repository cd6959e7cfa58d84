/*
 * Tests the on-screen piano on four levels: the canvas's hit zones and glissando drags, its
 * pixels, the pitch and modulation wheels, and the full window through a loopback MIDI device. The
 * window fixture routes the keyboard module's draw hooks to the window so both paths meet on one
 * canvas. TearDown destroys the window and restores channel 0 and velocity 100, which are static
 * state the tests change.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "midi/MidiFixture.h"
#include "performance/Key_Piano_Module.h"
#include "performance/win/GrandPiano_Class.h"
#include "performance/win/ParameterP.h"
#include "performance/win/VPiano.h"
#include "support/Gestures.h"
#include "ui/toolkit/Pictures.h"

namespace {

using LoopbackMidi::Device;
using miditest::hex;

using da1test::click;

// Records the key numbers of Key_ON and Key_OFF in the order they are raised. The lambdas capture
// this, so a Recorder must stay at one address while the canvas can emit.
struct Recorder {
    std::vector<int> on, off;
    explicit Recorder(GrandPiano_Class& c) {
        QObject::connect(&c, &GrandPiano_Class::Key_ON, [this](int k) { on.push_back(k); });
        QObject::connect(&c, &GrandPiano_Class::Key_OFF, [this](int k) { off.push_back(k); });
    }
};

}  // namespace

TEST(PianoCanvas, HitZonesFollowTheKeyLayout) {
    GrandPiano_Class piano;
    // The canvas repeats every 126 pixels, with 12 keys per octave. White keys are 18 pixels wide,
    // and black keys take the top 63 rows, so at x 10 row 62 is C sharp (1) and row 63 is C (0).
    piano.resize(744, 92);
    struct Case {
        int x, y, key;
    };
    const Case cases[] = {
        {0, 0, 0},     {10, 62, 1},   {10, 63, 0},   {20, 62, 1},   {20, 63, 2},   {22, 0, 2},
        {22, 91, 2},   {31, 10, 2},   {32, 10, 3},   {42, 10, 3},   {43, 10, 4},   {65, 10, 6},
        {125, 10, 11}, {126, 10, 12}, {136, 62, 13}, {1332, 80, 127}, {1350, 80, 129}, {-1, 10, -1},
    };
    // Hit testing is not clipped to the width. x 1332 and x 1350 still give 127 and 129 on a
    // 744-pixel canvas, and only a negative x gives -1.
    for (const Case& c : cases) EXPECT_EQ(piano.PianoZone(c.x, c.y), c.key) << c.x << "," << c.y;
}

TEST(PianoCanvas, DragAlongTheBlackKeysPlaysEachKeyOnceAndTheReleaseEndsThemAll) {
    GrandPiano_Class piano;
    piano.resize(744, 92);
    // DragMe turns on playing keys by dragging across them.
    piano.DragMe = true;
    toolkit::openTree(&piano);
    Recorder r(piano);
    // y 30 is in the black-key band, but x 5 lies left of C sharp, so the press hits C.
    ASSERT_TRUE(piano.simulatePress(5, 30));   // C
    piano.simulateMove(15, 30);                // C sharp
    piano.simulateMove(15, 40);                // straight down: nothing
    piano.simulateMove(25, 30);                // D
    piano.simulateMove(800, 30);               // beyond the edge: nothing
    piano.simulateMove(26, 30);                // back on D, still the last key: nothing
    piano.simulateMove(15, 30);                // back to C sharp, which is still pressed
    // Entering C sharp a second time raises Key_ON 1 again even though it is still down.
    EXPECT_EQ(r.on, (std::vector<int>{0, 1, 2, 1}));
    EXPECT_TRUE(r.off.empty());
    piano.simulateRelease(15, 30);
    // The release raises one Key_OFF for each key played, without repeating the C sharp that was
    // entered twice.
    EXPECT_EQ(r.off, (std::vector<int>{0, 1, 2}));
    // The last-key marker is cleared on release, so the next drag starts fresh.
    EXPECT_EQ(piano.xqx, -1);

    // A press on the key last drawn pressed raises nothing; its release still releases.
    piano.PaintKeyDN(40, true);
    r.on.clear();
    r.off.clear();
    // 126 * 3 + 54 + 4 = 436, which falls in the fourth white key of octave 3, F, and 3 * 12 + 5 =
    // 41.
    EXPECT_TRUE(piano.simulatePress(126 * 3 + 54 + 4, 80));  // F of octave 3 = key 41
    EXPECT_EQ(r.on, std::vector<int>{41});
    piano.simulateRelease(0, 0);
    // The mouse-up also releases key 40, which was only drawn pressed.
    EXPECT_EQ(r.off, (std::vector<int>{40, 41}));
    piano.PaintKeyDN(41, false);
    r.on.clear();
    // Key 41 is now the key last drawn pressed, so pressing it raises no Key_ON.
    piano.simulatePress(126 * 3 + 54 + 4, 80);
    EXPECT_TRUE(r.on.empty());
    piano.simulateRelease(0, 0);

    // Outside the control nothing is taken; odd key numbers change nothing.
    EXPECT_FALSE(piano.simulatePress(10, 96));
    piano.PaintKeyDN(128, true);
    piano.PaintKeyUP(-1, true);
    // Key numbers outside 0 to 127 leave every KON flag false.
    EXPECT_EQ(std::count(piano.KON.begin(), piano.KON.end(), true), 0);
}

TEST(PianoCanvas, A744PixelCanvasShowsKeys0To71) {
    GrandPiano_Class piano;
    piano.resize(744, 92);
    toolkit::openTree(&piano);
    piano.PaintKeyDN(71, false);
    const QImage shot = piano.grab().toImage();
    const QImage& down = _x_key_Bd::key_Bd();
    // Key 71 is the B of octave 5. That octave starts at 630 and its B at 630 + 6 * 18 = 738, so
    // only 6 pixels of B fit in 744, and pixel 741 is column 3 of the pressed-B picture.
    EXPECT_EQ(shot.pixel(741, 80), down.pixel(3, 80)) << "key 71 (B) shows its first pixels pressed";
    EXPECT_EQ(_x_key_Cu::key_Cu().size(), QSize(18, 92));
    EXPECT_EQ(_x_key_Su::key_Su().size(), QSize(11, 63));
}

TEST(Wheels, DragsFollowTheSlotAndRaiseOnlyNewValues) {
    ParameterP pitch(ParameterP::kPitch), mod(ParameterP::kModulation);
    toolkit::openTree(&pitch);
    toolkit::openTree(&mod);
    // The wheel takes the size of its slot picture.
    EXPECT_EQ(pitch.size(), _x_SliderVBlue::SliderVBlue().size());
    EXPECT_EQ(pitch.Value, 64);
    EXPECT_EQ(mod.Value, 0);
    // travel is the number of pixels the thumb can move.
    const int travel = pitch.height() - _x_ThumbBlue::ThumbBlue().height();
    EXPECT_GT(travel, 0);
    // Value maps to thumbTop as (127 - Value) / (127 / travel), so 127 is at the top and 0 at the
    // bottom (travel).
    EXPECT_EQ(pitch.thumbTop(), int(float(127 - 64) / (127.0f / float(travel))));
    EXPECT_EQ(mod.thumbTop(), travel);

    int pitchChanges = 0, modChanges = 0, ups = 0;
    QObject::connect(&pitch, &ParameterP::ValueChanged, [&] { ++pitchChanges; });
    QObject::connect(&mod, &ParameterP::ValueChanged, [&] { ++modChanges; });
    QObject::connect(&pitch, &ParameterP::MouseUp, [&] { ++ups; });

    // A press and release without moving changes nothing.
    ASSERT_TRUE(pitch.simulatePress(5, 40));
    // A press and release without moving raises only MouseUp.
    pitch.simulateRelease(5, 40);
    EXPECT_EQ(pitchChanges, 0);
    EXPECT_EQ(ups, 1);

    // The modulation wheel's first drag reports even the value it opened with.
    ASSERT_TRUE(mod.simulatePress(5, 80));
    // y 400 is past the bottom and clamps to 0. This is the value the wheel already had, yet the
    // first drag reports it once.
    mod.simulateMove(5, 400);
    EXPECT_EQ(mod.Value, 0);
    EXPECT_EQ(modChanges, 1);
    mod.simulateMove(5, 401);
    EXPECT_EQ(modChanges, 1) << "no new value, no report";
    // A point far above the slot clamps to 127.
    mod.simulateMove(5, -300);
    EXPECT_EQ(mod.Value, 127);
    mod.simulateMove(5, 10);
    EXPECT_EQ(modChanges, 2) << "10 pixels below the top is still the top";
    mod.simulateMove(5, 11);
    // The slot starts 10 pixels down, so the value is 127 - floor((y - 10) * 127 / travel), and at
    // y 11 one pixel's worth is taken off.
    EXPECT_EQ(mod.Value, 127 - int(std::floor(1 * (127.0f / float(travel)))));
    mod.simulateRelease(5, 11);

    // A pitch drag that lands on 64 reports nothing: the wheel drew 64 already.
    const int at64 = 10 + int(std::ceil(63 / (127.0f / float(travel))));
    pitch.simulatePress(5, at64);
    pitch.simulateMove(5, at64 + 1);
    pitch.simulateMove(5, at64);
    EXPECT_EQ(pitch.Value, 64);
    pitch.simulateRelease(5, at64);

    // Mouse wheel and keys do not move a wheel; SetValue never reports.
    EXPECT_FALSE(mod.simulateWheel(5, 40, 0, 3));
    const int before = modChanges;
    mod.SetValue(-5);
    // An out-of-range SetValue leaves the drawing where the last drag put it.
    EXPECT_EQ(mod.drawnValue(), 127 - int(std::floor(1 * (127.0f / float(travel)))));
    mod.SetValue(20);
    // SetValue never raises ValueChanged, even for a value in range.
    EXPECT_EQ(modChanges, before);
}

namespace {

class PianoWindow : public miditest::MidiTest {
protected:
    Device synth{QStringLiteral("vavede da-1")};
    void SetUp() override {
        MidiTest::SetUp();
        Key_Piano_Module::MIDIVolume = 100;
        Key_Piano_Module::octave = 60;
        // The keyboard module's draw hooks go to the window, so its notes appear on the same
        // canvas the mouse plays.
        Key_Piano_Module::VPianoNoteON = [](int n) { VPiano::NoteON(n); };
        Key_Piano_Module::VPianoNoteOFF = [](int n) { VPiano::NoteOFF(n); };
        startWith(synth);
        synth.received.clear();
    }
    void TearDown() override {
        // The window is a singleton, and destroying it lets the next test see a first opening.
        VPiano::destroyForTests();
        Key_Piano_Module::VPianoNoteON.reset();
        Key_Piano_Module::VPianoNoteOFF.reset();
        Key_Piano_Module::resetHeld();
        // The slider test sets channel 16, so channel 0 is put back here.
        Key_Piano_Module::MIDI_CH = 0;
        Key_Piano_Module::MIDIVolume = 100;
        MidiTest::TearDown();
    }
};

}  // namespace

// The first ShowPiano creates the window and sets VPiano_Win.
TEST_F(PianoWindow, FirstUseOpensWithItsLabelsAndKeyZeroPlaysNote36) {
    EXPECT_FALSE(Key_Piano_Module::VPiano_Win);
    VPiano::ShowPiano();
    VPianoWindow* w = VPiano::VPiano();
    EXPECT_TRUE(Key_Piano_Module::VPiano_Win);
    EXPECT_EQ(w->windowTitle(), "V-Piano");
    EXPECT_EQ(w->Stat->text(), "-");
    // Octave 3 is a transposition of 3 * 12 = 36, which is why key 0 plays note 36.
    EXPECT_EQ(w->LabOct->text(), " Oct + 3");
    EXPECT_EQ(w->MIDIbox->text(), "Chn. 1");
    EXPECT_EQ(w->LabVol->text(), "Vel.100");
    EXPECT_TRUE(synth.received.empty()) << "opening sends nothing";

    ASSERT_TRUE(w->GrandP->simulatePress(3, 80));
    // 90 24 64: note-on on channel 1 for note 36 at velocity 100. The status shows C3 because 36 /
    // 12 = 3.
    EXPECT_EQ(synth.received, std::vector<QByteArray>{hex("902464")});
    EXPECT_EQ(w->Stat->text(), "Play Chn: 1 Key: C3 Vel: 100");
    w->GrandP->simulateRelease(3, 80);
    // The mouse note-off carries velocity 0, unlike the keyboard module's note-off.
    EXPECT_EQ(synth.received.back(), hex("802400"));

    // A plain click on the pitch wheel centres it and keeps the status line.
    synth.received.clear();
    w->WheelC11->simulatePress(5, 40);
    w->WheelC11->simulateRelease(5, 40);
    // E0 00 40 is pitch bend with value 64 as its high byte, the centre.
    EXPECT_EQ(synth.received, std::vector<QByteArray>{hex("E00040")});
    EXPECT_EQ(w->Stat->text(), "Play Chn: 1 Key: C3 Vel: 100");

    // Wheels: modulation stays, pitch goes back to 64 on release.
    synth.received.clear();
    w->ModC11->simulatePress(5, 40);
    w->ModC11->simulateMove(5, -100);
    w->ModC11->simulateRelease(5, -100);
    w->WheelC11->simulatePress(5, 40);
    w->WheelC11->simulateMove(5, 200);
    w->WheelC11->simulateRelease(5, 200);
    // A drag to the top sends modulation controller 1 at 127. A pitch drag to the bottom sends
    // bend 0, and the release sends 64 again.
    EXPECT_EQ(synth.received, (std::vector<QByteArray>{hex("B0017F"), hex("E00000"), hex("E00040")}));
    // The status shows the dragged pitch, not the centred value sent on release.
    EXPECT_EQ(w->Stat->text(), "Pitch: 0");
    EXPECT_EQ(w->ModC11->Value, 127);
    EXPECT_EQ(w->WheelC11->Value, 64);
}

TEST_F(PianoWindow, TheSliderSetsChannelVelocityAndOctave) {
    VPianoWindow* w = VPiano::VPiano();
    // Clicking the channel label shows the shared slider ranged 0 to 15.
    click(w->MIDIbox);
    ASSERT_TRUE(w->Slid->isVisibleTo(w));
    EXPECT_EQ(w->Slid->maximum(), 15);
    w->Slid->setValue(15);
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 15);
    // The label shows channel + 1.
    EXPECT_EQ(w->MIDIbox->text(), "Chn. 16");
    click(w->LabVol);
    EXPECT_EQ(w->Slid->maximum(), 127);
    EXPECT_EQ(w->Slid->value(), 100);
    // Re-ranging the slider for velocity does not write its value back into the channel.
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 15) << "re-ranging the slider changes nothing";
    w->Slid->setValue(0);
    EXPECT_EQ(w->LabVol->text(), "Vel.0");
    click(w->LabOct);
    EXPECT_EQ(w->Slid->value(), 3);
    w->Slid->setValue(6);
    // Transp is 12 per octave step: 6 * 12 = 72.
    EXPECT_EQ(w->Transp, 72);
    EXPECT_EQ(w->LabOct->text(), " Oct + 6");
    QEvent leave(QEvent::Leave);
    // Leaving the slider hides it again.
    QApplication::sendEvent(w->Slid, &leave);
    EXPECT_FALSE(w->Slid->isVisibleTo(w));

    synth.received.clear();
    w->GrandP->simulatePress(3, 80);  // key 0 = note 72, velocity 0, channel 16
    w->GrandP->simulateRelease(3, 80);
    // Key 0 + 72 = note 72 (0x48), on channel 16 (status 9F/8F) at velocity 0.
    EXPECT_EQ(synth.received, (std::vector<QByteArray>{hex("9F4800"), hex("8F4800")}));
    synth.received.clear();
    const QString before = w->Stat->text();
    // 126 * 4 + 86 = 590 in the black-key band is key 4 * 12 + 8 = 56, and 72 + 56 = 128 is above
    // the MIDI range.
    w->GrandP->simulatePress(126 * 4 + 86, 30);  // key 56: note 128
    EXPECT_TRUE(synth.received.empty());
    EXPECT_EQ(w->Stat->text(), before) << "a key above note 127 sends nothing and keeps the status";
    w->GrandP->simulateMove(126 * 4 + 75, 80);  // key 55: note 127
    w->GrandP->simulateRelease(0, 0);
    // x 579 is the G of octave 4 (key 55), and 72 + 55 = 127 sounds. The release ends only that
    // note.
    EXPECT_EQ(synth.received, (std::vector<QByteArray>{hex("9F7F00"), hex("8F7F00")}));
}

TEST_F(PianoWindow, NotesFromElsewhereAreDrawnAndReleasedByTheNextMouseUp) {
    VPianoWindow* w = VPiano::VPiano();
    Key_Piano_Module::PlayNoteON(QStringLiteral("z"));  // note 60 = key 24
    // Note 60 minus the window's 36 is key 24.
    EXPECT_TRUE(w->GrandP->KON[24]);
    Key_Piano_Module::PlayNoteOff('z');
    EXPECT_FALSE(w->GrandP->KON[24]);
    Key_Piano_Module::ShowIncomingNote(0x90, 40, 99);  // held on the controller keyboard
    // Note 20 is below the window's lowest note 36, so it maps to no key.
    Key_Piano_Module::ShowIncomingNote(0x90, 20, 99);  // below the keyboard: nothing drawn
    EXPECT_TRUE(w->GrandP->KON[4]);
    synth.received.clear();
    w->GrandP->simulatePress(3, 80);
    w->GrandP->simulateRelease(3, 80);
    // The mouse-up also sends note-off 0x28 for the incoming note 40 still drawn on key 4.
    EXPECT_EQ(synth.received, (std::vector<QByteArray>{hex("902464"), hex("802400"), hex("802800")}));
}

TEST_F(PianoWindow, WidthMovesTheLabelsAndClosingOnlyHides) {
    VPianoWindow* w = VPiano::VPiano();
    w->resize(200, 120);
    // The canvas width is the window width minus 146: 200 gives 54, and 1480 gives 1334.
    EXPECT_EQ(w->GrandP->width(), 54);
    // The labels sit 70 pixels from the right edge.
    EXPECT_EQ(w->MIDIbox->x(), 130);
    EXPECT_EQ(w->LabOct->x(), 130);
    EXPECT_EQ(w->Slid->x(), 178);
    w->resize(1480, 120);
    EXPECT_EQ(w->GrandP->width(), 1334);
    w->resize(100, 300);
    // 200 by 120 is the smallest size, and the height stays 120.
    EXPECT_EQ(w->size(), QSize(200, 120));
    w->resize(900, 120);
    // A screenshot is saved only when DA1_SCREENSHOTS names a folder.
    if (const QByteArray dir = qgetenv("DA1_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + "/vpiano.png");

    w->Stat->setText(QStringLiteral("kept"));
    w->close();
    EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(VPiano::exists());
    VPiano::ShowPiano();
    // ShowPiano reuses the hidden window, which keeps its status text.
    EXPECT_EQ(VPiano::VPiano(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Stat->text(), "kept");

    // Keys typed on the window play the computer-keyboard piano.
    synth.received.clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(w, &key);
    EXPECT_TRUE(key.isAccepted());
    // x is semitone 2 above the module's base 60, giving note 62 (0x3E). Typed keys use the
    // keyboard module's octave, not the window's Transp.
    EXPECT_EQ(synth.received, std::vector<QByteArray>{hex("903E64")});
}
