/*
 * Drives the bank receive and transmit dialogs against a simulated instrument reached over a
 * simulated link. It checks their captions, progress and final state. It also checks that each of
 * three ways of dismissing a dialog mid-transfer stops all further traffic. Each test installs the
 * protocol UI before touching the dialog singletons and builds the simulated instrument and link
 * before any transfer starts. The last test checks the popup-menu helper through a scoped runner
 * that records the entries shown and returns a scripted pick.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "../ProtocolFixture.h"
#include "protocol/win/BankWindows.h"
#include "protocol/win/PopMenu.h"
#include "ui/toolkit/Seams.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"

namespace {
// Pictures of the windows for a person to look at, under the build folder.
void snapshot(QWidget& w, const QString& name) {
    // The pictures go next to the test executable; mkpath creates the folder when it is missing
    // and succeeds when it already exists.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/snapshots");
    QDir().mkpath(dir);
    w.grab().save(dir + '/' + name + QStringLiteral(".png"));
}
}  // namespace

class BankWindows : public ProtocolTest {};

TEST_F(BankWindows, ReceiveWindowShowsTheCycle) {
    da1test::VirtualDA1 da1;
    da1test::SimLink link(da1);
    ProtocolUi::install();
    M_REC& w = M_REC::instance();
    // ShowMe takes the bank as numbered for the user: bank 2 is captioned "User Bank 2" and its
    // data lands in row 1 of EVL_PROG, as the last assertion compares.
    BankReceive::instance().ShowMe(2);
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Receive");
    EXPECT_EQ(w.size(), QSize(423, 106));
    EXPECT_EQ(w.SType->text(), "Receive Program User Bank 2");
    snapshot(w, "receive_ready");
    w.StartCom->click();
    EXPECT_EQ(w.Stat->text(), "Requesting Program Bank U-2");
    // A full bank ends with the bar at 99, so 40 is a point part-way through where the running
    // snapshot can be taken.
    ASSERT_TRUE(waitFor([&] { return w.PBar->value() >= 40; }, 5000));
    snapshot(w, "receive_running");
    ASSERT_TRUE(waitFor([&] { return !w.isVisible(); }, 10000));
    EXPECT_EQ(w.Stat->text(), "Bank U-2 Received.");
    EXPECT_EQ(w.PBar->value(), 99);
    // Spot-checks the last of the 99 programs (index 98) against the instrument's own copy of that
    // bank.
    EXPECT_EQ(Declaration_Module::EVL_PROG[1][98].Data, da1.banks[1][98]);
}

// Escape, the close box and Close all end the cycle: Receive_ON and the transfer
// code are cleared and nothing more goes to the instrument.
struct Dismissal {
    const char* name;
    // Receives the dialog and its Close button; only the "Close" way uses the button.
    std::function<void(QDialog&, QPushButton* closeButton)> dismiss;
};
const Dismissal kDismissals[] = {
    {"Escape",
     [](QDialog& d, QPushButton*) {
         QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(&d, &esc);
     }},
    {"close box", [](QDialog& d, QPushButton*) { d.close(); }},
    {"Close", [](QDialog&, QPushButton* b) { b->click(); }},
};

TEST_F(BankWindows, DismissingTheReceiveWindowEndsTheTransfer) {
    ProtocolUi::install();
    int questions = 0;
    // Counts confirmation questions; the final check requires that no dismissal asked one.
    ProtocolHooks::askMOK = [&](const QString&, bool, bool, bool) { return ++questions, 1; };
    for (const Dismissal& way : kDismissals) {
        SCOPED_TRACE(way.name);
        da1test::VirtualDA1 da1;
        da1test::SimLink link(da1);
        M_REC& w = M_REC::instance();
        BankReceive::instance().ShowMe(11);
        w.StartCom->click();
        // Dismiss only once the transfer is under way, after at least three program requests have
        // reached the instrument.
        ASSERT_TRUE(waitFor([&] { return da1.programRequests.size() >= 3; }));
        way.dismiss(w, w.PushButton1);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(Program_Module::Receive_ON);
        EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
        EXPECT_FALSE(BankReceive::instance().isWaiting());
        EXPECT_FALSE(BankReceive::instance().isPacing());
        // A predicate that is never true makes waitFor just pump events for the given time: the
        // first wait lets a request already in flight land, and the count taken after it must not
        // grow over the next 300 ms.
        waitFor([] { return false; }, 100);
        const auto requests = da1.programRequests.size();
        waitFor([] { return false; }, 300);
        EXPECT_EQ(da1.programRequests.size(), requests);
    }
    EXPECT_EQ(questions, 0);
}

TEST_F(BankWindows, DismissingTheTransmitWindowStopsSending) {
    ProtocolUi::install();
    // Filled once before the loop; each pass formats bank 2 from BCK_PROG again for sending.
    for (int p = 0; p < 99; ++p) Declaration_Module::BCK_PROG[2][p].SetData(da1test::VirtualDA1::testRecord(p));
    for (const Dismissal& way : kDismissals) {
        SCOPED_TRACE(way.name);
        da1test::VirtualDA1 da1;
        da1test::SimLink link(da1);
        VEZ_Format::Format_Program_Bank(Declaration_Module::BCK_PROG, 2, true);
        // Set non-zero so the check after dismissal shows it was reset to 0.
        MIDI_Module::Receive_TYPE = 3;
        BankTransmit::instance().Open();
        M_TRN& w = M_TRN::instance();
        w.StartCom->click();
        ASSERT_TRUE(waitFor([&] { return da1.sysexLog.size() >= 3; }));
        way.dismiss(w, w.PushButton1);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(BankTransmit::instance().isSending());
        EXPECT_FALSE(Program_Module::Receive_ON);
        EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
        // A message already on its way may still arrive; after that nothing follows.
        waitFor([] { return false; }, 100);
        const auto dumps = da1.sysexLog.size();
        waitFor([] { return false; }, 300);
        EXPECT_EQ(da1.sysexLog.size(), dumps);
        // Fewer than the 99 programs of a bank arrived, so the dismissal cut the transfer short.
        EXPECT_LT(dumps, 99);
    }
}

TEST_F(BankWindows, TransmitWindowSendsAndClosesItself) {
    da1test::VirtualDA1 da1;
    da1test::SimLink link(da1);
    ProtocolUi::install();
    for (int p = 0; p < 99; ++p)
        Declaration_Module::BCK_PROG[6][p].SetData(da1test::VirtualDA1::testRecord(700 + p));
    VEZ_Format::Format_Program_Bank(Declaration_Module::BCK_PROG, 6, true);
    MIDI_Module::Receive_TYPE = 7;
    BankTransmit::instance().Open();
    M_TRN& w = M_TRN::instance();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Transmit");
    // Index 6 of BCK_PROG is captioned as factory bank 2, shown as F-2 in the status texts.
    EXPECT_EQ(w.SType->text(), "Transmi Program  Factory Bank 2");
    snapshot(w, "transmit_ready");
    w.StartCom->click();
    // The start button is disabled while sending and is enabled again once the window has closed
    // itself.
    EXPECT_FALSE(w.StartCom->isEnabled());
    EXPECT_EQ(w.PBar->maximum(), 100);
    ASSERT_TRUE(waitFor([&] { return w.PBar->value() >= 50; }, 5000));
    EXPECT_TRUE(w.Stat->text().startsWith("Transmiting Program:F-2 :"));
    snapshot(w, "transmit_running");
    ASSERT_TRUE(waitFor([&] { return !w.isVisible(); }, 10000));
    EXPECT_EQ(w.Stat->text(), "Program Bank F-2 Sent!");
    EXPECT_TRUE(w.StartCom->isEnabled());
    // Each of the 99 programs must arrive unchanged in the instrument's bank 6.
    for (int p = 0; p < 99; ++p) ASSERT_EQ(da1.banks[6][p], Declaration_Module::BCK_PROG[6][p].Data);
}

TEST(ProgramMenus, PopMenuSkipsEmptyTextsAndAnswersThePosition) {
    QList<toolkit::MenuEntry> shown;
    std::optional<int> pick;
    toolkit::ScopedPopupRunner runner([&](const QList<toolkit::MenuEntry>& e, const QPoint&) {
        shown = e;
        return pick;
    });
    // The empty text is left out of the shown entries, yet it still counts in the positions
    // PopMenu answers.
    const QStringList items{"Copy", "-", "", "Paste"};
    pick = 4;
    // A pick of 4 answers 3, the index of "Paste" in items, and a pick of 1 answers 0; a dismissed
    // menu (no pick) answers -1.
    EXPECT_EQ(Program_Module::PopMenu(items, 10, 20), 3);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].text, "Copy");
    EXPECT_EQ(shown[1].text, "-");
    EXPECT_EQ(shown[2].text, "Paste");
    pick = 1;
    EXPECT_EQ(Program_Module::PopMenu(items, 0, 0), 0);
    pick.reset();
    EXPECT_EQ(Program_Module::PopMenu(items, 0, 0), -1);
}
