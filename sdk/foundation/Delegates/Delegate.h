#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Nuvio::Sdk::Foundation {

namespace detail {
inline uint64_t NextDelegateToken() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}
}  // namespace detail

// A handler with an identity, so that lists of handlers can find it again to ignore a
// second add or to remove it: an object's method is identified by the object and the
// method, a free function by its address, and any other callable by the Delegate value it
// was wrapped in (copies of that value are the same handler; a second wrapping is not).
template <class... Args>
class Delegate {
public:
    using Function = std::function<void(Args...)>;

    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A lambda or other callable; equal only to copies of this Delegate.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
                 !std::is_same_v<std::decay_t<F>, std::nullptr_t> && std::is_invocable_v<F&, Args...>)
    Delegate(F&& callable) : m_function(std::forward<F>(callable)) {
        if (m_function) m_token = detail::NextDelegateToken();
    }

    Delegate(void (*function)(Args...)) {
        if (!function) return;
        m_function = function;
        SetMethod(function);
    }

    template <class T>
    Delegate(T* target, void (T::*method)(Args...)) {
        if (!target || !method) return;
        m_function = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
        m_target = target;
        SetMethod(method);
    }

    template <class T>
    Delegate(const T* target, void (T::*method)(Args...) const) {
        if (!target || !method) return;
        m_function = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
        m_target = target;
        SetMethod(method);
    }

    explicit operator bool() const { return static_cast<bool>(m_function); }
    void operator()(Args... args) const { m_function(std::forward<Args>(args)...); }
    const void* Target() const { return m_target; }

    // Same handler: the same object and method, the same free function, or copies of one
    // wrapped callable. Empty delegates are equal to each other only.
    bool operator==(const Delegate& other) const {
        if (!m_function || !other.m_function) return !m_function && !other.m_function;
        if (m_token != 0 || other.m_token != 0) return m_token == other.m_token;
        return m_target == other.m_target && m_methodType && other.m_methodType &&
               *m_methodType == *other.m_methodType && m_methodSize == other.m_methodSize &&
               std::memcmp(m_method.data(), other.m_method.data(), m_methodSize) == 0;
    }

private:
    template <class M>
    void SetMethod(M method) {
        static_assert(sizeof(M) <= sizeof(m_method), "method pointer too large");
        std::memcpy(m_method.data(), &method, sizeof(M));
        m_methodSize = sizeof(M);
        m_methodType = &typeid(M);
    }

    Function m_function;
    const void* m_target = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> m_method{};
    size_t m_methodSize = 0;
    const std::type_info* m_methodType = nullptr;
    uint64_t m_token = 0;
};

}  // namespace Nuvio::Sdk::Foundation
