/*
 * Loads an OS update file, accepts it only as a back-to-back run of complete SysEx messages, cuts
 * it into send parts and turns a load verdict into the user's message.
 */
#include "prefs/OSUpdateFile.h"

#include "platform/FileIO.h"

namespace OSUpdateFile {

// Each message must start with F0 exactly where the last one ended and carry only bytes below 0x80
// up to its F7: F0 01 F7 F0 02 F7 passes, and F0 01 fails because it ends inside a message.
bool isWholeSysex(const QByteArray& bytes) {
    if (bytes.isEmpty()) return false;
    bool inside = false;
    for (const char ch : bytes) {
        const auto b = static_cast<uint8_t>(ch);
        if (!inside) {
            if (b != 0xF0) return false;
            inside = true;
        } else if (b == 0xF7) {
            inside = false;
        } else if (b > 0x7F) {
            return false;
        }
    }
    return !inside;
}

Loaded load(const QString& path) {
    ZZZZZ::FileRead file = ZZZZZ::ReadFile(path, kMaxBytes);
    switch (file.status) {
    case ZZZZZ::ReadStatus::Missing:
    case ZZZZZ::ReadStatus::Unreadable: return {Verdict::Unreadable, {}};
    case ZZZZZ::ReadStatus::TooLarge: return {Verdict::TooLarge, {}};
    case ZZZZZ::ReadStatus::Read: break;
    }
    // Empty is checked before the SysEx test, which would also reject it, so it keeps a verdict of
    // its own.
    if (file.data.isEmpty()) return {Verdict::Empty, {}};
    if (!isWholeSysex(file.data)) return {Verdict::NotSysex, {}};
    return {Verdict::Ok, std::move(file.data)};
}

std::vector<QByteArray> sendParts(const QByteArray& update) {
    std::vector<QByteArray> parts;
    qsizetype at = 0;
    // Full parts are cut only while at least two part sizes remain, so the last part holds between
    // one and two sizes: 2.5 sizes give one full part and one of 1.5. An empty update gives no
    // parts.
    while (update.size() - at >= 2 * kSendPartBytes) {
        parts.push_back(update.mid(at, kSendPartBytes));
        at += kSendPartBytes;
    }
    if (at < update.size()) parts.push_back(update.mid(at));
    return parts;
}

QString message(Verdict verdict) {
    switch (verdict) {
        case Verdict::Unreadable: return QStringLiteral("The update file could not be read. Nothing was sent.");
        case Verdict::TooLarge:
            return QStringLiteral("The file is larger than %1 MB and cannot be an OS update. Nothing was sent.")
                .arg(kMaxBytes / (1024 * 1024));
        case Verdict::NotSysex:
            return QStringLiteral(
                "The file is not an OS update: it must hold only complete SysEx messages (F0 ... F7). "
                "Nothing was sent.");
        case Verdict::Ok:
        case Verdict::Empty: break;
    }
    return QString();
}

}  // namespace OSUpdateFile
