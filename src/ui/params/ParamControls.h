#pragma once
#include "editor/DA1_Module.h"
#include <cstdint>

class VekVirCont;
class Group_Class;
class EnvClass;

// The drawn control of every program byte (index 0..1023, plus one spare entry 1024 as
// in the descriptor table), the group panels that host them and the two envelope
// editors, so that stored values can be shown wherever they appear.
namespace ParamControls {

constexpr int64_t kCount = 1025;

bool valid(int64_t index);
// The control of an index; an index outside 0..1024 gives a detached placeholder.
VekVirCont& ParV(int64_t index);

// Copies a table control's shown value, caption and visibility into its parameter
// descriptor, which the model side reads; other controls are left alone.
void mirror(const VekVirCont& control);

// Sets every control up from the parameter descriptor table (once the table exists).
void Build();
// The same a part at a time (the next sixty or so records): true once all are set up.
bool BuildPart();
// Back to unset controls (tests).
void ResetAll();

// Panels and envelope editors announce themselves while they exist.
void registerPanel(int64_t group, Group_Class* panel);
void unregisterPanel(int64_t group, Group_Class* panel);
Group_Class* panel(int64_t group);
void registerEnvelope(int64_t group, EnvClass* env);
void unregisterEnvelope(int64_t group, EnvClass* env);
EnvClass* envelope(int64_t group);

// A value stored in the edit buffer, shown on the screen without sending: the
// envelope editor for 35..42, the control's setValue(value, false) and its panel.
// An index outside 0..1023 changes nothing; a group without a panel only updates
// the control record.
void ShowStoredValue(int64_t index, int64_t value);

// Stores the value as the edit buffer's byte and shows it (ShowStoredValue); the
// stand-in for the parameter-change entry point while none is installed.
void StoreAndShow(int64_t index, int64_t value);

// Refreshes every visible panel and both envelope editors from the edit buffer.
void ShowAllPanels();
// Loads an envelope editor's points from the edit buffer (not from the control records)
// and repaints it.
void LoadEnvelope(EnvClass* e);

// Connects the controls to the MIDI transport and the parameter model (the start-up
// wiring calls it): undo steps of received changes, the parameter-change entry
// point, the arpeggiator panel.
void InstallHooks();

// What undo and redo of parameters put back through: the controls (a value shown
// with send). The start-up wiring adds the bank writes.
class UndoTarget : public DA1_Module::UndoTargets {
public:
    int64_t paramValue(int64_t index) override;
    void paramSetValueSend(int64_t index, int64_t value) override;
};

// Everything the controls need before the first panel opens: the parameter table
// (built when nobody has built it yet), the undo histories (likewise) and the controls.
void StartUp();
// The same a part at a time, so the window answers in between: true once done.
bool StartUpPart();

}  // namespace ParamControls
