#pragma once
#include <cstdint>

#include "platform/Seam.h"

// The entry points through which the controls act on the instrument.
namespace ModuleNew {

extern bool Updating;       // an OS update is being sent
extern int64_t EditWidth;   // width of the editor's page area

// Stores value at byte index of the edit buffer and, unless the editor is busy and
// when send is true, sends it as NRPN nrpn. kind 99 asks the value menu first.
void SendParamChange(int kind, int index, int valueKind, int nrpn, int value, bool send);

// The command dispatcher of the drawn buttons: hands the button's code (and two
// further integers) to the editor's command table. The code 0 does nothing.
void SendCommandMessage(int controlIndex, int code, int a, int b);
// The editor's command table, set at start-up (codes 70, 71, 99, 104, 106, 200, 991,
// 503, 505, 508, 800 and 1000-1020).
extern Seam<void(int code, int a, int b)> CommandDispatch;

}  // namespace ModuleNew
