/*
 * Exercises MIDI start-up, shutdown, port listing and the device search against the loopback bus,
 * on both the packet-style back end (Declarations::MACX true) and the device-style one. Tests
 * write a ten-entry settings file and call MIDI_Module::StartMIDI or the fixture's startWith. They
 * then check the module-wide globals (port counts, chosen row numbers and names, switches) and the
 * timers and status fields of the MIDI_IO_Core singleton. Each Device lists a loopback port while
 * it exists, so creation order fixes the row numbers and destroying one unplugs it.
 * da1test::stopMidi writes the settings back, returning false when the file cannot be written, and
 * readSettings reads them for checking.
 */
#include <QDir>
#include <QFile>
#include <cstring>

#include "support/MidiStop.h"
#include "midi/MidiFixture.h"

using miditest::hex;
using miditest::MidiTest;
using LoopbackMidi::Device;

namespace {

// Overwrites the file StartMIDI reads, entries joined by newlines with none at the end. As these
// tests use it, entry 0 is the input row, entries 3 to 5 the input, keyboard and output names, and
// entry 7 the real-time switch. ASSERT_TRUE in a void helper only leaves the helper, so a failed
// open lets the calling test go on.
void writeSettings(const QStringList& lines) {
    QFile f(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lines.join(QLatin1Char('\n')).toUtf8());
}

// An unreadable file gives an empty list, so callers using value(3) get an empty string instead of
// an out-of-range read. One empty last element, left by a final newline, is dropped so a ten-line
// file gives exactly ten entries.
QStringList readSettings() {
    QFile f(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

using Backends = MidiTest;

// Devices a and b are both listed as "Maker:Port". keys is built input-only, so inputs are rows
// a=0, b=1, keys=2 and outputs are rows a=0, b=1.
TEST_F(Backends, StartupOpensSavedPortsByNameIgnoringCaseLastOneWins) {
    Device a(QStringLiteral("Port"), QStringLiteral("Maker"));
    Device b(QStringLiteral("Port"), QStringLiteral("Maker"));
    Device keys(QStringLiteral("Keys"), QStringLiteral("Maker"), true, false);
    writeSettings({"5", "5", "5", "MAKER:PORT", "maker:keys", "Maker:Port", "on", "off", "on", "off"});
    MIDI_Module::StartMIDI();
    using namespace MIDI_Module;
    // The saved input "MAKER:PORT" matches rows 0 and 1 once case is ignored. The saved keyboard
    // "maker:keys" matches row 2, and the stored names take the spelling of the listing, not of
    // the file.
    EXPECT_EQ(MIDIPORT_IN_COUNT, 3);
    EXPECT_EQ(MIDIPORT_OUT_COUNT, 2);
    EXPECT_EQ(MIDI_IN_NUMBER, 1);  // the later of two equal names
    EXPECT_EQ(MIDI_OUT_NUMBER, 1);
    EXPECT_EQ(MIDI_KBD_NUMBER, 2);
    EXPECT_EQ(MIDI_IN_STRING, QStringLiteral("Maker:Port"));  // as listed
    EXPECT_EQ(MIDI_KBD_STRING, QStringLiteral("Maker:Keys"));
    EXPECT_TRUE(ClockOn);
    EXPECT_FALSE(RealTmCnt);
    EXPECT_TRUE(VsysexOn);
    // The device-search timer runs after start-up even though every saved port was found and
    // opened.
    EXPECT_TRUE(MIDI_IO_Core::instance().SearchForIF.isActive());

    // Only row 1 (b) feeds the parser. a's message differs in its last byte and PAR_MSB stays 0,
    // so a was not heard.
    b.send(hex("B06300"));
    a.send(hex("B06301"));  // not the chosen port
    EXPECT_EQ(MIDI_Module::PAR_MSB, 0);
}

// With nothing listed, the saved names cannot be matched but are kept in memory and written back
// by stopMidi, while the input row is saved as -1. Entries 4 and 7 are blank: the keyboard name
// stays blank, and the real-time switch turns on.
TEST_F(Backends, AbsentSavedPortKeepsItsNameThroughTheRun) {
    writeSettings({"0", "0", "0", "gone:in", "", "gone:out", "off", "", "off", "off"});
    MIDI_Module::StartMIDI();
    EXPECT_EQ(MIDI_Module::MIDIPORT_IN_COUNT, 0);
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, -1);
    EXPECT_TRUE(MIDI_IO_Core::instance().SearchForIF.isActive());
    da1test::stopMidi();
    const QStringList saved = readSettings();
    ASSERT_EQ(saved.size(), 10);
    EXPECT_EQ(saved[0], "-1");
    EXPECT_EQ(saved[3], "gone:in");
    EXPECT_EQ(saved[5], "gone:out");
    EXPECT_EQ(saved[7], "on");  // real-time update is on unless the line says off
}

// Listed names are "model:port", extended with ":external" when one of the port's connection ids
// resolves on the bus.
TEST_F(Backends, DisplayNamesFollowModelNameAndConnectedDevice) {
    Device plain(QStringLiteral("Port A"), QStringLiteral("Box"));
    Device linked(QStringLiteral("Port B"), QStringLiteral("Box"));
    // The ids are packed as raw int32 values. The two bytes appended after them are too short to
    // form another id, and only 99 resolves, giving the third name part "Synth".
    int32_t ids[] = {0, 77, 99};  // 0 is passed over, 77 resolves to nothing
    linked.connectionIds = QByteArray(reinterpret_cast<const char*>(ids), sizeof ids) + QByteArray("\x01\x02", 2);
    LoopbackMidi::Bus::instance().externalObjects[99] = QStringLiteral("Synth");
    MIDI_Module::StartMIDI();
    // MIDIPORT_IN_NAME is indexed from 1 here: entry 1 is the first listed port, as entry 128 is
    // the 128th in the next test.
    EXPECT_EQ(MIDI_Module::MIDIPORT_IN_NAME[1], QStringLiteral("Box:Port A"));
    EXPECT_EQ(MIDI_Module::MIDIPORT_IN_NAME[2], QStringLiteral("Box:Port B:Synth"));
    // realSObjects[1], the second listed source, records the id that resolved, not the 0 or the 77
    // before it.
    EXPECT_EQ(MIDI_OSX_Module::realSObjects[1].id, 99);
}

// 130 ports exist but the listing stops at 128, so rows 128 and 129 are never listed. A
// one-argument Device uses its name as the model too, hence "p127:p127".
TEST_F(Backends, ListingKeepsAtMost128PortsAndActivationsStayInBounds) {
    std::vector<std::unique_ptr<Device>> many;
    for (int i = 0; i < 130; ++i) many.push_back(std::make_unique<Device>(QStringLiteral("p%1").arg(i)));
    MIDI_Module::StartMIDI();
    EXPECT_EQ(MIDI_Module::MIDIPORT_IN_COUNT, 128);
    EXPECT_EQ(MIDI_Module::MIDIPORT_IN_NAME[128], QStringLiteral("p127:p127"));
    // Row 129 is past the listed rows. Activation must then open no source, leaving currentSource
    // false.
    MIDI_Module::MIDI_IN_NUMBER = 129;
    MIDI_OSX_Module::MIDI_IN_OSX_ACTIVATE();
    EXPECT_FALSE(MIDI_OSX_Module::currentSource);
    EXPECT_EQ(MIDI_IO_Core::instance().DeviceList_Changed(), false);
}

// startWith(synth) makes synth input row 0, and keys is row 1.
TEST_F(Backends, InstrumentInputIsNeverTheKeyboardPortToo) {
    Device synth(QStringLiteral("vavede da-1"));
    Device keys(QStringLiteral("keys"));
    startWith(synth);
    // Keyboard row 0 equals the instrument input, so activation refuses it. Row 1 then opens.
    MIDI_Module::MIDI_KBD_NUMBER = 0;  // the instrument's own input
    MIDI_OSX_Module::MIDI_KBD_OSX_ACTIVATE();
    EXPECT_FALSE(MIDI_OSX_Module::KeyboardOpen());
    MIDI_Module::MIDI_KBD_NUMBER = 1;
    MIDI_OSX_Module::MIDI_KBD_OSX_ACTIVATE();
    EXPECT_TRUE(MIDI_OSX_Module::KeyboardOpen());
    // Moving the instrument input onto the keyboard's row closes the keyboard. Otherwise a note
    // from keys would be passed thru straight back to synth.
    MIDI_Module::MIDI_IN_NUMBER = 1;  // the instrument input moves onto the keyboard's port
    MIDI_OSX_Module::MIDI_IN_OSX_ACTIVATE();
    EXPECT_FALSE(MIDI_OSX_Module::KeyboardOpen());
    synth.received.clear();
    keys.send(hex("903C40"));
    EXPECT_TRUE(synth.received.empty());  // no thru loop
}

// Row -1 means no input. Activation clears the name and disconnects, so PAR_MSB still reads 255
// after a message that would set it.
TEST_F(Backends, ChoosingNoPortDisconnectsAndEmptiesTheName) {
    Device synth(QStringLiteral("vavede da-1"));
    startWith(synth);
    MIDI_Module::MIDI_IN_NUMBER = -1;
    MIDI_OSX_Module::MIDI_IN_OSX_ACTIVATE();
    EXPECT_TRUE(MIDI_Module::MIDI_IN_STRING.isEmpty());
    synth.send(hex("B06305"));
    EXPECT_EQ(MIDI_Module::PAR_MSB, 255);
}

// The settings file is written first; a file that cannot be written is answered
// (for the quit report) and the ports still close.
TEST_F(Backends, ShutdownReportsAnUnwrittenSettingsFileAndStillClosesThePorts) {
    // synth is created inside the loop, so each pass lists it afresh on the back end chosen for
    // that pass.
    for (bool macStyle : {true, false}) {
        SCOPED_TRACE(macStyle ? "macOS-style" : "device-style");
        Declarations::MACX = macStyle;
        Device synth(QStringLiteral("vavede da-1"));
        startWith(synth);
        const QString file = Declarations::App_App_Path + Declaration_Module::MIDI_File_Name();
        QFile::remove(file);
        // A directory at the file's path makes the settings write fail. The test then checks that
        // the packet client and the device-style output are closed anyway.
        ASSERT_TRUE(QDir().mkpath(file));  // a folder where the file belongs
        EXPECT_FALSE(da1test::stopMidi());
        EXPECT_FALSE(MIDI_OSX_Module::client);
        EXPECT_FALSE(MIDI_PC_Module::OutputOpen());
        // The directory must go before the second start, or the next stop could not write the file
        // either.
        ASSERT_TRUE(QDir(file).removeRecursively());
        startWith(synth);
        const QString input = MIDI_Module::MIDI_IN_STRING;
        EXPECT_TRUE(da1test::stopMidi());
        EXPECT_EQ(readSettings().value(3), input);
    }
}

// Names beyond Latin-1 (as the system lists them) are kept at quit and matched again
// at the next start.
TEST_F(Backends, APortNamedBeyondLatin1IsMatchedAgainAfterARestart) {
    // "Other" is created first, so the named port is row 1 for both input and output in every
    // pass.
    for (bool macStyle : {true, false})
        for (const QString& name : {QStringLiteral("USB MIDI – Port €"), QStringLiteral("Café – Port €")}) {
            SCOPED_TRACE((macStyle ? "macOS-style " : "device-style ") + name.toStdString());
            Declarations::MACX = macStyle;
            Device other(QStringLiteral("Other"));
            Device port(name);
            startWith(port);
            ASSERT_EQ(MIDI_Module::MIDI_IN_NUMBER, 1);
            const QString listed = MIDI_Module::MIDI_IN_STRING;
            ASSERT_TRUE(da1test::stopMidi());
            // With the in-memory names cleared, the restart can only find row 1 through what
            // stopMidi wrote to the file.
            MIDI_Module::MIDI_IN_STRING.clear();
            MIDI_Module::MIDI_OUT_STRING.clear();

            MIDI_Module::StartMIDI();
            EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, listed);
            EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, 1);
            EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, 1);
            da1test::stopMidi();
        }
}

// ------------------------------------------------------------------ device-style back end

class PcBackend : public MidiTest {
protected:
    // Every test in this group runs on the device-style back end.
    void SetUp() override {
        MidiTest::SetUp();
        Declarations::MACX = false;
    }
};

// The saved input "VAVEDE DA-1" and keyboard "vavede da-1" both match row 0 once case is ignored.
// The keyboard row is set but not opened, and its name stays as saved.
TEST_F(PcBackend, SavedKeyboardEqualToInputIsNotOpened) {
    Device synth(QStringLiteral("vavede da-1"));
    writeSettings({"0", "0", "0", "VAVEDE DA-1", "vavede da-1", "vavede da-1", "off", "on", "off", "off"});
    MIDI_Module::StartMIDI();
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, 0);
    EXPECT_EQ(MIDI_Module::MIDI_KBD_NUMBER, 0);
    EXPECT_FALSE(MIDI_PC_Module::KeyboardOpen());
    EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, QStringLiteral("vavede da-1"));
    // The device-style back end runs WinMIDITimer once started.
    EXPECT_TRUE(MIDI_IO_Core::instance().WinMIDITimer.isActive());
}

// "other" is row 0 and opens from the settings. Row 1 ("broken") fails to open, and the earlier
// name must survive both in memory and in the saved file.
TEST_F(PcBackend, FailedOpenKeepsTheSavedName) {
    Device other(QStringLiteral("other"));
    Device broken(QStringLiteral("broken"));
    broken.failOpens = true;
    writeSettings({"0", "0", "0", "other", "", "other", "off", "on", "off", "off"});
    MIDI_Module::StartMIDI();
    MIDI_Module::MIDI_IN_NUMBER = 1;
    MIDI_PC_Module::MIDI_IN_PC_ACTIVATE();
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, QStringLiteral("other"));
    da1test::stopMidi();
    EXPECT_EQ(readSettings().value(3), QStringLiteral("other"));
}

// Four three-byte controller messages in one packet make one queued parameter pair. A SysEx split
// over two sends reaches MIDIExclRec once, joined.
TEST_F(PcBackend, ShortMessagesReachTheParserAsThreeBytesAndSysexWhole) {
    Device synth(QStringLiteral("vavede da-1"));
    startWith(synth);
    std::vector<QByteArray> seen;
    MIDI_Hooks::MIDIExclRec = [&](const QByteArray& m) { seen.push_back(m); };
    synth.send(hex("B06300B06210B00600B02605"));
    ASSERT_EQ(MIDI_Module::PRMC.Count(), 1);
    EXPECT_EQ(MIDI_Module::PRMC.A(0), 16);
    synth.send(hex("F000400500"));
    synth.send(hex("000108100 6F7"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], hex("F0004005000001081006F7"));
}

// ------------------------------------------------------------------ keyboard thru

class Thru : public MidiTest {
protected:
    // Members are built before SetUp, so synth is row 0. keys, input-only, is row 1 on the input
    // side.
    Device synth{QStringLiteral("vavede da-1")};
    Device keys{QStringLiteral("keys"), QString(), true, false};
    // Opens keys as the keyboard on whichever back end is active. It then clears synth's log so
    // tests see only thru traffic.
    void openKeys() {
        MIDI_Module::MIDI_KBD_NUMBER = 1;
        if (Declarations::MACX)
            MIDI_OSX_Module::MIDI_KBD_OSX_ACTIVATE();
        else
            MIDI_PC_Module::MIDI_KBD_PC_ACTIVATE();
        synth.received.clear();
    }
};

// With ClockOn left off, song position is held back. Channel messages pass with their own channel
// and length, and SysEx never passes.
TEST_F(Thru, PassesCompleteMessagesUnchangedAndClockOnlyWhenAsked) {
    startWith(synth);
    openKeys();
    std::vector<int> drawn;
    Key_Piano_Module::VPiano_Win = true;
    Key_Piano_Module::VPianoNoteON = [&](int n) { drawn.push_back(n); };
    keys.send(hex("F20102"));      // song position: clock thru is off
    keys.send(hex("903C40913E40"));  // two notes in one packet, both pass
    keys.send(hex("B50107"));      // keeps its channel
    keys.send(hex("C205"));        // two-byte message keeps its length
    keys.send(hex("F0010203"));    // SysEx fragments never pass
    keys.send(hex("0405F7"));
    EXPECT_EQ(synth.received,
              (std::vector<QByteArray>{hex("903C40"), hex("913E40"), hex("B50107"), hex("C205")}));
    // Both notes pass thru, but VPianoNoteON draws only the one on channel 0, note 60.
    EXPECT_EQ(drawn, std::vector<int>{60});  // only the global channel is drawn

    // With ClockOn set, song position and clock pass thru in the order sent.
    MIDI_Module::ClockOn = true;
    synth.received.clear();
    keys.send(hex("F20102"));
    keys.send(hex("F8"));
    EXPECT_EQ(synth.received, (std::vector<QByteArray>{hex("F20102"), hex("F8")}));
}

// On the device-style back end only channel messages pass thru, whatever ClockOn says.
TEST_F(Thru, WindowsPassesChannelMessagesOnly) {
    Declarations::MACX = false;
    startWith(synth);
    openKeys();
    MIDI_Module::ClockOn = true;
    keys.send(hex("B00107"));
    keys.send(hex("F8"));
    keys.send(hex("F20102"));
    EXPECT_EQ(synth.received, (std::vector<QByteArray>{hex("B00107")}));
}

// With octave 60, 'z' plays note 60 and 'x' note 62, as the note-offs below show. TimerNote polls
// key states until no relevant key is down.
TEST_F(Thru, KeyReleasePollEndsNotesOfReleasedKeys) {
    startWith(synth);
    Key_Piano_Module::octave = 60;
    KeyState::setDown('z', true);
    Key_Piano_Module::PlayNoteON(QStringLiteral("z"));
    KeyState::setDown('x', true);
    Key_Piano_Module::PlayNoteON(QStringLiteral("x"));
    QTimer& poll = MIDI_IO_Core::instance().TimerNote;
    EXPECT_TRUE(poll.isActive());
    synth.received.clear();
    KeyState::setDown('z', false);
    // Only the released key ends its note. The poll keeps running while 'x' is still down.
    MIDI_IO_Core::instance().TimerNote_Action();
    EXPECT_EQ(synth.received, (std::vector<QByteArray>{hex("803C64")}));
    EXPECT_TRUE(poll.isActive());
    KeyState::setDown('o', true);  // an octave key keeps the poll going
    KeyState::releaseAll();        // focus lost: every key released
    // releaseAll also clears 'o', so after 62 ends no key holds the poll and it stops.
    MIDI_IO_Core::instance().TimerNote_Action();
    EXPECT_EQ(synth.received.back(), hex("803E64"));
    EXPECT_FALSE(poll.isActive());
}

// ------------------------------------------------------------------ search and status

class Search : public MidiTest {
protected:
    // Counts device polls. Each poll goes unanswered and puts the status offline, so tests can
    // count polls without an instrument.
    int polls = 0;
    void SetUp() override {
        MidiTest::SetUp();
        MIDI_Hooks::Poll = [this] {
            ++polls;
            MIDI_IO_Core::instance().SetOffLine();
        };
    }
};

// Rows: first=0, other=1, second=2, third=3. third's resolved connection gives it a three-part
// name, which the search skips. The last two-part match among the inputs is 2, and the first match
// among the outputs is 0. One poll follows and leaves "Not Connected".
TEST_F(Search, OpensLastMatchingInputAndFirstMatchingOutputThenPolls) {
    Device first(QStringLiteral("Vavede DA-1"));
    Device other(QStringLiteral("other"));
    Device second(QStringLiteral("VAVEDE DA-1"), QStringLiteral("vavede da-1"));
    Device third(QStringLiteral("vavede da-1"));
    int32_t id = 5;
    third.connectionIds = QByteArray(reinterpret_cast<const char*>(&id), 4);
    LoopbackMidi::Bus::instance().externalObjects[5] = QStringLiteral("cable");  // three-part name
    MIDI_Module::StartMIDI();
    MIDI_IO_Core::instance().SearchForIF_Action();
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, 2);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, 0);
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(MIDI_IO_Core::instance().StatText, QStringLiteral("Not Connected"));
}

// A match with no output opens the input only. Polling needs an output, so none is sent.
TEST_F(Search, InputWithoutOutputOpensWithoutPoll) {
    Device in(QStringLiteral("vavede da-1"), QString(), true, false);
    MIDI_Module::StartMIDI();
    MIDI_IO_Core::instance().SearchForIF_Action();
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, 0);
    EXPECT_EQ(polls, 0);
}

// With offline set, the search changes nothing. After a restart on the device-style back end with
// offline cleared, the upper-case name matches output 0 and one poll follows.
TEST_F(Search, DoesNothingOnceConnectedAndUsesDeviceNamesOnWindows) {
    Device synth(QStringLiteral("VAVEDE DA-1"));
    MIDI_Module::StartMIDI();
    Declaration_Module::offline = true;
    MIDI_IO_Core::instance().SearchForIF_Action();
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, -1);

    da1test::stopMidi();
    Declarations::MACX = false;
    Declaration_Module::offline = false;
    MIDI_Module::StartMIDI();
    MIDI_IO_Core::instance().SearchForIF_Action();
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, 0);
    EXPECT_EQ(polls, 1);
}

// The status timer blinks only while offline. Each tick relists ports when the list has changed,
// and a relist polls again.
TEST_F(Search, StatusBlinksWhileWaitingAndRelistsWhenPortsChange) {
    Device synth(QStringLiteral("vavede da-1"));
    MIDI_Module::StartMIDI();
    MIDI_IO_Core& io = MIDI_IO_Core::instance();
    // Before SetOffLine the first tick finds the neutral text and stops the timer.
    io.TimerConn_Action();  // first tick after creation finds the neutral text
    EXPECT_FALSE(io.TimerConn.isActive());
    io.SetOffLine();
    EXPECT_EQ(io.StatColor, 0xFF5959u);
    EXPECT_TRUE(io.StatBold);
    EXPECT_TRUE(io.TimerConn.isActive());
    io.TimerConn_Action();
    EXPECT_FALSE(io.StatVisible);
    EXPECT_EQ(polls, 0);
    {
        // A port appearing between ticks makes the next tick relist, giving two inputs, and poll.
        // The port leaves again when the block ends.
        Device added(QStringLiteral("new"));
        io.TimerConn_Action();
        EXPECT_TRUE(io.StatVisible);
        EXPECT_EQ(polls, 1);
        EXPECT_EQ(MIDI_Module::MIDIPORT_IN_COUNT, 2);
    }
    io.TimerConn_Action();  // hidden by the blink when the answer comes
    // Going online shows the text whether or not the blink last hid it, and stops the timer.
    io.SetOnLine();
    EXPECT_EQ(io.StatText, QStringLiteral("Vavede DA-1 ON-LINE"));
    EXPECT_TRUE(io.StatVisible);
    EXPECT_FALSE(io.TimerConn.isActive());
}

// a is row 0 and synth row 1. Relisting reselects the row by the saved name, so removing a moves
// every selection to row 0.
TEST_F(Search, RelistReselectsRowsBySavedName) {
    auto a = std::make_unique<Device>(QStringLiteral("a"));
    Device synth(QStringLiteral("vavede da-1"));
    startWith(synth);
    MIDI_IO_Core& io = MIDI_IO_Core::instance();
    io.DisplayDevices();
    EXPECT_EQ(io.SelIn, 1);
    a.reset();  // a port before ours goes away
    io.DisplayDevices();
    EXPECT_EQ(io.SelIn, 0);
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, 0);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, 0);
    EXPECT_EQ(polls, 2);
}

// One row of the table below: the back end, whether the bus names ports under their client, the
// port name and model the instrument is given, and whether the search must take it.
struct ClientNameCase {
    bool mac;
    bool namedByClient;  // the service names ports under their device (ALSA)
    const char* name;
    const char* model;
    bool found;
};

TEST_F(Search, TakesAPortByItsDeviceNameWhereTheServiceNamesPortsSo) {
    const ClientNameCase table[] = {
        // "client:port" as the packet-style back end lists it: "Vavede DA-1:Vavede DA-1 MIDI 1".
        {true, true, "Vavede DA-1 MIDI 1", "Vavede DA-1", true},
        {true, true, "vavede da-1 midi 1", "VAVEDE DA-1", true},
        {true, false, "Vavede DA-1 MIDI 1", "Vavede DA-1", false},
        {true, true, "Vavede DA-1", "Vavede DA-12", false},
        {true, true, "vavede da-1", "vavede da-1", true},
        // The device-style back end lists the service's own names.
        {false, true, "Vavede DA-1:Vavede DA-1 MIDI 1", "", true},
        {false, false, "Vavede DA-1:Vavede DA-1 MIDI 1", "", false},
        {false, true, "Other:Vavede DA-1", "", false},
    };
    // Each row starts from nothing: ports stopped, no settings file and no names in memory. Only
    // the device name can lead the search to row 0, which is then polled once.
    for (const auto& c : table) {
        SCOPED_TRACE(testing::Message() << c.mac << c.namedByClient << " " << c.name << " / " << c.model);
        da1test::stopMidi();
        QFile::remove(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());  // no saved ports
        MIDI_Module::MIDI_IN_STRING.clear();
        MIDI_Module::MIDI_OUT_STRING.clear();
        Declarations::MACX = c.mac;
        LoopbackMidi::Bus::instance().portsNamedByClient = c.namedByClient;
        polls = 0;
        Device synth(QString::fromLatin1(c.name), QString::fromLatin1(c.model));
        MIDI_Module::StartMIDI();
        MIDI_IO_Core::instance().SearchForIF_Action();
        EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, c.found ? 0 : -1);
        EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, c.found ? 0 : -1);
        EXPECT_EQ(polls, c.found ? 1 : 0);
    }
}

// Each pass stops MIDI and removes the settings file, so the search starts from nothing on the
// chosen back end.
TEST_F(Search, APortThatGoesAndComesBackIsOpenedAgainAndPolled) {
    for (const bool mac : {true, false}) {
        SCOPED_TRACE(mac ? "packet style" : "device style");
        da1test::stopMidi();
        QFile::remove(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());
        Declarations::MACX = mac;
        Declaration_Module::offline = false;
        polls = 0;
        auto synth = std::make_unique<Device>(QStringLiteral("vavede da-1"));
        Device other(QStringLiteral("other"));
        // The poll here also sends a real SysEx request, so the instrument's log shows when a poll
        // reached it.
        MIDI_Hooks::Poll = [this] {
            ++polls;
            MIDI_IO_Core::instance().SetOffLine();
            MIDI_Module::Send_sysex(hex("F000400500000108100EF7"));
        };
        MIDI_Module::StartMIDI();
        MIDI_IO_Core& io = MIDI_IO_Core::instance();
        io.SearchForIF_Action();
        ASSERT_EQ(polls, 1);
        ASSERT_EQ(synth->received.size(), 1u);

        synth.reset();  // unplugged
        // The tick after unplugging relists, polls again and finds no output for the instrument,
        // leaving SelOut at -1.
        io.TimerConn_Action();
        EXPECT_EQ(polls, 2);
        EXPECT_EQ(io.SelOut, -1);
        synth = std::make_unique<Device>(QStringLiteral("vavede da-1"));  // plugged in again
        io.TimerConn_Action();
        io.TimerConn_Action();  // a blink without changes
        EXPECT_EQ(polls, 3);
        // The re-created instrument is listed after "other", so it is now output row 1. Its log
        // holds just the poll sent after the relist.
        EXPECT_EQ(io.SelOut, 1);
        ASSERT_EQ(synth->received.size(), 1u) << "the poll after the relisting reaches the port";
        EXPECT_EQ(synth->received[0], hex("F000400500000108100EF7"));
        // Its answer comes in through the reopened input too.
        std::vector<QByteArray> heard;
        MIDI_Hooks::MIDIExclRec = [&](const QByteArray& m) { heard.push_back(m); };
        synth->send(hex("F000400500000108100F01F7"));
        EXPECT_EQ(heard.size(), 1u);

        MIDI_Hooks::MIDIExclRec = nullptr;
        if (!mac) continue;
        // Gone and back between two listings: the port listed under the name is
        // another one (the packet-style back end tells them apart), and it is opened too.
        MIDI_Hooks::MIDIExclRec = [&](const QByteArray& m) { heard.push_back(m); };
        // Packet-style only: a new port under the same name between two listings is opened too.
        // Its poll and its answer both go through.
        synth = std::make_unique<Device>(QStringLiteral("vavede da-1"));
        io.DisplayDevices();
        ASSERT_EQ(synth->received.size(), 1u);
        synth->send(hex("F000400500000108100F01F7"));
        EXPECT_EQ(heard.size(), 2u);
        MIDI_Hooks::MIDIExclRec = nullptr;
    }
}

// With nothing listed, both rows stay -1 and the keyboard box stays unticked. DisplayDevices still
// polls once, and selecting the missing row 0 adds no poll.
TEST_F(Search, EmptyListLeavesNumbersUnchosen) {
    MIDI_Module::StartMIDI();
    MIDI_IO_Core& io = MIDI_IO_Core::instance();
    io.DisplayDevices();
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, -1);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, -1);
    EXPECT_FALSE(io.KbdTicked);
    EXPECT_EQ(polls, 1);
    io.cbi_Change(0);  // no such row
    EXPECT_EQ(polls, 1);
}

}  // namespace
