#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

#include "core/Declaration_Module.h"
#include "platform/Seam.h"

// The bank data kept between runs: tagged files "Rozav12 Data>" + 495 records +
// "<Rozav12 Data" in the application folder.
namespace VEZ_FileL_Module {

constexpr int kProgBankLen = 99 * 1024;           // one bank slot
constexpr int kUserBanksSize = 5 * kProgBankLen;  // five bank slots
extern const QByteArray kBankStartTag;            // "Rozav12 Data>"
extern const QByteArray kBankEndTag;              // "<Rozav12 Data"

// The bytes between the first start tag and the first end tag found from offset 14.
QByteArray GET_DATA_FROM_FILE(const QByteArray& startTag, const QByteArray& endTag, const QByteArray& data);

// The default bank data of the bundle ("vorn_user.dat"); "" when missing.
const QByteArray& DefaultBankData();

// Fill banks 5..9 / 0..4 of the bank store from a bank file's contents, or from the
// default bank data when the contents are not usable.
void PreLoad_Factory(const QByteArray& contents);
void PreLoad_App(const QByteArray& contents);
// Fills programs 0..98 of one bank from a bank slot's bytes (short data repeats its
// first record; under 1024 bytes nothing changes).
void Load_Synth_Bank_Data(Declaration_Module::BankStore& banks, int bank, const QByteArray& data);

QByteArray FormatUser();
QByteArray FormatFactory();
QByteArray Save_Synth_All_Banks();
QByteArray Save_Synth_Factory_Banks();
bool Save_Synth(const QString& path, bool direct);
bool Save_Factory(const QString& path);
// Shutdown saves of the user and factory bank files; true when written. The
// result is also left in Declaration_Module::BULL.
bool PreSave_App();
bool PreSave_Factory();

// Redraws the views of one bank; set by the bank page and the librarian.
extern Seam<void(int bank)> UpdateBanks;

}  // namespace VEZ_FileL_Module
