#pragma once
#include <cstddef>

// Room at the top of the heap for what the start-up is about to allocate, with its
// pages brought in beside the event loop. The first write to each new 4 KB page is a
// page fault of its own; on a virtual machine the start-up's event loop spent about a
// tenth of its time in them.
namespace HeapRoom {

struct Span {
    void* start = nullptr;
    std::size_t length = 0;
    bool empty() const { return length == 0; }
};

// From now on the allocator keeps `bytes` of free room at the top of its heap (it
// grows by that much more whenever it grows, and gives back only what is beyond it),
// and serves blocks up to `largest` from the heap, where that room is (the window's
// backing store and the larger pictures among them). Returns the room's pages as they
// lie now; empty where the allocator is not glibc's own (a sanitizer's, for one).
Span keep(std::size_t bytes, std::size_t largest);

// Brings the pages of `span` in as a first write would, without changing what is in
// them: safe beside threads that are allocating in it. False where the system has no
// such call or refused it; the pages then come as they are first written.
bool bringIn(Span span);

}  // namespace HeapRoom
