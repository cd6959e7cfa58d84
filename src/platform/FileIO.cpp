#include "platform/FileIO.h"

#include <QFile>

#include "platform/AtomicFile.h"

namespace ZZZZZ {

QByteArray Open_File(const QString& path) {
    QFile f(path);
    if (path.isEmpty() || !f.exists() || f.size() == 0) return {};
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool Save_Settings(const QString& path, const QByteArray& data) {
    if (path.isEmpty()) return false;
    return AtomicFile::write(path, data);
}

}  // namespace ZZZZZ
