#pragma once
#include <cstdint>

// The entry points through which the controls act on the instrument.
namespace ModuleNew {

extern bool Updating;       // an OS update is being sent
extern int64_t EditWidth;   // width of the editor's page area

// Stores value at byte index of the edit buffer and, unless the editor is busy and
// when send is true, sends it as NRPN nrpn. kind 99 asks the value menu first.
void SendParamChange(int kind, int index, int valueKind, int nrpn, int value, bool send);

// Command codes of drawn buttons; the code 0 they carry does nothing.
void SendCommandMessage(int controlIndex, int code, int a, int b);

}  // namespace ModuleNew
