/*
 * Storage for the category name table; all 256 names start empty.
 */
#include "core/Categories.h"

namespace PROG_Lib_Module {

std::array<QString, 256> CatLabel;

}  // namespace PROG_Lib_Module
