#pragma once
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <utility>
#include <vector>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/ProgramHooks.h"
#include "editor/DA1_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "sequencer/Seqen_Module.h"
#include "sequencer/win/SeqEditCon.h"
#include "ui/params/ParamControls.h"
#include "ui/toolkit/DrawnControl.h"

namespace seqtest {

using Nrpn = std::pair<int, int>;

inline TRZ_program& edit() { return Declaration_Module::EVL_EDIT; }

// A program whose sequence is empty: every step note 60, velocity 0, no tie, no slew;
// the length 15 with its step flags.
inline QByteArray emptySequence(int last = 15) {
    QByteArray d(TRZ_program::kSize, '\0');
    d[95] = char(last);
    for (int s = 0; s < 64; ++s) {
        d[128 + s] = char(60);
        d[192 + s] = char(s <= last ? 0x80 : 0);
    }
    for (int i = 107; i < 127; ++i) d[i] = ' ';
    return d;
}

// A press and its release at one place.
inline void click(toolkit::DrawnControl* c, int x, int y, Qt::MouseButton b = Qt::LeftButton,
                  Qt::KeyboardModifiers m = Qt::NoModifier) {
    c->simulatePress(x, y, b, m);
    c->simulateRelease(x, y, b);
}

// The step hooks of the undo history, routed to the page as the editor does.
inline void routeUndoTo(SeqEditCon& page) {
    DA1_Module::stepLanes = &page;
}

// The parameter table and controls, fresh undo histories, an empty sequence in the
// edit buffer, and a sequencer page of 1000 x 600 as the edit buffer's view. The
// parameter entry point is the record's own (store, show, send unless busy); what
// it sends is recorded.
class SeqPage : public ::testing::Test {
protected:
    std::unique_ptr<SeqEditCon> page;
    std::vector<Nrpn> wire;
    int editRequests = 0;

    void SetUp() override {
        ProgramHooks::resetDefaults();
        Declarations::GONOT = false;
        Seqen_Module::step_Selected.fill(false);
        ParamControls::ResetAll();
        ParamControls::StartUp();
        DA1_Module::CreateUndoHistories();
        ProgramHooks::sendNRPN = [this](int n, int v) { wire.emplace_back(n, v); };
        ProgramHooks::addStepUndo = [](int k, int s, int v, const QString& t) { DA1_Module::UNDO_SEQ->Add(k, s, v, t); };
        ProgramHooks::startEditBufferRequest = [this] { ++editRequests; };
        edit().SetData(emptySequence());
        page = std::make_unique<SeqEditCon>();
        page->resize(1000, 600);
        ProgramHooks::views = page->views();
        routeUndoTo(*page);
        page->ShowMe();
        wire.clear();
        editRequests = 0;
        DA1_Module::UNDO_SEQ->ResetTotal();
    }
    void TearDown() override {
        page.reset();
        DA1_Module::stepLanes = nullptr;
        ProgramHooks::resetDefaults();
        ParamControls::ResetAll();
        Seqen_Module::step_Selected.fill(false);
    }

    // Puts a note on a step straight into the edit buffer and shows the sequence.
    static void note(int step, int pitch, int velocity, bool tied = false) {
        edit().setByte(128 + step, uint8_t(pitch | (tied ? 0x80 : 0)));
        edit().setByte(192 + step, uint8_t((edit().byteAt(192 + step) & 0x80) | velocity));
    }
    void show() { edit().Update_Sequencer(); }
    static int undoCount() { return int(DA1_Module::UNDO_SEQ->Count + 1); }
};

}  // namespace seqtest
