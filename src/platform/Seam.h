#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A hook through which a lower folder reaches a higher one. Every seam registers
// its qualified name, so a test can run the real start-up wiring and list the
// seams left unset. The composition root (src/app) sets each one once.
//
// An unset seam does nothing and answers a value-initialised result (false, 0,
// null, empty). A seam built with a default is marked as such; reset() puts the
// default back.
namespace seams {

struct Info {
    std::string name;
    bool hasDefault = false;
    std::function<bool()> isSet;  // true when something other than the default is installed
};

// Every seam linked into the program, in registration order.
std::vector<Info>& registry();

// Names of the seams that are neither set nor have a default.
std::vector<std::string> unset();

}  // namespace seams

template <class F>
class Seam;

template <class R, class... A>
class Seam<R(A...)> {
public:
    using Fn = std::function<R(A...)>;

    explicit Seam(const char* qualifiedName) { enrol(qualifiedName, false); }
    Seam(const char* qualifiedName, Fn fallback) : fallback_(std::move(fallback)), fn_(fallback_) {
        enrol(qualifiedName, true);
    }
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    Seam& operator=(Fn f) {
        fn_ = std::move(f);
        installed_ = static_cast<bool>(fn_);
        return *this;
    }
    Seam& operator=(std::nullptr_t) {
        fn_ = nullptr;
        installed_ = false;
        return *this;
    }
    template <class G, class = std::enable_if_t<std::is_invocable_r_v<R, G&, A...> &&
                                                !std::is_same_v<std::decay_t<G>, Fn>>>
    Seam& operator=(G&& g) {
        return *this = Fn(std::forward<G>(g));
    }

    // True when anything (a default or an installed function) will run.
    explicit operator bool() const { return static_cast<bool>(fn_); }
    // True when the wiring installed a function (the default does not count).
    bool installed() const { return installed_; }

    R operator()(A... args) const {
        if (fn_) return fn_(std::forward<A>(args)...);
        if constexpr (!std::is_void_v<R>) return R{};
    }

    // Back to the default, or unset (tests).
    void reset() {
        fn_ = fallback_;
        installed_ = false;
    }

    const Fn& function() const { return fn_; }

private:
    void enrol(const char* name, bool hasDefault) {
        seams::registry().push_back({name, hasDefault, [this] { return installed_; }});
    }
    Fn fallback_;
    Fn fn_;
    bool installed_ = false;
};
