/*
 * Checks the MIDI menu that MenuEdit::AddMidiMenu adds to a menu bar. Actions are found by object
 * name, and for bank items also by data index; the test then checks their titles, texts and
 * shortcuts. Triggering receive-bank items must set MIDI_Module::Receive_TYPE. Afterwards the
 * second test closes the bank receiver and puts Receive_TYPE back to -1.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/Declaration_Module.h"
#include "midi/MIDI_Module.h"
#include "protocol/BankReceive.h"
#include "ui/menus/MenuEdit.h"

namespace {

// Searches every descendant action, including those in submenus. A negative index matches any
// data; otherwise the action's data must equal the index. Returns null when nothing matches.
QAction* findAction(QMenu* menu, const QString& name, int index = -1) {
    for (QAction* a : menu->findChildren<QAction*>())
        if (a->objectName() == name && (index < 0 || a->data().toInt() == index)) return a;
    return nullptr;
}

}  // namespace

TEST(MidiMenu, ItemsTextsAndShortcuts) {
    QMenuBar bar;
    QMenu* midi = MenuEdit::AddMidiMenu(&bar);
    ASSERT_NE(midi, nullptr);
    EXPECT_EQ(midi->title(), "MIDI");
    struct Row {
        const char* name;
        const char* text;
        const char* key;
    };
    const Row rows[] = {{"meuMIDISet", "MIDI Setup", "Ctrl+M"},
                        {"MIDIReceiveCurrentProgram", "Receive Current Program", "Ctrl+R"},
                        {"MIDITransmitCurrentProgram", "Transmit Current Program", "Ctrl+T"},
                        {"ReceiveBankAllBanks", "All User Banks", ""},
                        {"TransmitBankAllBanks", "All User Banks", ""}};
    for (const Row& r : rows) {
        QAction* a = findAction(midi, r.name);
        ASSERT_NE(a, nullptr) << r.name;
        EXPECT_EQ(a->text(), r.text);
        // An empty key string gives an empty QKeySequence, so the two all-banks items must carry
        // no shortcut.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(r.key)));
    }
    // Bank items in one direction share one object name and differ only by data index: index 0
    // reads U-1, 4 reads U-5 and 9 reads F-5.
    EXPECT_EQ(findAction(midi, "Receive_ProgramBank", 0)->text(), "Program Bank U-1");
    EXPECT_EQ(findAction(midi, "Receive_ProgramBank", 9)->text(), "Program Bank F-5");
    EXPECT_EQ(findAction(midi, "Transmit_ProgramBank", 4)->text(), "Program Bank U-5");
}

TEST(MidiMenu, ReceiveBankItemsSetTheTransferCode) {
    QMenuBar bar;
    QMenu* midi = MenuEdit::AddMidiMenu(&bar);
    // Bank index 2 is expected to give transfer code 3, and the all-banks item gives code 11.
    findAction(midi, "Receive_ProgramBank", 2)->trigger();
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 3);
    findAction(midi, "ReceiveBankAllBanks")->trigger();
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 11);
    // Receive_TYPE is a static value shared by all tests, so it is reset here after the receiver
    // is closed.
    BankReceive::instance().Close();
    MIDI_Module::Receive_TYPE = -1;
}
