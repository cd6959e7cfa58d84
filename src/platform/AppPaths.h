#pragma once
#include <QString>

// Where the editor keeps its files.
namespace AppPaths {

// The folder that holds the executable when it is writable, otherwise the per-user
// data folder. DA1_HOME, when set, overrides both (tests always set it).
// Returned with a trailing '/'; the folder is created when missing.
QString appFolder();

// The user's Preferences folder (generic config location, or DA1_HOME/Preferences).
// Returned with a trailing '/'; the folder is created when missing.
QString preferencesFolder();

}  // namespace AppPaths
