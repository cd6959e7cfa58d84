#pragma once
#include <QString>
#include <optional>

#include "platform/Seam.h"

// The editor's one file dialog as the data files reach it. Start-up points it at
// toolkit::chooseFile; model tests answer it with a path or nothing.
namespace FileChooser {

enum class Kind { Open, Save };

// Answers the absolute path the user chose, or nothing when the dialog was cancelled.
// fileTypes is a Qt name filter list ("Name (*.ext);;Name (*.ext)").
extern Seam<std::optional<QString>(Kind kind, const QString& suggestedName, const QString& fileTypes,
                                   const QString& title)>
    choose;

}  // namespace FileChooser
