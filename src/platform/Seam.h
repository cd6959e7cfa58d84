#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A hook through which a lower folder reaches a higher one. Every seam registers
// its qualified name, so a test can run the real start-up wiring and list the
// seams left unset. The composition root (src/app) sets each one once.
//
// Two forms:
//  - Seam<R(A...)>: one function. Unset, it does nothing and answers a
//    value-initialised result (false, 0, null, empty).
//  - Seam<I*>: one object behind a small typed interface, for a direction served
//    by several calls (bank views, questions, ...). Unset, `->` reaches a
//    do-nothing instance of I (I's own virtual defaults), so callers never test
//    for null; get() answers null.
// A seam built with a default is marked as such (a working default, never listed
// as unset); reset() puts the default back.
namespace seams {

struct Info {
    std::string name;
    bool hasDefault = false;
    std::function<bool()> isSet;  // true when something other than the default is installed
    std::function<void()> reset;  // back to the default, or unset
    std::function<std::function<void()>()> save;  // what is installed now, as a call that puts it back
    const void* owner = nullptr;
};

// Every seam linked into the program, in registration order.
std::vector<Info>& registry();

// Names of the seams that are neither set nor have a default.
std::vector<std::string> unset();

// Names of the seams that the wiring installed.
std::vector<std::string> installed();

// Puts every seam back to its default, or unset (tests of the wiring).
void resetAll();

// What every seam holds at its making, put back by restore() (tests leave the seams as
// they found them). A seam made since is left alone, one gone since is skipped.
class Snapshot {
public:
    Snapshot();
    void restore() const;

private:
    struct Entry {
        const void* owner;
        std::string name;
        std::function<void()> putBack;
    };
    std::vector<Entry> m_entries;
};

namespace detail {
void enrol(const char* name, bool hasDefault, std::function<bool()> isSet, std::function<void()> reset,
           std::function<std::function<void()>()> save, const void* owner);
void leave(const void* owner);
}  // namespace detail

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
    ~Seam() { seams::detail::leave(this); }
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    Seam& operator=(Fn f) {
        fn_ = std::move(f);
        installed_ = static_cast<bool>(fn_);
        if (!fn_) fn_ = fallback_;
        return *this;
    }
    Seam& operator=(std::nullptr_t) {
        fn_ = fallback_;
        installed_ = false;
        return *this;
    }
    template <class G, class = std::enable_if_t<std::is_invocable_r_v<R, G&, A...> &&
                                                !std::is_same_v<std::decay_t<G>, Fn> &&
                                                !std::is_same_v<std::decay_t<G>, std::nullptr_t>>>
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

    // What is installed now, to put back later (tests).
    struct State {
        Fn fn;
        bool installed = false;
    };
    State state() const { return {fn_, installed_}; }
    void restore(const State& s) {
        fn_ = s.fn;
        installed_ = s.installed;
    }

private:
    void enrol(const char* name, bool hasDefault) {
        seams::detail::enrol(
            name, hasDefault, [this] { return installed_; }, [this] { reset(); },
            [this]() -> std::function<void()> { return [this, s = state()] { restore(s); }; }, this);
    }
    Fn fallback_;
    Fn fn_;
    bool installed_ = false;
};

template <class I>
class Seam<I*> {
public:
    explicit Seam(const char* qualifiedName) { enrol(qualifiedName, false); }
    Seam(const char* qualifiedName, I* fallback) : fallback_(fallback), p_(fallback) { enrol(qualifiedName, true); }
    ~Seam() { seams::detail::leave(this); }
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    Seam& operator=(I* p) {
        installed_ = p != nullptr;
        p_ = p ? p : fallback_;
        return *this;
    }

    explicit operator bool() const { return p_ != nullptr; }
    bool installed() const { return installed_; }
    // The object installed (or the default); null when unset.
    I* get() const { return p_; }
    // The object, or a do-nothing one when unset.
    I* operator->() const { return p_ ? p_ : idle(); }
    I& operator*() const { return *operator->(); }

    void reset() {
        p_ = fallback_;
        installed_ = false;
    }

    struct State {
        I* p = nullptr;
        bool installed = false;
    };
    State state() const { return {p_, installed_}; }
    void restore(const State& s) {
        p_ = s.p;
        installed_ = s.installed;
    }

private:
    static I* idle() {
        static I nothing{};
        return &nothing;
    }
    void enrol(const char* name, bool hasDefault) {
        seams::detail::enrol(
            name, hasDefault, [this] { return installed_; }, [this] { reset(); },
            [this]() -> std::function<void()> { return [this, s = state()] { restore(s); }; }, this);
    }
    I* fallback_ = nullptr;
    I* p_ = nullptr;
    bool installed_ = false;
};
