/*
 * Lets a widget take files of given types dragged from the desktop. droppedFile walks a drag's
 * URLs in order and answers the absolute path of the first local file any type matches.
 * acceptFileDrops installs a FileDropFilter, parented to the widget or to a scroll area's
 * viewport, that accepts drag enter and move only when droppedFile finds a file. On a drop it
 * posts the path and drop action to the callback through the event loop.
 */
#include "ui/toolkit/FileDrop.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "core/Orv_FileTypes.h"

namespace toolkit {

QString droppedFile(const QMimeData* mime, const QList<FileType*>& types) {
    if (!mime || !mime->hasUrls()) return {};
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) continue;
        const QFileInfo file(url.toLocalFile());
        // Null types are skipped; a URL no type matches passes on to the next URL.
        for (FileType* t : types)
            if (t && t->matches(file.fileName())) return file.absoluteFilePath();
    }
    return {};
}

namespace {

class FileDropFilter final : public QObject {
public:
    FileDropFilter(QWidget* widget, QList<FileType*> types, std::function<void(const QString&, int)> dropped)
        : QObject(widget), m_types(std::move(types)), m_dropped(std::move(dropped)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            // Returning false leaves the drag to the widget's own handlers and other filters.
            if (droppedFile(e->mimeData(), m_types).isEmpty()) return false;
            e->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            const QString path = droppedFile(e->mimeData(), m_types);
            if (path.isEmpty()) return false;
            e->acceptProposedAction();
            // The file is read after the drop has ended, so a question the reader asks
            // does not hold the desktop's drag open.
            const int action = int(e->dropAction());
            // The path and action are copied into the call, as the event no longer exists when it
            // runs.
            QMetaObject::invokeMethod(
                this, [this, path, action] { m_dropped(path, action); }, Qt::QueuedConnection);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    QList<FileType*> m_types;
    std::function<void(const QString&, int)> m_dropped;
};

}  // namespace

void acceptFileDrops(QWidget* widget, const QList<FileType*>& types,
                     std::function<void(const QString& path, int action)> dropped) {
    // A null widget or empty callback installs nothing.
    if (!widget || !dropped) return;
    // Lists and other scrolled views get their drags on the viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) widget = area->viewport();
    widget->setAcceptDrops(true);
    // The filter is owned by the widget and deleted with it.
    widget->installEventFilter(new FileDropFilter(widget, types, std::move(dropped)));
}

}  // namespace toolkit
