/*
 * Gives every protocol test the same starting point by resetting the process-wide hooks, windows,
 * flags and bank tables the protocol code shares, and offers a helper that spins the Qt event loop
 * until a condition holds. SetUp clears hooks and closes both transfer windows before the banks
 * are blanked. TearDown closes the windows and drops the hooks again, so lambdas that capture a
 * finished test's locals are not called later.
 */
#pragma once
#include "support/Hex.h"
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_Module.h"
#include "performance/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "protocol/BankReceive.h"
#include "protocol/BankTransmit.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/VEZ_Format.h"

// Fresh shared state for every protocol test: empty banks of blank records, an empty
// clipboard, no transfer running, no hooks.
class ProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProtocolHooks::reset();
        MIDI_Hooks::resetAll();
        MIDI_Module::Win_MIDI_IO = 0;
        BankReceive::instance().Close();
        BankTransmit::instance().Close();
        Declarations::GONOT = false;
        Declaration_Module::offline = false;
        Declaration_Module::MIDIOutXBuffer.clear();
        // Every 1024-byte record is zeroed, so a test can tell an untouched slot by comparing it
        // with QByteArray(1024, '\0').
        for (auto& bank : Declaration_Module::EVL_PROG)
            for (auto& p : bank) p.SetData(QByteArray(1024, '\0'));
        for (auto& bank : Declaration_Module::BCK_PROG)
            for (auto& p : bank) p.SetData(QByteArray(1024, '\0'));
        Declaration_Module::EVL_EDIT.SetData(QByteArray(1024, '\0'));
        for (auto& p : Declaration_Module::COPY_PRG) p = TRZ_program();
        Declaration_Module::COPY_PROG_COUNT = 0;
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = 0;
        Program_Module::Receive_ON = false;
        MIDI_Module::Receive_TYPE = -1;
        Key_Piano_Module::MIDI_CH = 0;
        VEZ_Format::Clear();
    }
    void TearDown() override {
        BankReceive::instance().Close();
        BankTransmit::instance().Close();
        // Hooks are cleared last, after the windows are closed, so nothing that runs while closing
        // meets a stale hook.
        ProtocolHooks::reset();
    }

    // Runs the event loop until done() or the time is up; returns done().
    static bool waitFor(const std::function<bool()>& done, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
};

