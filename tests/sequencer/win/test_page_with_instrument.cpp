/*
 * Runs the sequencer page against a simulated instrument over loopback MIDI, so every step edit,
 * length change, received parameter and undo is checked twice: as the raw controller bytes that
 * leave (link->sent), and as the instrument's edit buffer matching the editor's. The fixture
 * builds the link before the page fixture's setup. It routes parameter changes through
 * ModuleNew::SendParamChange. It turns the edit-buffer request into a restartable 100 ms
 * single-shot timer that calls Dump_Reqest. Tests that change the edit buffer directly copy it
 * into da1.editBuffer and clear link->sent first, so later checks see only what the page sent.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>

#include "SeqFixture.h"
#include "midi/MIDI_IO_Core.h"
#include "protocol/ModuleNew.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "sequencer/win/SqS_Surface_Control.h"
#include "sequencer/win/SqS_Velocity_Control.h"
#include "sequencer/win/StepRows.h"
#include "support/SimLink.h"
#include "support/VirtualDA1.h"
#include "ui/toolkit/ScrollBars.h"

using da1test::VirtualDA1;
using namespace seqtest;

namespace {

// Status 0xB0 is a MIDI control change on the first channel. The controller and value must already
// fit in 7 bits, because char keeps only the low byte.
QByteArray cc(int controller, int value) { return QByteArray() + char(0xB0) + char(controller) + char(value); }
// Splits the parameter number and value into 7-bit halves, high half first. For example, number
// 324 gives CC 99 = 2 and CC 98 = 68, and value 228 gives CC 6 = 1 and CC 38 = 100.
QList<QByteArray> nrpn(int number, int value) {
    return {cc(99, number / 128), cc(98, number % 128), cc(6, value / 128), cc(38, value % 128)};
}

// The page on the simulated instrument: every step edit goes out through the real
// parameter entry point, MIDI transport and loopback ports; the instrument starts
// with the editor's edit buffer.
class PageOnInstrument : public SeqPage {
protected:
    VirtualDA1 da1;
    std::unique_ptr<da1test::SimLink> link;

    void SetUp() override {
        link = std::make_unique<da1test::SimLink>(da1, false);
        SeqPage::SetUp();
        // Parameter changes take the real entry point instead of the fixture's recorder, so they
        // reach the link as bytes.
        ProgramHooks::sendParamChange = [](int kind, int index, int valueKind, int number, int value, bool send) {
            ModuleNew::SendParamChange(kind, index, valueKind, number, value, send);
        };
        // The editor's one-shot edit-buffer request, 100 ms after the last start.
        ProgramHooks::startEditBufferRequest = [this] {
            ++editRequests;
            m_request.start();
        };
        m_request.setSingleShot(true);
        m_request.setInterval(100);
        QObject::connect(&m_request, &QTimer::timeout, [] { VEZ_MIDI_Module::Dump_Reqest(6, 0, 0); });
        page->SqS_Surf()->SetPosition(0, 0, true);
        // The instrument begins with exactly the editor's buffer, so expectSameProgram only
        // reflects what the test changes. Clearing sent drops anything the setup itself produced.
        da1.editBuffer = edit().GetData();
        link->sent.clear();
    }
    void TearDown() override {
        // The timer is stopped first, so a pending request cannot fire once the page and link are
        // gone.
        m_request.stop();
        SeqPage::TearDown();
        link.reset();
    }
    void expectSameProgram() {
        // Compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(da1.editBuffer.toHex(), edit().GetData().toHex()) << "the instrument follows the editor";
    }
    // Polls the event loop in 20 ms slices for up to 10 s and returns the condition's last value,
    // so false means it timed out.
    static bool waitFor(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    QTimer m_request;
};

}  // namespace

TEST_F(PageOnInstrument, ANewNoteAndItsDragGoOutAsWholeStepBytes) {
    auto* surf = page->SqS_Surf();
    // pTop is 0 and rows are 10 px high, so y 75 is row 7, which is note 127 - 7 = 120.
    surf->simulatePress(4 * 30 + 10, 75);  // row 7: note 120
    EXPECT_EQ(link->sent, nrpn(324, 228)) << "CC 99 = 2, 98 = 68, 6 = 1 (the step flag), 38 = 100";
    link->sent.clear();
    surf->simulateMove(4 * 30 + 10, 85);
    surf->simulateMove(4 * 30 + 10, 95);
    surf->simulateMove(4 * 30 + 10, 96);  // same row: nothing
    surf->simulateRelease(4 * 30 + 10, 96);
    // y 85 is row 8, which is note 119, and y 95 is row 9, which is note 118. y 96 stays on row 9,
    // so it adds nothing.
    EXPECT_EQ(link->sent, nrpn(260, 119) + nrpn(260, 118));
    expectSameProgram();
}

TEST_F(PageOnInstrument, TiesLengthsDeletesAndRests) {
    note(11, 60, 100);
    note(12, 60, 100);
    note(20, 72, 90);
    edit().setByte(95, 31);
    edit().Set_SeqLength(31);
    edit().Update_Sequencer();
    page->SqS_Surf()->SetPosition(0, 50, true);
    da1.editBuffer = edit().GetData();
    link->sent.clear();
    editRequests = 0;
    m_request.stop();

    // The tie click on step 12 goes out as a single parameter message carrying the step's whole
    // byte.
    click(page->SqS_CapT(), 12 * 30 + 5, 5);
    EXPECT_EQ(link->sent, nrpn(268, 188));
    expectSameProgram();

    link->sent.clear();
    QElapsedTimer since;  // started before the request's delay, so a pause cannot shorten it
    since.start();
    page->ScrLen()->SetPosition(15);
    // The length goes out at once. The edit-buffer request follows only after the timer runs out.
    EXPECT_EQ(link->sent, nrpn(170, 15));
    expectSameProgram();
    // The first four messages are the length NRPN, so a fifth one means the delayed request has
    // gone out.
    ASSERT_TRUE(waitFor([&] { return link->sent.size() > 4; }));
    EXPECT_GE(since.elapsed(), 80);
    EXPECT_EQ(link->sent.value(4).toHex(), QByteArray::fromHex("F00040050000010810" "06F7").toHex());
    EXPECT_EQ(da1.editRequests, 1);
    // Waits until the instrument's reply has been read back into the editor.
    ASSERT_TRUE(waitFor([&] { return edit().GetData() == da1.editBuffer; }));

    // Deleting a flagged note of velocity 90 sends 0: step 11's note (tied over 12),
    // given velocity 90 on the lane first.
    link->sent.clear();
    // The velocity lane maps y to 127 - velocity, so y 37 sets velocity 90. The sent value 128 +
    // 90 keeps the step flag.
    page->SqS_Vel()->simulatePress(11 * 30 + 5, 127 - 90);
    page->SqS_Vel()->simulateRelease(11 * 30 + 5, 127 - 90);
    EXPECT_EQ(link->sent, nrpn(331, 128 + 90));
    link->sent.clear();
    const int y = int(127 - 60 - page->SqS_Surf()->pTop) * 10 + 5;
    // Two presses on the same pixel in step 12, the last column of the note rooted at step 11,
    // delete that note. Its velocity byte goes out as 0 with the flag cleared.
    click(page->SqS_Surf(), 12 * 30 + 10, y);
    click(page->SqS_Surf(), 12 * 30 + 10, y);
    EXPECT_EQ(link->sent, nrpn(331, 0));
    expectSameProgram();

    // The rest toggle: 80 -> 0 -> 80; a step never silenced comes back at 100.
    note(3, 60, 80);
    edit().Update_Sequencer();
    da1.editBuffer = edit().GetData();
    link->sent.clear();
    click(page->SqS_CapV(), 3 * 30 + 5, 5);
    click(page->SqS_CapV(), 3 * 30 + 5, 5);
    click(page->SqS_CapV(), 5 * 30 + 5, 5);
    // Step 3 goes 80 -> 0 (flag only, 128), then back to 128 + 80. Step 5 was never silenced, so
    // it returns at 128 + 100.
    EXPECT_EQ(link->sent, nrpn(323, 128) + nrpn(323, 128 + 80) + nrpn(325, 128 + 100));
    expectSameProgram();
}

// Scrollbars, the wheel and CenterIt only move the view, so the link stays silent.
TEST_F(PageOnInstrument, NothingGoesOutWhileBusyOrScrolling) {
    page->SliderL()->setValue(5);
    page->SliderT()->setValue(30);
    page->SqS_Surf()->simulateWheel(10, 10, 0, 1);
    page->SqS_Surf()->CenterIt();
    EXPECT_TRUE(link->sent.isEmpty());
    {
        // While the guard is alive, edits are stored but not sent. This covers both a surface
        // insert and a velocity stroke.
        Declarations::BusyGuard busy;
        page->SqS_Surf()->SetPosition(0, 0, true);
        page->SqS_Surf()->simulatePress(4 * 30 + 10, 100);
        page->SqS_Surf()->simulateRelease(4 * 30 + 10, 100);
        page->SqS_Vel()->simulatePress(4 * 30 + 5, 50);
        page->SqS_Vel()->simulateRelease(4 * 30 + 5, 50);
    }
    EXPECT_TRUE(edit().is_Note(4)) << "the edit is stored";
    EXPECT_TRUE(link->sent.isEmpty());
}

TEST_F(PageOnInstrument, AReceivedStepShowsOnEveryLane) {
    // The note byte for step 4 is set to 120 beforehand, so the received velocity draws a bar on
    // row 7.
    edit().setByte(128 + 4, 120);
    da1.sendNRPN(324, 128 + 100);
    MIDI_IO_Core::instance().PArMIDITimer_Action();
    EXPECT_EQ(edit().byteAt(196), 228);
    const QColor bar(100 + 128, 14, 55);
    auto* surf = page->SqS_Surf();
    // The same velocity colour as on the surface: red 100 + 128, green 64 - 50, blue 255 - 200.
    EXPECT_EQ(QColor(surf->view().pixel(4 * 30 + 10, int(127 - 120 - surf->pTop) * 10 + 5)), bar);
    EXPECT_EQ(QColor(page->SqS_Vel()->strip().pixel(4 * 30 + 10, 126)), QColor(0x9A, 0x9A, 0x9A));
    // Counts step 4's caption as drawn if any pixel in its 28-pixel column has red above 0x60.
    auto textIn = [](const QImage& strip) {
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 4 * 30; x < 4 * 30 + 28; ++x)
                if (qRed(strip.pixel(x, y)) > 0x60) return true;
        return false;
    };
    EXPECT_TRUE(textIn(page->SqS_CapV()->strip()));
    EXPECT_TRUE(textIn(page->SqS_CapS()->strip()));
    EXPECT_TRUE(textIn(page->SqS_CapT()->strip()));
    EXPECT_TRUE(link->sent.isEmpty()) << "nothing is echoed";
}

// One edit of each kind goes out through the link. Undoing them all must send the instrument back
// to the starting program as well.
TEST_F(PageOnInstrument, UndoPutsTheInstrumentBackToo) {
    note(2, 64, 90);
    note(3, 64, 70);
    edit().Update_Sequencer();
    da1.editBuffer = edit().GetData();
    auto* surf = page->SqS_Surf();
    surf->SetPosition(0, 50, true);
    const int y = int(127 - 64 - surf->pTop) * 10 + 5;
    surf->simulatePress(2 * 30 + 10, y);
    surf->simulateMove(2 * 30 + 10, y - 20);
    surf->simulateRelease(2 * 30 + 10, y - 20);
    page->SqS_Vel()->simulatePress(3 * 30 + 5, 20);
    page->SqS_Vel()->simulateRelease(3 * 30 + 5, 20);
    click(page->SqS_CapT(), 3 * 30 + 5, 5);
    click(page->SqS_CapS(), 2 * 30 + 5, 5);
    click(surf, 6 * 30 + 10, 200);
    expectSameProgram();
    while (DA1_Module::UNDO_SEQ->Count >= 0) DA1_Module::UNDO_SEQ->Undo();
    expectSameProgram();
    EXPECT_EQ(edit().get_Value_Note(2), 64);
    EXPECT_EQ(edit().get_Value_Vel(3), 70);
    EXPECT_FALSE(edit().is_Tie(3));
    EXPECT_EQ(edit().get_Value_Slew(2), 0);
    EXPECT_FALSE(edit().is_Note(6));
}
