#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.h"

namespace engine {

class Component;
class GameObject;

// The methods animation events may call, by name: the engine has no reflection, so a
// component type lists the ones its content names (once, at start-up or in its .cpp):
//
//   AnimationEventMethods::Register("Hit", &Tool_Cut::OnHit);               // void OnHit()
//   AnimationEventMethods::Register("Step", &Walker::Step);                 // void Step(const AnimationEvent&)
//   AnimationEventMethods::Register("Sound", &Walker::PlaySound);           // void PlaySound(const std::string&)
//
// A method registered for a base class or interface is found on every component that
// derives from it.
class AnimationEventMethods {
public:
    template <class T>
    static void Register(std::string name, void (T::*method)()) {
        Add(std::move(name), [method](Component* c, const AnimationEvent&) { return Call<T>(c, [&](T* t) { (t->*method)(); }); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(const AnimationEvent&)) {
        Add(std::move(name),
            [method](Component* c, const AnimationEvent& e) { return Call<T>(c, [&](T* t) { (t->*method)(e); }); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(float)) {
        Add(std::move(name), [method](Component* c, const AnimationEvent& e) {
            return Call<T>(c, [&](T* t) { (t->*method)(e.m_FloatParameter); });
        });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(int32_t)) {
        Add(std::move(name), [method](Component* c, const AnimationEvent& e) {
            return Call<T>(c, [&](T* t) { (t->*method)(e.m_IntParameter); });
        });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(const std::string&)) {
        Add(std::move(name), [method](Component* c, const AnimationEvent& e) {
            return Call<T>(c, [&](T* t) { (t->*method)(e.m_StringParameter); });
        });
    }

    // Calls the event's method on every component of the object that has it (a throwing
    // call is logged); false when none has it.
    static bool Dispatch(GameObject* target, const AnimationEvent& event);
    static bool IsRegistered(std::string_view name);

private:
    using Handler = std::function<bool(Component*, const AnimationEvent&)>;
    static void Add(std::string name, Handler handler);
    template <class T, class F>
    static bool Call(Component* c, F&& f) {
        T* t = dynamic_cast<T*>(c);
        if (!t) return false;
        f(t);
        return true;
    }
};

}  // namespace engine
