#include "platform/KeepAside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace KeepAside {
namespace {
QList<Entry>& list() {
    static QList<Entry> entries;
    return entries;
}
}  // namespace

QString keep(const QString& path) {
    const QString bad = path + QStringLiteral(".bad");
    if (QFileInfo::exists(bad)) QFile::remove(bad);
    const QString keptAs = QFile::rename(path, bad) ? bad : QString();
    list().append({path, keptAs});
    return keptAs;
}

const QList<Entry>& thisRun() { return list(); }

QString message() {
    if (list().isEmpty()) return {};
    QString text = QStringLiteral("These files could not be read and were kept aside:\n");
    for (const Entry& e : list()) {
        text += QStringLiteral("\n") + QDir::toNativeSeparators(e.original);
        if (e.keptAs.isEmpty())
            text += QStringLiteral("\n    (left in place; it could not be renamed)");
        else
            text += QStringLiteral("\n    kept as ") + QFileInfo(e.keptAs).fileName();
    }
    return text;
}

void clear() { list().clear(); }

}  // namespace KeepAside
