/*
 * Saves whether DA1_HOME was set and its value, points it at the temporary folder, then restores
 * it or unsets it on destruction.
 */
#include "support/TempHome.h"

#include <QtGlobal>

namespace da1test {

TempHome::TempHome() {
    m_hadPrevious = qEnvironmentVariableIsSet("DA1_HOME");
    m_previous = qgetenv("DA1_HOME");
    qputenv("DA1_HOME", m_dir.path().toLocal8Bit());
}

TempHome::~TempHome() {
    if (m_hadPrevious)
        qputenv("DA1_HOME", m_previous);
    else
        qunsetenv("DA1_HOME");
}

}  // namespace da1test
