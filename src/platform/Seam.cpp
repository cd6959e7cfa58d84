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

}  // namespace seams
