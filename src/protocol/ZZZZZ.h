#pragma once
#include <QByteArray>
#include <cstdint>

#include "core/TRZ_program.h"

// Building and sending single programs.
namespace ZZZZZ {

// 1184-byte program dump (header, 02, bank, slot, packed record, F7). Empty when the
// record is not exactly 1024 bytes or bank/slot do not fit in a data byte.
QByteArray Format_TRZ_program(const TRZ_program& program, int64_t bank, int64_t slot);

// 1182-byte edit-buffer dump (header, 03, packed record, F7), or empty as above.
QByteArray Format_TRZ_program_Edit(const TRZ_program& program);

// Writes the program into bank slot (0-9, 0-98) of the editor and the instrument.
// Refuses a slot outside the banks or a record that is not 1024 bytes.
void Send_Write_Program(const TRZ_program& program, int64_t bank, int64_t slot);

// Loads the program into the instrument's edit buffer; show also makes it the
// editor's edit buffer and shows it. Refuses a record that is not 1024 bytes.
void Send_Edit_Program(const TRZ_program& program, bool show);

// Puts a fresh copy of the program into the bank store at (bank, slot).
void PUSHpr(const TRZ_program& program, int64_t bank, int64_t slot);

}  // namespace ZZZZZ
