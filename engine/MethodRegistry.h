#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/Object.h"

namespace engine {

struct AnimationEvent;

// The argument of a call made by name: none, one value of a kind content can store, or
// an animation event (which offers its own values to whatever the method takes).
using CallArgument = std::variant<std::monostate, bool, int32_t, float, std::string, Object*, const AnimationEvent*>;

// Methods that content may call by name (buttons wired in a scene, animation events). The
// engine has no reflection, so a type lists the public methods its content names, once,
// at start-up or in its .cpp:
//
//   MethodRegistry::Register("Press", &Button::Press);           // void Press()
//   MethodRegistry::Register("SetValue", &Slider::SetValue);     // void SetValue(float)
//   MethodRegistry::Register("Step", &Walker::Step);             // void Step(const AnimationEvent&)
//
// A method takes no argument or one bool, int32_t, float, text, object or animation event;
// a call finds it on the target's type or any registered base type.
class MethodRegistry {
public:
    enum class ArgumentKind { None, Bool, Int, Float, String, Object, AnimationEvent };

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
        } else if constexpr (std::is_same_v<Arg, AnimationEvent>) {
            Add(std::move(name), ArgumentKind::AnimationEvent, &Matches<T>, [method](Object* t, const CallArgument& a) {
                (Cast<T>(t)->*method)(*std::get<const AnimationEvent*>(a));
            });
        } else {
            static_assert(std::is_pointer_v<Arg> && std::is_base_of_v<Object, std::remove_pointer_t<Arg>>,
                          "a method called by name takes no argument or one bool, int32_t, float, text, object or "
                          "animation event");
            Add(std::move(name), ArgumentKind::Object, &Matches<T>, [method](Object* t, const CallArgument& a) {
                (Cast<T>(t)->*method)(dynamic_cast<Arg>(std::get<Object*>(a)));
            });
        }
    }

    // Calls `name` on the target with the argument (an int is accepted where a float is
    // taken; an animation event gives its float, int or string parameter, or itself, to a
    // method taking that, and nothing to one taking nothing). False when the target's type
    // offers no such method for that argument.
    static bool Invoke(Object* target, std::string_view name, const CallArgument& argument);
    // Whether the target's type offers a method of that name (any argument).
    static bool Has(const Object* target, std::string_view name);
    // Whether any type offers a method of that name.
    static bool IsRegistered(std::string_view name);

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
