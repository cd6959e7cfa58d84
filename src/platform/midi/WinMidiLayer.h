#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// MIDI services in the shape the device-based (Windows-style) back end expects:
// device counts and names, input devices that raise short-data and long-data events,
// output devices that send short and long messages. Failures show in Lasterror()
// (0 = success). Events are always raised on the application's main thread. An open
// output device may be sent to from the editor's sender thread; the back end never
// opens or closes it meanwhile.
// Implementations: the system's own ports (on Linux LinuxMidiLayer: ALSA through RtMidi,
// JACK through libjack), and the in-process loopback.
namespace WinMidi {

class OutputDevice {
public:
    virtual ~OutputDevice() = default;
    virtual void Open(int deviceId) = 0;
    virtual void Close() = 0;
    virtual void SendMessage(int status, int data1, int data2) = 0;
    virtual void SendData(const QByteArray& data) = 0;
    virtual int Lasterror() const = 0;
};

class InputDevice {
public:
    virtual ~InputDevice() = default;
    virtual void Open(int deviceId, int bufferSize) = 0;
    virtual void Start() = 0;
    virtual void Close() = 0;
    // Joins the input to an output device (which may be null); the result shows in
    // Lasterror() only.
    virtual void Connect(OutputDevice* output) = 0;
    virtual int Lasterror() const = 0;

    // Short message: (unused, status, data1, data2, unused).
    std::function<void(int, int, int, int, int)> DeviceData;
    // Long (system-exclusive) message bytes as delivered.
    std::function<void(int, const QByteArray&)> DeviceLongData;
};

// The listing object: counts and names the devices at the moment it is made.
class Midi {
public:
    virtual ~Midi() = default;
    virtual int NumberOfMidiInputDevices() = 0;
    virtual int NumberOfMidiOutputDevices() = 0;
    virtual std::optional<QString> InputDeviceName(int index) = 0;
    virtual std::optional<QString> OutputDeviceName(int index) = 0;
    virtual void Idle() = 0;
    virtual int Lasterror() const = 0;
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual std::unique_ptr<Midi> NewMidi() = 0;
    virtual std::unique_ptr<InputDevice> NewInput() = 0;
    virtual std::unique_ptr<OutputDevice> NewOutput() = 0;
    // True for a layer whose output is taken at once on the calling thread (the
    // in-process test ports).
    virtual bool PacedInline() const { return false; }
    // True where a device's ports bear names of their own under the device's name, as
    // "Device:Device MIDI 1" on ALSA.
    virtual bool PortsNamedByClient() const { return false; }
};

// The system's own ports (see CoreMidiLayer.h for the systems used).
std::unique_ptr<Platform> createSystemPlatform();

}  // namespace WinMidi
