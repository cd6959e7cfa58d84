/*
 * Loads a fixture CSV into a header row plus data rows, so tests can look fields up by column
 * name. load finds the fixtures folder relative to this header's own source path, splits the file
 * into non-empty lines and runs each through parseLine. Table then answers a field as text or as
 * an integer by row number and column name.
 */
#pragma once
// Reads the golden CSV tables kept under tests/fixtures/params (every field
// quoted, "" for a quote inside a field, one record per line).
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace golden {

// header holds the first line's fields; rows holds every later line in file order.
struct Table {
    QStringList header;
    std::vector<QStringList> rows;

    // QStringList::indexOf gives -1 for a name the header does not contain.
    int col(const QString& name) const { return static_cast<int>(header.indexOf(name)); }
    QString at(size_t row, const QString& name) const { return rows[row][col(name)]; }
    // toLongLong gives 0 for text that is not a whole number, so an empty field reads as 0.
    long long num(size_t row, const QString& name) const { return at(row, name).toLongLong(); }
};

inline QStringList parseLine(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote and skips the second, so "a""b"
            // yields a"b.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is appended after the loop, so n unquoted commas yield n+1 fields.
    fields << field;
    return fields;
}

inline Table load(const QString& name) {
    const QString dir = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath();
    QFile f(dir + QStringLiteral("/../fixtures/params/") + name);
    Table t;
    // A file that cannot be opened gives an empty table, so the callers' row-count assertions
    // fail.
    if (!f.open(QIODevice::ReadOnly))
        return t;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == 0)
            t.header = parseLine(lines[i]);
        else
            t.rows.push_back(parseLine(lines[i]));
    }
    return t;
}

}  // namespace golden
