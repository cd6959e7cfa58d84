#include "platform/AtomicFile.h"

#include <QSaveFile>
#include <QStringList>

namespace AtomicFile {

bool write(const QString& path, const QByteArray& data) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(data) != data.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool writeLines(const QString& path, const QStringList& lines) {
    QByteArray data;
    for (const QString& l : lines) {
        data += l.toUtf8();
        data += '\n';
    }
    return write(path, data);
}

}  // namespace AtomicFile
