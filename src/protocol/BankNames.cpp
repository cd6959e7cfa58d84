/*
 * Turns zero-based bank and program indexes into display names: banks 0-4 are user banks, 5 and
 * above factory banks.
 */
#include "protocol/BankNames.h"

namespace Window_Menus {

QString GetBankName(int bank) {
    return bank < 5 ? QStringLiteral("U-%1").arg(bank + 1) : QStringLiteral("F-%1").arg(bank - 4);
}

QString GetBankProgram(int bank, int program) {
    // Program 4 of bank 6 reads "F-2: 05".
    return GetBankName(bank) + QStringLiteral(": ") + QStringLiteral("%1").arg(program + 1, 2, 10, QLatin1Char('0'));
}

QString GetBankNameLong(int bank) {
    return bank < 5 ? QStringLiteral("User Bank %1").arg(bank + 1) : QStringLiteral("Factory Bank %1").arg(bank - 4);
}

}  // namespace Window_Menus
