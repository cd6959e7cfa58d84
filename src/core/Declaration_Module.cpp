/*
 * Defines the shared editor state and a few helpers: pop-up menus that run through a settable
 * hook, clamping and padding helpers, the settings file names, and the category menu. PopCatMenu
 * builds its items from the category table and runs them through PopUp. For a bank slot, it then
 * stamps the chosen category into EVL_PROG and hands a copy of the record to SendWriteProgram.
 * That hook's default formats the dump, stores the record and sends the dump.
 */
#include "core/Declaration_Module.h"

#include "core/Categories.h"
#include "core/Declarations.h"
#include "core/ProgramHooks.h"

namespace Declaration_Module {

TRZ_program EVL_EDIT;
BankStore EVL_PROG;
BankStore BCK_PROG;

std::vector<TRZ_program> COPY_PRG(10001);
int COPY_PROG_COUNT = 0;
std::optional<TRZ_program> SEQ_COPY, ARP_COPY, FLT_COPY;
QByteArray COPY_Layer;
std::vector<TRZ_program> drag_prg(10001);

std::vector<TRZ_program> MW_Kid(100);
std::vector<TRZ_program> TopKids(20001);
int TopKidsCount = 0;

int OKSelect = 0;
QByteArray MIDIOutXBuffer;
bool BULL = false;

bool LIVEEDIT = false;
bool offline = false;
int Win_GENE = 0;
int Win_Lib = 0;
int Win_Open_SN = 0;
int GlbNoShow = 0;
bool RecWarn_ON = false;
bool MousePad_ON = false;
bool LRES = false;

int Wood_Width = 20;
int EditTop = 0;
bool EditResize = false;

std::array<QString, 128> CCCol;

std::vector<MenuItem> BaseMenu;
Seam<std::optional<int>(const std::vector<MenuItem>&)> PopupMenuHook{"Declaration_Module::PopupMenuHook"};

// The items are kept in BaseMenu even when no hook is set, so the root menu of the last call stays
// readable.
std::optional<int> PopUpChoice(std::vector<MenuItem> items) {
    BaseMenu = std::move(items);
    if (!PopupMenuHook) return std::nullopt;  // no menus without the window layer
    return PopupMenuHook(BaseMenu);
}

// A closed menu gives nothing, which becomes -1; a menu that has an item tagged -1 has to use
// PopUpChoice to tell the two apart.
int PopUp(std::vector<MenuItem> items) { return PopUpChoice(std::move(items)).value_or(-1); }

// Low is tested first, so when low > high any value below low answers low and every other value
// answers high. Example: (150, 0, 127) gives 127.
int64_t AssertSize(int64_t value, int64_t low, int64_t high) {
    if (value < low) return low;
    if (high < value) return high;
    return value;
}

// Cuts or right-pads with spaces to exactly length bytes; a negative length gives an empty array.
// Example: "Bass" with length 6 gives "Bass  ".
QByteArray AssertString(const QByteArray& text, int length) {
    if (length < 0) length = 0;
    if (length < text.size()) return text.left(length);
    QByteArray out = text;
    while (out.size() < length) out += ' ';
    return out;
}

QString INI_File_Name() { return QStringLiteral("tembrolt.ini"); }
QString MIDI_File_Name() { return QStringLiteral("vekdsipas.ini"); }
QString PREF_File_Name() { return QStringLiteral("da1asrf.ini"); }
QString Data_User_File_Name() { return QStringLiteral("vorn_user.dat"); }
QString Data_Factory_File_Name() { return QStringLiteral("vorn_factory.dat"); }

Seam<void(const TRZ_program&, int, int)> SendWriteProgram{
    "Declaration_Module::SendWriteProgram", [](const TRZ_program& program, int bank, int slot) {
        // Only banks 0-9 and slots 0-98 are accepted, so the scratch bank 10 is never written or
        // sent.
        if (bank < 0 || bank > 9 || slot < 0 || slot > 98) return;
        const QByteArray message = program.Format_Program_ROM(bank, slot);
        if (message.isEmpty()) return;  // a record the builder refuses is not stored either
        // The dump is kept in MIDIOutXBuffer before the store is updated and sent, so the last
        // built message stays readable after the call.
        MIDIOutXBuffer = message;
        EVL_PROG[bank][slot].CopyFrom(program);
        ProgramHooks::sendSysex(MIDIOutXBuffer);
    }};

int PopCatMenu(const QString& kind, int bank, int program) {
    // Only these three kinds show a menu; for WR and RN only the chosen number is returned, and
    // the caller applies it.
    if (kind != "WR" && kind != "RN" && kind != "BN") return -1;
    std::vector<MenuItem> items;
    // Lists categories 0 to 25, each tagged with its own number.
    for (int c = 0; c <= 25; ++c) items.push_back({PROG_Lib_Module::CatLabel[c], c});
    const int c = PopUp(std::move(items));
    // This also turns the -1 of a closed menu into the no-choice answer.
    if (c < 0 || c > 25) return -1;
    if (kind == "BN") {
        // Only real bank slots can be stored and sent.
        if (bank < 0 || bank >= kBanks || program < 0 || program >= kPrograms) return c;
        TRZ_program& slot = EVL_PROG[bank][program];
        // A slot shorter than a full record has nothing to stamp, but the choice is still
        // returned.
        if (slot.Data.size() < TRZ_program::kSize) return c;
        slot.SetCat(c);
        // The default hook copies into this same store slot, so a separate copy is passed rather
        // than the slot itself.
        const TRZ_program copy = slot;
        SendWriteProgram(copy, bank, program);
    }
    return c;
}

// A fresh list on every call: a heading, a blank line, the names, and two closing blank lines.
QStringList GetCredits() {
    return {"Special thanks to:", "",
            "Ilse Adamek", "Corvin Baltruweit", "Maren Castellano", "Tobias Dahlqvist",
            "Nuria Ekwueme", "Pavel Falkenrath", "Greta Hollandt", "Jonah Ivarsen",
            "Lucia Kettering", "Milo Lindqvist", "Ansel Moravec", "Rhea Oyelaran",
            "Silvan Quastenberg", "Wendela Tamsin",
            "", ""};
}

}  // namespace Declaration_Module
