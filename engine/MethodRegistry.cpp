/*
 * Keeps one process-wide table from method name to the registered entries and makes calls by name
 * against it. Invoke looks the name up, walks its entries from newest to oldest, and for each
 * whose type test accepts the target has Adapt convert the argument to the kind that entry takes;
 * the first success is called. Has and IsRegistered consult the same table without calling
 * anything.
 */
#include "engine/MethodRegistry.h"

#include <map>
#include <vector>

#include "engine/animation/AnimatorController.h"

namespace engine {
namespace {

struct Entry {
    MethodRegistry::ArgumentKind kind;
    bool (*matches)(const Object*);
    std::function<void(Object*, const CallArgument&)> invoke;
};

std::map<std::string, std::vector<Entry>, std::less<>>& Table() {
    // Allocated once and never freed, so registration from static initialisers works in whatever
    // order they run, and lookups stay valid at exit. std::less<> lets find take a string_view
    // without building a string.
    static auto* table = new std::map<std::string, std::vector<Entry>, std::less<>>();
    return *table;
}

// The argument in the form the method takes, or monostate-with-false when it cannot.
bool Adapt(MethodRegistry::ArgumentKind kind, const CallArgument& in, CallArgument& out) {
    using K = MethodRegistry::ArgumentKind;
    // An event hands over the stored parameter that fits the method: its int to a method taking an
    // int, its text to one taking a string. Methods taking a bool or an object get nothing from
    // it.
    if (const auto* event = std::get_if<const AnimationEvent*>(&in)) {
        if (!*event) return false;
        switch (kind) {
            case K::None: out = std::monostate{}; return true;
            case K::Int: out = (*event)->m_IntParameter; return true;
            case K::Float: out = (*event)->m_FloatParameter; return true;
            case K::String: out = (*event)->m_StringParameter; return true;
            case K::AnimationEvent: out = in; return true;
            case K::Bool:
            case K::Object: return false;
        }
        return false;
    }
    switch (kind) {
        case K::None:
            out = std::monostate{};
            return std::holds_alternative<std::monostate>(in);
        case K::Bool:
            out = in;
            return std::holds_alternative<bool>(in);
        case K::Int:
            out = in;
            return std::holds_alternative<int32_t>(in);
        case K::Float:
            // An int widens to float (3 becomes 3.0f), so the invoker's std::get<float> finds the
            // alternative it expects. A float is not narrowed for an int method.
            if (const auto* i = std::get_if<int32_t>(&in)) {
                out = static_cast<float>(*i);
                return true;
            }
            out = in;
            return std::holds_alternative<float>(in);
        case K::String:
            out = in;
            return std::holds_alternative<std::string>(in);
        case K::Object:
            out = in;
            return std::holds_alternative<Object*>(in);
        case K::AnimationEvent:
            return false;
    }
    return false;
}

}  // namespace

void MethodRegistry::Add(std::string name, ArgumentKind kind, Matcher matches, Invoker invoke) {
    Table()[std::move(name)].push_back(Entry{kind, matches, std::move(invoke)});
}

bool MethodRegistry::Invoke(Object* target, std::string_view name, const CallArgument& argument) {
    if (!target) return false;
    auto& table = Table();
    auto it = table.find(name);
    if (it == table.end()) return false;
    // Copied: a method may register more.
    std::vector<Entry> entries = it->second;
    // The most recently registered match wins, so a derived type can override its base.
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        // This has to pass before invoke, which calls through the result of a dynamic_cast to the
        // same type.
        if (!e->matches(target)) continue;
        CallArgument adapted;
        // A failed conversion only moves on to the next older entry, so methods of one name taking
        // different kinds can coexist.
        if (!Adapt(e->kind, argument, adapted)) continue;
        e->invoke(target, adapted);
        return true;
    }
    return false;
}

bool MethodRegistry::IsRegistered(std::string_view name) { return Table().find(name) != Table().end(); }

bool MethodRegistry::Has(const Object* target, std::string_view name) {
    if (!target) return false;
    auto& table = Table();
    auto it = table.find(name);
    if (it == table.end()) return false;
    for (const Entry& e : it->second)
        if (e.matches(target)) return true;
    return false;
}

}  // namespace engine
