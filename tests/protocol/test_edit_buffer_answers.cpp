// The instrument answers a request with its edit buffer as the request found it; what the
// editor sent after the request reaches the instrument later. Whatever the order, once the
// answers are in, the editor shows what the instrument holds.
#include "ProtocolFixture.h"

#include <array>

#include "core/ProgramHooks.h"
#include "midi/EditBufferRequests.h"
#include "params/Zuruzov_DA1_Module.h"
#include "protocol/ModuleNew.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "protocol/ZZZZZ.h"
#include "support/SeamFakes.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"

using da1test::VirtualDA1;

namespace answers {

// Two knobs: the OSC 1 level and a byte of another panel.
constexpr int kLevel = 7;
constexpr int kOther = 12;

enum class Do {
    Request,        // the edit-buffer request (its answer held back)
    SelectProgram,  // bank select, program change and the program's request (answer held back)
    Change,         // a knob of the editor sent as NRPN
    Dump,           // a whole program sent to the edit buffer, editor shown
    Answer,         // the oldest held answer reaches the editor
    Unasked,        // the instrument sends its edit buffer unasked
    Panel,          // a knob turned on the instrument, which sends nothing
    Lost,           // the next answer is lost on the way
    Expire,         // time passes until no request is outstanding
    Settled,        // check: no request is outstanding
    Agree,          // check: the editor shows and holds what the instrument holds
};
struct Step {
    Do what;
    int index = 0;  // Change, Panel: the byte; SelectProgram: the bank; Dump: the record's seed
    int value = 0;  // Change, Panel: the value; SelectProgram: the program
};
struct Case {
    const char* name;
    std::vector<Step> steps;
};

// What the editor's views show of each byte.
struct ShownViews : ProgramHooks::Views {
    std::array<int, 1024> shown{};
    void controlSetValue(int index, int value) override { shown[size_t(index)] = value & 0xFF; }
    void storeShownValue(int index, int value) override { shown[size_t(index)] = value & 0xFF; }
};

class EditBufferAnswers : public ProtocolTest {
protected:
    void SetUp() override {
        ProtocolTest::SetUp();
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        ProtocolHooks::bankViews = &grids;
        ProgramHooks::views = &views;
        MIDI_Hooks::SetUndo = [this](int) { ++undoSteps; };
    }
    void TearDown() override {
        ProgramHooks::views = nullptr;
        EditBufferRequests::Timeout = kTimeout;
        ProtocolTest::TearDown();
    }
    static int nrpnOf(int index) { return int(Zuruzov_DA1_Module::ParV[size_t(index)].NRPN); }

    static constexpr std::chrono::milliseconds kTimeout{3000};
    da1test::FakeBankViews grids;
    ShownViews views;
    int undoSteps = 0;
};

TEST_F(EditBufferAnswers, WhatWasSentAfterARequestOutlivesItsAnswer) {
    for (int index : {kLevel, kOther}) ASSERT_EQ(EditBufferRequests::programByteOf(nrpnOf(index)), index);
    const Case cases[] = {
        {"changes after the request",
         {{Do::Request}, {Do::Change, kLevel, 91}, {Do::Change, kOther, 5}, {Do::Change, kLevel, 92}, {Do::Answer},
          {Do::Agree}}},
        {"changes before the request: the answer holds them, and what the instrument did since",
         {{Do::Change, kLevel, 91}, {Do::Panel, kLevel, 50}, {Do::Request}, {Do::Answer}, {Do::Agree}}},
        {"two requests, each answer in turn",
         {{Do::Request}, {Do::Change, kLevel, 91}, {Do::Request}, {Do::Change, kOther, 6}, {Do::Answer}, {Do::Agree},
          {Do::Answer}, {Do::Agree}}},
        {"a program chosen: the edit buffer takes the later changes, not the earlier",
         {{Do::Change, kOther, 7}, {Do::SelectProgram, 2, 5}, {Do::Change, kLevel, 91}, {Do::Answer}, {Do::Agree}}},
        {"a program dump sent after the request, then a change",
         {{Do::Request}, {Do::Change, kLevel, 91}, {Do::Dump, 0, 4711}, {Do::Change, kOther, 8}, {Do::Answer},
          {Do::Agree}}},
        {"an unasked dump: nothing from a settled request goes onto it",
         {{Do::Request}, {Do::Change, kLevel, 91}, {Do::Answer}, {Do::Panel, kLevel, 50}, {Do::Unasked}, {Do::Agree}}},
        {"an answer that never comes is settled by the next answer",
         {{Do::Lost}, {Do::SelectProgram, 2, 5}, {Do::Change, kLevel, 91}, {Do::Request}, {Do::Change, kOther, 9},
          {Do::Answer}, {Do::Agree}, {Do::Settled}, {Do::Panel, kLevel, 50}, {Do::Unasked}, {Do::Agree}}},
        {"an answer that never comes expires",
         {{Do::Lost}, {Do::Request}, {Do::Change, kLevel, 91}, {Do::Expire}, {Do::Panel, kLevel, 50}, {Do::Unasked},
          {Do::Agree}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBufferRequests::clear();
        VirtualDA1 da1;
        da1test::SimLink link(da1, false);
        Declaration_Module::EVL_EDIT.SetData(da1.editBuffer);
        const auto toEditor = da1.output;
        QList<QByteArray> held;
        da1.output = [&](const QByteArray& packet) { held.append(packet); };
        int selectedBank = -1;
        int selectedProgram = -1;
        bool slotAnswered = false;
        for (const Step& s : c.steps) {
            switch (s.what) {
            case Do::Request: VEZ_MIDI_Module::Dump_Reqest(6, 0, 0); break;
            case Do::SelectProgram:
                selectedBank = s.index;
                selectedProgram = s.value;
                Program_Module::SelectPrg(s.index, s.value);
                break;
            case Do::Change: ModuleNew::SendParamChange(1, s.index, 0, nrpnOf(s.index), s.value, true); break;
            case Do::Dump: {
                TRZ_program p;
                p.SetData(VirtualDA1::testRecord(s.value));
                ZZZZZ::Send_Edit_Program(p, true);
                break;
            }
            case Do::Answer: {
                ASSERT_FALSE(held.isEmpty());
                const qsizetype sent = link.sent.size();
                slotAnswered = slotAnswered || held.first().size() == 1184;
                toEditor(held.takeFirst());
                EXPECT_EQ(link.sent.size(), sent) << "the answer sent something back";
                break;
            }
            case Do::Unasked:
                da1.output = toEditor;
                da1.sendEditDump();
                da1.output = [&](const QByteArray& packet) { held.append(packet); };
                break;
            case Do::Panel: da1.editBuffer[s.index] = char(s.value); break;
            case Do::Lost: da1.dropNext = true; break;
            case Do::Expire:
                EditBufferRequests::Timeout = std::chrono::milliseconds(50);
                EXPECT_TRUE(waitFor([] { return EditBufferRequests::outstanding() == 0; }));
                break;
            case Do::Settled: EXPECT_EQ(EditBufferRequests::outstanding(), 0); break;
            case Do::Agree:
                EXPECT_EQ(Declaration_Module::EVL_EDIT.Data, da1.editBuffer);
                for (int index : {kLevel, kOther})
                    EXPECT_EQ(views.shown[size_t(index)], uint8_t(da1.editBuffer[index])) << "byte " << index;
                if (slotAnswered) {
                    EXPECT_EQ(Declaration_Module::EVL_PROG[selectedBank][selectedProgram].Data,
                              da1.banks[size_t(selectedBank)][size_t(selectedProgram)]);
                }
                break;
            }
        }
        EXPECT_TRUE(held.isEmpty());
        EditBufferRequests::Timeout = kTimeout;
    }
    EXPECT_EQ(undoSteps, 0);
}

}  // namespace answers
