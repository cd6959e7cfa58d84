#include "globals/PGlobals_Module.h"

#include "globals/Global_Module.h"

namespace PGlobals_Module {

void ConstructMain() { Global_Module::MprV.fill(ParamDescriptor{}); }

}  // namespace PGlobals_Module
