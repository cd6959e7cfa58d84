/*
 * Builds the editor's MIDI menu directly with QMenu calls. Each item gets an objectName, so it can
 * be found by name, and some get a shortcut. Each item's triggered signal is connected to a lambda
 * that calls the MIDI setup, program transfer or bank code. The two bank submenus come from one
 * helper and differ only in their names, title and two callbacks.
 */
#include "ui/menus/MenuEdit.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "core/Declaration_Module.h"
#include "midi/MIDI_Module.h"
#include "protocol/BankReceive.h"
#include "protocol/TransferCommands.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "protocol/ZZZZZ.h"

namespace MenuEdit {
namespace {

// Appends an action to the menu. The shortcut text is parsed by QKeySequence, and an empty text
// sets no shortcut.
QAction* item(QMenu* menu, const char* name, const QString& text, const QString& shortcut = {}) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
    return a;
}

// One submenu of bank items: U-1..U-5, "All User Banks", F-1..F-5; the item index is
// the bank number in the bank store.
QMenu* bankMenu(QMenu* parent, const char* name, const QString& title, const char* arrayName,
                const char* allName, void (*onBank)(int), void (*onAll)()) {
    QMenu* sub = parent->addMenu(title);
    sub->setObjectName(QString::fromLatin1(name));
    // Bank 0-4 gives "U-1".."U-5" and bank 5-9 gives "F-1".."F-5", so bank 7 becomes "F-3". Every
    // bank item shares arrayName as its objectName and is told apart only by data().
    auto addBank = [&](int bank) {
        const QString text = bank < 5 ? QStringLiteral("Program Bank U-%1").arg(bank + 1)
                                      : QStringLiteral("Program Bank F-%1").arg(bank - 4);
        QAction* a = item(sub, arrayName, text);
        a->setData(bank);
        // The action itself is the connection's context, so the lambda goes away with the action.
        // bank is captured by value because each call of addBank passes a different number.
        QObject::connect(a, &QAction::triggered, a, [onBank, bank] { onBank(bank); });
    };
    for (int b = 0; b < 5; ++b) addBank(b);
    sub->addSeparator();
    QAction* all = item(sub, allName, QStringLiteral("All User Banks"));
    QObject::connect(all, &QAction::triggered, all, [onAll] { onAll(); });
    sub->addSeparator();
    for (int b = 5; b < 10; ++b) addBank(b);
    return sub;
}

}  // namespace

QMenu* AddMidiMenu(QMenuBar* bar) {
    QMenu* midi = bar->addMenu(QStringLiteral("MIDI"));
    midi->setObjectName(QStringLiteral("MIDImnu"));

    QAction* setup = item(midi, "meuMIDISet", QStringLiteral("MIDI Setup"), QStringLiteral("Ctrl+M"));
    QObject::connect(setup, &QAction::triggered, setup, [] { MIDI_Module::Show_MIDI_Setup(); });
    midi->addSeparator();
    QAction* rec = item(midi, "MIDIReceiveCurrentProgram", QStringLiteral("Receive Current Program"),
                        QStringLiteral("Ctrl+R"));
    QObject::connect(rec, &QAction::triggered, rec, [] { VEZ_MIDI_Module::Dump_Reqest(6, 0, 0); });
    QAction* trn = item(midi, "MIDITransmitCurrentProgram", QStringLiteral("Transmit Current Program"),
                        QStringLiteral("Ctrl+T"));
    QObject::connect(trn, &QAction::triggered, trn,
                     [] { ZZZZZ::Send_Edit_Program(Declaration_Module::EVL_EDIT, false); });
    midi->addSeparator();
    // Transfer codes: 1-5 user banks, 6-10 factory banks, 11 all user banks.
    bankMenu(
        midi, "MIDIReceiveBank", QStringLiteral("Receive Bank"), "Receive_ProgramBank", "ReceiveBankAllBanks",
        [](int bank) { BankReceive::instance().ShowMe(bank + 1); }, [] { BankReceive::instance().ShowMe(11); });
    bankMenu(midi, "MIDITransmitBank", QStringLiteral("Transmit Bank"), "Transmit_ProgramBank",
             "TransmitBankAllBanks", [](int bank) { Window_Menus::Menu_Transmit_Bank(bank); },
             [] { Window_Menus::Menu_Transmit_All_user(); });
    return midi;
}

}  // namespace MenuEdit
