#include "platform/Seam.h"

namespace seams {

std::vector<Info>& registry() {
    // Function-local so seams defined in any translation unit can enrol during
    // static initialisation, whatever the order.
    static std::vector<Info> all;
    return all;
}

std::vector<std::string> unset() {
    std::vector<std::string> out;
    for (const Info& s : registry())
        if (!s.hasDefault && !s.isSet()) out.push_back(s.name);
    return out;
}

std::vector<std::string> installed() {
    std::vector<std::string> out;
    for (const Info& s : registry())
        if (s.isSet()) out.push_back(s.name);
    return out;
}

void resetAll() {
    for (const Info& s : registry()) s.reset();
}

Snapshot::Snapshot() {
    for (const Info& s : registry()) m_entries.push_back({s.owner, s.name, s.save()});
}

void Snapshot::restore() const {
    for (const Entry& e : m_entries) {
        const auto& all = registry();
        const bool alive = std::any_of(all.begin(), all.end(),
                                       [&](const Info& s) { return s.owner == e.owner && s.name == e.name; });
        if (alive) e.putBack();
    }
}

namespace detail {

void enrol(const char* name, bool hasDefault, std::function<bool()> isSet, std::function<void()> reset,
           std::function<std::function<void()>()> save, const void* owner) {
    registry().push_back({name, hasDefault, std::move(isSet), std::move(reset), std::move(save), owner});
}

void leave(const void* owner) {
    auto& all = registry();
    all.erase(std::remove_if(all.begin(), all.end(), [owner](const Info& s) { return s.owner == owner; }),
              all.end());
}

}  // namespace detail

}  // namespace seams
