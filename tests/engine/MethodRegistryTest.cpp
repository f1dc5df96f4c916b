/*
 * Checks calling a component's method by a registered name. MethodRegistry ties a type and a name
 * to a member function; Invoke looks the name up for the target's type, fits the CallArgument to
 * the parameter and returns whether a method was found. The methods of the test types append a
 * line to calls, which shows both which method ran and what value arrived.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MethodRegistry.h"
#include "engine/animation/AnimatorController.h"
#include "support/engine/EngineFixture.h"

namespace {

// Nearly every method takes a different parameter type, so the two tables below can try each
// conversion by name alone.
struct Base : engine::Behaviour {
    std::vector<std::string> calls;
    void Ping() { calls.push_back("base ping"); }
    void Speed(float v) { calls.push_back("speed " + std::to_string(v)); }
    void Label(std::string n) { calls.push_back("name " + n); }
    // The pointer can be null here, because an object that is not a GameObject arrives as null.
    void Follow(engine::GameObject* go) { calls.push_back(go ? "follow " + go->Name() : "follow none"); }
    void Count(int32_t n) { calls.push_back("count " + std::to_string(n)); }
    void Toggle(bool on) { calls.push_back(on ? "on" : "off"); }
    void Step(const engine::AnimationEvent& e) { calls.push_back("step " + e.m_StringParameter); }
};
// Derived writes to the inherited calls list, so the text of a line is what tells the two ping
// methods apart.
struct Derived : Base {
    void DerivedPing() { calls.push_back("derived ping"); }
};
struct Unrelated : engine::Behaviour {};

class MethodRegistryTest : public enginetest::EngineTest {
protected:
    // The test framework builds the fixture anew for each test, so these registrations are
    // repeated before each one. "MR.Ping" is registered for two types, and "MR.Name" shows that
    // the registered name need not match the method's own.
    MethodRegistryTest() {
        engine::MethodRegistry::Register<Base>("MR.Ping", &Base::Ping);
        engine::MethodRegistry::Register<Derived>("MR.Ping", &Derived::DerivedPing);
        engine::MethodRegistry::Register<Base>("MR.Speed", &Base::Speed);
        engine::MethodRegistry::Register<Base>("MR.Name", &Base::Label);
        engine::MethodRegistry::Register<Base>("MR.Follow", &Base::Follow);
        engine::MethodRegistry::Register<Base>("MR.Count", &Base::Count);
        engine::MethodRegistry::Register<Base>("MR.Toggle", &Base::Toggle);
        engine::MethodRegistry::Register<Base>("MR.Step", &Base::Step);
    }
};

TEST_F(MethodRegistryTest, CallsFindTheMethodForTheTargetsTypeAndArgument) {
    using engine::CallArgument;
    using engine::MethodRegistry;
    auto* base = engine::GameObject::Create("B")->AddComponent<Base>();
    auto* derived = engine::GameObject::Create("D")->AddComponent<Derived>();
    auto* other = engine::GameObject::Create("U")->AddComponent<Unrelated>();
    struct Case {
        engine::Object* target;
        const char* method;
        CallArgument argument;
        bool found;
    };
    // The type of each argument matters, not just its value: an int32_t is converted for a float
    // parameter, but a text is not, and a method without parameters refuses a bool. The casts to
    // Object pointers select that kind of argument.
    const Case cases[] = {
        {base, "MR.Ping", std::monostate{}, true},
        {derived, "MR.Ping", std::monostate{}, true},  // the derived type's own
        {derived, "MR.Speed", 2.5f, true},             // inherited
        {base, "MR.Speed", int32_t{3}, true},          // a whole number for a float
        {base, "MR.Speed", std::string("fast"), false},
        {base, "MR.Ping", true, false},                // no bool form
        {base, "MR.Name", std::string("Kim"), true},
        {base, "MR.Follow", static_cast<engine::Object*>(other->GetGameObject()), true},
        {base, "MR.Follow", static_cast<engine::Object*>(other), true},  // not a GameObject: null
        {other, "MR.Ping", std::monostate{}, false},
        {nullptr, "MR.Ping", std::monostate{}, false},
        {base, "MR.Missing", std::monostate{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MethodRegistry::Invoke(c.target, c.method, c.argument), c.found) << c.method;
    // Refused calls leave no line, so the lists hold just the found calls in table order. The text
    // "3.000000" comes from std::to_string, which prints six decimals, and shows that the int
    // arrived as a float.
    EXPECT_EQ(base->calls, (std::vector<std::string>{"base ping", "speed 3.000000", "name Kim", "follow U", "follow none"}));
    EXPECT_EQ(derived->calls, (std::vector<std::string>{"derived ping", "speed 2.500000"}));
    // The name is registered for Base alone, so Has must look at base types as Invoke does.
    EXPECT_TRUE(MethodRegistry::Has(derived, "MR.Name"));
    EXPECT_FALSE(MethodRegistry::Has(other, "MR.Name"));
}

TEST_F(MethodRegistryTest, AnAnimationEventGivesEachMethodThePartItTakes) {
    using engine::CallArgument;
    using engine::MethodRegistry;
    auto* base = engine::GameObject::Create("B")->AddComponent<Base>();
    engine::AnimationEvent event;
    event.m_FunctionName = "ignored";  // the name called is the one given
    event.m_StringParameter = "left";
    event.m_FloatParameter = 0.5f;
    event.m_IntParameter = 4;
    // The argument is built from the event's address, so the event has to stay alive for as long
    // as the argument is used. One argument serves all the calls, and the parameter type of each
    // method selects the part it receives.
    const CallArgument argument(&event);
    struct Case {
        const char* method;
        bool found;
    };
    const Case cases[] = {
        {"MR.Ping", true},     // takes nothing
        {"MR.Speed", true},    // the float
        {"MR.Count", true},    // the int
        {"MR.Name", true},     // the string
        {"MR.Step", true},     // the event itself
        {"MR.Toggle", false},  // an event has no bool
        {"MR.Follow", false},  // nor an object
    };
    for (const Case& c : cases) EXPECT_EQ(MethodRegistry::Invoke(base, c.method, argument), c.found) << c.method;
    EXPECT_EQ(base->calls,
              (std::vector<std::string>{"base ping", "speed 0.500000", "count 4", "name left", "step left"}));
    // Only an event reaches a method taking one; a null event reaches none.
    EXPECT_FALSE(MethodRegistry::Invoke(base, "MR.Step", std::string("left")));
    EXPECT_FALSE(MethodRegistry::Invoke(base, "MR.Ping", CallArgument(static_cast<const engine::AnimationEvent*>(nullptr))));
    // IsRegistered asks about the name alone, without a target, unlike Has.
    EXPECT_TRUE(MethodRegistry::IsRegistered("MR.Step"));
    EXPECT_FALSE(MethodRegistry::IsRegistered("MR.Nowhere"));
}

}  // namespace
