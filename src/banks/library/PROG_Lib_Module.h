#pragma once
#include <QString>
#include <array>

// The program library's module state that the application core fills.
namespace PROG_Lib_Module {

// Category names by category number; 0..25 are in use, 24 and 25 are fixed.
extern std::array<QString, 256> CatLabel;

}  // namespace PROG_Lib_Module
