#pragma once
#include <QList>
#include <QString>
#include <functional>

class FileType;
class QMimeData;
class QWidget;

namespace toolkit {

// The absolute path of the first local file in a drag whose name is of one of the
// types; empty when the drag carries none.
QString droppedFile(const QMimeData* mime, const QList<FileType*>& types);

// Lets a widget (and the children that take no drops of their own) take files of the
// given types dragged from the desktop; each dropped file's path goes to dropped.
// Drags of other files pass on untouched, so one widget can take several kinds.
void acceptFileDrops(QWidget* widget, const QList<FileType*>& types,
                     std::function<void(const QString& path, int action)> dropped);

}  // namespace toolkit
