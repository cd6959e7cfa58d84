#pragma once
#include <QString>

// Short names of files for lists: the text after the last path separator, without a
// three-letter extension, blank padded or cut to 16 characters.
namespace FileNames {

QString shortName(const QString& path);

}  // namespace FileNames
