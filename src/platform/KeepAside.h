#pragma once
#include <QString>
#include <QStringList>

// Files the editor reads at start or when a window opens (bank data, library
// autosave, phantom list, template autosaves, generator and pad settings,
// preferences) that exist but cannot be read are renamed to "<name>.bad" before
// anything can write over them. One message after the main window shows names
// every file kept aside in this run.
namespace KeepAside {

// Renames path to path + ".bad", replacing an older ".bad". Records the file for
// the message. Returns the new path, or "" when the rename failed (the file is then
// left where it was, and the caller must not write over it).
QString keep(const QString& path);

// Files kept aside since start (or the last clear), in order: {original, kept copy}.
struct Entry {
    QString original;
    QString keptAs;  // "" when the rename failed
};
const QList<Entry>& thisRun();

// The message text naming every file kept aside, or "" when there were none.
QString message();

// Forgets the list (after the message was shown, and in tests).
void clear();

}  // namespace KeepAside
