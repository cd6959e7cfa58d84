#pragma once
#include <QString>
#include <array>
#include <cstdint>

#include "params/ParamDescriptor.h"

// The instrument's global settings, by position in the global dump.
namespace Global_Module {

constexpr int kPositions = 101;

extern std::array<ParamDescriptor, kPositions> MprV;

// Text of a global setting value; empty when the kind has no text for it.
QString MainValDes(int64_t kind, int64_t value);

}  // namespace Global_Module
