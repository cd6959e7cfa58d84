/*
 * Turns file items into absolute paths and writes user-chosen files whole through AtomicFile.
 */
#include "core/Migration_Module.h"

#include "platform/AtomicFile.h"

namespace Migration_Module {

QString GetFolderPath(const QFileInfo& item) {
    // An item with no path gives an empty string, which Check_Path reads as no usable path.
    return item.filePath().isEmpty() ? QString() : item.absoluteFilePath();
}

bool Check_Path(const QFileInfo& item) { return !GetFolderPath(item).isEmpty(); }

bool Save_File(const QString& path, const QByteArray& data) {
    if (path.isEmpty()) return false;
    return AtomicFile::write(path, data);
}

}  // namespace Migration_Module
