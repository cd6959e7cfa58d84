/*
 * Holds values that many parts share and that are set during start-up. It builds the instrument's
 * SysEx header from hex text and fills the controller name table in Declaration_Module::CCCol.
 */
#include "core/Declarations.h"

#include "core/Declaration_Module.h"

namespace Declarations {

QByteArray QHEAD;
QString NL;
bool MACX = false;
QString App_App_Path;
bool GONOT = false;
std::array<QString, 101> ssA;
bool XP_ON = false;

// A new array is built from the hex text on each call.
QByteArray header() { return QByteArray::fromHex("F00040050000010810"); }

void LoadLabels() { LoadCCLabels(); }

// Every controller first gets a numbered name, then the named entries overwrite theirs. Example: 9
// becomes "CC# 09", while 100 stays "CC# 100" because rightJustified does not truncate.
void LoadCCLabels() {
    auto& cc = Declaration_Module::CCCol;
    for (int n = 0; n < 128; ++n) cc[n] = "CC# " + QString::number(n).rightJustified(2, '0');
    const std::pair<int, const char*> named[] = {
        {0, "Bank Change"},    {1, "Modulation Wh"},  {2, "Breath Control"}, {3, "Early DX7 Aft"},
        {4, "Foot Control"},   {5, "PORTAMENTO Tm"},  {6, "Data Slider"},    {7, "Main Volume"},
        {8, "BALANCE"},        {10, "Panpot"},        {11, "Expression"},    {32, "BankSelLSB"},
        {64, "Sustain Ped"},   {65, "PORTAMENTO"},    {66, "Sustenuto P"},   {67, "Soft Pedal"},
        {69, "Hold 2"},        {92, "Tremolo Depth"}, {93, "Chorus Depth"},  {94, "Celeste Depth"},
        {95, "Phase Depth"},   {96, "Data Incr"},     {97, "Data Decr"},
    };
    for (const auto& [n, name] : named) cc[n] = QString::fromLatin1(name);
}

}  // namespace Declarations
