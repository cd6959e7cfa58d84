#pragma once
#include "core/Categories.h"

// The program library's module state (the category names are the core's, in
// core/Categories.h).
namespace PROG_Lib_Module {}  // namespace PROG_Lib_Module
