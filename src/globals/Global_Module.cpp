#include "globals/Global_Module.h"

namespace Global_Module {

std::array<ParamDescriptor, kPositions> MprV;

QString MainValDes(int64_t kind, int64_t value) {
    // No global value texts yet: they come with the global settings page.
    Q_UNUSED(kind);
    Q_UNUSED(value);
    return QString();
}

}  // namespace Global_Module
