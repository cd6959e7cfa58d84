#include "core/SettingsText.h"

#include <limits>

#include "core/Declarations.h"
#include "platform/AtomicFile.h"
#include "platform/FileIO.h"

namespace SettingsText {

std::optional<QStringList> readLines(const QString& path, int maxLines) {
    const ZZZZZ::FileRead file = ZZZZZ::ReadFile(path, kLargestFile);
    if (file.status != ZZZZZ::ReadStatus::Read) return std::nullopt;
    return splitLines(file.data, maxLines);
}

QStringList splitLines(const QByteArray& bytes, int maxLines) {
    // One character per byte, so any line comes back out exactly as it went in.
    const QString text = QString::fromLatin1(bytes);
    QStringList lines;
    QString current;
    for (int i = 0; i < text.size() && lines.size() < maxLines; ++i) {
        const QChar c = text[i];
        if (c == '\r' || c == '\n') {
            lines << current;
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    // The last line needs no line ending; an empty file counts as one empty line.
    if (lines.size() < maxLines && (!current.isEmpty() || lines.isEmpty())) lines << current;
    return lines;
}

int64_t leadingNumber(const QString& line) {
    int i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
    int64_t value = 0;
    bool any = false;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    while (i < line.size() && line[i].isDigit() && line[i].unicode() < 128) {
        any = true;
        value = std::min<int64_t>(kMax, value * 10 + (line[i].unicode() - '0'));
        ++i;
    }
    if (!any) return 0;
    return negative ? -value : value;
}

bool writeLines(const QString& path, const QStringList& lines) {
    const QByteArray nl = Declarations::NL.isEmpty() ? QByteArray("\n") : Declarations::NL.toUtf8();
    QByteArray data;
    for (const QString& l : lines) {
        // Characters read from a file are bytes and go back as the same bytes; a
        // character the program made beyond Latin-1 (a port name) is kept as UTF-8
        // rather than lost.
        for (const QChar c : l) {
            if (c.unicode() <= 0xFF)
                data += static_cast<char>(c.unicode());
            else
                data += QString(c).toUtf8();
        }
        data += nl;
    }
    return AtomicFile::write(path, data);
}

}  // namespace SettingsText
