/*
 * Cuts raw SysEx data into F0 to F7 messages, recognises program and edit dumps by their length
 * alone, and unpacks their records through VEZ_Zip. Split feeds Classify, and Record and
 * ProgramRecords keep only the messages that Classify accepts as dumps.
 */
#include "protocol/SysexFile.h"

#include "protocol/VEZ_Zip.h"

namespace SysexFile {

QList<QByteArray> Split(const QByteArray& data) {
    QList<QByteArray> out;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype s = data.indexOf('\xF0', pos);
        if (s < 0) break;
        // The search for F7 starts after the F0, and an F0 that appears before the F7 stays inside
        // the message.
        const qsizetype e = data.indexOf('\xF7', s + 1);
        if (e < 0) break;
        out.append(data.mid(s, e - s + 1));
        pos = e + 1;
    }
    return out;
}

Message Classify(const QByteArray& message) {
    const auto at = [&](int i) { return static_cast<unsigned char>(message[i]); };
    switch (message.size()) {
    case 1184: return {Kind::ProgramDump, at(10), at(11)};
    case 1178: return {Kind::ProgramDump, at(4), at(5)};
    case 1182:
    case 1176: return {Kind::EditDump};
    default: return {};
    }
}

QByteArray Record(const QByteArray& message) {
    return Classify(message).isProgram() ? VEZ_Zip::UnPackData(message) : QByteArray();
}

QList<QByteArray> ProgramRecords(const QList<QByteArray>& messages) {
    QList<QByteArray> out;
    for (const QByteArray& m : messages)
        if (Classify(m).isProgram()) out.append(VEZ_Zip::UnPackData(m));
    return out;
}

}  // namespace SysexFile
