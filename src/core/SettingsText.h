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
// line), at most maxLines of them, one character per byte (Latin-1); lines past the
// store are ignored. nullopt when the file is missing, cannot be read or is too large.
std::optional<QStringList> readLines(const QString& path, int maxLines);
// The same lines from a file's bytes.
QStringList splitLines(const QByteArray& bytes, int maxLines);

// The number a line begins with: optional blanks, an optional sign, digits; a
// fraction is cut toward zero; 0 when the line begins with no number.
int64_t leadingNumber(const QString& line);

// Writes the lines, each ended by Declarations::NL ("\n" when unset), as the whole
// file through the atomic writer; characters up to U+00FF as one byte each. False when the file could not be written; the
// old file then stays whole.
bool writeLines(const QString& path, const QStringList& lines);

}  // namespace SettingsText
