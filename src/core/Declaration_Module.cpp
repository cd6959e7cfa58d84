#include "core/Declaration_Module.h"

namespace Declaration_Module {

TRZ_program EVL_EDIT;
BankStore EVL_PROG;
BankStore BCK_PROG;
bool offline = false;
bool RecWarn_ON = false;
int64_t OKSelect = 0;

}  // namespace Declaration_Module
