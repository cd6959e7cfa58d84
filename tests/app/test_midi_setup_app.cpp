// MIDI Setup in the assembled editor, clicked as a musician clicks it.
#include <gtest/gtest.h>

#include "Rig.h"
#include "midi/win/MIDI_IO.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Switches.h"

using apptest::Rig;

// "Activate MIDI Controller port" ticked, unticked and ticked again with a controller
// keyboard's row chosen: what the keyboard plays reaches the instrument, then no longer,
// then again, and the box shows each time what it did.
TEST(MidiSetup, TheKeyboardControllerBoxOpensClosesAndOpensAgain) {
    LoopbackMidi::Device keys(QStringLiteral("keys"), QString(), true, false);
    Rig rig;
    QWidget* setup =
        rig.openFromEditor("meuMIDISet", [] { return MIDI_IO::exists() ? &MIDI_IO::instance() : nullptr; });
    ASSERT_NE(setup, nullptr);
    MIDI_IO& w = MIDI_IO::instance();
    Rig::click(w.MSButton2(), w.MSButton2()->rect().center());  // "MIDI IN - KEYBOARD CONTROLLER"
    toolkit::ListBox* ports = w.cbk();
    ASSERT_TRUE(apptest::waitFor([&] { return ports->isVisible(); }));
    int row = 0;
    while (row < ports->model()->rowCount() &&
           !ports->model()->index(row, 1).data().toString().startsWith(QLatin1String("keys")))
        ++row;
    ASSERT_LT(row, ports->model()->rowCount()) << "the keyboard is not listed";
    ports->scrollTo(ports->model()->index(row, 1));
    Rig::click(ports->viewport(), ports->visualRect(ports->model()->index(row, 1)).center());
    ASSERT_TRUE(ports->selectionModel()->isRowSelected(row, {}));

    // A note from the keyboard, and whether it reached the instrument once everything
    // the keyboard sent has been handled.
    char note = 0x30;
    const auto passes = [&] {
        const QByteArray played = QByteArray(1, char(0x90)) + char(++note) + char(0x40);
        rig.instrument().clear();
        keys.send(played);
        LoopbackMidi::Bus::instance().flush();
        return rig.instrument().wire().contains(played);
    };
    msCheckClass* box = w.ChKbd();
    ASSERT_FALSE(box->mValue);
    EXPECT_FALSE(passes()) << "passed through before the box was ticked";
    for (const bool ticked : {true, false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "unticked");
        Rig::click(box, box->rect().center());
        QCoreApplication::processEvents();
        EXPECT_EQ(box->mValue, ticked) << "the box shows the other state";
        EXPECT_EQ(passes(), ticked);
    }
    EXPECT_EQ(rig.quit(), 0);
}
