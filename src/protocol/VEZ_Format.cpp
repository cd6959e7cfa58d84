/*
 * Builds the bank transmit queue. ZZZZZ formats each slot's program into a message, which is
 * appended together with its record; an empty message gets an empty record, so the two lists stay
 * aligned. Format_Program_Bank can clear the queue first.
 */
#include "protocol/VEZ_Format.h"

#include "protocol/ZZZZZ.h"

namespace VEZ_Format {

QList<QByteArray> Q_BANK_SYX;
QList<QByteArray> Q_BANK_PRG;

void Clear() {
    Q_BANK_SYX = {};
    Q_BANK_PRG = {};
}

void Format_Program_Set(const TRZ_program& program, int bank, int slot) {
    const QByteArray message = ZZZZZ::Format_TRZ_program(program, bank, slot);
    Q_BANK_SYX.append(message);
    Q_BANK_PRG.append(message.isEmpty() ? QByteArray() : program.Data);
}

void Format_Program_Bank(const Declaration_Module::BankStore& banks, int bank, bool clear) {
    if (clear) Clear();
    if (bank < 0 || bank >= Declaration_Module::kBanks) return;
    for (int i = 0; i < Declaration_Module::kPrograms; ++i) Format_Program_Set(banks[bank][i], bank, i);
}

}  // namespace VEZ_Format
