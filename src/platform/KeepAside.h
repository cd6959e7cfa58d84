#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "platform/FileIO.h"

// Files the editor reads at start or when a window opens (bank data, library
// autosave, phantom list, template autosaves, generator and pad settings,
// preferences, main and MIDI settings) that exist but cannot be read, or do not hold
// what they should, are renamed to "<name>.bad" before anything can write over them.
// One message names every file kept aside: once the main window shows for those read
// before, and right after its reader for those read later.
namespace KeepAside {

// What the reader of a kept file got.
enum class Found {
    Missing,    // no file: not an error, nothing to read
    Read,       // the whole file, and it holds what it should
    KeptAside,  // kept aside (or left in place when it could not be moved)
};
struct Contents {
    Found found = Found::Missing;
    // The bytes read, also of a file kept aside for what it holds (a reader may take
    // what is whole in it); none when the file could not be read.
    QByteArray data;
};

// Reads a kept file of at most maxBytes. A file that is there but cannot be opened or
// read, is larger, or whose bytes `holds` refuses is kept aside.
Contents read(const QString& path, qint64 maxBytes, const std::function<bool(const QByteArray&)>& holds = {});
// The same for a file already read (on a reader thread, say): judged and kept aside
// here, on the thread that owns the list of kept files.
Contents judge(const QString& path, ZZZZZ::FileRead file, const std::function<bool(const QByteArray&)>& holds = {});

// Renames path to path + ".bad", replacing an older ".bad", and records the file for
// the message. Returns the new path, or "" when the rename failed: the file is then
// left where it was and held (see hold()).
QString keep(const QString& path);

// Nothing writes over this file for the rest of the run (every whole-file write
// refuses it): a file that could not be moved aside, or whose contents were taken
// only in part.
void hold(const QString& path);
bool held(const QString& path);

// Files kept aside since start (or the last clear), in order: {original, kept copy}.
struct Entry {
    QString original;
    QString keptAs;  // "" when the rename failed
};
const QList<Entry>& thisRun();

// The message naming every file kept aside that no message has named yet, or "".
QString message();

// From now on (the main window is up) files kept aside are told through `tell`: those
// waiting at once, later ones as soon as their reader has finished; each file in one
// message only.
void reportFromNowOn(std::function<void(const QString&)> tell);
// Only those waiting now, in one message (a window shown without the application).
void reportWaiting(std::function<void(const QString&)> tell);

// Forgets the files kept aside and held, and stops reporting (tests).
void clear();

}  // namespace KeepAside
