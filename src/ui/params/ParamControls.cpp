/*
 * Keeps one VekVirCont per program byte in a table created on first use. The table is set up from
 * the parameter descriptor table 64 records per part, so start-up can give way between calls. Live
 * group panels and envelope editors are kept in registries keyed by group. A stored value goes
 * from the edit buffer to its table record and then to its panel or envelope: StoreAndShow writes
 * the byte, ShowStoredValue routes it to the screen and ShowAllPanels refreshes everything. mirror
 * copies a record back into its descriptor, and only after BuildPart has finished.
 */
#include "ui/params/ParamControls.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/MIDI_Hooks.h"
#include "editor/DA1_Module.h"
#include "params/Zuruzov_DA1_Module.h"
#include "protocol/ModuleNew.h"
#include "ui/params/ParamServices.h"
#include "ui/params/EnvClass.h"
#include "ui/params/Group_Class.h"
#include "ui/params/VekVirCont.h"
#include "ui/toolkit/Pictures.h"

namespace ParamControls {

namespace {
// Set by BuildPart once every descriptor record is copied; mirror and both part functions read it.
bool g_built = false;
int64_t g_nextRecord = 0;    // the next record to set up while they are built in parts
bool g_artworkMade = false;  // the panel artwork was asked for at start-up

std::vector<VekVirCont>& table() {
    // Sized kCount on first use; entries stay blank until they are built.
    static std::vector<VekVirCont> t(static_cast<size_t>(kCount));
    return t;
}
QHash<int64_t, Group_Class*>& panels() {
    static QHash<int64_t, Group_Class*> p;
    return p;
}
QHash<int64_t, EnvClass*>& envelopes() {
    static QHash<int64_t, EnvClass*> e;
    return e;
}

}  // namespace

// Accepts only 0..1023, the program bytes; the spare entry 1024 is reachable through ParV but not
// through the functions guarded by this check.
bool valid(int64_t index) { return index >= 0 && index < 1024; }

VekVirCont& ParV(int64_t index) {
    if (index < 0 || index >= kCount) {
        // Reset to blank on every call, so a write through an out-of-range index is gone by the
        // next such call.
        static VekVirCont detached;
        detached = VekVirCont();
        return detached;
    }
    return table()[size_t(index)];
}

void ResetAll() {
    for (auto& c : table()) c = VekVirCont();
    g_built = false;
    g_nextRecord = 0;
}

namespace {

void buildRecord(int64_t i) {
    const ParamDescriptor& d = Zuruzov_DA1_Module::ParV[size_t(i)];
    VekVirCont& c = table()[size_t(i)];
    if (d.Visible && d.Width > 0 && d.Height > 0) {
        // Placed controls get their full set-up, 16 pixels below the descriptor's Top.
        c.InitializeMe(d.xIndex, d.Group, d.Caption, d.Left, d.Top + 16, d.Width, d.Height, d.Min, d.Max,
                       d.CntType, d.Param, d.NRPN);
    } else {
        // Controls without a visible place are only reserved; the fields copied after this keep
        // them usable as parameters.
        c.Reserved(d.xIndex, d.Group, d.Caption, d.Min, d.Max);
        c.Visible = d.Visible;  // step entries are real parameters without a place
        c.CntType = d.CntType;
        c.Param = d.Param;
        c.NRPN = d.NRPN;
    }
    c.LED_TYPE = d.LED_TYPE;
    c.xValue = d.xValue;
}

}  // namespace

void Build() {
    ResetAll();
    while (!BuildPart()) {
    }
}

bool BuildPart() {
    if (g_built) return true;
    // Every record makes a picture of its own: some sixty at a time.
    constexpr int64_t kRecordsPerPart = 64;
    // Example: with g_nextRecord at 128, this part builds records 128..191, or stops at kParams if
    // that comes first.
    const int64_t end = std::min<int64_t>(g_nextRecord + kRecordsPerPart, Zuruzov_DA1_Module::kParams);
    for (; g_nextRecord < end; ++g_nextRecord) buildRecord(g_nextRecord);
    g_built = g_nextRecord >= Zuruzov_DA1_Module::kParams;
    return g_built;
}

void mirror(const VekVirCont& c) {
    // Before Build every record is blank (index 0, hidden): it stands for no parameter.
    if (!g_built) return;
    const int64_t i = c.xIndex;
    // Only the table's own record for its xIndex is mirrored; the detached placeholder and copies
    // fail the address test.
    if (i < 0 || i >= Zuruzov_DA1_Module::kParams || &table()[size_t(i)] != &c) return;
    ParamDescriptor& d = Zuruzov_DA1_Module::ParV[size_t(i)];
    d.xValue = c.xValue;
    d.Caption = c.Caption;
    d.Visible = c.Visible;
}

void registerPanel(int64_t group, Group_Class* p) { panels().insert(group, p); }
void unregisterPanel(int64_t group, Group_Class* p) {
    // Removes the entry only while the same pointer is registered, so a newer panel for the group
    // survives an older one unregistering.
    if (panels().value(group) == p) panels().remove(group);
}
Group_Class* panel(int64_t group) { return panels().value(group, nullptr); }
void registerEnvelope(int64_t group, EnvClass* e) { envelopes().insert(group, e); }
void unregisterEnvelope(int64_t group, EnvClass* e) {
    if (envelopes().value(group) == e) envelopes().remove(group);
}
EnvClass* envelope(int64_t group) { return envelopes().value(group, nullptr); }

void ShowStoredValue(int64_t index, int64_t value) {
    if (!valid(index)) return;
    VekVirCont& c = ParV(index);
    // Bytes 35..42 pair up into four envelope points: (index - 35) / 2 maps 35 and 36 to 0, and 41
    // and 42 to 3.
    if (index >= 35 && index <= 42) {
        if (EnvClass* e = envelope(c.Group)) e->SetValue((index - 35) / 2, value);
    }
    // With a panel the value goes through its Par_SetValue; without one only the record changes.
    if (Group_Class* p = panel(c.Group)) p->Par_SetValue(index, value, false);
    else c.setValue(value, false);
}

void StoreAndShow(int64_t index, int64_t value) {
    if (!valid(index)) return;
    TRZ_program& edit = Declaration_Module::EVL_EDIT;
    // Written only when the edit buffer has full size, and only the low byte: 300 stores 44.
    if (edit.Data.size() == TRZ_program::kSize) edit.setByte(int(index), uint8_t(value & 0xFF));
    ShowStoredValue(index, value);
}

void ShowAllPanels() {
    const TRZ_program& program = Declaration_Module::EVL_EDIT;
    // Every record holds the program's byte before any panel shows it, so a control
    // relabelled on the way (the effect knobs) stores back the new value, not the old.
    if (program.Data.size() == TRZ_program::kSize) {
        for (int64_t i = 0; i < 1024; ++i) {
            ParV(i).xValue = program.byteAt(int(i));
            Zuruzov_DA1_Module::ParV[size_t(i)].xValue = ParV(i).xValue;
        }
    }
    for (Group_Class* p : panels())
        if (p && p->isVisible) p->ParamS_SetValueS();
    for (EnvClass* e : envelopes())
        if (e && !e->isHidden()) LoadEnvelope(e);
}

void LoadEnvelope(EnvClass* e) {
    const TRZ_program& edit = Declaration_Module::EVL_EDIT;
    if (!e || edit.Data.size() != TRZ_program::kSize) return;
    // Par3 sets the y of point 2; the others set the x of points 1, 2 and 4.
    e->SetValueX(1, edit.byteAt(int(e->Par1)));
    e->SetValueX(2, edit.byteAt(int(e->Par2)));
    e->SetValueY(2, edit.byteAt(int(e->Par3)));
    e->SetValueX(4, edit.byteAt(int(e->Par4)));
    e->PaintMeP();
    e->reDraw(false);
}

void InstallHooks() {
    MIDI_Hooks::SetUndo = [](int index) {
        if (valid(index)) ParV(index).set_UNDO();
    };
    ParamServices::SendParamChange = [](int64_t kind, int64_t index, int64_t param, int64_t nrpn, int64_t value,
                                        bool send) {
        ModuleNew::SendParamChange(int(kind), int(index), int(param), int(nrpn), int(value), send);
    };
    Zuruzov_DA1_Module::ArpPanelSetValueHook = [](int64_t index, int64_t value, bool send) {
        // Arpeggiator values go to the group-19 panel when one exists, else straight to the
        // record.
        if (Group_Class* p = panel(19)) p->Par_SetValue(index, value, send);
        else if (valid(index)) ParV(index).setValue(value, send);
    };
}

// Indices outside 0..1023 read as 0 and ignore writes.
int64_t UndoTarget::paramValue(int64_t index) { return valid(index) ? ParV(index).xValue : 0; }

void UndoTarget::paramSetValueSend(int64_t index, int64_t value) {
    if (valid(index)) ParV(index).setValue(value, true);
}

void StartUp() {
    while (!StartUpPart()) {
    }
}

bool StartUpPart() {
    if (g_built) return true;
    if (g_nextRecord == 0) {
        // A zero group for descriptor 7 is taken to mean the descriptor table is not loaded yet.
        if (Zuruzov_DA1_Module::ParV[7].Group == 0) Zuruzov_DA1_Module::Load_Orv_Parameters();
        if (!DA1_Module::UNDO_PAR) DA1_Module::CreateUndoHistories();
        // The two panel sheets the controls cut their backgrounds from, a megapixel
        // each, are drawn in bands; then the legend is printed on the panel artwork.
        if (!g_artworkMade) {
            // Each false from makeInParts ends this part and the next call asks for the same sheet
            // again; ParGBack must finish before da1_back starts.
            if (!toolkit::pictures::makeInParts(QStringLiteral("ParGBack"))) return false;
            if (!toolkit::pictures::makeInParts(QStringLiteral("da1_back"))) return false;
            g_artworkMade = true;
            // Asking for da1_back.bmp now caches the artwork with its printed legend; the part
            // then returns so the window can answer before the records are built.
            ParamServices::picture(QStringLiteral("da1_back.bmp"));
            return false;
        }
    }
    // Reached once the artwork exists, or when records are already under way.
    return BuildPart();
}

}  // namespace ParamControls
