/*
 * Forwards each EditorFiles call to Files_Module or File_Manager. A static default instance is the
 * files seam's initial target, so file commands work without any set-up.
 */
#include "editor/EditorFiles.h"

#include "files/File_Manager.h"
#include "files/Files_Module.h"

void EditorFiles::F_LOAD(int type, const QString& name, int target) { Files_Module::F_LOAD(type, name, target); }
void EditorFiles::F_SAVE(int type, const QString& name, int) { Files_Module::F_SAVE(type, name); }
bool EditorFiles::Load_Single_Bank_As(int bank, const QString& name) {
    return File_Manager::Load_Single_Bank_As(bank, name);
}
bool EditorFiles::Save_Single_Bank_As(int bank, const QString& name) {
    return File_Manager::Save_Single_Bank_As(bank, name);
}

namespace EditorFileCommands {
namespace {
EditorFiles g_dataFiles;
}
Seam<EditorFiles*> files{"EditorFileCommands::files", &g_dataFiles};
}  // namespace EditorFileCommands
