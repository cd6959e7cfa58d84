#pragma once
#include <QString>
#include <array>

// The program categories' names, set by the application core at start-up and from
// the main settings file; the library (banks/library) files programs under them.
namespace PROG_Lib_Module {

// Category names by category number; 0..25 are in use, 24 and 25 are fixed.
extern std::array<QString, 256> CatLabel;

}  // namespace PROG_Lib_Module
