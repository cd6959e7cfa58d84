#pragma once
#include <QByteArray>
#include <QList>

// SysEx data as files and bank transfers hold it: messages from an F0 to the next F7,
// and the one classifier every reader of program data uses. A message is known by its
// length alone (header and command bytes are never examined):
//  - program dump, addressed: 1184 bytes (bank at offset 10, slot at 11) or the short
//    form of 1178 bytes (bank at 4, slot at 5);
//  - edit-buffer dump, unaddressed: 1182 bytes or the short form of 1176;
//  - anything else (global dumps, requests, other devices' messages) is no program.
namespace SysexFile {

// The largest SysEx file of program dumps that a reader takes (a bank file, a phantom
// bank, a file for the bank loader): room for every bank of the instrument many times
// over, with whatever else lies between the dumps.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;

// Every message from an F0 to the first F7 after it, both kept, in data order. Bytes
// outside messages are skipped; an F0 without a later F7 ends the split.
QList<QByteArray> Split(const QByteArray& data);

enum class Kind { Other, ProgramDump, EditDump };

struct Message {
    Kind kind = Kind::Other;
    int bank = -1;  // program dumps only: the bank and slot bytes as written
    int slot = -1;
    bool isProgram() const { return kind != Kind::Other; }
};

Message Classify(const QByteArray& message);

// The 1024-byte record a program message carries; empty for any other message.
QByteArray Record(const QByteArray& message);

// The records of the program messages of a split, in order; other messages are passed over.
QList<QByteArray> ProgramRecords(const QList<QByteArray>& messages);

}  // namespace SysexFile
