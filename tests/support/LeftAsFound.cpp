/*
 * Restores, between tests, the MIDI port numbers, port names and counts, MIDI flags, keyboard
 * channel, velocity, octave and seam state that a test may change. As a gtest listener, it
 * snapshots these values at each test's start and puts them back at its end. It also releases held
 * keys and drops outstanding edit-buffer requests. Scope does the same for a single block.
 */
#include "support/LeftAsFound.h"

#include <array>

#include "core/Declarations.h"
#include "core/KeyPianoSettings.h"
#include "midi/EditBufferRequests.h"
#include "midi/KeyState.h"
#include "midi/MIDI_Module.h"
#include "performance/Key_Piano_Module.h"
#include "platform/Seam.h"

namespace da1test {

// Every member captures the current global value in its default initializer, so constructing a
// Saved is the snapshot.
struct LeftAsFound::Saved {
    seams::Snapshot seams;
    int inNumber = MIDI_Module::MIDI_IN_NUMBER, outNumber = MIDI_Module::MIDI_OUT_NUMBER,
        kbdNumber = MIDI_Module::MIDI_KBD_NUMBER;
    QString inName = MIDI_Module::MIDI_IN_STRING, outName = MIDI_Module::MIDI_OUT_STRING,
            kbdName = MIDI_Module::MIDI_KBD_STRING;
    int inCount = MIDI_Module::MIDIPORT_IN_COUNT, outCount = MIDI_Module::MIDIPORT_OUT_COUNT;
    std::array<QString, MIDI_Module::kMaxPorts + 1> inPorts = MIDI_Module::MIDIPORT_IN_NAME,
                                                    outPorts = MIDI_Module::MIDIPORT_OUT_NAME;
    bool clockOn = MIDI_Module::ClockOn, realTime = MIDI_Module::RealTmCnt, sysex = MIDI_Module::VsysexOn,
         ccMap = MIDI_Module::CCMapActive, macx = Declarations::MACX, xp = Declarations::XP_ON;
    int channel = Key_Piano_Module::MIDI_CH;
    int64_t velocity = Key_Piano_Module::MIDIVolume, octave = Key_Piano_Module::octave;

    // Seams are restored first, then each global is set back from its captured copy.
    void restore() const {
        seams.restore();
        MIDI_Module::MIDI_IN_NUMBER = inNumber;
        MIDI_Module::MIDI_OUT_NUMBER = outNumber;
        MIDI_Module::MIDI_KBD_NUMBER = kbdNumber;
        MIDI_Module::MIDI_IN_STRING = inName;
        MIDI_Module::MIDI_OUT_STRING = outName;
        MIDI_Module::MIDI_KBD_STRING = kbdName;
        MIDI_Module::MIDIPORT_IN_COUNT = inCount;
        MIDI_Module::MIDIPORT_OUT_COUNT = outCount;
        MIDI_Module::MIDIPORT_IN_NAME = inPorts;
        MIDI_Module::MIDIPORT_OUT_NAME = outPorts;
        MIDI_Module::ClockOn = clockOn;
        MIDI_Module::RealTmCnt = realTime;
        MIDI_Module::VsysexOn = sysex;
        MIDI_Module::CCMapActive = ccMap;
        Declarations::MACX = macx;
        Declarations::XP_ON = xp;
        Key_Piano_Module::MIDI_CH = channel;
        Key_Piano_Module::MIDIVolume = velocity;
        Key_Piano_Module::octave = octave;
    }
};

LeftAsFound::LeftAsFound() = default;
LeftAsFound::~LeftAsFound() = default;

// gtest's listener list takes ownership of the appended instance.
void LeftAsFound::install() { ::testing::UnitTest::GetInstance()->listeners().Append(new LeftAsFound); }

void LeftAsFound::OnTestStart(const ::testing::TestInfo&) { save(); }

void LeftAsFound::OnTestEnd(const ::testing::TestInfo&) { putBack(); }

void LeftAsFound::save() { m_saved = std::make_unique<Saved>(); }

// m_saved is reset after use, so a second putBack without a new save restores nothing; the key and
// request clearing still runs.
void LeftAsFound::putBack() {
    if (m_saved) m_saved->restore();
    m_saved.reset();
    // The program starts with no key held; a key a test left down would swallow the
    // next test's first press of it.
    Key_Piano_Module::resetHeld();
    KeyState::releaseAll();
    // Nor with a request outstanding: its later changes would go onto the next test's dumps.
    EditBufferRequests::clear();
}

// Scope owns its own instance, separate from the installed listener, and restores when the block
// ends.
LeftAsFound::Scope::Scope() : m_kept(std::make_unique<LeftAsFound>()) { m_kept->save(); }

LeftAsFound::Scope::~Scope() { m_kept->putBack(); }

}  // namespace da1test
