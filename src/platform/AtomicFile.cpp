#include "platform/AtomicFile.h"

#include <QSaveFile>
#include <QStringList>
#include <cstdio>

#include "platform/KeepAside.h"

namespace AtomicFile {

bool write(const QString& path, const QByteArray& data) {
    if (KeepAside::held(path)) {
        std::fprintf(stderr, "da1editor: %s was not written: the file there is kept as it is in this run\n",
                     qPrintable(path));
        return false;
    }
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
