#pragma once
#include <QString>
#include <QTemporaryDir>

namespace da1test {

// Points DA1_HOME at a fresh temporary folder for its lifetime and restores the
// previous value afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_dir.path(); }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

}  // namespace da1test
