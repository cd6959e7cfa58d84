/*
 * Reads slot texts straight from Declaration_Module::EVL_PROG, with the same bounds and
 * whole-record test as Bank_Module::storedProgram; name and category give an empty text for any
 * slot that test rejects.
 */
#include "banks/browser/ProgramSlots.h"

#include "core/Declaration_Module.h"

namespace ProgramSlots {

TRZ_program* stored(int64_t bank, int64_t program) {
    if (bank < 0 || bank >= Declaration_Module::kBanks || program < 0 || program >= Declaration_Module::kPrograms)
        return nullptr;
    TRZ_program& p = Declaration_Module::EVL_PROG[size_t(bank)][size_t(program)];
    return p.Data.size() == TRZ_program::kSize ? &p : nullptr;
}

QString name(int64_t bank, int64_t program) {
    const TRZ_program* p = stored(bank, program);
    return p ? p->Name() : QString();
}

QString category(int64_t bank, int64_t program) {
    TRZ_program* p = stored(bank, program);
    return p ? p->Category() : QString();
}

}  // namespace ProgramSlots
