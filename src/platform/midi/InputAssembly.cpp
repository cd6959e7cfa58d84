/*
 * Bytes from a MIDI service's thread go through InputAssembler, which hands whole messages to a
 * callback; that callback can push them into MessageRing and call Wakeup::raise(). On the event
 * loop, once the eventfd is readable, the reader calls consume() and then pops messages until none
 * is left. MessageRing is a single-writer, single-reader ring: two ever-growing byte counters,
 * masked into a power-of-two buffer, with a size-and-tag header before each message.
 */
#include "platform/midi/InputAssembly.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace LinuxMidi {

// ---------------------------------------------------------------- assembler

InputAssembler::InputAssembler() : m_sysex(new unsigned char[kLongestSysex]) {}

void InputAssembler::reset() {
    m_inSysex = false;
    m_length = 0;
    m_tooLong = false;
}

void InputAssembler::take(const unsigned char* bytes, size_t size, Emit handOn, void* data) {
    size_t i = 0;
    while (i < size) {
        const unsigned char c = bytes[i];
        // Real-time bytes are checked first, so that they pass even from inside a SysEx without
        // ending it.
        if (c >= 0xF8) {
            if (c != 0xFE) handOn(data, bytes + i, 1);
            ++i;
            continue;
        }
        if (m_inSysex) {
            if (c < 0x80) {
                size_t end = i;
                while (end < size && bytes[end] < 0x80) ++end;
                const size_t run = end - i;
                // The strict '<' keeps one byte free for the F7: with 65536 bytes, m_length
                // reaches at most 65535, and the F7 then goes at index 65535. Once a run is
                // refused, every later run is refused too, even a short one.
                if (!m_tooLong && m_length + run < kLongestSysex) {  // room left for the F7
                    std::memcpy(m_sysex.get() + m_length, bytes + i, run);
                    m_length += run;
                } else {
                    m_tooLong = true;
                }
                i = end;
                continue;
            }
            if (c == 0xF7) {
                m_sysex[m_length++] = 0xF7;
                if (!m_tooLong) handOn(data, m_sysex.get(), m_length);
                reset();
                ++i;
                continue;
            }
            // Any other status byte: the SysEx was cut; what starts here is taken as it is.
            reset();
            // i is not advanced, so the next round reads this status byte again outside the SysEx.
            continue;
        }
        if (c == 0xF0) {
            m_inSysex = true;
            m_length = 0;
            m_tooLong = false;
            m_sysex[m_length++] = 0xF0;
            ++i;
            continue;
        }
        // A stray F7 or a data byte outside a SysEx is dropped.
        if (c < 0x80 || c == 0xF7) {
            ++i;  // belongs to no message
            continue;
        }
        // A message that is not a SysEx runs to the next F0 or to the end of the event, and is
        // handed on as it stands, including any real-time or FE byte within it.
        const unsigned char* sysexStart = static_cast<const unsigned char*>(std::memchr(bytes + i, 0xF0, size - i));
        const size_t end = sysexStart ? static_cast<size_t>(sysexStart - bytes) : size;
        handOn(data, bytes + i, end - i);
        i = end;
    }
}

// ---------------------------------------------------------------- ring

namespace {
struct Header {
    uint32_t size;
    uint32_t tag;
};
size_t roundUpToPowerOfTwo(size_t n) {
    size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}
}  // namespace

// At least 64 bytes, rounded up to a power of two (100 becomes 128), so that '& (m_capacity - 1)'
// wraps a counter into the buffer.
MessageRing::MessageRing(size_t capacity)
    : m_capacity(roundUpToPowerOfTwo(std::max<size_t>(capacity, 64))), m_bytes(new unsigned char[m_capacity]) {}

void MessageRing::copyIn(size_t at, const void* from, size_t size) {
    const size_t start = at & (m_capacity - 1);
    // A copy that would pass the buffer's end is split: with a capacity of 128, 16 bytes at 120 go
    // as 8 at the end and 8 at the start.
    const size_t first = std::min(size, m_capacity - start);
    std::memcpy(m_bytes.get() + start, from, first);
    std::memcpy(m_bytes.get(), static_cast<const unsigned char*>(from) + first, size - first);
}

void MessageRing::copyOut(size_t at, void* to, size_t size) const {
    const size_t start = at & (m_capacity - 1);
    const size_t first = std::min(size, m_capacity - start);
    std::memcpy(to, m_bytes.get() + start, first);
    std::memcpy(static_cast<unsigned char*>(to) + first, m_bytes.get(), size - first);
}

bool MessageRing::push(uint32_t tag, const unsigned char* bytes, size_t size) {
    const size_t written = m_written.load(std::memory_order_relaxed);
    // The counters only grow, and size_t wraps modulo a multiple of the capacity, so 'written -
    // read' stays the number of bytes in use.
    const size_t used = written - m_read.load(std::memory_order_acquire);
    if (sizeof(Header) + size > m_capacity - used) return false;
    const Header header{static_cast<uint32_t>(size), tag};
    copyIn(written, &header, sizeof header);
    copyIn(written + sizeof header, bytes, size);
    // The release store makes the header and bytes visible to a reader before it can see the new
    // count.
    m_written.store(written + sizeof header + size, std::memory_order_release);
    return true;
}

bool MessageRing::pop(uint32_t& tag, QByteArray& message) {
    const size_t read = m_read.load(std::memory_order_relaxed);
    if (read == m_written.load(std::memory_order_acquire)) return false;
    Header header{};
    copyOut(read, &header, sizeof header);
    message.resize(static_cast<qsizetype>(header.size));
    copyOut(read + sizeof header, message.data(), header.size);
    tag = header.tag;
    // Released only after the copy out, so the writer never reuses bytes that are still being
    // read.
    m_read.store(read + sizeof header + header.size, std::memory_order_release);
    return true;
}

// ---------------------------------------------------------------- wakeup

Wakeup::Wakeup() : m_descriptor(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Wakeup::~Wakeup() {
    if (m_descriptor >= 0) ::close(m_descriptor);
}

void Wakeup::raise() {
    // Only the first raise() after a consume() writes to the eventfd; later ones find the flag
    // already set.
    if (m_pending.exchange(true, std::memory_order_acq_rel)) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_descriptor, &one, sizeof one);
}

void Wakeup::consume() {
    // The wake first, then the flag: a raise() that comes between the two writes again,
    // so the descriptor stays readable. Cleared the other way round, the read could take
    // that write and leave the flag set with nothing to read: no raise() would write again.
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(m_descriptor, &count, sizeof count);
    // Acquire: whatever was pushed before a raise() that this clears is seen by the pops
    // that follow.
    m_pending.exchange(false, std::memory_order_acq_rel);
}

}  // namespace LinuxMidi
