#pragma once
#include <QString>
#include <cstdint>

class TRZ_program;

// Texts of a slot of the bank store (bank 0..10, program 0..98) as the bank browser's
// slots, lists and pickers show them. A slot without a whole 1024-byte record shows
// empty texts; nothing here fails.
namespace ProgramSlots {

// The record at a slot when it holds a whole program, else null.
TRZ_program* stored(int64_t bank, int64_t program);
// Its name as stored (20 characters, blank padded).
QString name(int64_t bank, int64_t program);
// Its category name (a category byte above 25 is reset to 0, as the record does).
QString category(int64_t bank, int64_t program);

}  // namespace ProgramSlots
