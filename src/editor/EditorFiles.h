#pragma once
#include <QString>

#include "platform/Seam.h"

// The file commands of the editor's File menu. The default goes to the data files
// (Files_Module, File_Manager); tests put a fake in its place.
class EditorFiles {
public:
    virtual ~EditorFiles() = default;
    // Open dialog of the file type (6 all user banks, 15 raw SysEx; target 98 hands a
    // SysEx file to the bank loader).
    virtual void F_LOAD(int type, const QString& name, int target);
    // Save dialog of the file type; the third argument is not read.
    virtual void F_SAVE(int type, const QString& name, int unused);
    virtual bool Load_Single_Bank_As(int bank, const QString& name);
    virtual bool Save_Single_Bank_As(int bank, const QString& name);
};

namespace EditorFileCommands {
extern Seam<EditorFiles*> files;
}
