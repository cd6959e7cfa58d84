#pragma once
#include <QByteArray>
#include <QString>

// The data files that ship with the editor, each read whole on its first use and
// kept for the run. A file that cannot be read gives an empty text, once and for
// the rest of the run; the contents are handed out unchecked, byte for byte.
namespace BundleData {

// Folder the files are read from: the editor's bundle resources (":/"). Tests
// point it elsewhere; changing it does not forget what was read.
void setRoot(const QString& folder);
QString root();

// Forgets every file read (tests only).
void resetForTests();

}  // namespace BundleData

namespace _x_BasicProgram_DA1 {
extern QByteArray permaText;  // the init program: one 1024-byte program record
extern bool loaded;
const QByteArray& BasicProgram_DA1();
}  // namespace _x_BasicProgram_DA1

namespace _x_vorn_user {
extern QByteArray permaText;  // the factory sound set: tag, 5 banks of 99 records, tag
extern bool loaded;
const QByteArray& vorn_user();
}  // namespace _x_vorn_user

namespace _x_basicrez {
extern QByteArray permaText;  // the knob film strip and its mask, encoded pictures
extern bool loaded;
const QByteArray& basicrez();
}  // namespace _x_basicrez
