/*
 * Keeps a table from event function names to handlers and offers each animation event to the
 * target's components. Add appends, so one name can have several handlers, and Dispatch runs them
 * in that order for each component that is not destroyed.
 */
#include "engine/animation/AnimationEventMethods.h"

#include <exception>
#include <map>
#include <vector>

#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace engine {
namespace {

std::map<std::string, std::vector<std::function<bool(Component*, const AnimationEvent&)>>, std::less<>>& Table() {
    // Allocated on first use and never freed, so it works during static initialisation and
    // shutdown in whatever order they run.
    static auto* table =
        new std::map<std::string, std::vector<std::function<bool(Component*, const AnimationEvent&)>>, std::less<>>();
    return *table;
}

}  // namespace

void AnimationEventMethods::Add(std::string name, Handler handler) { Table()[std::move(name)].push_back(std::move(handler)); }

bool AnimationEventMethods::IsRegistered(std::string_view name) { return Table().find(name) != Table().end(); }

bool AnimationEventMethods::Dispatch(GameObject* target, const AnimationEvent& event) {
    if (!target) return false;
    auto it = Table().find(event.m_FunctionName);
    if (it == Table().end()) return false;
    // Copied so that a handler may call Add for the same name without invalidating this loop.
    const auto handlers = it->second;
    bool any = false;
    for (int32_t i = 0; i < target->ComponentCount(); ++i) {
        Component* c = target->ComponentAt(i);
        if (c->IsDestroyed()) continue;
        for (const auto& handler : handlers) {
            try {
                if (handler(c, event)) any = true;
            } catch (const std::exception& e) {
                // A handler that throws still counts as having handled the event, and the
                // remaining handlers go on.
                any = true;
                Debug::LogError("Exception in animation event '" + event.m_FunctionName + "' of '" + target->Name() +
                                "': " + e.what());
            } catch (...) {
                any = true;
                Debug::LogError("Exception in animation event '" + event.m_FunctionName + "' of '" + target->Name() + "'");
            }
            // A handler may destroy the target, so this is checked after each one.
            if (target->IsDestroyed()) return any;
        }
    }
    return any;
}

}  // namespace engine
