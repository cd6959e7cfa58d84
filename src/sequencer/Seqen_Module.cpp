/*
 * Forwards sequence row building and length clamping to the parameter-table module and the program
 * type.
 */
#include "sequencer/Seqen_Module.h"

#include <algorithm>

#include "core/TRZ_program.h"
#include "params/Zuruzov_DA1_Module.h"

namespace Seqen_Module {

void ConstructSeq() { Zuruzov_DA1_Module::ConstructSeqRows(); }

int64_t ClampSeqLength(int64_t length) { return TRZ_program::ClampSeqLength(length); }

}  // namespace Seqen_Module
