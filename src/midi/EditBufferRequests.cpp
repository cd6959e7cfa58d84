/*
 * Keeps the outstanding requests in one function-local deque in booking order. Each request
 * carries its own record of the NRPN changes and edit dumps sent after it. book adds an entry, and
 * queued either stamps when it left or removes it. The senders' notes are added to every live
 * entry, and answered hands back the matching entry's record and discards it together with all
 * older entries. Every use of the queue except clear and queued's callback first goes through
 * live, which prunes overdue requests.
 */
#include "midi/EditBufferRequests.h"

#include <algorithm>
#include <deque>

#include "params/Zuruzov_DA1_Module.h"

namespace EditBufferRequests {

std::chrono::milliseconds Timeout{3000};

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kProgramBytes = 1024;

struct Request {
    Id id = 0;
    int bank = kEditBuffer;
    int program = kEditBuffer;
    std::optional<Clock::time_point> leftAt;  // none while it waits in the output queue
    Later later;
};
struct Books {
    std::deque<Request> requests;  // oldest first
    Id lastId = 0;
    Clock::time_point lastAnswerAt{};
};
Books& books() {
    static Books b;
    return b;
}

// Drops the requests whose answer is overdue.
std::deque<Request>& live() {
    Books& b = books();
    const Clock::time_point now = Clock::now();
    std::erase_if(b.requests, [&](const Request& r) {
        // Only a request that has left can expire, and its clock starts at the later of its
        // departure and the last answer: with Timeout 3000 ms, a request sent at t=0 after an
        // answer at t=2000 lasts until t=5000.
        return r.leftAt && now - std::max(*r.leftAt, b.lastAnswerAt) >= Timeout;
    });
    return b.requests;
}
}  // namespace

int programByteOf(int number) {
    if (number < 0 || number >= 1024) return -1;
    const auto index = Zuruzov_DA1_Module::ParamForNrpn(number);
    if (index == 0 && number > 0) return -1;  // not in the map
    if (index < 0 || index >= kProgramBytes) return -1;
    return static_cast<int>(index);
}

Id book(int bank, int program) {
    live();
    const Id id = ++books().lastId;
    books().requests.push_back({id, bank, program, std::nullopt, {}});
    return id;
}

void queued(Id id, MidiOutQueue::Ticket ticket) {
    const auto left = [id](bool sent) {
        std::deque<Request>& q = books().requests;
        const auto it = std::find_if(q.begin(), q.end(), [id](const Request& r) { return r.id == id; });
        if (it == q.end()) return;  // answered already
        if (sent)
            it->leftAt = Clock::now();
        else
            q.erase(it);
    };
    if (ticket == 0)
        left(false);
    else
        MidiOutQueue::instance().whenSent(ticket, nullptr, left);
}

void nrpnSent(int number, int value) {
    const int index = programByteOf(number);
    if (index < 0) return;
    for (Request& r : live()) {
        auto& changes = r.later.changes;
        // Removing the byte's earlier entry before appending keeps one change per byte, ordered by
        // its latest send: bytes 5, 7, 5 leave (7, v) then (5, v).
        std::erase_if(changes, [index](const std::pair<int, int>& c) { return c.first == index; });
        changes.emplace_back(index, value);
    }
}

void editDumpSent(const QByteArray& message) {
    for (Request& r : live()) {
        r.later.dump = message;
        r.later.changes.clear();
    }
}

std::optional<Later> answered(int bank, int program) {
    std::deque<Request>& q = live();
    books().lastAnswerAt = Clock::now();
    const auto it =
        std::find_if(q.begin(), q.end(), [&](const Request& r) { return r.bank == bank && r.program == program; });
    if (it == q.end()) return std::nullopt;
    Later later = std::move(it->later);
    q.erase(q.begin(), it + 1);
    return later;
}

int outstanding() { return static_cast<int>(live().size()); }

void clear() { books().requests.clear(); }

}  // namespace EditBufferRequests
