/*
 * Shared fixture for the core tests. RecordingViews stands in for the program's views and turns
 * each call into a short text, so a test can compare the exact sequence of refreshes. CoreTest
 * points the ProgramHooks entries at this fixture and collects sent NRPN pairs and sysex messages,
 * while the dump formatters still use the protocol's own builders. Each test starts with the busy
 * flag clear, a fresh header, an initialized edit buffer and reset group clipboards, because these
 * are process-wide globals that an earlier test may have changed.
 */
#pragma once
// Shared set-up for the application-core tests: every hook back to its default, a
// fresh edit buffer holding the init program, empty clipboards, and a recording view.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "core/DA1_FunctionsModule.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/ProgramHooks.h"
#include "protocol/ZZZZZ.h"

namespace coretest {

// Records every view call as a short text, in order.
class RecordingViews : public ProgramHooks::Views {
public:
    // One entry per recorded call, in call order; tests compare whole lists, so an extra or
    // reordered call fails.
    QStringList calls;
    // storeShownValue is only counted, not recorded, because a full display makes one call per
    // byte (1024 for a whole program).
    int stored = 0;
    void envelopeSetValue(int g, int s, int v) override { calls << QString("env %1 %2 %3").arg(g).arg(s).arg(v); }
    void controlSetValue(int i, int v) override { calls << QString("control %1 %2").arg(i).arg(v); }
    void storeShownValue(int, int) override { ++stored; }
    void topPanelSetValue(int g, int i, int v) override { calls << QString("top %1 %2 %3").arg(g).arg(i).arg(v); }
    void voicePanelSetValue(int g, int i, int v) override { calls << QString("voice %1 %2 %3").arg(g).arg(i).arg(v); }
    void updateSeqStep(int s) override { calls << QString("step %1").arg(s); }
    void updateSeqSlew(int s) override { calls << QString("slew %1").arg(s); }
    void displaySeqLength() override { calls << "length"; }
    void updateSequencer() override { calls << "sequencer"; }
    void setLCD(const QString& n, const QString& c, const QString& l) override {
        // Only the name is trimmed of surrounding whitespace; the other two texts are kept as
        // given.
        calls << "lcd " + n.trimmed() + "|" + c + "|" + l;
    }
    void resetParamUndo() override { calls << "undo reset"; }
    // The busy flag is read at the moment of the refresh, so a test can tell whether the caller
    // had set it around this call.
    void refreshVisiblePanels() override { calls << QString("panels busy=%1").arg(Declarations::GONOT); }
};

class CoreTest : public ::testing::Test {
protected:
    RecordingViews views;
    std::vector<std::pair<int, int>> nrpns;   // (number, value) sent
    std::vector<QByteArray> sysex;            // messages sent

    void SetUp() override {
        // resetDefaults runs before the hooks are pointed here, so nothing set by an earlier test
        // stays behind.
        ProgramHooks::resetDefaults();
        ProgramHooks::views = &views;
        // These lambdas capture this, which is why TearDown calls resetDefaults again before the
        // fixture goes away.
        ProgramHooks::sendNRPN = [this](int n, int v) { nrpns.emplace_back(n, v); };
        ProgramHooks::sendSysex = [this](const QByteArray& m) { sysex.push_back(m); };
        // The dumps come from the protocol's builders, as in the program.
        ProgramHooks::formatProgramDump = [](const TRZ_program& p, int64_t bank, int64_t slot) {
            return ZZZZZ::Format_TRZ_program(p, bank, slot);
        };
        ProgramHooks::formatEditDump = [](const TRZ_program& p) { return ZZZZZ::Format_TRZ_program_Edit(p); };
        Declarations::GONOT = false;
        Declarations::QHEAD = Declarations::header();
        Declaration_Module::EVL_EDIT = TRZ_program();
        Declaration_Module::EVL_EDIT.INITIALIZE();
        Declaration_Module::SEQ_COPY.reset();
        Declaration_Module::ARP_COPY.reset();
        Declaration_Module::FLT_COPY.reset();
        // Groups 0 to 25 are tried; where clipboardFor returns null the group has no clipboard and
        // is skipped.
        for (int g = 0; g <= 25; ++g)
            if (auto* c = DA1_FunctionsModule::clipboardFor(g)) *c = {0};
    }
    void TearDown() override { ProgramHooks::resetDefaults(); }

    static TRZ_program programFilledWith(int value) {
        TRZ_program p;
        p.SetData(QByteArray(1024, static_cast<char>(value)));
        return p;
    }
    static TRZ_program programCounting() {
        TRZ_program p;
        QByteArray d(1024, '\0');
        // Byte i holds i mod 251, so neighbouring bytes differ and a copy from the wrong position
        // shows; byte 300, for example, holds 49.
        for (int i = 0; i < 1024; ++i) d[i] = static_cast<char>(i % 251);
        p.SetData(d);
        return p;
    }
};

}  // namespace coretest
