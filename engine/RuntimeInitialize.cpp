/*
 * Keeps a process-wide list of named start-up callbacks and runs those of one kind in the order
 * they were registered. Entries stay listed after a run, so running the same kind again repeats
 * them until Clear empties the list.
 */
#include "engine/RuntimeInitialize.h"

#include <exception>
#include <vector>

#include "engine/Debug.h"

namespace engine {
namespace {

struct Hook {
    RuntimeInitializeLoadType when;
    std::string name;
    std::function<void()> callback;
};

std::vector<Hook>& Hooks() {
    // Built on first use and never freed, so Register works from static initialisers in other
    // files and the list outlasts other statics at exit.
    static std::vector<Hook>* hooks = new std::vector<Hook>();
    return *hooks;
}

}  // namespace

void RuntimeInitialize::Register(RuntimeInitializeLoadType when, std::string name, std::function<void()> callback) {
    Hooks().push_back({when, std::move(name), std::move(callback)});
}

void RuntimeInitialize::Run(RuntimeInitializeLoadType when) {
    auto hooks = Hooks();  // a callback may register more; they wait for the next run
    for (auto& hook : hooks) {
        if (hook.when != when || !hook.callback) continue;
        try {
            hook.callback();
        } catch (const std::exception& e) {
            Debug::LogError("Start-up step '" + hook.name + "' failed: " + e.what());
        } catch (...) {
            Debug::LogError("Start-up step '" + hook.name + "' failed");
        }
    }
}

void RuntimeInitialize::Clear() { Hooks().clear(); }

}  // namespace engine
