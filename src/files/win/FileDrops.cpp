/*
 * Registers widgets as drop targets for each program file type, routing every dropped path to
 * File_Manager::Drop_File with a target name and a bank number. Only acceptBankFiles passes a bank
 * callback; the others send bank 0.
 */
#include "files/win/FileDrops.h"

#include "core/Orv_FileTypes.h"
#include "files/File_Manager.h"
#include "ui/toolkit/FileDrop.h"

namespace FileDrops {
namespace {

void acceptDropsOf(QWidget* widget, FileType* type, const QString& target, std::function<int()> bank) {
    // bank() is called at drop time, so the bank shown at that moment is used, not the one shown
    // at registration.
    toolkit::acceptFileDrops(widget, {type}, [target, bank = std::move(bank)](const QString& path, int action) {
        File_Manager::Drop_File(path, action, target, bank ? bank() : 0);
    });
}

}  // namespace

void acceptPrograms(QWidget* editPage) {
    acceptDropsOf(editPage, Orv_FileTypes::TRZ_SingleProgram(), QStringLiteral("ProgEdit"), {});
}

void acceptAllData(QWidget* bankPage) {
    acceptDropsOf(bankPage, Orv_FileTypes::TRZ_AllData(), QStringLiteral("AllData"), {});
}

void acceptBankFiles(QWidget* bankList, std::function<int()> shownBank) {
    acceptDropsOf(bankList, Orv_FileTypes::TRZ_ProgramBank(), QStringLiteral("BankData"), std::move(shownBank));
}

void acceptLibraryFiles(QWidget* libraryList) {
    acceptDropsOf(libraryList, Orv_FileTypes::TRZ_Library(), QStringLiteral("Library"), {});
}

}  // namespace FileDrops
