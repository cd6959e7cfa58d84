#include "core/SettingsText.h"

#include <QFile>
#include <limits>

#include "core/Declarations.h"
#include "platform/AtomicFile.h"

namespace SettingsText {

std::optional<QList<QByteArray>> readByteLines(const QString& path, int maxLines) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray text = f.readAll();
    QList<QByteArray> lines;
    QByteArray current;
    for (qsizetype i = 0; i < text.size() && lines.size() < maxLines; ++i) {
        const char c = text[i];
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

std::optional<QStringList> readLines(const QString& path, int maxLines) {
    const auto bytes = readByteLines(path, maxLines);
    if (!bytes) return std::nullopt;
    QStringList lines;
    for (const QByteArray& b : *bytes) lines << QString::fromUtf8(b);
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

bool writeByteLines(const QString& path, const QList<QByteArray>& lines) {
    const QByteArray nl = Declarations::NL.isEmpty() ? QByteArray("\n") : Declarations::NL.toUtf8();
    QByteArray data;
    for (const QByteArray& l : lines) {
        data += l;
        data += nl;
    }
    return AtomicFile::write(path, data);
}

bool writeLines(const QString& path, const QStringList& lines) {
    QList<QByteArray> bytes;
    for (const QString& l : lines) bytes << l.toUtf8();
    return writeByteLines(path, bytes);
}

}  // namespace SettingsText
