/*
 * Shared fixture for the template-window tests: each test starts with no template windows, an
 * empty sequencer list and copy slots, a temporary application folder, zeroed program banks, and
 * an edit buffer filled from testRecord(4242) that the simulated instrument also holds. SetUp
 * points the ProgramHooks send paths at the real parameter, MIDI and sysex modules, so a window's
 * Send ends up in the SimLink's sent list that the tests read. TearDown clears the same state and
 * restores the hook defaults. windowWith builds a sized, shown window, waitFor pumps events until
 * a condition holds, and cc and nrpn build the expected controller messages.
 */
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/ProgramHooks.h"
#include "midi/MIDI_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "protocol/ModuleNew.h"
#include "protocol/ZZZZZ.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"
#include "templates/Seq_Module.h"
#include "templates/win/TemplateGrid.h"
#include "templates/win/TemplateWindow.h"

namespace tpltest {

// Saves a grab only when DA1_SCREENSHOTS names a folder; when it is unset or empty the call does
// nothing, so tests can call it unconditionally.
inline void screenshot(QWidget* w, const QString& name) {
    if (const QByteArray dir = qgetenv("DA1_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + '/' + name);
}

// A Views hook that only counts parameter-undo resets, so a test can check that a send emptied the
// undo history.
struct CountingViews : ProgramHooks::Views {
    int undoResets = 0;
    void resetParamUndo() override { ++undoResets; }
};

// A template window on the simulated instrument: the edit buffer's sends go through
// the real parameter entry, MIDI transport and loopback ports.
class TemplateWindowTest : public ::testing::Test {
protected:
    // Used as the application path in SetUp; it is removed with the fixture, so files a test
    // writes never reach another test.
    QTemporaryDir dir;
    da1test::VirtualDA1 da1;
    // Built in SetUp once the catalogue and parameter tables are loaded, and reset in TearDown
    // before the hook defaults come back.
    std::unique_ptr<da1test::SimLink> link;
    CountingViews views;

    void SetUp() override {
        // Windows left by an earlier test are destroyed before any global state changes, so none
        // of them reacts to this test's setup.
        TemplateWindows::destroyAll();
        Seq_Module::Clear();
        Declaration_Module::SEQ_COPY.reset();
        Declaration_Module::ARP_COPY.reset();
        Declaration_Module::FLT_COPY.reset();
        Declarations::App_App_Path = dir.path() + '/';
        // Cleared here because one send test sets it briefly to check that a send while it is set
        // stores the template but sends nothing.
        Declarations::GONOT = false;
        AppModel::InitCat();
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        link = std::make_unique<da1test::SimLink>(da1, false);
        // Each hook forwards to the real module, so a send passes through parameter entry and MIDI
        // transport to the loopback ports.
        ProgramHooks::valueText = [](int kind, int value) { return Zuruzov_DA1_Module::SndValDes(kind, value); };
        ProgramHooks::sendParamChange = [](int kind, int index, int valueKind, int nrpn, int value, bool send) {
            ModuleNew::SendParamChange(kind, index, valueKind, nrpn, value, send);
        };
        ProgramHooks::sendNRPN = [](int n, int v) { MIDI_Module::Send_NRPN(n, v); };
        ProgramHooks::sendSysex = [](const QByteArray& m) { MIDI_Module::Send_sysex(m); };
        ProgramHooks::setSequencerOnOff = [](int v, bool send) { Zuruzov_DA1_Module::Set_Sequencer_OnOff(v, send); };
        ProgramHooks::formatEditDump = [](const TRZ_program& p) { return ZZZZZ::Format_TRZ_program_Edit(p); };
        ProgramHooks::views = &views;
        // Narrows the 64-bit number and value to int for Send_NRPN.
        Zuruzov_DA1_Module::SendNrpnHook = [](int64_t n, int64_t v) { MIDI_Module::Send_NRPN(int(n), int(v)); };
        // Every program of every bank becomes kSize zero bytes, so loading from a bank sees known
        // content unless a test fills it.
        for (auto& bank : Declaration_Module::EVL_PROG)
            for (auto& p : bank) p.SetData(QByteArray(TRZ_program::kSize, '\0'));
        // The local edit buffer and the instrument's copy start equal, so any later difference is
        // what a send changed.
        Declaration_Module::EVL_EDIT.SetData(da1test::VirtualDA1::testRecord(4242));
        da1.editBuffer = Declaration_Module::EVL_EDIT.Data;
    }
    void TearDown() override {
        TemplateWindows::destroyAll();
        Seq_Module::Clear();
        link.reset();
        Declaration_Module::SEQ_COPY.reset();
        Declaration_Module::ARP_COPY.reset();
        Declaration_Module::FLT_COPY.reset();
        // The hooks were pointed at this fixture's lambdas and its views member, so they are
        // restored before the fixture is destroyed.
        ProgramHooks::resetDefaults();
        Zuruzov_DA1_Module::SendNrpnHook.reset();
    }

    static TRZ_program& edit() { return Declaration_Module::EVL_EDIT; }

    // A window of a kind, shown at the design size, holding n templates.
    TemplateWindow* windowWith(Templates::Kind kind, int n, int height = 314) {
        TemplateWindow* w = TemplateWindows::window(kind);
        // Seeds start at 100, away from the edit buffer's 4242, so the templates differ from the
        // edit buffer.
        for (int i = 0; i < n; ++i) w->Grid()->Temp_Add(da1test::VirtualDA1::testRecord(100 + i));
        w->Grid()->setVisible();
        // The default height 314 gives a 276-px grid, six whole 46-px rows, as the layout test
        // checks.
        w->resize(414, height);
        w->show();
        // Lets show and resize finish laying out before a test reads geometry or presses.
        QCoreApplication::processEvents();
        return w;
    }

    // Pumps events in slices of up to 5 ms until done() holds or ms pass, then asks done() once
    // more, so a condition met in the last slice still counts.
    static bool waitFor(const std::function<bool()>& done, int ms = 10000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }

    // A control change on MIDI channel 1: status 0xB0, controller number, value.
    static QByteArray cc(int controller, int value) {
        return QByteArray() + char(0xB0) + char(controller) + char(value);
    }
    // Splits number and value into 7-bit halves across controllers 99, 98, 6 and 38; for example,
    // number 168 gives 99→1 and 98→40.
    static QList<QByteArray> nrpn(int number, int value) {
        return {cc(99, number / 128), cc(98, number % 128), cc(6, value / 128), cc(38, value % 128)};
    }
};

}  // namespace tpltest
