/*
 * Carries out the bank transmit commands. Each one stages programs into BCK_PROG, formats them
 * into the VEZ_Format transmit queue, sets Receive_TYPE and opens the transmit window. The factory
 * commands slice their banks out of the bundled factory payload, and a NO answer loads them into
 * EVL_PROG without sending. Paste hands the clipboard program to ZZZZZ::PUSHpr for the current
 * slot and then sends that slot.
 */
#include "midi/MIDI_Module.h"
#include "protocol/TransferCommands.h"

#include "core/Declaration_Module.h"
#include "protocol/BankNames.h"
#include "protocol/BankTransmit.h"
#include "protocol/FactoryBanks.h"
#include "protocol/Program_Module.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/VEZ_Format.h"
#include "protocol/ZZZZZ.h"

namespace Window_Menus {

namespace {
using Declaration_Module::BCK_PROG;
using Declaration_Module::EVL_PROG;

void blockLibrarian() {
    ProtocolHooks::librarianViews->blockRefresh();
}

void updateBank(int bank) {
    ProtocolHooks::updateBanks(bank);
}

int ask(const QString& text) {
    return ProtocolHooks::askMOK(text, true, true, true);
}

// Builds the queue from copies of the slots, not from the live programs; a slot with null data
// becomes a default-constructed program.
void stageCopy(int bank) {
    for (int i = 0; i < Declaration_Module::kPrograms; ++i) {
        TRZ_program copy;
        if (!EVL_PROG[bank][i].Data.isNull()) copy.CopyFrom(EVL_PROG[bank][i]);
        BCK_PROG[bank][i] = copy;
    }
}

// The whole factory payload, or empty after telling the user it is incomplete.
QByteArray factoryData() {
    const QByteArray payload = FactoryBanks::BundlePayload();
    if (payload.isEmpty())
        ProtocolHooks::messageBox(QStringLiteral("Program Bank not complete!"));
    return payload;
}

void showTransmit(int type) {
    MIDI_Module::Receive_TYPE = type;
    BankTransmit::instance().Open();
}
}  // namespace

void Menu_Transmit_Bank(int bank) {
    if (bank < 0 || bank > 9) return;
    blockLibrarian();
    const QString question = QStringLiteral("This will replace ") + GetBankNameLong(bank) +
                             QStringLiteral(": 01 ... 99") + QStringLiteral(". Are you sure?");
    if (!ProtocolHooks::askYesNo(question)) return;
    stageCopy(bank);
    // clear is true, so the queue holds only this bank.
    VEZ_Format::Format_Program_Bank(BCK_PROG, bank, true);
    showTransmit(bank + 1);
    updateBank(bank);
}

void Menu_Transmit_All_user() {
    for (int bank = 0; bank < 5; ++bank) stageCopy(bank);
    // Only bank 0 clears the queue; banks 1 to 4 append to it, which gives one queue of all five
    // user banks in bank order.
    for (int bank = 0; bank < 5; ++bank) VEZ_Format::Format_Program_Bank(BCK_PROG, bank, bank == 0);
    showTransmit(11);
    for (int bank = 0; bank < 5; ++bank) updateBank(bank);
}

void Menu_Transmit_All_Factory_Banks_Categorized() {
    blockLibrarian();
    const int answer = ask(QStringLiteral("Send Banks to Vavede DA-1? "));
    // askMOK answers 0 for Cancel, 1 for OK and 2 for NO. Cancel stops here, and NO fills the
    // editor's banks 5 to 9 without transmitting.
    if (answer == 0) return;
    const QByteArray payload = factoryData();
    if (payload.isEmpty()) return;
    if (answer == 2) {
        // Factory bank f is the f-th kBankSize slice of the payload and goes to bank 5 + f; for
        // example, f = 2 reads from offset 2 × kBankSize into bank 7.
        for (int f = 0; f < 5; ++f) FactoryBanks::LoadBank(EVL_PROG, 5 + f, payload.mid(f * FactoryBanks::kBankSize, FactoryBanks::kBankSize));
        return;
    }
    for (int f = 0; f < 5; ++f) {
        FactoryBanks::LoadBank(BCK_PROG, 5 + f, payload.mid(f * FactoryBanks::kBankSize, FactoryBanks::kBankSize));
        VEZ_Format::Format_Program_Bank(BCK_PROG, 5 + f, f == 0);
    }
    // Code 12 means all factory banks.
    showTransmit(12);
}

void Menu_Transmit_Bank_FactoryToUser(int factoryBank, int targetBank) {
    // Only factory banks 0 to 4 and targets 0 to 9 are accepted.
    if (factoryBank < 0 || factoryBank > 4 || targetBank < 0 || targetBank > 9) return;
    blockLibrarian();
    const int answer = ask(QStringLiteral("Send Programs ") + GetBankName(targetBank) + QStringLiteral("? "));
    if (answer == 0) return;
    const QByteArray payload = factoryData();
    if (payload.isEmpty()) return;
    const QByteArray bank = payload.mid(factoryBank * FactoryBanks::kBankSize, FactoryBanks::kBankSize);
    if (answer == 2) {
        FactoryBanks::LoadBank(EVL_PROG, targetBank, bank);
        return;
    }
    FactoryBanks::LoadBank(BCK_PROG, targetBank, bank);
    VEZ_Format::Format_Program_Bank(BCK_PROG, targetBank, true);
    // targetBank + 1 gives the single-bank transfer codes 1 to 10.
    showTransmit(targetBank + 1);
}

void Menu_Paste_Program_Single() {
    if (Declaration_Module::COPY_PRG.empty()) return;
    const TRZ_program* clip = &Declaration_Module::COPY_PRG[0];
    // Only a clipboard record of full size is pasted, and only into a current slot that lies
    // within 0 to 9 and 0 to 98.
    if (clip->Data.size() != TRZ_program::kSize) return;
    const int bank = static_cast<int>(Program_Module::Cur_SBn);
    const int slot = static_cast<int>(Program_Module::Cur_SPr);
    if (bank < 0 || bank > 9 || slot < 0 || slot > 98) return;
    ZZZZZ::PUSHpr(*clip, bank, slot);
    ZZZZZ::Send_Edit_Program(EVL_PROG[bank][slot], true);
}

}  // namespace Window_Menus
