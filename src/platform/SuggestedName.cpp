/*
 * Makes a file name of a name by turning each byte outside printable ASCII, and each '/', '\' or
 * ':', into '_', cutting trailing spaces and falling back to "Program" for an empty name or a
 * folder name.
 */
#include "platform/SuggestedName.h"

namespace SuggestedName {

QString fromName(const QByteArray& name) {
    QByteArray out;
    out.reserve(name.size());
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        const bool bad = c < 0x20 || c > 0x7E || c == '/' || c == '\\' || c == ':';
        out.append(bad ? '_' : ch);
    }
    while (!out.isEmpty() && out.back() == ' ') out.chop(1);
    // "." and ".." name folders, never a file.
    if (out.isEmpty() || out == "." || out == "..") return QStringLiteral("Program");
    // Every byte left is printable ASCII, so reading it as Latin-1 gives those same characters.
    return QString::fromLatin1(out);
}

QString fromName(const QString& name) { return fromName(name.toLatin1()); }

}  // namespace SuggestedName
