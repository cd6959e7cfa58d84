/*
 * Holds one program record as a byte block and gives checked reads and writes of its fields (name,
 * category, arpeggiator switch, sequence); these throw when an index falls outside the block. A
 * parameter change stores a byte and then fans out to the editor's views through ProgramHooks.
 * Whole-record operations copy groups, layers or sections between records, clipboards and the edit
 * buffer EVL_EDIT, and groupOf decides which bytes belong to each copy. To send, a dump is built
 * by the hook builders, kept in MIDIOutXBuffer and handed to sendEditDump, with the edit buffer
 * shown before the dump leaves.
 */
#include "core/TRZ_program.h"

#include <algorithm>

#include <stdexcept>

#include "core/Categories.h"
#include "core/DA1_FunctionsModule.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/InitProgram.h"
#include "core/ProgramHooks.h"

using namespace ProgramHooks;

namespace {

// SetData and OK never leave a null block behind; operations that copy or show a whole record
// refuse a null one with invalid_argument.
void requireBlock(const TRZ_program& p) {
    if (p.Data.isNull()) throw std::invalid_argument("program has no block");
}

TRZ_program& edit() { return Declaration_Module::EVL_EDIT; }

}  // namespace

// Every checked read and write throws out_of_range for an index outside the block, so a short
// record fails instead of reading past its end.
uint8_t TRZ_program::byteAt(int index) const {
    if (index < 0 || index >= Data.size()) throw std::out_of_range("program byte out of range");
    return static_cast<uint8_t>(Data[index]);
}

void TRZ_program::setByte(int index, uint8_t value) {
    if (index < 0 || index >= Data.size()) throw std::out_of_range("program byte out of range");
    Data[index] = static_cast<char>(value);
}

// ---------------------------------------------------------------- accessors

QString TRZ_program::Name() const {
    // The name is bytes 107..126, read as Latin-1 with its padding spaces kept.
    if (Data.size() < 127) throw std::out_of_range("program has no name bytes");
    return QString::fromLatin1(Data.constData() + 107, 20);
}

void TRZ_program::SetNameA(const QString& name) {
    if (Data.size() < 127) throw std::out_of_range("program has no name bytes");
    // The instrument shows only printable ASCII; anything else becomes '?', one byte
    // per character, so no character is ever split by the cut at 20 bytes.
    QByteArray text;
    for (char32_t c : name.toUcs4()) text += (c >= 0x20 && c <= 0x7E) ? static_cast<char>(c) : '?';
    // Padding with 20 spaces and taking the first 20 bytes turns "Bass" into "Bass" plus 16 spaces
    // and cuts a longer name at 20.
    text += QByteArray(20, ' ');
    for (int k = 0; k < 20; ++k) Data[107 + k] = text[k];
}

void TRZ_program::SetNameStored(const QString& name) {
    if (Data.size() < 127) throw std::out_of_range("program has no name bytes");
    // Unlike SetNameA this keeps Latin-1 characters as they are; leftJustified with truncation
    // gives exactly 20 bytes.
    const QByteArray bytes = name.toLatin1().leftJustified(20, ' ', true);
    for (int k = 0; k < 20; ++k) Data[107 + k] = bytes[k];
}

int TRZ_program::Cat() {
    // A category above 25 is set to 0 in the record itself, so this read can change the block.
    int c = byteAt(106);
    if (c > 25) {
        setByte(106, 0);
        c = 0;
    }
    return c;
}

// Values above 25 are stored as 0, the same rule Cat applies on reading.
void TRZ_program::SetCat(int c) { setByte(106, c > 25 ? 0 : static_cast<uint8_t>(c & 0xFF)); }

// The label index comes from Cat(), which may reset the stored category first.
QString TRZ_program::Category() { return PROG_Lib_Module::CatLabel[Cat()]; }

bool TRZ_program::OK() {
    // A null block becomes an empty one, so after OK the record is never null, even when it
    // returns false.
    if (Data.isNull()) Data = QByteArray("", 0);
    return Data.size() == kSize;
}

QByteArray TRZ_program::GetData() const {
    requireBlock(*this);
    // Returns a separate copy of the bytes; changing it leaves the record alone.
    return QByteArray(Data.constData(), Data.size());
}

void TRZ_program::SetData(const QByteArray& block) {
    // A null block is stored as an empty one, so requireBlock passes afterwards though every byte
    // access still throws.
    Data = block.isNull() ? QByteArray("", 0) : QByteArray(block.constData(), block.size());
}

void TRZ_program::CopyFrom(const TRZ_program& source) {
    requireBlock(source);
    // The source check comes before the self test, so a null source throws even when copied onto
    // itself.
    if (&source == this) return;
    SetData(source.Data);
}

void TRZ_program::INITIALIZE() { SetData(InitProgram::bytes()); }

// Byte 91 selects the arpeggiator when nonzero and the sequencer when 0.
bool TRZ_program::Arp_ON() const { return byteAt(91) > 0; }
void TRZ_program::TurnOn_Seq() { setByte(91, 0); }
void TRZ_program::TurnOn_Arp() { setByte(91, 1); }

// ---------------------------------------------------------------- change and display

void TRZ_program::SetParamChange(int index, int value) {
    if (index < 0 || index >= kSize) return;  // no such parameter: nothing changes
    // The sequence length is the last step's index: a received NRPN can carry any number.
    if (index == 95) value = static_cast<int>(ClampSeqLength(value));
    const int group = groupOf(index);
    // Envelope bytes 35..42 come in pairs per stage: 35 and 36 are stage 0, 41 and 42 stage 3. The
    // envelope gets the value before the byte is stored.
    if (index >= 35 && index <= 42 && views) views->envelopeSetValue(group, (index - 35) / 2, value);
    // Only the low 8 bits are kept: 300 stores 44.
    setByte(index, static_cast<uint8_t>(value & 0xFF));
    if (views) views->controlSetValue(index, value);
    // CurParNo takes the group even when it is 0 or negative and no panel is updated.
    CurParNo = group;
    if (group <= 0) return;
    switch (group) {
        case 15:
        case 17:
        case 19:
            if (views) views->topPanelSetValue(group, index, value);
            break;
        case 22:
            // Sequencer bytes map back to their step: byte 200 is the velocity of step 8, and a
            // note or velocity change redraws the whole step.
            if (index >= 128 && index <= 191) Update_Seq_Step(index - 128);
            else if (index >= 192 && index <= 255) Update_Seq_Step(index - 192);
            else if (index >= 256 && index <= 319) Update_Seq_Slew(index - 256);
            break;
        case 99:
            // The length group resets every step flag of the edit buffer from value, whichever
            // record this call is on.
            edit().Set_SeqLength(value);
            edit().Display_SeqLength();
            break;
        case 100:
        case 101:
            break;  // name and category have no panel
        default:
            if (views) views->voicePanelSetValue(group, index, value);
            break;
    }
}

void TRZ_program::Display_Sound() {
    requireBlock(*this);
    // The guard is held until return, across every view update below.
    Declarations::BusyGuard busy;
    if (views) {
        // Each control takes its byte; positions past a short block show 0 instead of throwing.
        for (int i = 0; i < kSize; ++i) views->storeShownValue(i, i < Data.size() ? byteAt(i) : 0);
    }
    const QString name = Name();
    const QString category = Category();
    // The location shown is the instrument's current bank and program, not where this record came
    // from.
    const QString location = formatPrg(currentBank(), currentProgram());
    if (views) {
        views->setLCD(name, category, location);
        views->resetParamUndo();
        views->refreshVisiblePanels();
    }
    // The sequencer page is redrawn last, after the panels.
    Update_Sequencer();
}

// ---------------------------------------------------------------- initialisation and dumps

void TRZ_program::Initialize_Voice() {
    const QByteArray working = InitProgram::bytes();
    (void)working;
}

void TRZ_program::Initialize_Seq() {
    const QByteArray& init = InitProgram::bytes();
    requireBlock(*this);
    byteAt(847);  // fail before changing anything when the record is short
    setByte(846, static_cast<uint8_t>(init[846]));
    setByte(847, static_cast<uint8_t>(init[847]));
}

void TRZ_program::Initialize_Seq_OK() {
    const QByteArray& init = InitProgram::bytes();
    requireBlock(*this);
    byteAt(847);
    setByte(846, static_cast<uint8_t>(init[846]));
    setByte(847, static_cast<uint8_t>(init[847]));
    // Besides the two bytes, every group-22 byte (the sequence) goes back to the init program's
    // value.
    for (int i = 0; i < kSize; ++i)
        if (groupOf(i) == 22) setByte(i, static_cast<uint8_t>(init[i]));
}

QByteArray TRZ_program::Format_Program_ROM(int bank, int program) const {
    // Empty when the protocol's builder refuses the record.
    return formatProgramDump(*this, bank, program);
}

void TRZ_program::Send_Edit_Program(const TRZ_program& source, bool show) {
    // A record the builder refuses (not 1024 bytes) is neither sent nor shown.
    const QByteArray message = formatEditDump(source);
    if (message.isEmpty()) return;
    // The message goes into the shared output buffer first, and that buffer is what is finally
    // sent.
    Declaration_Module::MIDIOutXBuffer = message;
    if (show) {
        // Showing comes before sending: the edit buffer becomes a copy of source and is
        // redisplayed.
        edit().CopyFrom(source);
        edit().Display_Sound();
    }
    sendEditDump(Declaration_Module::MIDIOutXBuffer);
}

// ---------------------------------------------------------------- group copy and paste

void TRZ_program::Copy_Group(int group) {
    DA1_FunctionsModule::Clip values;
    // Only the first 512 bytes are searched; members go to the clipboard in index order, and a
    // group without a clipboard keeps nothing.
    for (int i = 0; i < 512; ++i)
        if (groupOf(i) == group) values.push_back(byteAt(i));
    if (auto* clip = DA1_FunctionsModule::clipboardFor(group)) *clip = std::move(values);
}

void TRZ_program::Paste_Group(int group, bool display, bool send) {
    std::vector<int> members;
    for (int i = 0; i < 512; ++i)
        if (groupOf(i) == group) members.push_back(i);
    if (const auto* clip = DA1_FunctionsModule::clipboardFor(group)) {
        if (clip->size() < 3) return;  // never filled, or filled from a group without members
        // The shared effects clipboard may hold fewer values than the group has members.
        const size_t n = std::min(members.size(), clip->size());
        // Values go to members by position: the k-th copied value to the k-th member index.
        for (size_t k = 0; k < n; ++k) setByte(members[k], static_cast<uint8_t>((*clip)[k] & 0xFF));
    }
    // Display and send happen even when the group has no clipboard; only the short-clipboard
    // return skips them.
    if (display) Display_Sound();
    if (send) Send_Edit_Program(*this, false);
}

void TRZ_program::Fun_SetGroup(int group, const TRZ_program& source) {
    // Every byte of the group comes from source; a shorter source throws part way, leaving earlier
    // bytes already changed.
    for (int i = 0; i < kSize; ++i)
        if (groupOf(i) == group) setByte(i, source.byteAt(i));
}

void TRZ_program::Fun_SetLayer(const TRZ_program& source) {
    for (int i = 0; i < kSize; ++i) {
        const int g = groupOf(i);
        // Groups 100 and 101, name and category, keep this record's bytes.
        if (g != 100 && g != 101) setByte(i, source.byteAt(i));
    }
}

void TRZ_program::Get_Layer_From(const TRZ_program* source) {
    if (!source) return;
    for (int i = 0; i < kSize; ++i) {
        const int g = groupOf(i);
        // Groups 18 and 22 keep this record's bytes; 22 is the sequence.
        if (g != 18 && g != 22) setByte(i, source->byteAt(i));
    }
}

void TRZ_program::CopyLayer(int layer) const {
    QByteArray block(512, '\0');
    // Layer 0 is bytes 0..511 and layer 1 the next 512; a layer past the block throws on its first
    // byte.
    for (int j = 0; j < 512; ++j) block[j] = static_cast<char>(byteAt(layer * 512 + j));
    Declaration_Module::COPY_Layer = block;
}

// ---------------------------------------------------------------- section clipboards

namespace {

void copyWhole(std::optional<TRZ_program>& clip, const TRZ_program& target) {
    requireBlock(target);
    // The section clipboard is created on first copy and then holds a copy of the whole record,
    // not only its section.
    if (!clip) clip.emplace();
    clip->SetData(target.Data);
}

// One arpeggiator value to its parameter. Byte 88 has no NRPN: it is only stored.
void applyArpValue(int index, int value) {
    if (index == 88) {
        edit().SetParamChange(88, value);
        return;
    }
    // Every other arpeggiator byte goes through the controls' entry point with its own NRPN.
    sendParamChange(1, index, 0, nrpnOf(index), value, true);
}

}  // namespace

void TRZ_program::Copy_Sequencer_Data() { copyWhole(Declaration_Module::SEQ_COPY, *this); }
void TRZ_program::Copy_Arp_Data() { copyWhole(Declaration_Module::ARP_COPY, *this); }
void TRZ_program::Copy_Flt_Data() { copyWhole(Declaration_Module::FLT_COPY, *this); }

void TRZ_program::Paste_Sequencer(const TRZ_program& source, bool turnOn, bool display, bool send) {
    // Sequence bytes from 128 on and the length byte 95 are taken; byte 91 changes only when
    // turnOn picks the sequencer.
    for (int i = 128; i < kSize; ++i)
        if (groupOf(i) == 22) setByte(i, source.byteAt(i));
    setByte(95, source.byteAt(95));
    if (turnOn) TurnOn_Seq();
    // Sending also shows, through the edit-buffer copy Send_Edit_Program makes; without sending
    // only this record is displayed.
    if (send)
        Send_Edit_Program(*this, display);
    else if (display)
        Display_Sound();
}

void TRZ_program::Paste_Filter(const TRZ_program& source, bool, bool, bool) {
    // Each filter byte is applied through the entry point to the edit buffer; the three flags are
    // not used.
    for (int index : kFilterBytes) sendParamChange(1, index, 0, nrpnOf(index), source.byteAt(index), true);
}

void TRZ_program::Paste_Arpegio(const TRZ_program& source, bool turnOn, bool, bool) {
    if (turnOn) {
        TurnOn_Arp();
        // Turning the arpeggiator on stops the sequencer and sends NRPN 168.
        setSequencerOnOff(0, true);
    }
    for (int index : kArpBytes)
        if (index != 91) applyArpValue(index, source.byteAt(index));
    const int onOff = source.byteAt(91);
    edit().SetParamChange(91, onOff);
    if (!Declarations::GONOT) sendNRPN(nrpnOf(91), onOff);
}

void TRZ_program::Copy_Arpeg() {
    DA1_FunctionsModule::Clip values;
    // Values are kept in kArpBytes order; Paste_Arp applies them back by position.
    for (int index : kArpBytes) values.push_back(byteAt(index));
    DA1_FunctionsModule::Copy_ARP = std::move(values);
}

void TRZ_program::Paste_Arp(bool display, bool send) {
    const DA1_FunctionsModule::Clip values = DA1_FunctionsModule::Copy_ARP;
    // Fewer than six values, as when nothing was copied, does nothing.
    if (values.size() < 6) return;
    for (int k = 0; k < 6; ++k) applyArpValue(kArpBytes[k], static_cast<int>(values[k]));
    // The third copied value is applied again as byte 91, the on/off switch.
    const int onOff = static_cast<int>(values[2]);
    edit().SetParamChange(91, onOff);
    // When GONOT is set nothing more happens: no NRPN, display or send.
    if (Declarations::GONOT) return;
    sendNRPN(nrpnOf(91), onOff);
    if (display) Display_Sound();
    if (send) Send_Edit_Program(*this, false);
}

// ---------------------------------------------------------------- summary texts

QString TRZ_program::Arp_Tempo() const { return QString::number(byteAt(87)) + " BPM"; }
// valueText gives "" for a value without text, leaving only the label, as "Route: ".
QString TRZ_program::Filter_Route() const { return "Route: " + valueText(26, byteAt(85)); }
QString TRZ_program::Filter_SerParMix() const { return "Mix: " + valueText(25, byteAt(86)); }
QString TRZ_program::Arp_ClockDiv() const { return " : " + valueText(5, byteAt(92)); }
QString TRZ_program::Arp_Mode() const { return "Mode: " + valueText(2, byteAt(89)); }

// Range of a last-step index: 100 becomes 63 and -5 becomes 0.
int64_t TRZ_program::ClampSeqLength(int64_t length) { return std::clamp<int64_t>(length, 0, 63); }
