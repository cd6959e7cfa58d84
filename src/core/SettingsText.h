#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Plain-text settings files: one value per line at a fixed line number.
namespace SettingsText {

// The largest settings file read; a larger one is not read.
constexpr qint64 kLargestFile = 1024 * 1024;

// The lines of a file (a line ends at CR, LF or CR LF; an empty file is one empty
// line), at most maxLines of them; lines past the store are ignored. A line whose
// bytes are valid UTF-8 is read as UTF-8, any other as one character per byte
// (Latin-1). nullopt when the file is missing, cannot be read or is too large.
std::optional<QStringList> readLines(const QString& path, int maxLines);
// The same lines from a file's bytes.
QStringList splitLines(const QByteArray& bytes, int maxLines);

// The number a line begins with: optional blanks, an optional sign, digits; a
// fraction is cut toward zero; 0 when the line begins with no number.
int64_t leadingNumber(const QString& line);

// Writes the lines, each ended by Declarations::NL ("\n" when unset), as the whole
// file through the atomic writer, each line so that readLines gives it back as it was:
// a line read from a file goes back as the same bytes, other text beyond ASCII as
// Latin-1 where that reads back the same, else as UTF-8. False when the file could not
// be written; the old file then stays whole.
bool writeLines(const QString& path, const QStringList& lines);

}  // namespace SettingsText
