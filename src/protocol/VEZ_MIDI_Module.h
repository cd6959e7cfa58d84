#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// The instrument's system-exclusive vocabulary: requests, name text, hex text,
// and the dispatch of every complete received message.
namespace VEZ_MIDI_Module {

// F0 00 40 05 00 00 01 08 10: Declarations::QHEAD once start-up has set it.
QByteArray Header();

// The 13-byte program request (type 5), or the 11-byte edit-buffer (6) and global
// (14) requests. Empty for any other type, or for a bank or program outside 0-127.
QByteArray BuildRequest(int type, int bank, int program);

// Builds the request into Declaration_Module::MIDIOutXBuffer and sends it. Type 6
// first marks the instrument not connected. Types 6 and 5 (outside a bank transfer) are
// booked as requests whose answers fill the edit buffer (EditBufferRequests). Answers the
// output queue's ticket (0: nothing was queued).
uint64_t Dump_Reqest(int type, int bank, int program);

// Exactly 16 bytes: blank padded, or the last 16 bytes of a longer name.
QByteArray Format_Name(const QByteArray& name);
QString Format_Name(const QString& name);

// "F0 0 40 5 ... F7": upper-case hex without leading zeros, one blank between.
QString Display_Excl(const QByteArray& bytes);

// One complete received message, F0 to F7.
void MIDIExclRec(const QByteArray& message);

// Sets the connection flag (true = connected) and shows it on the display.
void Set_OnOffLine(bool connected);

}  // namespace VEZ_MIDI_Module
