/*
 * Runs the editor's global page against the instrument program over a real JACK server. Once MIDI
 * is on-line, the test waits for the connection poll's own global dump, clears the table and stops
 * polling. Entering the page must then bring a fresh dump whose values match the reference
 * instrument's globals. JackGlobalPage counts redisplays so one answer can be told from the next,
 * and JackGlobalSlot stands in for the page's slot, only recording whether it is shown and its
 * bounds.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "editor/PageSwitch.h"
#include "globals/Global_Module.h"
#include "globals/PGlobals_Module.h"
#include "midi/MIDI_Hooks.h"
#include "midi/MIDI_IO_Core.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "platform/AppPaths.h"
#include "protocol/Program_Module.h"
#include "support/VirtualDA1.h"
#include "InstrumentProgram.h"

namespace {

using e2e::waitUntil;

struct JackGlobalPage : Global_Module::Page {
    int shown = 0;
    void Display_Main() override { ++shown; }
    void Par_SetValue(int64_t, int64_t) override {}
    void SelectQuickProgram(int64_t, int64_t, int64_t, bool) override {}
};

struct JackGlobalSlot : EditorPage {
    bool on = false;
    QRect rect;
    bool isShown() const override { return on; }
    void setShown(bool s) override { on = s; }
    QRect bounds() const override { return rect; }
    void setBounds(const QRect& r) override { rect = r; }
};

// Entering the global page asks the instrument program for its settings over JACK; its
// answer fills the global values and redisplays the page.
TEST(JackGlobalPage, EnteringThePageShowsTheInstrumentsSettings) {
    e2e::InstrumentProgram instrument;
    ASSERT_TRUE(instrument.start());

    Zuruzov_DA1_Module::Load_Orv_Parameters();
    PGlobals_Module::ConstructMain();
    Global_Module::MAIN_PAR.fill(0);
    Declarations::App_App_Path = AppPaths::appFolder();
    MIDI_Module::BindSettings();
    QFile::remove(Declarations::App_App_Path + Declaration_Module::MIDI_File_Name());
    MIDI_Hooks::resetAll();
    Program_Module::InstallMidiHooks();
    Global_Module::Traffic traffic;
    MIDI_Hooks::globalSettings = &traffic;
    JackGlobalPage page;
    Global_Module::GlbC = [&page]() -> Global_Module::Page* { return &page; };
    Declarations::MACX = true;
    Declaration_Module::offline = false;
    MIDI_OSX_Module::SetPlatform(nullptr);  // real ports
    MIDI_Module::StartMIDI();
    ASSERT_TRUE(waitUntil([] { return MIDI_IO_Core::instance().StatText == "Vavede DA-1 ON-LINE"; }, 10000))
        << qPrintable(MIDI_IO_Core::instance().StatText);
    // The connection poll has its own global dump: start from a blank table again.
    ASSERT_TRUE(waitUntil([&] { return page.shown > 0; }, 10000));
    Global_Module::MAIN_PAR.fill(0);
    MIDI_IO_Core::instance().TimerConn.stop();  // no further polls: only the page asks now
    // Read after the poll's answer has been seen and polling has stopped, so the wait below counts
    // only the answer to entering the page.
    const int shownBefore = page.shown;

    JackGlobalSlot slot;
    DA1_FunctionsModule::setPage(EditorPages::Global, &slot);
    DA1_FunctionsModule::OrganizeEdit(EditorPages::Global);
    EXPECT_TRUE(slot.on);
    ASSERT_TRUE(waitUntil([&] { return page.shown > shownBefore; }, 15000));

    const da1test::VirtualDA1 reference;
    // Each received global must equal the reference's value, cast to a byte as MAIN_PAR holds it.
    for (int p = 0; p < da1test::VirtualDA1::kGlobals; ++p)
        EXPECT_EQ(Global_Module::MAIN_PAR[size_t(p)], uint8_t(reference.globals[p])) << p;
    EXPECT_EQ(Global_Module::MAIN_PAR[size_t(da1test::VirtualDA1::kGlobals)], 0);  // not the closing F7

    // The page and slot are locals of this test, so the module must be detached and GlbC reset
    // before they go out of scope.
    DA1_FunctionsModule::detach();
    DA1_FunctionsModule::Display_Type = 0;
    Global_Module::GlbC.reset();
    e2e::leaveRealPorts();
    instrument.stop();
}

}  // namespace
