/*
 * Tests the computer-keyboard piano module against a loopback MIDI device. Note keys send note-on
 * and note-off messages. The octave and velocity keys change the module's static base note and
 * velocity, and report each change through the ShowStatus hook. Space silences all sixteen
 * channels. The drawing hooks mirror notes on the on-screen piano. The module keeps its settings
 * and held keys in static state, so SetUp installs hooks that record into this fixture and
 * TearDown removes them and puts the base note, velocity and held keys back for the next test.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "midi/MidiFixture.h"
#include "performance/CaptionModule.h"
#include "performance/Key_Piano_Module.h"

namespace {

using LoopbackMidi::Device;
using miditest::hex;

class KeyPiano : public miditest::MidiTest {
protected:
    // Loopback device whose received list collects every message the module sends to it, in order.
    Device synth{QStringLiteral("vavede da-1")};
    QStringList shown;
    std::vector<int> drawnOn, drawnOff;

    void SetUp() override {
        MidiTest::SetUp();
        // The expected messages below assume base note 60 and velocity 100.
        Key_Piano_Module::octave = 60;
        Key_Piano_Module::MIDIVolume = 100;
        Key_Piano_Module::ShowStatus = [this](const QString& t) { shown << t; };
        Key_Piano_Module::VPianoNoteON = [this](int n) { drawnOn.push_back(n); };
        Key_Piano_Module::VPianoNoteOFF = [this](int n) { drawnOff.push_back(n); };
        startWith(synth);
        // Anything sent while starting is dropped, so each test sees only its own traffic.
        synth.received.clear();
    }
    void TearDown() override {
        Key_Piano_Module::ShowStatus.reset();
        Key_Piano_Module::VPianoNoteON.reset();
        Key_Piano_Module::VPianoNoteOFF.reset();
        // Held-key marks would otherwise carry into the next test, where a held key ignores its
        // note-on and a stale mark can send a stray note-off.
        Key_Piano_Module::resetHeld();
        Key_Piano_Module::octave = 60;
        Key_Piano_Module::MIDIVolume = 100;
        MidiTest::TearDown();
    }
    static void press(const char* key) { Key_Piano_Module::PlayNoteON(QString::fromLatin1(key)); }
    // Builds a three-byte message; msg(0x9F, 62, 100) is a note-on on channel 16 for note 62 at
    // velocity 100.
    static QByteArray msg(int a, int b, int c) {
        QByteArray m;
        m.append(char(a)).append(char(b)).append(char(c));
        return m;
    }
};

}  // namespace

TEST_F(KeyPiano, EachNoteKeyPlaysItsSemitoneOnTheSystemChannel) {
    // The string is indexed by semitone, so key 'z' is offset 0 and key 'm' is offset 11 above the
    // base note.
    const char* keys = "zsxdcvgbhnjm";
    for (int channel : {0, 15}) {
        Key_Piano_Module::MIDI_CH = channel;
        for (int semi = 0; semi < 12; ++semi) {
            synth.received.clear();
            const char key[2] = {keys[semi], 0};
            press(key);
            press(key);  // the system repeats a held key: still one note-on
            // The status byte is 0x90 plus the channel (0x9F for channel 15), the note is the base
            // note plus the semitone, and the velocity is MIDIVolume.
            ASSERT_EQ(synth.received, std::vector<QByteArray>{msg(0x90 + channel, 60 + semi, 100)}) << key;
            synth.received.clear();
            // PlayNoteOff takes a char, while PlayNoteON takes the text of the key.
            Key_Piano_Module::PlayNoteOff(keys[semi]);
            // The note-off repeats the note-on's velocity of 100 instead of sending 0.
            EXPECT_EQ(synth.received, std::vector<QByteArray>{msg(0x80 + channel, 60 + semi, 100)}) << key;
        }
    }
}

TEST_F(KeyPiano, CapitalsAndOtherKeysDoNothing) {
    // The octave and velocity keys react only in lower case, so 'O', 'P', 'I' and 'U' fall through
    // with the other keys.
    for (const char* k : {"Z", "S", "M", "O", "P", "I", "U", "a", "1", "\t"}) press(k);
    press("");
    EXPECT_TRUE(synth.received.empty());
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(Key_Piano_Module::octave, 60);
    EXPECT_EQ(Key_Piano_Module::MIDIVolume, 100);
}

TEST_F(KeyPiano, OctaveAndVelocityKeysStopAtTheirLimitsAndShowTheValueEachTime) {
    struct Case {
        const char* key;
        int presses;
        QString last;
        int64_t octave;
        int64_t velocity;
    };
    // Octave keys move the base by 12 and the velocity keys move it by 5. The status shows base/12
    // - 2, so 'o' pressed five times goes 60, 48, 36, 24, 12, 0 and shows "Octave -2", and base
    // 120 shows 8. Twenty presses of 'u' bring 100 down to exactly 0.
    const Case cases[] = {
        {"o", 5, "Octave -2", 0, 100},
        {"o", 7, "Octave -2", 0, 100},
        {"p", 5, "Octave 8", 120, 100},
        {"p", 6, "Octave 8", 120, 100},
        {"i", 5, "Note Velocity: 125", 60, 125},
        {"u", 20, "Note Velocity: 0", 60, 0},
        {"u", 1, "Note Velocity: 95", 60, 95},
    };
    for (const Case& c : cases) {
        Key_Piano_Module::octave = 60;
        Key_Piano_Module::MIDIVolume = 100;
        shown.clear();
        for (int i = 0; i < c.presses; ++i) press(c.key);
        // A status line appears for every press, including presses that hit the limit and change
        // nothing.
        EXPECT_EQ(shown.size(), c.presses) << c.key;
        EXPECT_EQ(shown.back(), c.last) << c.key << c.presses;
        EXPECT_EQ(Key_Piano_Module::octave, c.octave) << c.key;
        EXPECT_EQ(Key_Piano_Module::MIDIVolume, c.velocity) << c.key;
    }
    // Base note 60 shows octave 3 though its name is C5.
    Key_Piano_Module::octave = 72;
    press("o");
    EXPECT_EQ(shown.back(), "Octave 3");
    // The status octave and the note-name octave use different numbering for the same note.
    EXPECT_EQ(CaptionModule::KeyListCol(60), "C5");
    EXPECT_TRUE(synth.received.empty());

    // Velocity 0 is allowed and sent.
    Key_Piano_Module::MIDIVolume = 0;
    press("z");
    EXPECT_EQ(synth.received, std::vector<QByteArray>{msg(0x90, 60, 0)});
}

TEST_F(KeyPiano, AtBase120OnlyTheNotesUpTo127Play) {
    // With base 120, z through b (120 to 127) can sound, but h, n, j and m would be 128 to 131 and
    // send nothing.
    Key_Piano_Module::octave = 120;
    for (const char* k : {"h", "n", "j", "m"}) press(k);
    EXPECT_TRUE(synth.received.empty());
    EXPECT_EQ(Key_Piano_Module::notes['h'], 0) << "a silent key is not marked held";
    for (const char* k : {"z", "b"}) press(k);
    // 'b' is semitone 7, so 120 + 7 = 127, the highest MIDI note.
    EXPECT_EQ(synth.received, (std::vector<QByteArray>{msg(0x90, 120, 100), msg(0x90, 127, 100)}));
}

TEST_F(KeyPiano, SpaceSilencesEveryChannelAndHeldKeysStillEndTheirNotes) {
    press("z");
    synth.received.clear();
    press(" ");
    std::vector<QByteArray> expected;
    // Controller 0x7B (All Notes Off) with value 0 on each status byte from 0xB0 to 0xBF.
    for (int ch = 0; ch < 16; ++ch) expected.push_back(msg(0xB0 + ch, 0x7B, 0));
    EXPECT_EQ(synth.received, expected);
    synth.received.clear();
    // Space leaves the held mark on 'z', so its key-up still sends the note-off.
    Key_Piano_Module::PlayNoteOff('z');
    EXPECT_EQ(synth.received, std::vector<QByteArray>{msg(0x80, 60, 100)});
}

TEST_F(KeyPiano, ANoteOffEndsTheNoteAndChannelItsNoteOnUsed) {
    // Octave and channel change while z and x are held: no note may stick.
    Key_Piano_Module::MIDI_CH = 2;
    press("z");
    press("p");
    Key_Piano_Module::MIDI_CH = 9;
    press("x");
    synth.received.clear();
    Key_Piano_Module::PlayNoteOff('z');
    Key_Piano_Module::PlayNoteOff('x');
    Key_Piano_Module::PlayNoteOff('x');  // already ended: nothing more
    // 'z' sounded note 60 on channel 2 (0x82). 'p' then raised the base to 72, so 'x' sounded 72 +
    // 2 = 74 on channel 9 (0x89). Each note-off uses the values stored at its note-on and ignores
    // the current settings.
    EXPECT_EQ(synth.received, (std::vector<QByteArray>{msg(0x82, 60, 100), msg(0x89, 74, 100)}));
}

TEST_F(KeyPiano, NotesAreDrawnOnTheOnScreenPianoOnceItExists) {
    press("z");
    Key_Piano_Module::PlayNoteOff('z');
    EXPECT_TRUE(drawnOn.empty());
    // The draw hooks are called only once VPiano_Win is set.
    Key_Piano_Module::VPiano_Win = true;
    press("s");
    Key_Piano_Module::PlayNoteOff('s');
    EXPECT_EQ(drawnOn, std::vector<int>{61});
    EXPECT_EQ(drawnOff, std::vector<int>{61});
    // Incoming notes: only the editor's channel; velocity 0 is a release.
    Key_Piano_Module::ShowIncomingNote(0x90, 40, 90);
    // A note-on for channel 2 is not drawn.
    Key_Piano_Module::ShowIncomingNote(0x91, 41, 90);
    // A 0x90 with velocity 0 is drawn as a release of note 40.
    Key_Piano_Module::ShowIncomingNote(0x90, 40, 0);
    Key_Piano_Module::ShowIncomingNote(0x80, 42, 64);
    // A controller message is drawn neither way.
    Key_Piano_Module::ShowIncomingNote(0xB0, 43, 64);
    EXPECT_EQ(drawnOn, (std::vector<int>{61, 40}));
    EXPECT_EQ(drawnOff, (std::vector<int>{61, 40, 42}));
}
