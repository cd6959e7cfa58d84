#pragma once
#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/midi/CoreMidiLayer.h"
#include "platform/midi/WinMidiLayer.h"

// In-process MIDI ports. A Device stands for a piece of gear on the other end of the
// cables (tests attach a simulated instrument or keyboard to it); both platform
// shapes list the devices of the one Bus, in the order they were made.
namespace LoopbackMidi {

enum class Delivery {
    Queued,     // packets reach the editor through the event loop, like real input
    Immediate,  // packets reach the editor inside Device::send
};

class Device {
public:
    // With an output the device is listed as a source (an editor input), with an input
    // as a destination (an editor output). Model empty = same as the name.
    explicit Device(const QString& name, const QString& model = QString(), bool hasOutput = true,
                    bool hasInput = true);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Sends one packet, or one packet list, to every editor input connected to it.
    void send(const QByteArray& packet);
    void sendList(const std::vector<QByteArray>& packets);

    // Every packet the editor sent to this device, in order, and when it arrived (read
    // them while the editor's output queue is idle; receivedBytes() at any time).
    std::vector<QByteArray> received;
    std::vector<std::chrono::steady_clock::time_point> receivedAt;
    QByteArray receivedBytes() const;
    void clearReceived();
    // Called for each packet the editor sends to this device, after it is recorded,
    // always on the main thread.
    std::function<void(const QByteArray&)> onReceive;

    const QString name;
    const QString model;
    const int64_t sourceId;       // 0 when the device has no output
    const int64_t destinationId;  // 0 when the device has no input
    QByteArray connectionIds;     // connection unique IDs of the source/destination
    bool failOpens = false;       // device-style opens of this device fail
};

class Bus {
public:
    static Bus& instance();

    Delivery delivery = Delivery::Queued;
    // Delivers every queued packet now (tests call this instead of spinning the loop).
    void flush();
    int pending() const { return m_pending; }

    // Blocking delays asked for by the senders; real pauses only when realDelays.
    int delayCalls = 0;
    double delayedSeconds = 0.0;
    bool realDelays = false;
    // Off: the editor hands its output over at once, on its own thread, and pauses are
    // only counted. On: the editor's output goes through its sender thread with real
    // pacing, as with real ports (read at MIDI start).
    bool realTime = false;
    // Every send to a device fails from now on (a port that breaks).
    std::atomic<bool> failSends = false;
    // The port breaks once this many bytes have reached devices: the packet that would
    // go beyond fails, and every send after it (-1: never).
    std::atomic<qint64> failAfterBytes = -1;
    // The layers say that ports are named under their device's name (as ALSA does).
    bool portsNamedByClient = false;

    bool failClientInit = false;
    // External MIDI objects that connection IDs can resolve to (id -> name).
    std::map<int32_t, QString> externalObjects;

    // Clears counters and options (devices stay as they are).
    void resetOptions();

    // Used by the port implementations.
    std::vector<Device*> sources() const;
    std::vector<Device*> destinations() const;
    Device* byId(int64_t id) const;
    int64_t newId() { return ++m_lastId; }
    using Deliver = std::function<void(int64_t sourceId, const std::vector<QByteArray>& packets)>;
    using Accepts = std::function<bool(int64_t sourceId)>;
    int64_t addListener(Accepts accepts, Deliver deliver);
    void removeListener(int64_t key);
    void deliverFrom(const Device& device, const std::vector<QByteArray>& packets);
    void addDevice(Device* d);
    void removeDevice(Device* d);
    std::unique_lock<std::recursive_mutex> lockDevices() const { return std::unique_lock(m_devicesLock); }
    // Records a packet the editor sent (from any thread) and hands it to the device's
    // onReceive on the main thread.
    bool receiveAt(int64_t destinationId, const QByteArray& packet);

private:
    Bus();
    struct Listener {
        Accepts accepts;
        Deliver deliver;
    };
    std::vector<Device*> m_devices;
    std::map<int64_t, Listener> m_listeners;
    int64_t m_lastId = 1000;
    int m_pending = 0;
    std::atomic<qint64> m_bytesReceived = 0;  // counted while failAfterBytes is set
    mutable std::recursive_mutex m_devicesLock;  // the editor's sender thread looks devices up
    struct Context;
    std::unique_ptr<Context> m_ctx;
};

std::unique_ptr<CoreMidi::Client> createCoreMidiClient();
std::unique_ptr<WinMidi::Platform> createWinMidiPlatform();

// Number of bytes of the short message that starts with this status (1 to 3);
// 0 for F0, F7 and data bytes.
int shortMessageLength(uint8_t status);

}  // namespace LoopbackMidi
