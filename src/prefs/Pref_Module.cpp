#include "prefs/Pref_Module.h"

namespace Pref_Module {

std::array<int64_t, 21> Pref_Control{};

}  // namespace Pref_Module
