#include "platform/HelperThreads.h"

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace HelperThreads {
namespace {

struct Owned {
    std::thread thread;
    std::function<void()> stop;
};

struct Registry {
    std::mutex lock;
    bool open = false;
    std::vector<Owned> threads;

    void endAll() {
        std::vector<Owned> ending;
        {
            std::lock_guard hold(lock);
            open = false;
            ending.swap(threads);
        }
        for (Owned& t : ending)
            if (t.stop) t.stop();
        for (Owned& t : ending)
            if (t.thread.joinable()) t.thread.join();
    }
    // A thread still owned when the program ends is waited for here, not left running
    // into the static objects it may use.
    ~Registry() { endAll(); }
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void open() {
    Registry& r = registry();
    std::lock_guard hold(r.lock);
    r.open = true;
}

bool start(std::function<void()> work, std::function<void()> stop) {
    if (!work) return false;
    Registry& r = registry();
    std::lock_guard hold(r.lock);
    if (!r.open) return false;
    try {
        r.threads.reserve(r.threads.size() + 1);  // no throw once the thread runs
        r.threads.push_back({std::thread(std::move(work)), std::move(stop)});
    } catch (const std::system_error&) {
        return false;
    }
    watch(true);
    return true;
}

void endAll() {
    registry().endAll();
    watch(false);
}

Seam<void(bool)> watch{"HelperThreads::watch", [](bool) {}};

}  // namespace HelperThreads
