#pragma once
#include <QString>

// Names of the instrument's banks and slots for status lines, headings and questions.
namespace Window_Menus {

QString GetBankName(int bank);                 // "U-1" ... "U-5", "F-1" ... (no upper bound)
QString GetBankProgram(int bank, int program); // "U-1: 01"
QString GetBankNameLong(int bank);             // "User Bank 1", "Factory Bank 5"

}  // namespace Window_Menus
