#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/TRZ_program.h"
#include "platform/Seam.h"

// The shared editor state: the edit buffer, the bank stores, clipboards, generated
// programs, window flags, and a few small helpers that many windows use.
namespace Declaration_Module {

constexpr int kBanks = 11;     // 0-4 user U1-U5, 5-9 factory F1-F5, 10 scratch
constexpr int kPrograms = 99;

using BankStore = std::array<std::array<TRZ_program, kPrograms>, kBanks>;

// --- program stores
extern TRZ_program EVL_EDIT;   // the edit buffer
extern BankStore EVL_PROG;     // the bank store
extern BankStore BCK_PROG;     // staging copy for bank transmit and the bank loader

// --- clipboards and transfer lists (a record without a block counts as empty)
extern std::vector<TRZ_program> COPY_PRG;   // 10001 entries
extern int COPY_PROG_COUNT;
extern std::optional<TRZ_program> SEQ_COPY, ARP_COPY, FLT_COPY;  // absent until the first copy
extern QByteArray COPY_Layer;               // 0 bytes at start, 512 after a layer copy
extern std::vector<TRZ_program> drag_prg;   // 10001 entries

// --- generated programs
extern std::vector<TRZ_program> MW_Kid;     // 100 entries, 0..98 used
extern std::vector<TRZ_program> TopKids;    // 20001 entries
extern int TopKidsCount;

// --- dialog and message state
extern int OKSelect;
extern QByteArray MIDIOutXBuffer;           // last system-exclusive message built for sending
extern bool BULL;

// --- flags
extern bool LIVEEDIT;
extern bool offline;        // true once the instrument has answered (connected)
extern int Win_GENE;
extern int Win_Lib;
extern int Win_Open_SN;
extern int GlbNoShow;
extern bool RecWarn_ON;
extern bool MousePad_ON;
extern bool LRES;

// --- editor layout
extern int Wood_Width;
extern int EditTop;
extern bool EditResize;

// --- MIDI controller names (filled by Declarations::LoadCCLabels)
extern std::array<QString, 128> CCCol;

// --- pop-up menus: built anew on every use; the root's items are kept in BaseMenu.
// An item with children is a submenu (its own tag is never chosen).
struct MenuItem {
    QString text;
    int tag = 0;
    std::vector<MenuItem> children = {};
};
extern std::vector<MenuItem> BaseMenu;
// Shows the items at the mouse pointer and answers the chosen item's tag, or nothing
// when the menu was closed without a choice. Set by the UI at start-up (the toolkit's
// pop-up runner); tests replace it. Unset: nothing.
extern Seam<std::optional<int>(const std::vector<MenuItem>& items)> PopupMenuHook;
// The chosen tag, -1 when closed without a choice (for menus without a -1 entry).
int PopUp(std::vector<MenuItem> items);
// The chosen tag, nothing when closed without a choice (for menus where -1 is an entry).
std::optional<int> PopUpChoice(std::vector<MenuItem> items);

// --- small helpers
int64_t AssertSize(int64_t value, int64_t low, int64_t high);
QByteArray AssertString(const QByteArray& text, int length);

// --- file names (all in Declarations::App_App_Path)
QString INI_File_Name();            // "tembrolt.ini"
QString MIDI_File_Name();           // "vekdsipas.ini"
QString PREF_File_Name();           // "da1asrf.ini"
QString Data_User_File_Name();      // "vorn_user.dat"
QString Data_Factory_File_Name();   // "vorn_factory.dat"

// --- settings text files. "R" reads, "W" writes, anything else does nothing.
// Read: true when the file was there. Write: true when the whole file was written
// (a failed write leaves the old file whole).
bool ReadWriteIni(const QString& mode);
bool ReadWriteMIDI(const QString& mode);

// The MIDI transport's properties that the settings files carry. They point at
// built-in storage (the default) until the start-up wiring points them at the
// transport's own.
struct MidiSettings {
    int* inNumber;
    int* outNumber;
    int* kbdNumber;
    QString* inString;
    QString* kbdString;
    QString* outString;
    bool* clockOn;
    bool* realTmCnt;
    bool* vsysexOn;
};
extern Seam<MidiSettings*> midiSettings;
// Whether a port index is in the back end's list (kind 0 input, 1 output, 2 keyboard).
// Default: any index from -1 up counts as listed.
extern Seam<bool(int kind, int index)> PortListed;

// --- categories: shows the category menu and applies the choice by kind ("WR", "RN"
// for the write and rename dialogs, "BN" for a bank slot). Answers the chosen
// category, -1 when none was chosen or the kind is unknown.
int PopCatMenu(const QString& kind, int bank, int program);
// Writes a program into a bank slot of the instrument (program dump) and the store.
// Default: formats the dump, keeps the copy and sends it through ProgramHooks::sendSysex.
extern Seam<void(const TRZ_program& program, int bank, int slot)> SendWriteProgram;

// --- the credit lines of the About window (18 lines, a new list every call)
QStringList GetCredits();

}  // namespace Declaration_Module
