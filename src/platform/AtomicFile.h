#pragma once
#include <QByteArray>
#include <QString>

// Every whole-file write of the editor goes through here: the data is written to a
// temporary file beside the target and renamed over it only when complete, so a
// failed write leaves the old file whole. Returns false on any failure, and for a
// file held by the keep-aside rule (one nothing may write over in this run).
namespace AtomicFile {

bool write(const QString& path, const QByteArray& data);

// Text lines joined by '\n' (each line, including the last, is terminated).
bool writeLines(const QString& path, const QStringList& lines);

}  // namespace AtomicFile
