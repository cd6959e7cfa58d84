#include "core/SettingsText.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <limits>
#include <mutex>

#include "core/Declarations.h"
#include "platform/AtomicFile.h"
#include "platform/FileIO.h"

namespace SettingsText {

namespace {

// Lines beyond ASCII as they were read, by their text, so that a line read from a file
// goes back as the bytes it came from whichever encoding they were in.
struct ReadLines {
    std::mutex mutex;
    QHash<QString, QByteArray> bytes;
};
ReadLines& readLinesSeen() {
    static ReadLines seen;
    return seen;
}

// A line is UTF-8 when its bytes are valid UTF-8 and otherwise one character per byte
// (Latin-1), as older files and other systems' names may be.
QString decodeLine(const QByteArray& bytes) {
    QString text;
    if (!bytes.isValidUtf8()) {
        text = QString::fromLatin1(bytes);
    } else {
        // A byte-order mark at the start of a line is part of its text.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        text = utf8(bytes);
    }
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii) {
        ReadLines& seen = readLinesSeen();
        const std::lock_guard lock(seen.mutex);
        seen.bytes.insert(text, bytes);
    }
    return text;
}

// The inverse of decodeLine: a line read from a file as the bytes it came from; other
// text as Latin-1 where those bytes read back as Latin-1, else as UTF-8.
QByteArray encodeLine(const QString& line) {
    {
        ReadLines& seen = readLinesSeen();
        const std::lock_guard lock(seen.mutex);
        const auto it = seen.bytes.constFind(line);
        if (it != seen.bytes.constEnd()) return *it;
    }
    const bool latin1 = std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (latin1) {
        const QByteArray bytes = line.toLatin1();
        if (!bytes.isValidUtf8()) return bytes;
    }
    return line.toUtf8();
}

}  // namespace

std::optional<QStringList> readLines(const QString& path, int maxLines) {
    const ZZZZZ::FileRead file = ZZZZZ::ReadFile(path, kLargestFile);
    if (file.status != ZZZZZ::ReadStatus::Read) return std::nullopt;
    return splitLines(file.data, maxLines);
}

QStringList splitLines(const QByteArray& text, int maxLines) {
    QStringList lines;
    QByteArray current;
    for (qsizetype i = 0; i < text.size() && lines.size() < maxLines; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines << decodeLine(current);
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    // The last line needs no line ending; an empty file counts as one empty line.
    if (lines.size() < maxLines && (!current.isEmpty() || lines.isEmpty())) lines << decodeLine(current);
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
    for (const QString& l : lines) data += encodeLine(l) + nl;
    return AtomicFile::write(path, data);
}

}  // namespace SettingsText
