/*
 * Tests the X-Y pad panel and its window from end to end. Drags go through the panel's evaluation,
 * the parameter controls, the protocol and the MIDI link into a simulated instrument, so each test
 * can compare the editor's program buffer with the instrument's. The panel can send at once or
 * record the position for a 100 ms timer to send. The tests also cover the preset and assignment
 * buttons, driven by wheel steps and by menu answers injected through PopupMenuHook. The window
 * keeps one preset record in a preferences file under a temporary home, reading it on first
 * creation and writing it at quit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>

#include "core/AppModel.h"
#include "core/ProgramHooks.h"
#include "generators/engine/GeneratParClass.h"
#include "performance/Key_Piano_Module.h"
#include "performance/win/MousePad.h"
#include "performance/win/PadControl.h"
#include "protocol/ProtocolHooks.h"
#include "support/SimLink.h"
#include "support/TempHome.h"
#include "support/VirtualDA1.h"
#include "ui/params/ParamFixture.h"
#include "ui/toolkit/Switches.h"

using da1test::VirtualDA1;

namespace {

// A pad panel whose values go through the real controls, protocol and MIDI transport
// to a simulated instrument on the loopback ports.
class XYPad : public ::testing::Test {
protected:
    // Simulated instrument that keeps its own program buffer and a log of the NRPNs it receives.
    VirtualDA1 da1;
    std::unique_ptr<da1test::SimLink> link;
    // A temporary home, so the preferences file is created apart from real settings.
    da1test::TempHome home;

    void SetUp() override {
        ProtocolHooks::reset();
        ProgramHooks::resetDefaults();
        Declarations::GONOT = false;
        // The editor's buffer and the instrument's buffer both start zeroed, so after a drag any
        // byte that matches shows a value that arrived.
        Declaration_Module::EVL_EDIT.SetData(QByteArray(TRZ_program::kSize, '\0'));
        link = std::make_unique<da1test::SimLink>(da1, false);
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        // The controls draw with test pictures, and no direct parameter-send callback is set.
        Prefer_Module::ButStyle_app = 203;
        ParamServices::Picture = paramtest::testPicture;
        ParamServices::KnobFilm = paramtest::testFilm;
        ParamServices::SendParamChange = nullptr;
        ParamServices::clearPictureCache();
        DA1_Module::CreateUndoHistories();
        ParamControls::ResetAll();
        ParamControls::StartUp();
        ParamControls::InstallHooks();
        da1.editBuffer = QByteArray(TRZ_program::kSize, '\0');
        da1.nrpnLog.clear();
        // Logs are cleared last, so only test traffic remains.
        link->sent.clear();
    }
    void TearDown() override {
        // The window singleton must go before the link and hooks it uses are reset.
        MousePad::destroyForTests();
        Key_Piano_Module::resetHeld();
        Declaration_Module::PopupMenuHook.reset();
        link.reset();
        ProgramHooks::resetDefaults();
        ProtocolHooks::reset();
        ParamServices::SendParamChange = nullptr;
        ParamServices::Picture = nullptr;
        ParamServices::KnobFilm = nullptr;
        ParamServices::clearPictureCache();
        ParamControls::ResetAll();
    }
    static std::vector<int64_t> tags(PadControl& pad) {
        std::vector<int64_t> out;
        for (int a = 0; a < PadControl::kAxes; ++a) out.push_back(pad.AssignBut(a)->Tag);
        return out;
    }
    static std::vector<QString> captions(PadControl& pad) {
        std::vector<QString> out;
        for (int a = 0; a < PadControl::kAxes; ++a) out.push_back(pad.AssignBut(a)->Caption);
        return out;
    }
    // Presses at the first point, moves through the rest and releases at the last. A one-point
    // path presses and releases in place, and a failed press ends only this helper.
    static void drag(PadControl& pad, std::initializer_list<QPoint> path) {
        auto it = path.begin();
        ASSERT_TRUE(pad.P_A_D()->simulatePress(it->x(), it->y()));
        for (++it; it != path.end(); ++it) pad.P_A_D()->simulateMove(it->x(), it->y());
        const QPoint last = *(path.end() - 1);
        pad.P_A_D()->simulateRelease(last.x(), last.y());
    }
    // Returns the first table row whose program byte is byte, or -1 if there is none.
    static int64_t rowOfByte(PadControl& pad, int64_t byte) {
        const GeneratParClass& g = *pad.PadPC().GPC;
        for (int64_t r = 0; r <= g.GenPar_Count; ++r)
            if (g.GenPar_Inx[size_t(r)] == byte) return r;
        return -1;
    }
    // Makes every popup menu return answer without showing. std::nullopt is a closed menu.
    static void answerMenu(std::optional<int> answer) {
        Declaration_Module::PopupMenuHook = [answer](const std::vector<Declaration_Module::MenuItem>&) {
            return answer;
        };
    }
};

}  // namespace

TEST_F(XYPad, ANewPanelShowsTheFirstFactoryPreset) {
    PadControl pad;
    pad.show();
    EXPECT_EQ(pad.size(), QSize(184, 362));
    // The 170-pixel pad matches the 0 to 170 distances the evaluation maps onto parameter ranges.
    EXPECT_EQ(pad.P_A_D()->geometry(), QRect(7, 4, 170, 170));
    EXPECT_EQ(pad.Presets()->geometry(), QRect(10, 201, 164, 18));
    EXPECT_EQ(pad.AssignBut(PadControl::BY)->geometry(), QRect(34, 312, 140, 18));
    EXPECT_EQ(pad.ResetB()->geometry(), QRect(34, 336, 78, 12));
    EXPECT_EQ(pad.Presets()->Caption, "Osc 1 Shaping") << "the open step keeps the caption";
    EXPECT_EQ(captions(pad), (std::vector<QString>{"Osc 1 Pulse Width", "Osc 1 Pulse Width", "Osc 2 Pulse Width",
                                                   "Osc 2 Pulse Width"}));
    // Preset 0 drives byte 5 on both X assignments and byte 6 on both Y assignments.
    EXPECT_EQ(tags(pad), (std::vector<int64_t>{5, 5, 6, 6}));
#ifdef Q_OS_MACOS
    EXPECT_FALSE(pad.ResetB()->Value);
#else
    EXPECT_TRUE(pad.ResetB()->Value);
#endif
    // The timer stays off until a drag in timed mode.
    EXPECT_FALSE(pad.TimePar().isActive());
    EXPECT_EQ(pad.evaluation().Pad_X, 0);
    pad.grab().save(QStringLiteral("xy_pad_panel.png"));
}

TEST_F(XYPad, DragsSetTheEditBufferAndTheInstrumentAlike) {
    PadControl pad;
    pad.show();
    // Immediate mode: each drag step sends at once.
    pad.ResetB()->SetValue(false);
    // A click without a move changes nothing.
    pad.P_A_D()->simulatePress(50, 50);
    pad.P_A_D()->simulateRelease(50, 50);
    EXPECT_TRUE(link->sent.isEmpty());

    pad.Set_Preset(3);  // "LP Cutoff / Resonance": A-X 19, B-X 20, A-Y 29
    EXPECT_EQ(pad.Presets()->Caption, "LP Cutoff / Resonance");
    // The last point is past the right and top edges, so the position clamps to 170, 0.
    drag(pad, {{10, 160}, {60, 120}, {120, 40}, {400, -30}});
    const QByteArray& edit = Declaration_Module::EVL_EDIT.Data;
    for (int byte : {19, 20, 29}) {
        EXPECT_EQ(uint8_t(edit[byte]), uint8_t(da1.editBuffer[byte])) << byte;
        // The top of the pad is each Y parameter's maximum, and the right edge is each X
        // parameter's maximum.
        EXPECT_EQ(uint8_t(edit[byte]), Zuruzov_DA1_Module::ParV[size_t(byte)].Max) << "dragged past the corner";
    }
    EXPECT_EQ(pad.XXX(), 170);
    EXPECT_EQ(pad.YYY(), 0);
    EXPECT_EQ(pad.evaluation().Pad_X, 170);

    // A value below the parameter's least is sent as the least (tempo 30 at x 0).
    const int64_t bpmRow = rowOfByte(pad, 87);
    ASSERT_GE(bpmRow, 0);
    // B-X is cleared, so byte 87 is the only X parameter.
    pad.Set_PadX_A(bpmRow);
    pad.Set_PadX_B(-1);
    da1.nrpnLog.clear();
    drag(pad, {{0, 40}, {0, 40}});
    // x 0 maps to 0, which is below the tempo's least value, so 30 is sent instead.
    EXPECT_EQ(uint8_t(edit[87]), 30);
    EXPECT_EQ(uint8_t(da1.editBuffer[87]), 30);
}

TEST_F(XYPad, TimedModeSendsTheLastPositionAtTheNextTick) {
    PadControl pad;
    pad.show();
    pad.ResetB()->SetValue(true);
    pad.Set_Preset(3);
    // In timed mode the drag only records the last position, 85, 85.
    drag(pad, {{10, 10}, {20, 20}, {85, 85}});
    EXPECT_TRUE(link->sent.isEmpty()) << "a drag in timed mode only records the position";
    EXPECT_TRUE(pad.TimePar().isActive());
    EXPECT_EQ(pad.TimePar().interval(), 100);
    const auto waitSent = [&] {
        QElapsedTimer t;
        t.start();
        while (da1.nrpnLog.isEmpty() && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    waitSent();
    ASSERT_FALSE(da1.nrpnLog.isEmpty());
    EXPECT_EQ(pad.evaluation().Pad_X, 85);

    // Switched off: drags send at once; the running timer's ticks send nothing new.
    pad.ResetB()->SetValue(false);
    da1.nrpnLog.clear();
    pad.P_A_D()->simulatePress(85, 85);
    pad.P_A_D()->simulateMove(170, 85);
    EXPECT_FALSE(da1.nrpnLog.isEmpty());
    const auto count = da1.nrpnLog.size();
    // A manual tick after an immediate send finds no new position and sends nothing.
    pad.TimePar_Action();
    EXPECT_EQ(da1.nrpnLog.size(), count);
    EXPECT_TRUE(pad.TimePar().isActive()) << "the timer runs for the life of the panel";
}

TEST_F(XYPad, PresetAndAssignmentButtons) {
    PadControl pad;
    pad.show();
    // Presets wheel: a sideways scroll, a step before the first and one past the last change nothing.
    pad.Set_Preset(2);
    // A delta of 0 means a sideways scroll.
    pad.Presets_MouseWheel(0);
    EXPECT_EQ(pad.Presets()->Tag, 2);
    pad.Set_Preset(0);
    pad.Presets_MouseWheel(-1);
    EXPECT_EQ(pad.Presets()->Tag, 0);
    pad.Presets_MouseWheel(1);
    // One step forward from preset 0 selects preset 1.
    EXPECT_EQ(pad.Presets()->Caption, "Osc 1-2 Shaping");
    pad.Set_Preset(9);
    pad.Presets_MouseWheel(1);
    // 9 is the last factory preset, and the wheel does not wrap.
    EXPECT_EQ(pad.Presets()->Tag, 9);
    EXPECT_FALSE(pad.Presets()->simulateWheel(5, 5, 0, 1)) << "the wheel is reported as not handled";
    pad.Set_Preset(0);

    // Presets menu: closed changes nothing, a choice selects.
    answerMenu(std::nullopt);
    pad.Presets_Changed();
    EXPECT_EQ(pad.Presets()->Tag, 0);
    answerMenu(7);
    pad.Presets_Changed();
    // A menu answer is the preset index, so 7 selects "FX Mix".
    EXPECT_EQ(pad.Presets()->Caption, "FX Mix");

    // Assignment menu: "NONE" stores -1, closed changes nothing.
    answerMenu(-1);
    pad.Assign_Changed(PadControl::BY);
    EXPECT_EQ(pad.PadPC().get_Pad_YB(), -1);
    EXPECT_EQ(pad.AssignBut(PadControl::BY)->Caption, "NONE");
    answerMenu(std::nullopt);
    pad.Assign_Changed(PadControl::AX);
    // The closed menu leaves preset 7's A-X row, 35.
    EXPECT_EQ(pad.PadPC().get_Pad_XA(), 35);

    // Assignment wheel: NONE stays NONE going down, then row 0; row 80 is the end.
    pad.Assign_MouseWheel(PadControl::BY, -1);
    // Stepping down from NONE stays at -1, while stepping up goes to row 0.
    EXPECT_EQ(pad.AssignBut(PadControl::BY)->Tag, -1);
    pad.Assign_MouseWheel(PadControl::BY, 1);
    EXPECT_EQ(pad.AssignBut(PadControl::BY)->Caption, "Osc 1 Frequency");
    pad.Assign_MouseWheel(PadControl::BY, 0);
    EXPECT_EQ(pad.AssignBut(PadControl::BY)->Tag, 0) << "a sideways scroll changes nothing";
    pad.Set_PadY_B(80);
    pad.Assign_MouseWheel(PadControl::BY, 1);
    // Row 80 is the last row the wheel reaches.
    EXPECT_EQ(pad.AssignBut(PadControl::BY)->Caption, "Arp On/Off");
    // A row the table does not hold shows as NONE and stays in the preset.
    pad.Set_PadX_B(500);
    // A row without a table entry shows as NONE, but the preset keeps its number.
    EXPECT_EQ(pad.AssignBut(PadControl::BX)->Caption, "NONE");
    EXPECT_EQ(pad.PadPC().get_Pad_XB(), 500);
    pad.Assign_MouseWheel(PadControl::BX, -1);
    // Stepping down from row 500 lands on row 80.
    EXPECT_EQ(pad.AssignBut(PadControl::BX)->Tag, 80);
    // The change lasts in the factory preset.
    pad.Set_Preset(1);
    pad.Set_Preset(7);
    // The changed B-Y row survives a switch away from preset 7 and back.
    EXPECT_EQ(pad.PadPC().get_Pad_YB(), 80);
    EXPECT_TRUE(link->sent.isEmpty()) << "choosing sends nothing";
}

TEST_F(XYPad, LoadedRecordsBecomePresetsAfterTheFactoryOnes) {
    PadControl pad;
    pad.LoadPad(QByteArray(99, 'x'));
    // A 99-byte record is shorter than a full record and adds nothing. Size is the highest index,
    // 9 for the ten factory presets.
    EXPECT_EQ(pad.PadPC().Size(), 9);
    EXPECT_EQ(pad.Presets()->Tag, 0) << "a short record selects nothing";
    pad.Set_Preset(3);
    const QByteArray r = pad.SavePad();
    pad.LoadPad(r);
    pad.LoadPad(r);
    // The two loads take indices 10 and 11, and the selection shows 10.
    EXPECT_EQ(pad.PadPC().Size(), 11);
    EXPECT_EQ(pad.Presets()->Tag, 10);
    // Saving the selected preset gives back the same 100 bytes.
    EXPECT_EQ(pad.SavePad(), r);
}

TEST_F(XYPad, WindowKeepsItsPresetInItsFile) {
    const QString file = AppModel::path_Preferences() + "soundPad.prfn";
    // With no window ever created there is nothing to save, and the call still succeeds without
    // writing a file.
    EXPECT_TRUE(MousePad::SaveAtQuit()) << "never opened: nothing to write";
    EXPECT_FALSE(QFile::exists(file));

    MousePad::ShowPad();
    MousePadWindow* w = MousePad::MousePad();
    EXPECT_TRUE(Declaration_Module::MousePad_ON);
    EXPECT_EQ(w->windowTitle(), "X-Y Pad");
    // The window is the 184-pixel panel plus margins.
    EXPECT_EQ(w->size(), QSize(211, 374));
    EXPECT_EQ(w->PadC()->geometry(), QRect(13, 14, 184, 360));
    EXPECT_EQ(w->PadC()->Presets()->Caption, "Osc 1 Shaping");
    w->grab().save(QStringLiteral("xy_pad_window.png"));
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(MousePad::MousePad(), w) << "closing only hides";

    // Keys go to the computer-keyboard piano and count as handled.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QApplication::sendEvent(w, &key);
    // Typed keys go to the keyboard piano and are accepted, so they are not passed on.
    EXPECT_TRUE(key.isAccepted());

    ASSERT_TRUE(MousePad::SaveAtQuit());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    f.close();
    // The record holds the name at byte 0 and each row as a two-byte number at 60, 70, 80 and 90.
    // Preset 0's rows 5, 6, 5 and 6 fit in the low bytes 61, 71, 81 and 91.
    QByteArray expected(100, '\0');
    expected.replace(0, 13, "Osc 1 Shaping");
    expected[61] = 5;
    expected[71] = 6;
    expected[81] = 5;
    expected[91] = 6;
    EXPECT_EQ(saved, expected);

    // Next run: the saved preset comes back as preset 10.
    MousePad::destroyForTests();
    MousePad::ShowPad();
    w = MousePad::MousePad();
    // The saved record is loaded on creation as preset 10 and selected.
    EXPECT_EQ(w->PadC()->Presets()->Tag, 10);
    EXPECT_EQ(w->PadC()->PadPC().Size(), 10);
    EXPECT_EQ(w->PadC()->Presets()->Caption, "Osc 1 Shaping");

    // Showing a hidden window reads nothing again.
    w->close();
    QFile::remove(file);
    MousePad::ShowPad();
    // Showing a hidden window does not read the file again, so removing the file changes nothing.
    EXPECT_EQ(w->PadC()->PadPC().Size(), 10);

    // A short file loads nothing and is overwritten whole at quit.
    MousePad::destroyForTests();
    ASSERT_TRUE(AppModel::Preference_File_Save_Bin("soundPad.prfn", QByteArray(99, 'q')));
    // MousePad() alone creates the window and reads the file. The 99-byte file is too short and
    // adds no preset.
    w = MousePad::MousePad();
    EXPECT_EQ(w->PadC()->Presets()->Tag, 0);
    EXPECT_EQ(w->PadC()->PadPC().Size(), 9);
    ASSERT_TRUE(MousePad::SaveAtQuit());
    // The quit save replaces the short file with one full 100-byte record.
    EXPECT_EQ(QFile(file).size(), 100);
}
