#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "core/Declaration_Module.h"
#include "core/ProgramHooks.h"
#include "editor/win/EditACon.h"
#include "editor/win/EditX.h"
#include "editor/win/TopFrame.h"
#include "support/FreshProcess.h"
#include "ui/params/Group_Class.h"
#include "ui/params/ParamControls.h"
#include "ui/params/VekVirCont.h"
#include "ui/params/VoicePage.h"

namespace {

// The panels as the window's first opening builds them: tests of other windows before
// this one in a process rebuild the shared control records under an open window.
void panelsFollowTheEditBuffer() {
    Declaration_Module::EVL_EDIT.INITIALIZE();
    EditX* w = EditX::instance();
    ProgramHooks::views = w->views();  // as the start-up wiring does
    w->show();
    for (int64_t g : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16})
        EXPECT_TRUE(w->EdP()->voicePage()->ParGroupA(g)->isVisible) << g;
    for (int64_t g : {15, 17, 18, 19}) EXPECT_TRUE(w->DSPL()->ParGroupA(g)->isVisible) << g;
    // A stored change reaches its control and panel through the program record.
    Declaration_Module::EVL_EDIT.SetParamChange(7, 100);
    EXPECT_EQ(ParamControls::ParV(7).xValue, 100);
    const QString dir = QCoreApplication::applicationDirPath() + "/screens";
    QDir().mkpath(dir);
    EXPECT_TRUE(w->grab().save(dir + "/editor_window.png"));
    ProgramHooks::views = nullptr;
}

}  // namespace

TEST(EditorWindowControls, PageAreaShowsThePanelsAndFollowsTheEditBuffer) {
    da1test::inFreshProcess(panelsFollowTheEditBuffer);
}
