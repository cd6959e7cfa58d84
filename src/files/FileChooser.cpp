/*
 * Holds the dialog seam the data files call, and the rule that adds the default extension to a
 * saved name; an empty default extension leaves the path as chosen.
 */
#include "files/FileChooser.h"

#include "files/Files_Module.h"

namespace FileChooser {

Seam<std::optional<QString>(Kind, const QString&, const QString&, const QString&, const QString&)> choose{
    "FileChooser::choose"};

QString SavedName(const QString& path, const QString& defaultExtension) {
    if (defaultExtension.isEmpty() || Files_Module::CheckExtensions(path.right(defaultExtension.size())))
        return path;
    return path + defaultExtension;
}

}  // namespace FileChooser
