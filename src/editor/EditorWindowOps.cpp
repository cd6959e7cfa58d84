/*
 * Defines the window-ops seam, which starts with no target.
 */
#include "editor/EditorWindowOps.h"

namespace EditorWindow {
Seam<EditorWindowOps*> ops{"EditorWindow::ops"};
}
