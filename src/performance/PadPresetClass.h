#pragma once
// The preset list of one XY pad: ten factory presets plus those read back from XY pad
// records, each a name and four generator rows (A-X, B-X, A-Y, B-Y; -1 for none).
// The current preset travels between runs as a 100-byte XY pad record, whose layout
// is fixed here and nowhere else.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GeneratParClass;

class PadPresetClass {
public:
    static constexpr int kRecordBytes = 100;
    static constexpr int kNameBytes = 60;
    static constexpr int64_t kRowLimit = 10000;  // a stored row above this reads as none

    PadPresetClass();
    ~PadPresetClass();
    PadPresetClass(PadPresetClass&&) noexcept;
    PadPresetClass& operator=(PadPresetClass&&) noexcept;

    std::vector<QByteArray> PST_Name;
    std::vector<int64_t> PST_XA, PST_XB, PST_YA, PST_YB;
    int64_t PST_Factory_Size = 0;
    int64_t Cur_Pad = 0;
    std::unique_ptr<GeneratParClass> GPC;

    void AddPreset(const QByteArray& name, int64_t xa, int64_t xb, int64_t ya, int64_t yb);
    int64_t Size() const { return int64_t(PST_Name.size()) - 1; }
    void Factory();
    // Makes the generator table and appends the factory presets.
    void Constructor();
    // Pops up the menu of all presets; the chosen index, or -1 when closed.
    int64_t Select_Preset(int64_t x, int64_t y);
    QString XY_fileName() const;
    void PST_Clear();
    QByteArray CollectXYPresets() const;

    QByteArray Pad_Collect() const;
    // A record under kRecordBytes changes nothing; bytes after it are never read.
    void Pad_Add(const QByteArray& record);
    void Pad_Apply(const QByteArray& record, int64_t index);

    // The program byte an assignment drives, or a negative value for none. A row the
    // table does not hold, or a name-character row (whose control stands in for byte
    // 0), counts as none: driving it would overwrite another byte.
    int64_t Par_Pad_XA() const { return programByte(get_Pad_XA()); }
    int64_t Par_Pad_XB() const { return programByte(get_Pad_XB()); }
    int64_t Par_Pad_YA() const { return programByte(get_Pad_YA()); }
    int64_t Par_Pad_YB() const { return programByte(get_Pad_YB()); }
    int64_t programByte(int64_t row) const;

    QByteArray get_Pad_Name() const;
    int64_t get_Pad_XA() const { return at(PST_XA); }
    int64_t get_Pad_XB() const { return at(PST_XB); }
    int64_t get_Pad_YA() const { return at(PST_YA); }
    int64_t get_Pad_YB() const { return at(PST_YB); }
    void set_Pad_XA(int64_t row) { put(PST_XA, row); }
    void set_Pad_XB(int64_t row) { put(PST_XB, row); }
    void set_Pad_YA(int64_t row) { put(PST_YA, row); }
    void set_Pad_YB(int64_t row) { put(PST_YB, row); }
    void set_CurPad(int64_t index) { Cur_Pad = index; }

private:
    bool current() const { return Cur_Pad >= 0 && Cur_Pad <= Size(); }
    int64_t at(const std::vector<int64_t>& list) const { return current() ? list[size_t(Cur_Pad)] : -1; }
    void put(std::vector<int64_t>& list, int64_t row) {
        if (current()) list[size_t(Cur_Pad)] = row;
    }
};

// Turning a pad position into parameter values. Each axis value is the position times
// the parameter's Max / 170, in single precision, truncated; an axis pair is sent only
// when its A value changed since the last evaluation.
struct PadEvaluation {
    static constexpr int64_t kPadSize = 170;

    int64_t Pad_X = 0, Pad_Y = 0;
    int64_t Pad_ValueX = 0, Pad_ValueY = 0;
    int64_t m_Pad_ValueX = 0, m_Pad_ValueY = 0;

    struct Change {
        int64_t param;
        int64_t value;
    };
    struct Result {
        std::vector<Change> sends;  // in order A-X, B-X, A-Y, B-Y
        bool repaint = false;
    };
    // params: program bytes of A-X, B-X, A-Y, B-Y (negative for none). The Max comes
    // from the parameter descriptor table.
    Result Pad_Drag(int64_t x, int64_t y, const std::array<int64_t, 4>& params);
    static int64_t axisValue(int64_t distance, int64_t param);
};
