#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/Object.h"

namespace engine {

// The argument of a call made by name: none, or one value of a kind content can store.
using CallArgument = std::variant<std::monostate, bool, int32_t, float, std::string, Object*>;

// Methods that content may call by name (buttons wired in a scene, for example). A type
// lists the public methods it offers, taking no argument or one bool, int32_t, float,
// text or object; a call finds them on the target's type or any registered base type.
class MethodRegistry {
public:
    enum class ArgumentKind { None, Bool, Int, Float, String, Object };

    template <class T>
    static void Register(std::string name, void (T::*method)()) {
        Add(std::move(name), ArgumentKind::None, &Matches<T>,
            [method](Object* target, const CallArgument&) { (Cast<T>(target)->*method)(); });
    }
    template <class T, class A>
    static void Register(std::string name, void (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<Arg, bool>) {
            Add(std::move(name), ArgumentKind::Bool, &Matches<T>, [method](Object* t, const CallArgument& a) {
                (Cast<T>(t)->*method)(std::get<bool>(a));
            });
        } else if constexpr (std::is_same_v<Arg, int32_t>) {
            Add(std::move(name), ArgumentKind::Int, &Matches<T>, [method](Object* t, const CallArgument& a) {
                (Cast<T>(t)->*method)(std::get<int32_t>(a));
            });
        } else if constexpr (std::is_same_v<Arg, float>) {
            Add(std::move(name), ArgumentKind::Float, &Matches<T>, [method](Object* t, const CallArgument& a) {
                (Cast<T>(t)->*method)(std::get<float>(a));
            });
        } else if constexpr (std::is_same_v<Arg, std::string>) {
            Add(std::move(name), ArgumentKind::String, &Matches<T>, [method](Object* t, const CallArgument& a) {
                (Cast<T>(t)->*method)(std::get<std::string>(a));
            });
        } else {
            static_assert(std::is_pointer_v<Arg> && std::is_base_of_v<Object, std::remove_pointer_t<Arg>>,
                          "a method called by name takes no argument or one bool, int32_t, float, text or object");
            Add(std::move(name), ArgumentKind::Object, &Matches<T>, [method](Object* t, const CallArgument& a) {
                (Cast<T>(t)->*method)(dynamic_cast<Arg>(std::get<Object*>(a)));
            });
        }
    }

    // Calls `name` on the target with the argument (an int is accepted where a float is
    // taken). False when the target's type offers no such method for that argument.
    static bool Invoke(Object* target, std::string_view name, const CallArgument& argument);
    // Whether the target's type offers a method of that name (any argument).
    static bool Has(const Object* target, std::string_view name);

private:
    using Matcher = bool (*)(const Object*);
    using Invoker = std::function<void(Object*, const CallArgument&)>;
    static void Add(std::string name, ArgumentKind kind, Matcher matches, Invoker invoke);

    template <class T>
    static bool Matches(const Object* o) {
        return dynamic_cast<const T*>(o) != nullptr;
    }
    template <class T>
    static T* Cast(Object* o) {
        return dynamic_cast<T*>(o);
    }
};

}  // namespace engine
