/*
 * Tests the program-bytes debug window, which lists edit-buffer bytes 398 to 1023 with a
 * descriptor column, and asks the instrument for the edit buffer once or, while sensing, about
 * once a second. The fixture resets the protocol hooks, loads the parameter tables, links a
 * simulated instrument through SimLink and zero-fills the edit buffer. TearDown deletes the window
 * if it still exists and drops the link before resetting the hooks.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/Declaration_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "prefs/Deb_Module.h"
#include "prefs/win/DebugSeq.h"
#include "protocol/ProtocolHooks.h"
#include "support/Hex.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"
#include "ui/toolkit/ListBox.h"

namespace {

// Pumps the Qt event loop in 5 ms slices until done holds or ms pass, so timers and link traffic
// can run; it returns the final check.
bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

class ProgramBytes : public ::testing::Test {
protected:
    da1test::VirtualDA1 da1;
    std::unique_ptr<da1test::SimLink> link;
    void SetUp() override {
        ProtocolHooks::reset();
        Zuruzov_DA1_Module::Load_Orv_Parameters();
        link = std::make_unique<da1test::SimLink>(da1, false);
        // Zero-fills a buffer of TRZ_program::kSize bytes so every listed byte starts at 0.
        Declaration_Module::EVL_EDIT.SetData(QByteArray(TRZ_program::kSize, '\0'));
    }
    void TearDown() override {
        if (DebugSeq::exists()) delete DebugSeq::DebugSeq();
        link.reset();
        ProtocolHooks::reset();
    }
};

}  // namespace

TEST_F(ProgramBytes, ListsBytes398To1023WithTheirDescriptors) {
    Declaration_Module::EVL_EDIT.setByte(398, 200);
    Declaration_Module::EVL_EDIT.setByte(1023, 7);
    DebugSeq::ShowEditBuffer();
    DebugSeqWindow* w = DebugSeq::DebugSeq();
    toolkit::ListBox* list = w->ListDS;
    // 1023 - 398 + 1 = 626 rows, one per byte, with the byte number in column 0 and its value in
    // column 2.
    ASSERT_EQ(list->rowCount(), 626);
    EXPECT_EQ(list->cell(0, 0), "398");
    EXPECT_EQ(list->cell(0, 2), "200");
    EXPECT_EQ(list->cell(625, 0), "1023");
    EXPECT_EQ(list->cell(625, 2), "7");
    for (int r : {0, 300, 625}) {
        // Bytes in the unused range show the ---SEQ_UNUSED_1 descriptor and zeros in columns 3 to
        // 5.
        EXPECT_EQ(list->cell(r, 1), "---SEQ_UNUSED_1") << r;
        EXPECT_EQ(list->cell(r, 3), "0");
        EXPECT_EQ(list->cell(r, 4), "0");
        EXPECT_EQ(list->cell(r, 5), "0");
    }
    w->DispSq(Declaration_Module::EVL_EDIT);
    EXPECT_EQ(list->rowCount(), 626) << "filling again does not add rows";
    EXPECT_EQ(w->windowTitle(), "Untitled");
    w->resize(750, 500);
    // The list follows the window's height on resize.
    EXPECT_EQ(list->height(), 500);
    if (const QByteArray dir = qgetenv("DA1_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + "/program_bytes.png");
}

TEST_F(ProgramBytes, RequestAndSenseAskForTheEditBufferUntilClosed) {
    DebugSeqWindow* w = DebugSeq::DebugSeq();
    w->DispSq(Declaration_Module::EVL_EDIT);
    const QString before = w->ListDS->cell(0, 2);
    // BevelButton1 sends one edit-buffer request; the list keeps the values it was filled with and
    // is not redrawn by the reply.
    w->BevelButton1->click();
    ASSERT_TRUE(waitUntil([&] { return da1.editRequests == 1; }, 5000));
    EXPECT_TRUE(link->sent.contains(hex("F0004005000001081006F7")));
    EXPECT_EQ(w->ListDS->cell(0, 2), before) << "the list shows a snapshot";

    EXPECT_EQ(w->BevelButton2->text(), "Sense");
    // The first click shows "Sense ON", leaves ParSensing false and starts Timer1, which sends the
    // requests; the next click shows "Sense OFF" with ParSensing true.
    w->BevelButton2->click();
    EXPECT_EQ(w->BevelButton2->text(), "Sense ON");
    EXPECT_FALSE(Deb_Module::ParSensing);
    EXPECT_TRUE(w->Timer1.isActive());
    ASSERT_TRUE(waitUntil([&] { return da1.editRequests >= 3; }, 6000)) << "one request a second";
    w->BevelButton2->click();
    EXPECT_EQ(w->BevelButton2->text(), "Sense OFF");
    EXPECT_TRUE(Deb_Module::ParSensing);
    w->BevelButton2->click();
    EXPECT_EQ(w->BevelButton2->text(), "Sense ON");

    // Closing while sensing stops the requests.
    w->close();
    // close only schedules the delete; sending the deferred deletes runs it now so exists() can be
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(DebugSeq::exists());
    EXPECT_TRUE(Deb_Module::ParSensing);
    const int requests = da1.editRequests;
    // Waits over two seconds, two timer periods, to show that no request follows the close.
    waitUntil([] { return false; }, 2200);
    EXPECT_EQ(da1.editRequests, requests);
}
