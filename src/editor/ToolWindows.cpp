/*
 * Defines the named global seam that gives editor commands their ToolWindows.
 */
#include "editor/ToolWindows.h"

namespace EditorTools {
Seam<ToolWindows*> windows{"EditorTools::windows"};
}
