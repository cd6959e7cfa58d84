/*
 * Drives the editor's sysex receive path, program selection, dump sending and parameter changes,
 * and checks the shared globals each leaves behind. The Dispatch fixture installs hooks that
 * record message boxes, online displays, bank redraws and whole-buffer displays, so each test
 * reads those lists after calling into the code. Incoming messages go straight to MIDIExclRec.
 * Tests that need replies build a SimLink over a VirtualDA1, so requests reach the simulated
 * instrument and its answers come back. State lives in static module members, so tests that change
 * a hook, flag or counter set it back before they end.
 */
#include "ProtocolFixture.h"
#include "core/ProgramHooks.h"
#include "params/Zuruzov_DA1_Module.h"
#include "midi/MIDI_IO_Core.h"
#include "protocol/ModelSelect.h"
#include "protocol/ModuleNew.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "protocol/ZZZZZ.h"
#include "support/SimLink.h"
#include "midi/MIDI_Hooks.h"
#include "support/SeamFakes.h"
#include "support/VirtualDA1.h"

using da1test::VirtualDA1;

class Dispatch : public ProtocolTest {
protected:
    void SetUp() override {
        ProtocolTest::SetUp();
        ProgramHooks::views = &views;
        // Each text shown is collected, so one test can compare the exact diagnostic and another
        // can require that nothing was shown.
        ProtocolHooks::messageBox = [this](const QString& t) { messages << t; };
        // Each call appends its argument, so tests can check the order of online and offline
        // displays, as the poll test does with the last two entries.
        ProtocolHooks::showOnline = [this](bool on) { display << on; };
        grids.onRedraw = [this](int b) { redrawn << b; };
        ProtocolHooks::bankViews = &grids;
    }
    void TearDown() override {
        // The views object is a member of this fixture, so the global pointer is cleared before
        // the fixture is destroyed and no later code reaches a dead object.
        ProgramHooks::views = nullptr;
        ProtocolTest::TearDown();
    }
    da1test::FakeBankViews grids;
    // Counts how often the editor showed the whole edit buffer.
    struct CountingViews : ProgramHooks::Views {
        int shown = 0;
        void setLCD(const QString&, const QString&, const QString&) override {
            EXPECT_TRUE(Declarations::GONOT);  // shown with sending suppressed
            ++shown;
        }
    } views;
    // This alias lets tests write shown instead of views.shown.
    int& shown = views.shown;
    QStringList messages;
    QList<bool> display;
    QList<int> redrawn;
};

// A program dump for bank 2, program 10 fills both the edit buffer and that slot, moves the
// current selection there, redraws only bank 2 and shows the buffer once. It leaves offline false,
// and GONOT is false again afterwards.
TEST_F(Dispatch, ProgramDumpFillsEditBufferSlotAndCurrentProgram) {
    const QByteArray rec = VirtualDA1::testRecord(7);
    VEZ_MIDI_Module::MIDIExclRec(VirtualDA1::programDump(2, 10, rec));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, rec);
    EXPECT_EQ(Declaration_Module::EVL_PROG[2][10].Data, rec);
    EXPECT_EQ(Program_Module::Cur_SBn, 2);
    EXPECT_EQ(Program_Module::Cur_SPr, 10);
    EXPECT_EQ(redrawn, QList<int>{2});
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(Declaration_Module::offline);
    EXPECT_FALSE(Declarations::GONOT);
}

// Unlike a program dump, an edit dump stores into no slot and keeps the current bank 4. It sets
// offline to true and reports true to showOnline exactly once.
TEST_F(Dispatch, EditDumpFillsOnlyTheEditBufferAndMarksConnected) {
    const QByteArray rec = VirtualDA1::testRecord(8);
    Program_Module::Cur_SBn = 4;
    VEZ_MIDI_Module::MIDIExclRec(VirtualDA1::editDump(rec));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, rec);
    EXPECT_EQ(Declaration_Module::EVL_PROG[0][0].Data, QByteArray(1024, '\0'));
    EXPECT_EQ(Program_Module::Cur_SBn, 4);
    EXPECT_TRUE(Declaration_Module::offline);
    EXPECT_EQ(display, QList<bool>{true});
}

TEST_F(Dispatch, CommandByteDecidesConnectionLengthDecidesStoring) {
    // Byte 9 = 03 marks connected even when the length makes the dump unusable.
    VEZ_MIDI_Module::MIDIExclRec(hex("F00040050000010810030102030405F7") + QByteArray(20, 1) + char(0xF7));
    EXPECT_TRUE(Declaration_Module::offline);
    // The message is 37 bytes, neither dump length, so the edit buffer keeps its zeros.
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, QByteArray(1024, '\0'));

    // A 1184-byte message with command 03 is stored like a program dump.
    const QByteArray rec = VirtualDA1::testRecord(9);
    QByteArray m = VirtualDA1::programDump(1, 5, rec);
    // Overwriting the command byte keeps the 1184-byte length, and that length alone routes the
    // message into bank 1, program 5.
    m[9] = 0x03;
    VEZ_MIDI_Module::MIDIExclRec(m);
    EXPECT_EQ(Declaration_Module::EVL_PROG[1][5].Data, rec);
}

TEST_F(Dispatch, ShortTrimmedDumpShowsDiagnosticText) {
    // The message is 12 bytes with a dump command but the wrong length. The text lists the bytes
    // from index 6 to the end through Display_Excl, and that is six bytes here, hence len 6.
    VEZ_MIDI_Module::MIDIExclRec(hex("F000400500000108100200F7"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "PROGRAM EDIT BUFFER DUMP len:( 6) 1 8 10 2 0 F7");
    EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(Dispatch, MalformedMessagesAreIgnoredAndLeaveTheBusyFlagClear) {
    const QByteArray before = Declaration_Module::EVL_EDIT.Data;
    const QList<QByteArray> cases = {
        {}, hex("F0"), hex("F0F7"), hex("F07E0006F7"), hex("F000400500000108F7"),   // under 10 bytes
        hex("F0004005000001081077F7"),                                              // unknown command
        VirtualDA1::programDump(1, 1, VirtualDA1::testRecord(1)).left(1183),        // 1183 bytes
        VirtualDA1::programDump(10, 1, VirtualDA1::testRecord(1)),                  // bank above 9
        VirtualDA1::programDump(0, 99, VirtualDA1::testRecord(1)),                  // program above 98
    };
    // A non-zero selection is set so that any case which wrongly moved it would show up.
    Program_Module::Cur_SBn = 3;
    Program_Module::Cur_SPr = 4;
    for (const QByteArray& m : cases) {
        VEZ_MIDI_Module::MIDIExclRec(m);
        // GONOT is checked after every case, not only the last, so a path that leaves sending
        // suppressed is caught at the case that took it.
        EXPECT_FALSE(Declarations::GONOT);
    }
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, before);
    EXPECT_EQ(Program_Module::Cur_SBn, 3);
    EXPECT_EQ(Program_Module::Cur_SPr, 4);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(shown, 0);
}

TEST_F(Dispatch, GlobalDumpGoesToGlobalsAndLeavesConnectionAlone) {
    QByteArray got;
    // This hook records the bytes that the dispatcher hands on for a global dump.
    struct Global : MIDI_Hooks::GlobalSettings {
        QByteArray& got;
        explicit Global(QByteArray& g) : got(g) {}
        void dump(const QByteArray& t) override { got = t; }
    } global{got};
    MIDI_Hooks::globalSettings = &global;
    // The status line is only written while this is 1.
    MIDI_Module::Win_MIDI_IO = 1;
    VEZ_MIDI_Module::MIDIExclRec(hex("F000400500000108100F0102F7"));
    // The hook gets the message from index 6 onward, with the first six bytes dropped.
    EXPECT_EQ(got, hex("0108100F0102F7"));
    EXPECT_EQ(MIDI_IO_Core::instance().StatText, "Vavede DA-1 ON-LINE");
    // It is reset so later tests start with the setup window flag at 0.
    MIDI_Module::Win_MIDI_IO = 0;
    EXPECT_FALSE(Declaration_Module::offline);
}

TEST_F(Dispatch, DeviceInquiryReply) {
    const QString& status = MIDI_IO_Core::instance().StatText;
    // This is a MIDI universal device inquiry reply. For this device the status shows both
    // versions, and offline becomes true.
    VEZ_MIDI_Module::MIDIExclRec(hex("F07E7F0602002D000000210501 00F7"));
    EXPECT_EQ(status, " DA-1 Main Software version: 2.1 Voice Software version: 1.5");
    EXPECT_TRUE(Declaration_Module::offline);

    Declaration_Module::offline = false;
    // This reply differs only in bytes 5 and 6. The device is reported as unknown and offline
    // stays false.
    VEZ_MIDI_Module::MIDIExclRec(hex("F07E7F06020001000000210501 00F7"));
    EXPECT_EQ(status, "Connected - Device Unknown");
    EXPECT_FALSE(Declaration_Module::offline);

    // Too short to hold the versions: not read, not connected.
    VEZ_MIDI_Module::MIDIExclRec(hex("F07E7F0602002D0000F7"));
    EXPECT_EQ(status, "Connected - Device Unknown");
    EXPECT_FALSE(Declaration_Module::offline);
    EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(Dispatch, PollAndEditRequestClearTheConnection) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, true);
    // The status line shows the answer while the setup window exists; say so rather
    // than rely on this being the first test to create the transport's window state.
    MIDI_Module::Win_MIDI_IO = 1;
    // Offline is preset to true so the test can see that Poll clears it at once.
    Declaration_Module::offline = true;
    ModelSelect::Poll();
    EXPECT_EQ(MIDI_IO_Core::instance().StatText, "Not Connected");
    EXPECT_TRUE(MIDI_IO_Core::instance().TimerConn.isActive());
    EXPECT_FALSE(Declaration_Module::offline);
    ASSERT_TRUE(waitFor([&] { return MIDI_IO_Core::instance().StatText == "Vavede DA-1 ON-LINE"; }));
    EXPECT_FALSE(Declaration_Module::offline);  // a global dump does not reconnect
    EXPECT_EQ(da1.globalRequests, 1);
    // Poll's first message is the global request (command 0E, as BuildRequest(14, ...) builds it),
    // and the same bytes stay in MIDIOutXBuffer.
    EXPECT_EQ(link.sent.value(0), hex("F000400500000108100EF7"));
    EXPECT_EQ(Declaration_Module::MIDIOutXBuffer, hex("F000400500000108100EF7"));

    // Command 6 is the edit-buffer request. Offline drops as soon as it is sent and returns only
    // when the edit dump answers, so the display ends with false then true.
    VEZ_MIDI_Module::Dump_Reqest(6, 0, 0);
    EXPECT_FALSE(Declaration_Module::offline);
    ASSERT_TRUE(waitFor([] { return Declaration_Module::offline; }));
    EXPECT_EQ(display.mid(display.size() - 2), (QList<bool>{false, true}));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, da1.editBuffer);
}

// Clock and active sensing may come between the pieces of a dump, and some MIDI
// services leave them inside the pieces' bytes; the dump is stored whole either way.
TEST_F(Dispatch, RealTimeBytesAmongTheBytesOfADumpLeaveItWhole) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    // The original output is kept so the replacement can still deliver through it. Messages that
    // are not 1184 bytes pass through unchanged.
    const auto original = da1.output;
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside the pieces" : "between the pieces");
        da1.output = [&](const QByteArray& message) {
            if (message.size() != 1184) return original(message);
            std::vector<QByteArray> pieces;
            // Stepping through 1184 bytes by 300 gives four pieces, the last one 284 bytes.
            for (qsizetype at = 0; at < message.size(); at += 300) pieces.push_back(message.mid(at, 300));
            if (inside) {
                pieces[1].insert(150, '\xF8');
                pieces[2].append('\xFE');
                pieces[3].insert(1, '\xF8');
            } else {
                // Inserting at index 2 before index 1 keeps the FE ahead of the original third
                // piece. The order becomes piece 0, F8, piece 1, FE, piece 2, piece 3.
                pieces.insert(pieces.begin() + 2, QByteArray(1, '\xFE'));
                pieces.insert(pieces.begin() + 1, QByteArray(1, '\xF8'));
            }
            for (const QByteArray& p : pieces) original(p);
        };
        // Each pass uses its own slot, so the second pass cannot succeed on data the first pass
        // stored.
        const int slot = inside ? 41 : 40;
        Program_Module::SelectPrg(3, slot);
        EXPECT_EQ(Declaration_Module::EVL_PROG[3][slot].Data, da1.banks[3][slot]);
        EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, da1.banks[3][slot]);
    }
}

// An answer that comes back while its request is still being handed over is the
// answer to that request: a later write of the slot does not make the next one stale.
TEST_F(Dispatch, AnAnswerArrivingAtOnceLeavesNoRequestOpen) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    Program_Module::SelectPrg(3, 40);
    ASSERT_EQ(Declaration_Module::EVL_PROG[3][40].Data, da1.banks[3][40]);
    TRZ_program written;
    written.SetData(VirtualDA1::testRecord(77));
    ZZZZZ::Send_Write_Program(written, 3, 40);
    ASSERT_EQ(da1.banks[3][40], written.Data);
    // The slot changes behind the editor's back. The next SelectPrg must fetch it again rather
    // than treat the answer as left over from the write.
    da1.banks[3][40] = VirtualDA1::testRecord(4040);  // changed on the instrument
    Program_Module::SelectPrg(3, 40);
    EXPECT_EQ(Declaration_Module::EVL_PROG[3][40].Data, da1.banks[3][40]);
}

TEST_F(Dispatch, SelectingAProgramSelectsItOnTheInstrumentAndLoadsIt) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    // FakeBankViews reads and sets each bank's selected row through these callbacks. Bank 0 starts
    // at row 0 and bank 4 at row 7.
    QMap<int, int> rows = {{0, 0}, {4, 7}};
    grids.onSelectedRow = [&](int b) { return rows.value(b, -1); };
    grids.onListIndex = [&](int b, int r) { rows[b] = r; };

    Program_Module::SelectPrg(2, 5);  // U3 program 6
    ASSERT_GE(link.sent.size(), 3);
    // First comes a bank select (controller 0x20) with the bank, then a program change with the
    // program, then the program request with command 05, bank 2 and program 5.
    EXPECT_EQ(link.sent[0], hex("B02002"));
    EXPECT_EQ(link.sent[1], hex("C005"));
    EXPECT_EQ(link.sent[2], hex("F000400500000108100502 05F7"));
    EXPECT_EQ(rows.value(2), 5);
    EXPECT_EQ(rows.value(0), -1);  // row 0 counts as a selection too
    EXPECT_EQ(rows.value(4), -1);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, da1.banks[2][5]);
    EXPECT_EQ(Declaration_Module::EVL_PROG[2][5].Data, da1.banks[2][5]);
    EXPECT_EQ(da1.editBuffer, da1.banks[2][5]);

    link.sent.clear();
    // A negative program is ignored and the current program stays 5.
    Program_Module::SelectPrg(2, -1);
    EXPECT_EQ(Program_Module::Cur_SPr, 5);
    {
        Declarations::BusyGuard busy;
        // Under BusyGuard no MIDI goes out, but the current bank and that bank's row still change.
        Program_Module::SelectPrg(6, 10);
    }
    EXPECT_TRUE(link.sent.isEmpty());
    EXPECT_EQ(Program_Module::Cur_SBn, 6);
    EXPECT_EQ(rows.value(6), 10);
}

TEST_F(Dispatch, ProgramSelectionUsesTheGlobalChannel) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    Key_Piano_Module::MIDI_CH = 3;
    Program_Module::SelectPrg(1, 1);
    // Channel 3 goes into the low four bits of each status byte, giving B3 and C3.
    EXPECT_EQ(link.sent.value(0), hex("B32001"));
    EXPECT_EQ(link.sent.value(1), hex("C301"));
}

TEST_F(Dispatch, SendWriteProgramStoresACopyAndSendsTheDump) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    TRZ_program p;
    p.SetData(VirtualDA1::testRecord(55));
    ZZZZZ::Send_Write_Program(p, 0, 0);
    EXPECT_EQ(da1.banks[0][0], p.Data);
    // Changing p after the write leaves the stored slot unchanged, so the slot holds its own copy.
    p.setByte(0, 1);
    EXPECT_NE(Declaration_Module::EVL_PROG[0][0].Data, p.Data);
    EXPECT_EQ(redrawn, QList<int>{0});

    link.sent.clear();
    // Bank 10, program 99, bank -1 and a 1000-byte record are each refused before anything is sent
    // or stored. The edit send refuses the short record too.
    ZZZZZ::Send_Write_Program(p, 10, 0);
    ZZZZZ::Send_Write_Program(p, 0, 99);
    ZZZZZ::Send_Write_Program(p, -1, 0);
    TRZ_program bad;
    bad.SetData(QByteArray(1000, '\1'));
    ZZZZZ::Send_Write_Program(bad, 1, 1);
    ZZZZZ::Send_Edit_Program(bad, true);
    EXPECT_TRUE(link.sent.isEmpty());
    EXPECT_EQ(Declaration_Module::EVL_PROG[1][1].Data, QByteArray(1024, '\0'));
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, QByteArray(1024, '\0'));
}

TEST_F(Dispatch, SendEditProgramShowsOnlyWhenAsked) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    TRZ_program p;
    p.SetData(VirtualDA1::testRecord(56));
    ZZZZZ::Send_Edit_Program(p, false);
    EXPECT_EQ(da1.editBuffer, p.Data);
    // 1182 bytes is the edit dump length, matching what Format_TRZ_program_Edit builds.
    EXPECT_EQ(link.sent.value(0).size(), 1182);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, QByteArray(1024, '\0'));
    EXPECT_EQ(shown, 0);
    ZZZZZ::Send_Edit_Program(p, true);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, p.Data);
    EXPECT_EQ(shown, 1);
}

TEST_F(Dispatch, ParameterChangeIsStoredAndSentAsNrpnUnlessBusy) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    ModuleNew::SendParamChange(1, 12, 0, 34, 80, true);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(12), 80);
    // Controllers 99 = 0 and 98 = 0x22 select parameter 34. Controllers 6 = 0 and 38 = 0x50 then
    // carry the value 80.
    EXPECT_EQ(link.sent, (QList<QByteArray>{hex("B06300"), hex("B06222"), hex("B00600"), hex("B02650")}));
    EXPECT_EQ(da1.nrpnLog.value(0), qMakePair(34, 80));

    link.sent.clear();
    // With the last argument false the byte is stored but nothing is sent. Under BusyGuard the
    // same holds even with true, which is why the byte ends at 82 with no messages.
    ModuleNew::SendParamChange(1, 12, 0, 34, 81, false);
    {
        Declarations::BusyGuard busy;
        ModuleNew::SendParamChange(1, 12, 0, 34, 82, true);
    }
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(12), 82);
    EXPECT_TRUE(link.sent.isEmpty());

    // Value menu: dismissed changes nothing; a choice replaces the value passed.
    std::optional<int64_t> menuAnswer;
    // The chooser hook answers the menu that the call with 99 and 7 opens. An empty optional means
    // the menu was dismissed.
    ParamMenu::ChooserHook = [&](const MenuItem&, QPoint) { return menuAnswer; };
    ModuleNew::SendParamChange(99, 12, 7, 34, 5, true);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(12), 82);
    menuAnswer = 3;
    ModuleNew::SendParamChange(99, 12, 7, 34, 5, true);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(12), 3);
    // The fourth message carries the chosen 3, not the 5 that was passed.
    EXPECT_EQ(link.sent.value(3), hex("B02603"));
    // The hook is cleared because its lambda refers to a local that dies with this test.
    ParamMenu::ChooserHook = nullptr;
}

TEST_F(Dispatch, ArpeggiatorOnSwitchesTheSequencerOffSilently) {
    VirtualDA1 da1;
    da1test::SimLink link(da1, false);
    Zuruzov_DA1_Module::Seq_ONOFF_Value = 1;
    // NRPN 160 with value 1 turns Seq_ONOFF_Value off. Value 0 leaves it as set.
    ModuleNew::SendParamChange(1, 91, 0, 160, 1, true);
    EXPECT_EQ(Zuruzov_DA1_Module::Seq_ONOFF_Value, 0);
    Zuruzov_DA1_Module::Seq_ONOFF_Value = 1;
    ModuleNew::SendParamChange(1, 91, 0, 160, 0, true);
    EXPECT_EQ(Zuruzov_DA1_Module::Seq_ONOFF_Value, 1);
    // Only the two arpeggiator changes went out; nothing for the sequencer switch.
    EXPECT_EQ(da1.nrpnLog, (QList<QPair<int, int>>{{160, 1}, {160, 0}}));
}

TEST_F(Dispatch, DragCollectsCopiesUntilTheListIsFull) {
    // A null program is refused.
    EXPECT_FALSE(Program_Module::DragProgram(nullptr));
    TRZ_program p;
    p.SetData(VirtualDA1::testRecord(3));
    Program_Module::drag_prg_count = 0;
    ASSERT_TRUE(Program_Module::DragProgram(&p));
    p.setByte(0, 9);
    EXPECT_NE(Declaration_Module::drag_prg[0].Data, p.Data);  // a copy, not the program
    // With the count at the list's size, one more drag is refused and the count does not move.
    Program_Module::drag_prg_count = static_cast<int64_t>(Declaration_Module::drag_prg.size());
    EXPECT_FALSE(Program_Module::DragProgram(&p));
    EXPECT_EQ(Program_Module::drag_prg_count, static_cast<int64_t>(Declaration_Module::drag_prg.size()));
    // Both are statics that later tests see, so they are set back here.
    Program_Module::drag_prg_count = 0;
    Declaration_Module::drag_prg[0] = TRZ_program();
}
