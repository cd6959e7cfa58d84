/*
 * Holds the XY pad presets as five parallel vectors, one entry per preset at the same index in
 * each, and converts the current preset to and from a 100-byte record. Factory appends the
 * built-in table and records its last index, so presets past PST_Factory_Size are the ones added
 * later. Cur_Pad picks the preset that the getters, setters and Pad_Collect work on. programByte
 * maps that preset's generator rows to program bytes through the GPC table, which Constructor must
 * create first. PadEvaluation turns a pad position into values for up to four of those bytes.
 */
#include "performance/PadPresetClass.h"

#include <algorithm>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "generators/engine/GeneratParClass.h"
#include "params/Zuruzov_DA1_Module.h"

namespace {
// Generator rows in this group are name characters, and programByte refuses them.
constexpr int64_t kPadNameCharGroup = 100;

struct PadFactoryPreset {
    const char* name;
    int64_t xa, xb, ya, yb;
};
// Each entry's four numbers are generator rows in the order A-X, B-X, A-Y, B-Y, matching
// AddPreset's xa, xb, ya, yb; -1 leaves that assignment empty.
constexpr PadFactoryPreset kPadFactory[] = {
    {"Osc 1 Shaping", 5, 5, 6, 6},
    {"Osc 1-2 Shaping", 5, 6, 25, 10},
    {"Oscillator Mix", 11, 12, 13, -1},
    {"LP Cutoff / Resonance", 30, 31, 34, -1},
    {"HP Cutoff / Resonance", 25, 26, 29, -1},
    {"Low Pass  / High Pass", 30, 31, 25, 26},
    {"Osc1 Lev + Filter Att", 11, 21, -1, -1},
    {"FX Mix", 35, 38, 36, 39},
    {"FX Parameters", 40, 42, 41, 43},
    {"Arp", 78, -1, -1, 77},
};

// Record offsets of the four assignments, in the order XA, YA, XB, YB.
constexpr int kPadOffXA = 60, kPadOffYA = 70, kPadOffXB = 80, kPadOffYB = 90;

// Stores a row big-endian in two bytes. -1 becomes 0xFF 0xFF, which padRowAt reads back as none
// because 65535 exceeds kRowLimit. Example: row 300 is written as the bytes 1, 44.
void putPadRow(QByteArray& r, int at, int64_t v) {
    if (v == -1) {
        r[at] = char(0xFF);
        r[at + 1] = char(0xFF);
        return;
    }
    r[at] = char(uint8_t((v / 256) & 0xFF));
    r[at + 1] = char(uint8_t(v % 256));
}

int64_t padRowAt(const QByteArray& r, int at) {
    // Example: bytes 0x01 0x2C give 300; bytes 0x27 0x11 give 10001, which is above kRowLimit, so
    // the result is -1.
    const int64_t v = int64_t(uint8_t(r[at])) * 256 + uint8_t(r[at + 1]);
    return v > PadPresetClass::kRowLimit ? -1 : v;
}

struct PadRecordFields {
    QByteArray name;
    int64_t xa, xb, ya, yb;
};

// The name is the first kNameBytes bytes with trailing zero bytes dropped, so a name padded by
// Pad_Collect reads back at its own length, and all zeros give an empty name. The caller must
// already have checked that the record holds kRecordBytes bytes.
PadRecordFields readPadRecord(const QByteArray& r) {
    int c = PadPresetClass::kNameBytes - 1;
    while (c >= 0 && r[c] == '\0') --c;
    // The fields are returned in PadRecordFields order (xa, xb, ya, yb), not in the record's XA,
    // YA, XB, YB layout order.
    return {r.left(c + 1), padRowAt(r, kPadOffXA), padRowAt(r, kPadOffXB), padRowAt(r, kPadOffYA),
            padRowAt(r, kPadOffYB)};
}
}  // namespace

PadPresetClass::PadPresetClass() = default;
PadPresetClass::~PadPresetClass() = default;
PadPresetClass::PadPresetClass(PadPresetClass&&) noexcept = default;
PadPresetClass& PadPresetClass::operator=(PadPresetClass&&) noexcept = default;

void PadPresetClass::AddPreset(const QByteArray& name, int64_t xa, int64_t xb, int64_t ya, int64_t yb) {
    PST_Name.push_back(name);
    PST_XA.push_back(xa);
    PST_XB.push_back(xb);
    PST_YA.push_back(ya);
    PST_YB.push_back(yb);
}

void PadPresetClass::Factory() {
    for (const auto& p : kPadFactory) AddPreset(QByteArray(p.name), p.xa, p.xb, p.ya, p.yb);
    // Size() is the last index, not the count, so with the ten factory entries PST_Factory_Size is
    // 9 and the first added preset gets index 10.
    PST_Factory_Size = Size();
}

void PadPresetClass::Constructor() {
    // GPC must exist before programByte or the panel's description lookups dereference it.
    GPC = std::make_unique<GeneratParClass>();
    Factory();
}

int64_t PadPresetClass::Select_Preset(int64_t, int64_t) {
    std::vector<Declaration_Module::MenuItem> items;
    // Size() is the last index, so this loop covers every preset; each menu item returns its
    // preset's index when chosen.
    for (int64_t i = 0; i <= Size(); ++i)
        items.push_back({QString::fromLatin1(PST_Name[size_t(i)]), int(i)});
    // The pop-up opens at the pointer itself.
    return Declaration_Module::PopUp(std::move(items));
}

QString PadPresetClass::XY_fileName() const {
    return Declarations::App_App_Path + QStringLiteral("XY_") + Declaration_Module::INI_File_Name();
}

void PadPresetClass::PST_Clear() {
    PST_Name.clear();
    PST_XA.clear();
    PST_XB.clear();
    PST_YA.clear();
    PST_YB.clear();
}

QByteArray PadPresetClass::CollectXYPresets() const {
    QByteArray out;
    // With no presets beyond the factory ones the result is empty.
    if (Size() == PST_Factory_Size) return out;
    // Example: 25 gives 0025 and -1 gives -001.
    const auto field = [](int64_t v) {
        // Four digits with leading zeros; none keeps its sign in front.
        return v < 0 ? QByteArray("-") + QByteArray::number(-v).rightJustified(3, '0')
                     : QByteArray::number(v).rightJustified(4, '0');
    };
    // Only added presets are written; the factory entries are left out.
    for (int64_t i = PST_Factory_Size + 1; i <= Size(); ++i) {
        const auto k = size_t(i);
        QByteArray line = Declaration_Module::AssertString(PST_Name[k], 100) + field(PST_XA[k]) + field(PST_XB[k]) +
                          field(PST_YA[k]) + field(PST_YB[k]);
        out += Declaration_Module::AssertString(line, 300);
    }
    return out;
}

QByteArray PadPresetClass::Pad_Collect() const {
    QByteArray r(kRecordBytes, '\0');
    const QByteArray name = get_Pad_Name();
    // A name longer than kNameBytes is cut off, and a shorter one leaves zero bytes behind it,
    // which readPadRecord trims.
    const int n = int(std::min<qsizetype>(name.size(), kNameBytes));
    for (int i = 0; i < n; ++i) r[i] = name[i];
    // With no current preset each getter gives -1, which is stored as 0xFF 0xFF.
    putPadRow(r, kPadOffXA, get_Pad_XA());
    putPadRow(r, kPadOffYA, get_Pad_YA());
    putPadRow(r, kPadOffXB, get_Pad_XB());
    putPadRow(r, kPadOffYB, get_Pad_YB());
    return r;
}

void PadPresetClass::Pad_Add(const QByteArray& record) {
    if (record.size() < kRecordBytes) return;
    const PadRecordFields f = readPadRecord(record);
    AddPreset(f.name, f.xa, f.xb, f.ya, f.yb);
    // The appended preset becomes the current one.
    Cur_Pad = Size();
}

void PadPresetClass::Pad_Apply(const QByteArray& record, int64_t index) {
    // Overwrites one existing preset in place and leaves Cur_Pad unchanged. An index outside
    // 0..Size() or a short record changes nothing.
    if (record.size() < kRecordBytes || index < 0 || index > Size()) return;
    const PadRecordFields f = readPadRecord(record);
    const auto k = size_t(index);
    PST_Name[k] = f.name;
    PST_XA[k] = f.xa;
    PST_XB[k] = f.xb;
    PST_YA[k] = f.ya;
    PST_YB[k] = f.yb;
}

int64_t PadPresetClass::programByte(int64_t row) const {
    // Negative rows pass through as none. Otherwise the row must lie within the GPC tables, must
    // not be a name-character row, and must map to a program byte below kParams; failing any check
    // gives -1.
    if (row < 0) return row;
    if (!GPC || row > GPC->GenPar_Count || row >= int64_t(GPC->GenPar_Inx.size())) return -1;
    if (GPC->GenPar_Group[size_t(row)] == kPadNameCharGroup) return -1;
    const int64_t p = GPC->GenPar_Inx[size_t(row)];
    return p >= 0 && p < Zuruzov_DA1_Module::kParams ? p : -1;
}

// With no current preset the name is empty.
QByteArray PadPresetClass::get_Pad_Name() const { return current() ? PST_Name[size_t(Cur_Pad)] : QByteArray(); }

// ---------------------------------------------------------------- evaluation

int64_t PadEvaluation::axisValue(int64_t distance, int64_t param) {
    // A parameter outside the descriptor table keeps a scale of -1.
    float scale = -1.0f;
    if (param >= 0 && param < Zuruzov_DA1_Module::kParams)
        scale = float(double(Zuruzov_DA1_Module::ParV[size_t(param)].Max) / 170.0);
    // Example: distance 85 with Max 127 gives 85 * (127 / 170) = 63.5, which truncates to 63.
    const float product = float(double(distance) * double(scale));
    return int64_t(product);
}

PadEvaluation::Result PadEvaluation::Pad_Drag(int64_t x, int64_t y, const std::array<int64_t, 4>& params) {
    Result result;
    Pad_X = x;
    Pad_Y = y;
    // Y is measured up from the bottom edge, so y = 0 gives distance 170 and y = 170 gives 0.
    const int64_t values[4] = {axisValue(x, params[0]), axisValue(x, params[1]), axisValue(kPadSize - y, params[2]),
                               axisValue(kPadSize - y, params[3])};
    Pad_ValueX = values[0];
    Pad_ValueY = values[2];
    // Only each axis's A value is compared, so a change in B alone on the same axis sends nothing.
    const bool xChanged = Pad_ValueX != m_Pad_ValueX;
    const bool yChanged = Pad_ValueY != m_Pad_ValueY;
    for (int a = 0; a < 4; ++a) {
        // Unassigned axes, whose byte is negative, are never sent.
        if (params[size_t(a)] < 0) continue;
        if ((a < 2 && xChanged) || (a >= 2 && yChanged)) result.sends.push_back({params[size_t(a)], values[a]});
    }
    // The next call compares against these, so a second call at the same position sends nothing.
    m_Pad_ValueX = Pad_ValueX;
    m_Pad_ValueY = Pad_ValueY;
    result.repaint = xChanged || yChanged;
    return result;
}
