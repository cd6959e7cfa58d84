#pragma once
#include <QString>
#include <string>

// Shared helpers of the two RtMidi-backed layers.
namespace RtMidiLayer {

// The editor's own client name; its own ports are left out of every listing.
constexpr const char* kClientName = "DA-1 Editor";

// A port as the layers show it: "client:port". On Linux ALSA's trailing client and
// port numbers (" 20:0") and the "-01" suffix JACK gives a second client of the same
// name are dropped, so a device with two clients reads the same in both directions.
QString cleanPortName(const std::string& raw);

}  // namespace RtMidiLayer
