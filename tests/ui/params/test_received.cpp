#include "ParamFixture.h"
#include "midi/MidiFixture.h"
#include "core/ProgramHooks.h"
#include "ui/params/EnvClass.h"
#include "ui/params/ParamViews.h"
#include "ui/params/Group_Class.h"
#include "ui/params/VoicePage.h"

namespace {

// The controls on the voice page, the MIDI transport on a loopback instrument and the
// controls' hooks installed as at start-up.
class Received : public miditest::MidiTest {
protected:
    LoopbackMidi::Device synth{QStringLiteral("vavede da-1")};
    std::unique_ptr<ParamEditorView> view;
    ParamViews views;

    void SetUp() override {
        MidiTest::SetUp();
        startWith(synth);
        synth.received.clear();
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        ParamServices::Picture = paramtest::testPicture;
        ParamServices::KnobFilm = paramtest::testFilm;
        ParamServices::clearPictureCache();
        ParamControls::Build();
        ParamControls::InstallHooks();
        DA1_Module::CreateUndoHistories();
        Declaration_Module::EVL_EDIT.SetData(QByteArray(TRZ_program::kSize, '\0'));
        Pref_Module::Pref_Control[0] = 1;
        Pref_Module::Pref_Control[1] = 1;
        ProgramHooks::resetDefaults();
        ProgramHooks::views = &views;
        view = std::make_unique<ParamEditorView>();
    }
    void TearDown() override {
        view.reset();
        ProgramHooks::resetDefaults();
        ParamServices::Picture = nullptr;
        ParamServices::KnobFilm = nullptr;
        ParamServices::clearPictureCache();
        ParamControls::ResetAll();
        MidiTest::TearDown();
    }
    static VekVirCont& par(int64_t i) { return ParamControls::ParV(i); }
    QByteArray nrpnBytes(int number, int value) {
        return miditest::hex("b063") + QByteArray(1, char(number / 128)) + miditest::hex("b062") +
               QByteArray(1, char(number % 128)) + miditest::hex("b006") +
               QByteArray(1, char(value / 128)) + miditest::hex("b026") + QByteArray(1, char(value % 128));
    }
};

}  // namespace

TEST_F(Received, AGestureSendsTheNrpnToTheInstrument) {
    Group_Class* mixer = view->voicePage()->ParGroupA(4);
    par(8).setValue(10, false);
    mixer->simulateMove(140, 40, Qt::NoButton);
    mixer->simulateWheel(140, 40, 0, 1);
    EXPECT_EQ(synth.receivedBytes(), nrpnBytes(7, 11)) << "OSC 2 of the mixer is NRPN 7";
    synth.received.clear();
    {
        Declarations::BusyGuard busy;
        mixer->simulateWheel(140, 40, 0, 1);
    }
    EXPECT_TRUE(synth.received.empty());
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(8), 12);
}

TEST_F(Received, AReceivedNrpnMovesItsControlAndEchoesNothing) {
    synth.send(nrpnBytes(7, 99));  // mixer OSC 2, parameter 8
    synth.send(nrpnBytes(67, 40)); // amplifier envelope attack, parameter 36
    MIDI_IO_Core::instance().PArMIDITimer_Action();
    EXPECT_EQ(par(8).xValue, 99);
    EXPECT_EQ(Declaration_Module::EVL_EDIT.byteAt(8), 99);
    EXPECT_EQ(par(36).xValue, 40);
    EXPECT_EQ(view->voicePage()->EnvA(3)->ValueX[1], 40);
    Group_Class* mixer = view->voicePage()->ParGroupA(4);
    EXPECT_EQ(mixer->BUFF.pixel(int(par(8).Left) + 30, int(par(8).Top) + 20),
              par(8).ImageX.pixel(30, 20));
    EXPECT_TRUE(synth.received.empty()) << "nothing is echoed to the instrument";
    EXPECT_EQ(DA1_Module::UNDO_PAR->Count, 1) << "received changes can be undone";
}

TEST_F(Received, AShownProgramMovesEveryControlAndEchoesNothing) {
    QByteArray program(TRZ_program::kSize, '\0');
    for (int i = 0; i < 106; ++i) program[i] = char(std::min<int64_t>(par(i).Max, (i * 11) % 100));
    Declaration_Module::EVL_EDIT.SetData(program);
    DA1_Module::UNDO_PAR->Add(1, 7, 1, "OSC 1");
    MIDI_Hooks::Display_Sound();
    for (int64_t g : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}) {
        Group_Class* p = view->voicePage()->ParGroupA(g);
        for (int64_t k = 0; k <= p->ParEnd; ++k)
            EXPECT_EQ(par(p->CntNo[k]).xValue, uint8_t(program[int(p->CntNo[k])])) << p->CntNo[k];
    }
    for (int64_t g : {15, 17, 18, 19}) {
        Group_Class* p = view->topFrame()->ParGroupA(g);
        for (int64_t k = 0; k <= p->ParEnd; ++k)
            EXPECT_EQ(par(p->CntNo[k]).xValue, uint8_t(program[int(p->CntNo[k])])) << p->CntNo[k];
    }
    EXPECT_EQ(view->voicePage()->EnvA(12)->ValueX[2], uint8_t(program[37]));
    EXPECT_EQ(DA1_Module::UNDO_PAR->Count, -1);
    EXPECT_FALSE(Declarations::GONOT);
    EXPECT_TRUE(synth.received.empty());
}
