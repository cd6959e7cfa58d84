#pragma once

namespace PGlobals_Module {

// Builds the global-settings descriptor table Global_Module::MprV; touches
// nothing of the sound parameter table.
void ConstructMain();

}  // namespace PGlobals_Module
