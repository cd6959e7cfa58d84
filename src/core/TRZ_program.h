#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// One program of the instrument: a block of 1024 bytes whose byte offset is the
// parameter index. Every store copies the whole block; no two records share one.
//
// Layout: 0..105 sound parameters, 106 category, 107..126 name (20 bytes, space
// padded), 128..191 step notes (bit 7 tie), 192..255 step velocities (bit 7 = inside
// the sequence length), 256..319 step slews, 320..1023 reserved.
//
// Operations on a record without a block (or one too short for the byte they touch)
// throw std::out_of_range / std::invalid_argument; the caller decides what to do.
class TRZ_program {
public:
    static constexpr int kSize = 1024;

    QByteArray Data;         // null until the record gets a block
    bool Dirty = false;
    int64_t mNoteVelocity = 100;

    // --- accessors
    QString Name() const;                 // bytes 107..126 exactly as stored
    void SetNameA(const QString& name);   // printable ASCII, padded or cut to 20 bytes
    void SetNameStored(const QString& name);  // a name as Name() gave it, back byte for byte
    int Cat();
    void SetCat(int c);
    QString Category();
    bool OK();
    QByteArray GetData() const;
    void SetData(const QByteArray& block);
    void CopyFrom(const TRZ_program& source);
    void INITIALIZE();
    bool Arp_ON() const;
    void TurnOn_Seq();
    void TurnOn_Arp();

    // --- parameter change and display
    void SetParamChange(int index, int value);
    void Display_Sound();

    // --- the 64-step sequence (steps 0..63; callers keep to that range)
    // Readers. The note and velocity come without their flag bits.
    int get_Value_Note(int step) const;
    int get_Value_Tie(int step) const;
    bool is_Tie(int step) const;
    int get_Value_Vel(int step) const;
    int get_Velocity_HB(int step) const;
    int get_Value_Slew(int step) const;
    // Index of the last step. A byte above 63 (a dump or file may hold one) reads as 63.
    int SequencerLen() const;
    bool is_Note(int step) const;
    // The step where the note of a tied step starts; 0 when no untied step lies below.
    int find_TieRoot(int step) const;
    // Tied steps directly after step, read from the edit buffer.
    int get_NoteLength(int step) const;
    void get_STEP(int step, int& note, int& velocity, bool& flag, int& slew) const;
    // Writers: one byte each, nothing shown or sent. Note and velocity keep their flag.
    void set_Value_Note(int step, int note);
    void set_Value_TIE(int step, int tie);
    void set_Value_Vel(int step, int velocity);
    void set_Value_VHB(int step, int flag);
    void set_Value_Slew(int step, int value);
    // Step flags for a sequence whose last step is last (byte 95 is not written).
    void Set_SeqLength(int last);
    // Takes a whole 1024-byte record; any other length changes nothing.
    void CopyFromStr(const QByteArray& text);

    // Edits sent to the instrument, each through the parameter-change entry (stored in
    // the edit buffer, shown, sent as NRPN unless busy).
    void Send_Sequencer_Note(int step);
    void Send_Sequencer_Velocity(int step, int velocity);
    void Send_Sequencer_Slew(int step);
    void Send_Sequencer_Insert_Note(int step);
    void Note_Create(int step);
    void Note_Delete(int step);
    void Change_and_Send_Seq_Note(int step, int note);
    void Change_and_Send_Seq_Tie(int step, int tie);
    void Change_and_Send_Seq_VHB(int step, int flag);
    void Change_and_Send_Seq_Vel(int step, int velocity);
    void Change_and_Send_Seq_Slew(int step, int slew);
    // Sends the length and asks for the edit buffer again 100 ms later.
    void Change_and_Send_Seq_Length(int last);

    // Shows the sequence on the sequencer page (nothing is sent).
    void Display_SeqLength();
    void Update_Sequencer();
    // One note: the step and the tied steps after it; nothing for a tied step.
    void Update_Seq_Step(int step);
    void Update_Seq_Slew(int step);

    // Undo records of step edits (the sequencer history) and of a bank slot's program
    // about to be replaced (the program-write history).
    void UNDO_Set_Key(int step, int note) const;
    void UNDO_Set_Vel(int step) const;
    void UNDO_Set_Slew(int step) const;
    void UNDO_Set_Tie(int step) const;
    void UNDO_Set_NoteDelete(int step) const;
    void UNDO_Set_NoteInsert(int step) const;
    void set_PRG_UNDO(int bank, int slot) const;

    // --- initialisation, dumps
    void Initialize_Voice();
    void Initialize_Seq();
    void Initialize_Seq_OK();
    // The program dump for a bank slot; empty when the record is not 1024 bytes.
    QByteArray Format_Program_ROM(int bank, int program) const;
    // A sequence length as it may be stored (byte 95, the index of the last step):
    // 0..63, since a longer one would mark steps past the 64 velocity bytes.
    static int64_t ClampSeqLength(int64_t length);
    // Sends the source to the instrument's edit buffer (show: also makes it the
    // editor's edit buffer); a record the builder refuses changes nothing.
    void Send_Edit_Program(const TRZ_program& source, bool show);

    // --- group copy and paste
    void Copy_Group(int group);
    void Paste_Group(int group, bool display, bool send);
    void Fun_SetGroup(int group, const TRZ_program& source);
    void Fun_SetLayer(const TRZ_program& source);
    void Get_Layer_From(const TRZ_program* source);
    void CopyLayer(int layer) const;

    // --- section clipboards
    void Copy_Sequencer_Data();
    void Copy_Arp_Data();
    void Copy_Flt_Data();
    void Paste_Sequencer(const TRZ_program& source, bool turnOn, bool display, bool send);
    void Paste_Filter(const TRZ_program& source, bool, bool, bool);
    void Paste_Arpegio(const TRZ_program& source, bool turnOn, bool, bool);
    void Copy_Arpeg();
    void Paste_Arp(bool display, bool send);

    // --- summary texts
    QString Arp_Tempo() const;
    QString Filter_Route() const;
    QString Filter_SerParMix() const;
    QString Arp_ClockDiv() const;
    QString Arp_Mode() const;

    // Byte access that fails (std::out_of_range) on a missing or short block.
    uint8_t byteAt(int index) const;
    void setByte(int index, uint8_t value);

    // The arpeggiator section in its fixed order: mode, octaves, on/off, time
    // signature, tempo, and byte 88, which has no NRPN and is only carried along.
    static constexpr int kArpBytes[6] = {89, 90, 91, 92, 87, 88};
    // The filter section: high-pass, low-pass, filter envelope.
    static constexpr int kFilterBytes[14] = {23, 24, 25, 26, 30, 19, 20, 29, 22, 21, 35, 37, 39, 41};
};
