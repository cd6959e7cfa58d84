/*
 * Runs the parameter controls against a simulated instrument on loopback MIDI through the real
 * transport and protocol. A wheel gesture on the mixer sends an NRPN, and nothing is sent while
 * the editor is busy. Received NRPNs and edit-buffer dumps move the controls without echoing. Undo
 * and redo on the voice page send old and new values. The Received fixture sets the shared
 * statics, meaning hooks, picture services, undo histories and the undo target, in SetUp and puts
 * them back in TearDown, so each test starts from the same state.
 */
#include "ParamFixture.h"
#include "core/ProgramHooks.h"
#include "editor/PageSwitch.h"
#include "midi/MIDI_IO_Core.h"
#include "protocol/ProtocolHooks.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"
#include "ui/params/EnvClass.h"
#include "ui/params/Group_Class.h"
#include "ui/params/ParamViews.h"
#include "ui/params/VoicePage.h"

using da1test::VirtualDA1;

namespace {

// The top frame and voice page on screen, the controls' hooks installed as at start-up,
// and a simulated instrument on the loopback MIDI ports through the real transport
// and protocol.
class Received : public ::testing::Test {
protected:
    VirtualDA1 da1;
    std::unique_ptr<da1test::SimLink> link;
    ParamViews views;
    // Serves as DA1_Module's undo target while the test runs; unset in TearDown.
    ParamControls::UndoTarget undoTarget;
    std::unique_ptr<ParamEditorView> view;

    void SetUp() override {
        ProtocolHooks::reset();
        ProgramHooks::resetDefaults();
        Declarations::GONOT = false;
        // A blank program of TRZ_program::kSize zero bytes as the editor's copy.
        Declaration_Module::EVL_EDIT.SetData(QByteArray(TRZ_program::kSize, '\0'));
        link = std::make_unique<da1test::SimLink>(da1, false);
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        // Test pictures and film, with no SendParamChange hook.
        ParamServices::Picture = paramtest::testPicture;
        ParamServices::KnobFilm = paramtest::testFilm;
        ParamServices::SendParamChange = nullptr;
        ParamServices::clearPictureCache();
        DA1_Module::CreateUndoHistories();
        ParamControls::ResetAll();
        ParamControls::StartUp();
        ParamControls::InstallHooks();
        DA1_Module::undoTargets = &undoTarget;
        ProgramHooks::views = &views;
        Pref_Module::Pref_Control[0] = 1;
        Pref_Module::Pref_Control[1] = 1;
        view = std::make_unique<ParamEditorView>();
        // Logs cleared so each test sees only its own traffic.
        da1.nrpnLog.clear();
        link->sent.clear();
    }
    void TearDown() override {
        // The view goes first, then the link, then the shared statics return to defaults for the
        // next test.
        view.reset();
        link.reset();
        DA1_Module::undoTargets = nullptr;
        ProgramHooks::resetDefaults();
        ProtocolHooks::reset();
        ParamServices::SendParamChange = nullptr;
        ParamServices::Picture = nullptr;
        ParamServices::KnobFilm = nullptr;
        ParamServices::clearPictureCache();
        ParamControls::ResetAll();
    }
    static VekVirCont& par(int64_t i) { return ParamControls::ParV(i); }
    void expectEveryControlShows(const QByteArray& program) {
        auto check = [&](Group_Class* p) {
            // ParEnd is the last used index into CntNo, hence <=.
            for (int64_t k = 0; k <= p->ParEnd; ++k) {
                const int64_t i = p->CntNo[k];
                // Each program byte is compared unsigned, as the control holds it.
                EXPECT_EQ(par(i).xValue, uint8_t(program[int(i)])) << "parameter " << i;
            }
        };
        for (int64_t g : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}) check(view->voicePage()->ParGroupA(g));
        for (int64_t g : {15, 17, 18, 19}) check(view->topFrame()->ParGroupA(g));
    }
};

}  // namespace

TEST_F(Received, AGestureSendsTheNrpnToTheInstrument) {
    Group_Class* mixer = view->voicePage()->ParGroupA(4);
    par(8).setValue(10, false);
    // The pointer is moved over parameter 8's control, then one wheel notch raises 10 to 11.
    mixer->simulateMove(140, 40, Qt::NoButton);
    mixer->simulateWheel(140, 40, 0, 1);
    ASSERT_EQ(da1.nrpnLog.size(), 1);
    EXPECT_EQ(da1.nrpnLog[0], qMakePair(7, 11)) << "OSC 2 of the mixer is NRPN 7";
    EXPECT_EQ(da1.editBuffer[8], char(11));
    {
        // While the guard lives, the step still reaches the editor's copy and makes it 12.
        Declarations::BusyGuard busy;
        mixer->simulateWheel(140, 40, 0, 1);
    }
    EXPECT_EQ(da1.nrpnLog.size(), 1) << "nothing goes out while the editor is busy";
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(8), 12);
    // Both steps make one undo entry; undoing it returns to 10, the value before the first step.
    EXPECT_EQ(DA1_Module::UNDO_PAR->Count, 0);
    DA1_Module::UNDO_PAR->Undo();
    EXPECT_EQ(da1.nrpnLog.back(), qMakePair(7, 10)) << "undo sends the old value";
}

TEST_F(Received, AReceivedNrpnMovesItsControlAndEchoesNothing) {
    da1.sendNRPN(7, 99);   // mixer OSC 2, parameter 8
    da1.sendNRPN(67, 40);  // amplifier envelope attack, parameter 36
    // The received NRPNs are handled when the MIDI timer action runs.
    MIDI_IO_Core::instance().PArMIDITimer_Action();
    EXPECT_EQ(par(8).xValue, 99);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(8), 99);
    EXPECT_EQ(par(36).xValue, 40);
    EXPECT_EQ(view->voicePage()->EnvA(3)->ValueX[1], 40);
    Group_Class* mixer = view->voicePage()->ParGroupA(4);
    mixer->grab();
    // grab repaints the group, whose buffer must then hold the control's new picture at its place.
    EXPECT_EQ(mixer->BUFF.pixel(int(par(8).Left) + 30, int(par(8).Top) + 20), par(8).picture().pixel(30, 20));
    EXPECT_TRUE(link->sent.isEmpty()) << "nothing is echoed to the instrument";
    // Count 1 is two steps, one per received NRPN.
    EXPECT_EQ(DA1_Module::UNDO_PAR->Count, 1) << "received changes can be undone";
}

TEST_F(Received, AReceivedEditBufferDumpMovesEveryControlAndEchoesNothing) {
    QByteArray record = VirtualDA1::testRecord(5);
    // Each byte is folded into its control's range as lo + byte % span; for example, 10 on 0..3
    // gives 2.
    for (int i = 0; i < 106; ++i) {  // values the controls can show as they are
        const int64_t lo = par(i).Min, hi = par(i).Max;
        record[i] = char(lo + uint8_t(record[i]) % (hi - lo + 1));
    }
    record[44] = 1;  // the delay, with sync on: the sync-time knob is shown
    record[54] = 1;
    da1.editBuffer = record;
    // A step is added beforehand so the emptying of the history can be seen.
    DA1_Module::UNDO_PAR->Add(1, 7, 1, "OSC 1");
    da1.sendEditDump();
    EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, record) << "showing the program changes none of it";
    expectEveryControlShows(record);
    EXPECT_EQ(view->voicePage()->EnvA(12)->ValueX[2], uint8_t(record[37]));
    EXPECT_TRUE(par(56).Visible);
    EXPECT_FALSE(par(50).Visible);
    EXPECT_EQ(DA1_Module::UNDO_PAR->Count, -1) << "a shown program empties the parameter history";
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_TRUE(link->sent.isEmpty());
    EXPECT_TRUE(da1.nrpnLog.isEmpty());
}

// On the voice page, a knob turned 64 -> 90 by wheel: Undo sends 64 and names it for
// Redo, Redo sends 90 and sets both texts from the history, a second Redo nothing; an
// old value equal to the present one is still sent.
TEST_F(Received, VoicePageUndoAndRedoReachTheInstrument) {
    QString undoText, redoText;
    // The menu hooks capture the texts that undo and redo set.
    DA1_Module::SetMenu_Undo = [&](const QString& t) { undoText = t; };
    DA1_Module::SetMenu_Redo = [&](const QString& t) { redoText = t; };
    DA1_FunctionsModule::Display_Type = EditorPages::Voice;
    Group_Class* mixer = view->voicePage()->ParGroupA(4);
    par(8).setValue(64, false);
    mixer->simulateMove(140, 40, Qt::NoButton);
    // 26 notches of one unit take 64 to 90.
    for (int i = 0; i < 26; ++i) mixer->simulateWheel(140, 40, 0, 1);
    ASSERT_EQ(da1.nrpnLog.back(), qMakePair(7, 90));
    EXPECT_EQ(undoText, "Undo " + par(8).Caption);

    DA1_Module::UnDo_Function();
    EXPECT_EQ(da1.nrpnLog.back(), qMakePair(7, 64));
    EXPECT_EQ(da1.editBuffer[8], char(64));
    EXPECT_EQ(redoText, "Redo " + par(8).Caption);
    EXPECT_EQ(undoText, "Can't Undo");
    DA1_Module::ReDo_Function();
    EXPECT_EQ(da1.nrpnLog.back(), qMakePair(7, 90));
    EXPECT_EQ(par(8).xValue, 90);
    EXPECT_EQ(undoText, "Undo " + par(8).Caption);
    // Remember the count so a second Redo can be seen to send nothing.
    const int sent = int(da1.nrpnLog.size());
    DA1_Module::ReDo_Function();
    EXPECT_EQ(int(da1.nrpnLog.size()), sent);

    // A fresh history with one step whose old value equals the shown 90.
    DA1_Module::UNDO_PAR->ResetTotal();
    DA1_Module::UNDO_PAR->Add(1, 8, 90, par(8).Caption);
    DA1_Module::UnDo_Function();
    EXPECT_EQ(int(da1.nrpnLog.size()), sent + 1);
    EXPECT_EQ(da1.nrpnLog.back(), qMakePair(7, 90));

    // Pages without a history leave it alone.
    DA1_Module::UNDO_PAR->Add(1, 8, 10, par(8).Caption);
    for (int page : {EditorPages::Global, EditorPages::Morpher, EditorPages::Generator}) {
        DA1_FunctionsModule::Display_Type = page;
        DA1_Module::UnDo_Function();
    }
    EXPECT_EQ(int(da1.nrpnLog.size()), sent + 1);
    // Display_Type and the menu hooks are statics that TearDown does not reset.
    DA1_FunctionsModule::Display_Type = 0;
    DA1_Module::SetMenu_Undo.reset();
    DA1_Module::SetMenu_Redo.reset();
}
