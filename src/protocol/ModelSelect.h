#pragma once
#include <QByteArray>
#include <QString>

// Connection poll and the device inquiry reply.
namespace ModelSelect {

// Marks the instrument not connected and asks for its global dump.
void Poll();

// A universal device inquiry reply (F0 7E dev 06 ...): names the software versions.
void DeviceInq(const QByteArray& message);

// The status text a reply gives (" DA-1 Main Software version: ..." or
// "Connected - Device Unknown").
QString DeviceInqText(const QByteArray& message);

}  // namespace ModelSelect
