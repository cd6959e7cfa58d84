#pragma once

namespace PGlobals_Module {

// Builds the global-settings table Global_Module::MprV: a new record at every position
// 0..100, then the 21 setting rows and the 26 quick-program rows (13 banks at 33..45,
// 13 programs at 20..32). Touches neither the values (MAIN_PAR) nor the sound table.
void ConstructMain();

}  // namespace PGlobals_Module
