#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

// The instrument's operating-system update: a file chosen by the user, sent to the
// instrument unchanged. It comes from outside, so it is read only when it is of a
// sane size and taken only when it is nothing but complete SysEx messages.
namespace OSUpdateFile {

// Far above any update the instrument takes; checked before the file is read.
constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

enum class Verdict { Ok, Empty, Unreadable, TooLarge, NotSysex };

struct Loaded {
    Verdict verdict = Verdict::Empty;
    QByteArray bytes;  // the whole file when Ok, otherwise empty
};

// True when the bytes are one or more messages F0, data bytes 00-7F, F7, back to back.
bool isWholeSysex(const QByteArray& bytes);

// Reads and checks the file at path.
Loaded load(const QString& path);

// The update cut into the pieces the transfer queues one after the other, so that it
// can count what has left. Every piece is a whole number of the output's slices and
// long enough to be sliced and paced as the whole update would be; the last piece
// takes the rest. Joined, the pieces are the update unchanged.
constexpr qsizetype kSendPartBytes = 384;
std::vector<QByteArray> sendParts(const QByteArray& update);

// What the user is told; "" for Ok and Empty (an empty file is passed over silently).
QString message(Verdict verdict);

}  // namespace OSUpdateFile
