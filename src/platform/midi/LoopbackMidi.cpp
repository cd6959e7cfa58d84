/*
 * Simulates MIDI ports inside the process for both platform shapes. One Bus owns the list of
 * Device pointers, the editor-side listeners and the failure options. The packet-style client
 * (LoopClient and its ports) and the device-style platform (LoopMidi, LoopInputDevice,
 * LoopOutputDevice) both index Bus::sources() and Bus::destinations(), so index i is the i-th
 * device of that direction in creation order. Traffic from a device to the editor goes through
 * deliverFrom to the listeners registered by input ports, either at once or as queued calls that
 * flush() drains. Traffic from the editor to a device goes through Bus::receiveAt, which applies
 * the failure options, records the packet and runs onReceive on the main thread.
 */
#include "platform/midi/LoopbackMidi.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

namespace LoopbackMidi {

// Works by status ranges: below 0x80 is a data byte (0); 0x80–0xBF gives 3; 0xC0–0xDF gives 2;
// 0xE0–0xEF gives 3. In the system range, F1 and F3 give 2, F2 gives 3, and every other status
// except F0 and F7 gives 1. For example, 0xC5 returns 2 and 0xF8 returns 1.
int shortMessageLength(uint8_t status) {
    if (status < 0x80) return 0;
    if (status < 0xC0) return 3;
    if (status < 0xE0) return 2;
    if (status < 0xF0) return 3;
    switch (status) {
        case 0xF0:
        case 0xF7: return 0;
        case 0xF1:
        case 0xF3: return 2;
        case 0xF2: return 3;
        default: return 1;
    }
}

// ---------------------------------------------------------------- Bus

struct Bus::Context {
    // Target of every queued call the Bus posts. Those calls run on the thread this object belongs
    // to, the thread that first called instance().
    QObject object;
};

Bus::Bus() : m_ctx(std::make_unique<Context>()) {}

Bus& Bus::instance() {
    // A function-local static, built on first use. Every Device registers with it from its
    // constructor.
    static Bus bus;
    return bus;
}

void Bus::resetOptions() {
    delivery = Delivery::Queued;
    delayCalls = 0;
    delayedSeconds = 0.0;
    realDelays = false;
    realTime = false;
    failSends = false;
    // A value of -1 turns the byte limit off. The byte count is cleared too, so a limit set later
    // counts from zero.
    failAfterBytes = -1;
    m_bytesReceived = 0;
    portsNamedByClient = false;
    failClientInit = false;
    // The device list and the registered listeners are left as they are.
    externalObjects.clear();
}

void Bus::flush() {
    int idle = 0;
    // Deliveries can post further deliveries, so this repeats until nothing is pending. It gives
    // up after 1000 rounds in a row in which the pending count did not drop, so it cannot spin for
    // ever.
    while (m_pending > 0 && idle < 1000) {
        const int before = m_pending;
        QCoreApplication::sendPostedEvents(&m_ctx->object, QEvent::MetaCall);
        idle = (m_pending < before) ? 0 : idle + 1;
    }
}

std::vector<Device*> Bus::sources() const {
    std::vector<Device*> out;
    // Devices made without an output have sourceId 0 and are left out.
    for (Device* d : m_devices)
        if (d->sourceId) out.push_back(d);
    return out;
}

std::vector<Device*> Bus::destinations() const {
    std::vector<Device*> out;
    for (Device* d : m_devices)
        if (d->destinationId) out.push_back(d);
    return out;
}

Device* Bus::byId(int64_t id) const {
    // Id 0 means no endpoint, so it must never match a device that lacks one direction.
    if (id == 0) return nullptr;
    // The recursive mutex lets this run while the caller already holds lockDevices().
    std::lock_guard lock(m_devicesLock);
    for (Device* d : m_devices)
        if (d->sourceId == id || d->destinationId == id) return d;
    return nullptr;
}

int64_t Bus::addListener(Accepts accepts, Deliver deliver) {
    // Listener keys come from the same counter as device ids, so a key never equals an endpoint
    // id.
    const int64_t key = newId();
    m_listeners[key] = Listener{std::move(accepts), std::move(deliver)};
    return key;
}

void Bus::removeListener(int64_t key) { m_listeners.erase(key); }

void Bus::deliverFrom(const Device& device, const std::vector<QByteArray>& packets) {
    if (!device.sourceId) return;
    // Matching listeners are chosen now, but run() looks each key up again and re-checks accepts.
    // A port that was destroyed or disconnected before a queued delivery therefore receives
    // nothing.
    std::vector<int64_t> keys;
    for (const auto& [key, listener] : m_listeners)
        if (listener.accepts(device.sourceId)) keys.push_back(key);
    const int64_t source = device.sourceId;
    for (int64_t key : keys) {
        // The packets are captured by value, so the caller's vector may go away before a queued
        // delivery runs.
        auto run = [this, key, source, packets]() {
            auto it = m_listeners.find(key);
            if (it != m_listeners.end() && it->second.accepts(source)) it->second.deliver(source, packets);
        };
        if (delivery == Delivery::Immediate) {
            run();
        } else {
            // Counted before posting, so that a flush() started at any point afterwards sees the
            // delivery.
            ++m_pending;
            QMetaObject::invokeMethod(
                &m_ctx->object,
                [this, run]() {
                    --m_pending;
                    run();
                },
                Qt::QueuedConnection);
        }
    }
}

void Bus::addDevice(Device* d) {
    std::lock_guard lock(m_devicesLock);
    m_devices.push_back(d);
}

void Bus::removeDevice(Device* d) {
    std::lock_guard lock(m_devicesLock);
    m_devices.erase(std::remove(m_devices.begin(), m_devices.end(), d), m_devices.end());
}

bool Bus::receiveAt(int64_t destinationId, const QByteArray& packet) {
    if (failSends) return false;
    // Example: with a limit of 10 and 8 bytes already counted, a 3-byte packet makes 11 and fails.
    // That also sets failSends, so every later send fails, however small. A packet that brings the
    // total to exactly 10 passes.
    if (const qint64 limit = failAfterBytes; limit >= 0) {
        if (m_bytesReceived + packet.size() > limit) {
            failSends = true;
            return false;
        }
        m_bytesReceived += packet.size();
    }
    // The time is taken before the lock, so waiting for the lock does not move the recorded
    // arrival time.
    const auto now = std::chrono::steady_clock::now();
    bool notify = false;
    {
        std::lock_guard lock(m_devicesLock);
        Device* d = nullptr;
        for (Device* each : m_devices)
            if (each->destinationId == destinationId && destinationId != 0) d = each;
        // Counts as a successful send.
        if (!d) return true;  // nobody at the other end: the bytes are gone, as on a cable
        d->received.push_back(packet);
        d->receivedAt.push_back(now);
        // Only notes whether a callback exists. The lambda below finds the device again by id, so
        // a device destroyed before a queued call runs is skipped.
        notify = static_cast<bool>(d->onReceive);
    }
    if (!notify) return true;
    QCoreApplication* app = QCoreApplication::instance();
    // With no application object the caller is treated as the main thread, and the callback runs
    // inline.
    const bool mainThread = !app || QThread::currentThread() == app->thread();
    auto run = [this, destinationId, packet] {
        Device* d = byId(destinationId);
        if (d && d->destinationId == destinationId && d->onReceive) d->onReceive(packet);
    };
    if (mainThread)
        run();
    else
        QMetaObject::invokeMethod(&m_ctx->object, run, Qt::QueuedConnection);
    return true;
}

// ---------------------------------------------------------------- Device

Device::Device(const QString& name_, const QString& model_, bool hasOutput, bool hasInput)
    : name(name_),
      model(model_.isEmpty() ? name_ : model_),
      sourceId(hasOutput ? Bus::instance().newId() : 0),
      destinationId(hasInput ? Bus::instance().newId() : 0) {
    // Registers only after both ids are drawn, so listing never sees a half-built device. The ids
    // come from newId, so no two endpoints share one.
    Bus::instance().addDevice(this);
}

// Leaving the Bus here keeps sources(), destinations() and byId from returning a dangling pointer.
Device::~Device() { Bus::instance().removeDevice(this); }

void Device::send(const QByteArray& packet) { sendList({packet}); }

void Device::sendList(const std::vector<QByteArray>& packets) { Bus::instance().deliverFrom(*this, packets); }

QByteArray Device::receivedBytes() const {
    // Holds the device lock while concatenating, as receiveAt may append from the editor's sender
    // thread.
    const auto lock = Bus::instance().lockDevices();
    QByteArray all;
    for (const QByteArray& p : received) all += p;
    return all;
}

void Device::clearReceived() {
    received.clear();
    receivedAt.clear();
}

namespace {

// Shared by LoopClient::Send and LoopOutputDevice, so both shapes pass through the same failure
// options.
bool receiveAt(int64_t destinationId, const QByteArray& packet) { return Bus::instance().receiveAt(destinationId, packet); }

// ---------------------------------------------------------------- packet-style client

class LoopInputPort : public CoreMidi::InputPort {
public:
    // The listener accepts only sources added through ConnectSource. Because deliverFrom checks
    // accepts again at delivery time, disconnecting stops queued packets too.
    explicit LoopInputPort(CoreMidi::ReadHandler read) {
        m_key = Bus::instance().addListener(
            [this](int64_t source) { return m_sources.count(source) > 0; },
            [this, read = std::move(read)](int64_t source, const std::vector<QByteArray>& packets) {
                if (read) read(CoreMidi::Endpoint{source}, packets);
            });
    }
    ~LoopInputPort() override { Bus::instance().removeListener(m_key); }
    void ConnectSource(const CoreMidi::Endpoint& source) override {
        // An empty endpoint (id 0) is ignored.
        if (source) m_sources.insert(source.id);
    }
    void DisconnectSource(const CoreMidi::Endpoint& source) override { m_sources.erase(source.id); }

private:
    int64_t m_key = 0;
    std::set<int64_t> m_sources;
};

// Holds no state: the destination is given to each Send.
class LoopOutputPort : public CoreMidi::OutputPort {
public:
    void ConnectSource(const CoreMidi::Endpoint&) override {}
    void DisconnectSource(const CoreMidi::Endpoint&) override {}
};

class LoopClient : public CoreMidi::Client {
public:
    // A handle of 0 marks a failed Init. Send then drops packets but still reports success.
    void Init(const QString&) override { m_handle = Bus::instance().failClientInit ? 0 : 1; }
    int64_t Handle() const override { return m_handle; }
    std::unique_ptr<CoreMidi::OutputPort> CreateOutputPort(const QString&) override {
        return std::make_unique<LoopOutputPort>();
    }
    std::unique_ptr<CoreMidi::InputPort> CreateInputPort(const QString&, CoreMidi::ReadHandler read) override {
        return std::make_unique<LoopInputPort>(std::move(read));
    }
    int NumberOfSources() override { return static_cast<int>(Bus::instance().sources().size()); }
    int NumberOfDestinations() override { return static_cast<int>(Bus::instance().destinations().size()); }
    // Indexes the list as it is now, so a device added or removed since NumberOfSources shifts the
    // indexes.
    CoreMidi::Endpoint GetSource(int i) override {
        auto list = Bus::instance().sources();
        return (i >= 0 && i < static_cast<int>(list.size())) ? CoreMidi::Endpoint{list[i]->sourceId} : CoreMidi::Endpoint{};
    }
    CoreMidi::Endpoint GetDestination(int i) override {
        auto list = Bus::instance().destinations();
        return (i >= 0 && i < static_cast<int>(list.size())) ? CoreMidi::Endpoint{list[i]->destinationId}
                                                               : CoreMidi::Endpoint{};
    }
    // For a device, the Name key gives its name and any other key gives its model. Only ids
    // matching no device are looked up in externalObjects, and those answer the Name key alone.
    std::optional<QString> StringProperty(const CoreMidi::Object& o, CoreMidi::Property key) override {
        if (Device* d = Bus::instance().byId(o.id)) {
            const QString& v = key == CoreMidi::Property::Name ? d->name : d->model;
            if (v.isEmpty()) return std::nullopt;
            return v;
        }
        auto& ext = Bus::instance().externalObjects;
        auto it = ext.find(static_cast<int32_t>(o.id));
        if (it != ext.end() && key == CoreMidi::Property::Name) return it->second;
        return std::nullopt;
    }
    std::optional<QByteArray> ConnectionUniqueID(const CoreMidi::Object& o) override {
        Device* d = Bus::instance().byId(o.id);
        if (!d || d->connectionIds.isEmpty()) return std::nullopt;
        return d->connectionIds;
    }
    CoreMidi::Object FindObjectByUniqueID(int32_t id) override {
        auto& ext = Bus::instance().externalObjects;
        return ext.count(id) ? CoreMidi::Object{id} : CoreMidi::Object{};
    }
    bool Send(CoreMidi::OutputPort*, const CoreMidi::Endpoint& dest, const CoreMidi::PacketList& packets) override {
        // An empty destination or a closed client drops the packets and reports success. Otherwise
        // it stops at the first packet that fails, and the packets before it stay recorded.
        if (!dest || m_handle == 0) return true;
        for (const QByteArray& p : packets)
            if (!receiveAt(dest.id, p)) return false;
        return true;
    }
    // Turning realTime on makes the editor use its sender thread with real pacing.
    bool PacedInline() const override { return !Bus::instance().realTime; }
    bool PortsNamedByClient() const override { return Bus::instance().portsNamedByClient; }
    void Close() override { m_handle = 0; }
    // Counts every pause on the Bus, and sleeps only when realDelays is set.
    void Delay(double seconds) override {
        Bus& bus = Bus::instance();
        ++bus.delayCalls;
        bus.delayedSeconds += seconds;
        if (bus.realDelays) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

private:
    int64_t m_handle = 0;
};

// ---------------------------------------------------------------- device-style platform

class LoopMidi : public WinMidi::Midi {
public:
    int NumberOfMidiInputDevices() override { return static_cast<int>(Bus::instance().sources().size()); }
    int NumberOfMidiOutputDevices() override { return static_cast<int>(Bus::instance().destinations().size()); }
    std::optional<QString> InputDeviceName(int i) override {
        auto list = Bus::instance().sources();
        if (i < 0 || i >= static_cast<int>(list.size())) return std::nullopt;
        return list[i]->name;
    }
    std::optional<QString> OutputDeviceName(int i) override {
        auto list = Bus::instance().destinations();
        if (i < 0 || i >= static_cast<int>(list.size())) return std::nullopt;
        return list[i]->name;
    }
    // Counts the calls in the public idleCalls field, for tests to read.
    void Idle() override { ++idleCalls; }
    int Lasterror() const override { return 0; }
    int idleCalls = 0;
};

class LoopOutputDevice : public WinMidi::OutputDevice {
public:
    void Open(int deviceId) override {
        auto list = Bus::instance().destinations();
        // An index out of range or a device with failOpens set leaves error 2.
        if (deviceId < 0 || deviceId >= static_cast<int>(list.size()) || list[deviceId]->failOpens) {
            m_error = 2;
            return;
        }
        m_dest = list[deviceId]->destinationId;
        m_error = 0;
    }
    void Close() override { m_dest = 0; }
    void SendMessage(int status, int data1, int data2) override {
        if (!m_dest) return;
        QByteArray bytes;
        bytes.append(static_cast<char>(status & 0xFF));
        bytes.append(static_cast<char>(data1 & 0xFF));
        bytes.append(static_cast<char>(data2 & 0xFF));
        // A status of length 0 (F0, F7 or a data byte) sends all three bytes. For example, status
        // 0xC3 sends two bytes and 0xF0 sends three.
        const int len = shortMessageLength(static_cast<uint8_t>(status & 0xFF));
        m_error = receiveAt(m_dest, bytes.left(len > 0 ? len : 3)) ? 0 : 4;
    }
    void SendData(const QByteArray& data) override {
        if (m_dest) m_error = receiveAt(m_dest, data) ? 0 : 4;
    }
    int Lasterror() const override { return m_error; }

private:
    int64_t m_dest = 0;
    int m_error = 0;
};

class LoopInputDevice : public WinMidi::InputDevice {
public:
    // Removes the listener, whose lambdas capture this.
    ~LoopInputDevice() override { Close(); }
    void Open(int deviceId, int) override {
        auto list = Bus::instance().sources();
        if (deviceId < 0 || deviceId >= static_cast<int>(list.size()) || list[deviceId]->failOpens) {
            m_error = 2;
            return;
        }
        m_source = list[deviceId]->sourceId;
        m_error = 0;
    }
    // Start before a successful Open sets error 3. A second Start while listening changes nothing.
    void Start() override {
        if (!m_source) {
            m_error = 3;
            return;
        }
        if (m_key) return;
        m_key = Bus::instance().addListener([this](int64_t s) { return s == m_source; },
                                            [this](int64_t, const std::vector<QByteArray>& packets) {
                                                for (const QByteArray& p : packets) raise(p);
                                            });
        m_error = 0;
    }
    void Close() override {
        if (m_key) Bus::instance().removeListener(m_key);
        m_key = 0;
        m_source = 0;
    }
    void Connect(WinMidi::OutputDevice*) override { m_error = 0; }
    int Lasterror() const override { return m_error; }

private:
    // The device-style service raises one event per short message and one per block
    // of system-exclusive bytes.
    void raise(const QByteArray& p) {
        // A packet that begins with F0, F7 or a data byte becomes a single long-data event. Any
        // other packet is split into short messages; for example, 90 3C 64 80 3C 00 raises two
        // DeviceData events.
        if (p.isEmpty()) return;
        const auto first = static_cast<uint8_t>(p[0]);
        if (first == 0xF0 || first == 0xF7 || first < 0x80) {
            if (DeviceLongData) DeviceLongData(0, p);
            return;
        }
        int i = 0;
        while (i < p.size()) {
            const auto s = static_cast<uint8_t>(p[i]);
            const int len = shortMessageLength(s);
            // A byte where a status is expected, but which has length 0, is skipped by itself.
            if (len == 0) {
                ++i;
                continue;
            }
            // A message cut short at the end of the packet gets 0 for each missing data byte.
            const int d1 = (i + 1 < p.size() && len > 1) ? static_cast<uint8_t>(p[i + 1]) : 0;
            const int d2 = (i + 2 < p.size() && len > 2) ? static_cast<uint8_t>(p[i + 2]) : 0;
            if (DeviceData) DeviceData(0, s, d1, d2, 0);
            i += len;
        }
    }
    int64_t m_source = 0;
    int64_t m_key = 0;
    int m_error = 0;
};

class LoopPlatform : public WinMidi::Platform {
public:
    // Each call returns a new object. All of them list the same Bus.
    std::unique_ptr<WinMidi::Midi> NewMidi() override { return std::make_unique<LoopMidi>(); }
    std::unique_ptr<WinMidi::InputDevice> NewInput() override { return std::make_unique<LoopInputDevice>(); }
    std::unique_ptr<WinMidi::OutputDevice> NewOutput() override { return std::make_unique<LoopOutputDevice>(); }
    bool PacedInline() const override { return !Bus::instance().realTime; }
    bool PortsNamedByClient() const override { return Bus::instance().portsNamedByClient; }
};

}  // namespace

// The entry points for tests. Each returns a new object backed by the one Bus.
std::unique_ptr<CoreMidi::Client> createCoreMidiClient() { return std::make_unique<LoopClient>(); }
std::unique_ptr<WinMidi::Platform> createWinMidiPlatform() { return std::make_unique<LoopPlatform>(); }

}  // namespace LoopbackMidi
