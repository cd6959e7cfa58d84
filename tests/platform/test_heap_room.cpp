#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/HeapRoom.h"

namespace {

std::size_t pageSize() { return std::size_t(sysconf(_SC_PAGESIZE)); }

// How many pages of the span are in memory now.
std::size_t residentPages(const HeapRoom::Span& s) {
    std::vector<unsigned char> in((s.length + pageSize() - 1) / pageSize());
    if (mincore(s.start, s.length, in.data()) != 0) return 0;
    std::size_t n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
}

}  // namespace

// The pages come in without a write: what a thread wrote there meanwhile stays, and
// the rest reads as new memory does.
TEST(HeapRoom, BringInFillsThePagesAndChangesNothingInThem) {
    EXPECT_FALSE(HeapRoom::bringIn({}));
    const std::size_t pages = 64, length = pages * pageSize();
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(base, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(base);
    std::memset(bytes + 3 * pageSize() + 10, 0xA5, 100);
    const HeapRoom::Span span{base, length};
    ASSERT_LT(residentPages(span), pages);
    if (!HeapRoom::bringIn(span)) {
        munmap(base, length);
        GTEST_SKIP() << "this system cannot bring pages in (errno " << errno << ")";
    }
    EXPECT_EQ(residentPages(span), pages);
    for (std::size_t i = 0; i < length; ++i) {
        const bool written = i >= 3 * pageSize() + 10 && i < 3 * pageSize() + 110;
        ASSERT_EQ(bytes[i], written ? 0xA5 : 0) << "byte " << i;
    }
    munmap(base, length);
}

// The room lies in the heap, at its top, and is at least about what was asked for.
TEST(HeapRoom, TheRoomKeptIsTheTopOfTheHeap) {
    const std::size_t asked = 1 << 20;
    const HeapRoom::Span room = HeapRoom::keep(asked, 4 << 20);
    if (room.empty()) GTEST_SKIP() << "the allocator is not the C library's own";
    EXPECT_GE(room.length + 2 * pageSize(), asked);
    // The heap's line in the process's own map.
    std::ifstream maps("/proc/self/maps");
    std::uintptr_t low = 0, high = 0;
    for (std::string line; std::getline(maps, line);)
        if (line.find("[heap]") != std::string::npos) {
            std::istringstream in(line);
            char dash;
            in >> std::hex >> low >> dash >> high;
        }
    ASSERT_LT(low, high);
    const auto start = reinterpret_cast<std::uintptr_t>(room.start);
    EXPECT_GE(start, low);
    EXPECT_LE(start + room.length, high);
    EXPECT_GE(start + room.length + pageSize(), high);  // at the top
    EXPECT_TRUE(HeapRoom::bringIn(room));
    EXPECT_EQ(residentPages(room), room.length / pageSize());
}
