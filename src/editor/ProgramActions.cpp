/*
 * Defines the named global seam that gives editor code its ProgramActions.
 */
#include "editor/ProgramActions.h"

namespace EditorPrograms {
Seam<ProgramActions*> actions{"EditorPrograms::actions"};
}
