#pragma once
#include <QByteArray>

class QMimeData;

// Program drags between the editor's lists and grids. A drag carries the private
// program type (with a payload its source chose), the text "Program" in double quotes
// and a mark of the editor process that started it; drop targets take only drags
// bearing this process's mark, so text or data dragged from another program (or from
// another running editor) is never taken for programs.
namespace toolkit {

extern const char* const kProgramMime;
extern const char* const kProgramText;  // "Program" in double quotes

// New mime data of a program drag from this process (the caller's QDrag owns it).
QMimeData* newProgramMime(const QByteArray& payload);
// True for a program drag that this process started.
bool isOwnProgramDrag(const QMimeData* mime);

}  // namespace toolkit
