#pragma once
#include <QByteArray>
#include <QFileInfo>
#include <QString>

// Paths of file items and whole-file saves chosen by the user.
namespace Migration_Module {

QString GetFolderPath(const QFileInfo& item);   // the item's absolute path
bool Check_Path(const QFileInfo& item);         // true when that path is not empty
// Writes data as the whole file; false (old file whole) when it cannot be written.
bool Save_File(const QString& path, const QByteArray& data);

}  // namespace Migration_Module
