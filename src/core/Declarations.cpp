#include "core/Declarations.h"

namespace Declarations {

QByteArray QHEAD;
QString NL;
bool MACX = false;
QString App_App_Path;
bool GONOT = false;
std::array<QString, 101> ssA;
bool XP_ON = false;

}  // namespace Declarations
