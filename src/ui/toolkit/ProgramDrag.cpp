/*
 * Builds and recognises program drag data: newProgramMime stamps each drag with the payload, the
 * quoted text and this process's mark, and isOwnProgramDrag accepts a drag only when the type, the
 * text and the mark all match.
 */
#include "ui/toolkit/ProgramDrag.h"

#include <QMimeData>
#include <QRandomGenerator>

namespace toolkit {

const char* const kProgramMime = "application/x-da1editor-program";
const char* const kProgramText = "\"Program\"";

namespace {
const char* const kProcessMime = "application/x-da1editor-process";

// Sixteen bytes from the system generator, written as four 32-bit words and hex-encoded to 32
// characters; the static makes it once per process, so every drag from this process carries the
// same mark.
const QByteArray& processMark() {
    static const QByteArray mark = [] {
        QByteArray m(16, '\0');
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(m.data()), 4);
        return m.toHex();
    }();
    return mark;
}
}  // namespace

QMimeData* newProgramMime(const QByteArray& payload) {
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(kProgramMime), payload);
    mime->setData(QLatin1String(kProcessMime), processMark());
    mime->setText(QLatin1String(kProgramText));
    return mime;
}

bool isOwnProgramDrag(const QMimeData* m) {
    return m && m->hasFormat(QLatin1String(kProgramMime)) && m->text() == QLatin1String(kProgramText) &&
           m->data(QLatin1String(kProcessMime)) == processMark();
}

}  // namespace toolkit
