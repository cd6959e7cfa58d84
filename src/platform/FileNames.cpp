/*
 * Turns a path into a fixed 16-character Latin-1 list name.
 */
#include "platform/FileNames.h"

#include <QByteArray>
#include <QFileInfo>

namespace FileNames {

QString shortName(const QString& path) {
    QByteArray name = QFileInfo(path).fileName().toLatin1();
    // "song.da1" becomes "song", but ".da1" (size 4) stays whole.
    if (name.size() > 4 && name.at(name.size() - 4) == '.') name.chop(4);
    name = name.left(16);
    name.append(QByteArray(16 - name.size(), ' '));
    return QString::fromLatin1(name);
}

}  // namespace FileNames
