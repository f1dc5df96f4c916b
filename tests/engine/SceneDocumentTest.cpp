/*
 * Checks how scene documents in JSON become objects, components and fields. Most tests load a
 * whole scene through SceneManager and then look up objects by name; the last one feeds small
 * nodes straight to a DocumentBuilder, with Build first and Finish after it. Problems are
 * collected as log lines, and the tests compare their text as well as the parts that loaded in
 * spite of them. References are checked by pointer, so they must lead to the very objects in the
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/DocumentBuilder.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "support/engine/ContentFixture.h"
#include "support/engine/ContentTypes.h"

using contenttest::Probe;
using engine::GameObject;

namespace {

class SceneDocuments : public enginetest::ContentTest {
protected:
    // Gives the first object with this name, or null if there is none. The argument true makes the
    // search include inactive objects, without which the inactive Hand would not be found.
    GameObject* Object(const char* name) {
        for (GameObject* go : engine::Object::FindObjectsOfType<GameObject>(true))
            if (go->Name() == name) return go;
        return nullptr;
    }
};

TEST_F(SceneDocuments, NestedObjectsAndEveryFieldKindLoad) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Nested"));
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    GameObject* world = Object("World");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->Layer(), engine::LayerMask::NameToLayer("Trigger"));
    EXPECT_EQ(world->Tag(), "Respawn");
    EXPECT_EQ(world->GetTransform()->Position(), engine::Vector3(1, 2, 3));
    // Angles are compared with a tolerance, because the rotation may not give back exactly 90
    // degrees.
    EXPECT_NEAR(world->GetTransform()->EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(world->GetTransform()->LocalScale(), engine::Vector3(2, 2, 2));
    ASSERT_EQ(world->ChildObjectCount(), 1);
    GameObject* arm = world->ChildObjectAt(0);
    GameObject* hand = arm->ChildObjectAt(0);
    EXPECT_EQ(hand->Name(), "Hand");
    EXPECT_FALSE(hand->ActiveSelf());

    auto* p = world->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->m_Flag);
    EXPECT_EQ(p->m_Count, -7);
    // 200 would not fit a signed 8-bit field, and the table of wrong values below shows that 256
    // is already too large.
    EXPECT_EQ(p->m_Small, 200);
    // 9000000000 needs more than 32 bits, so a loader that went through a 32-bit integer would
    // fail here.
    EXPECT_EQ(p->m_Big, 9000000000LL);
    EXPECT_FLOAT_EQ(p->m_Speed, 2.5f);
    EXPECT_DOUBLE_EQ(p->m_Precise, 0.125);
    EXPECT_EQ(p->m_Label, "hello");
    EXPECT_EQ(p->m_Mood, contenttest::Mood::Angry);
    EXPECT_EQ(p->m_Numbered, contenttest::Numbered::C);
    EXPECT_EQ(p->m_Offset, engine::Vector3(1, 2, 3));
    EXPECT_EQ(p->m_Size, engine::Vector2(4, 5));
    EXPECT_EQ(p->m_Cell, engine::Vector2Int(6, 7));
    EXPECT_NEAR(p->m_Turn.EulerAngles().z, 90.0f, 1e-3f);
    EXPECT_NEAR(p->m_Tint.r, 1.0f, 1e-6f);
    // An alpha byte of 128 becomes 128 / 255, about 0.502, and not exactly one half.
    EXPECT_NEAR(p->m_Tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(p->m_Area.height, 4.0f);
    ASSERT_EQ(p->m_Curve.Length(), 2);
    EXPECT_TRUE(std::isinf(p->m_Curve[1].outTangent));
    EXPECT_EQ(p->m_Curve.PostWrapMode(), engine::WrapMode::Loop);
    EXPECT_NEAR(p->m_Curve.Evaluate(0.5f), 1.0f, 0.01f);
    // The mask is a set of bits, one for each layer: bit 0 together with the bit whose index
    // belongs to "Trigger".
    EXPECT_EQ(p->m_Mask.Value(), (1 << 0) | (1 << engine::LayerMask::NameToLayer("Trigger")));
    EXPECT_EQ(p->m_Numbers, (std::vector<int32_t>{3, 1, 2}));
    ASSERT_EQ(p->m_Rows.size(), 2u);
    EXPECT_EQ(p->m_Rows[0].key, "Walk");
    EXPECT_EQ(p->m_Rows[0].amount, 2);
    ASSERT_TRUE(p->m_Rows[0].clip);
    EXPECT_EQ(p->m_Rows[0].clip->Name(), "Walk");
    EXPECT_EQ(p->m_Rows[1].amount, 0);  // missing keys keep defaults
    EXPECT_FALSE(p->m_Rows[1].clip);
    ASSERT_TRUE(p->m_Extra.has_value());
    EXPECT_EQ(p->m_Extra->amount, 9);
}

TEST_F(SceneDocuments, ReferencesResolveByPathAndIdToTheRightObjectsAndComponents) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Nested"));
    GameObject* world = Object("World");
    GameObject* arm = Object("Arm");
    GameObject* hand = Object("Hand");
    GameObject* second = Object("Second");
    auto* p = world->GetComponent<Probe>();

    EXPECT_EQ(p->m_Target.Get(), hand->GetTransform());  // path to an inactive object
    // The field wants a component while the reference names an object, so the first component of a
    // fitting type on that object is taken.
    EXPECT_EQ(p->m_Buddy.Get(), arm->GetComponent<Probe>());
    EXPECT_EQ(p->m_Object.Get(), hand);  // id of an object
    ASSERT_EQ(p->m_Team.size(), 3u);
    EXPECT_EQ(p->m_Team[0].Get(), arm->GetComponent<Probe>());
    EXPECT_EQ(p->m_Team[1].Get(), hand->GetComponent<Probe>());  // id of a component
    EXPECT_EQ(p->m_Team[2].Get(), second->GetComponent<Probe>());  // skips the Pinger
    ASSERT_TRUE(p->m_Pingable);
    EXPECT_EQ(p->m_Pingable->Ping(), "here");  // an interface
    // World refers to Arm and Arm back to World. Neither can be resolved completely until both
    // objects exist.
    EXPECT_EQ(arm->GetComponent<Probe>()->m_Buddy.Get(), p);  // id, pointing back up

    // Assets by resource path; the same path is the same asset.
    ASSERT_TRUE(p->m_Level);
    EXPECT_EQ(p->m_Level->m_Goals, 12);
    ASSERT_EQ(p->m_Levels.size(), 2u);
    EXPECT_EQ(p->m_Levels[0].Get(), p->m_Level.Get());
    EXPECT_EQ(p->m_Levels[1]->m_Goals, 7);
    EXPECT_EQ(p->m_Prefab.Name(), "Ship");
    ASSERT_TRUE(p->m_Icon);
    EXPECT_EQ(p->m_Icon->Name(), "Planet");
    // Loading the path directly gives the same pointer, so scene fields and Resources share one
    // cache.
    EXPECT_EQ(p->m_Icon.Get(), engine::Resources::Load<engine::Sprite>("Sprites/Planet"));
}

TEST_F(SceneDocuments, ComponentsAreCompleteBeforeAnyAwakeAndDisabledOnesStayDisabled) {
    // The event list is shared, so it is emptied to count only what this load causes.
    contenttest::Events().clear();
    ASSERT_TRUE(engine::SceneManager::LoadScene("Nested"));
    // World and Arm name each other as buddies, and each could read the other's name in its own
    // Awake. One of them woke first, so references must be filled in before the first Awake runs.
    EXPECT_EQ(Object("World")->GetComponent<Probe>()->m_BuddyAtAwake, "Arm");
    EXPECT_EQ(Object("Arm")->GetComponent<Probe>()->m_BuddyAtAwake, "World");
    // The inactive Hand's probe has not woken; the disabled probe has woken but not started.
    auto& events = contenttest::Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Hand.Awake"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Second.Awake"), 1);
    auto* disabled = Object("Second")->GetComponent<Probe>();
    EXPECT_FALSE(disabled->Enabled());
    // Start has not been called by the load alone as far as this test relies on it; one step gives
    // enabled components their turn, so that the missing "Second.Start" means something.
    Rt().Step(0.02);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Second.Start"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "World.Start"), 1);
}

TEST_F(SceneDocuments, EachProblemIsOneLineNamingFileObjectAndFieldAndTheRestLoads) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Broken"));
    // The order matters, as the whole list is compared. The unresolved m_Buddy comes after the
    // unknown component, because references are looked up only once the objects have been built.
    std::vector<std::string> expected = {
        "Content error in Scenes/Broken.json: object \"Bad\", component \"Probe\", field \"m_Count\": "
        "expected a whole number, got a text (\"ten\")",
        "Content error in Scenes/Broken.json: object \"Bad\", component \"Probe\", field \"m_Speedd\": no such field",
        "Content error in Scenes/Broken.json: object \"Bad\": unknown component type \"NoSuchComponent\"",
        "Content error in Scenes/Broken.json: object \"Bad\", component \"Probe\", field \"m_Buddy\": "
        "no object at \"Nowhere/Else\" in this document",
    };
    EXPECT_EQ(Errors(), expected);
    // The log's own counter has to agree with the four lines.
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 4);

    EXPECT_EQ(Object("Good")->GetComponent<Probe>()->m_Count, 5);
    auto* bad = Object("Bad")->GetComponent<Probe>();
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->m_Count, 0);       // the wrong value left the default
    EXPECT_EQ(bad->m_Label, "kept");  // the other fields loaded
    EXPECT_FALSE(bad->m_Buddy);
    EXPECT_NE(Object("Bad")->GetComponent<contenttest::Pinger>(), nullptr);  // after the unknown one
}

TEST_F(SceneDocuments, MissingAndMalformedScenesAreClearErrorsAndLeaveTheWorldAlone) {
    GameObject* existing = GameObject::Create("Existing");
    // Each failed load returns false and adds one error, in the order of the calls.
    EXPECT_FALSE(engine::SceneManager::LoadScene("NoSuchScene"));
    EXPECT_FALSE(engine::SceneManager::LoadScene("Malformed"));
    EXPECT_FALSE(engine::SceneManager::LoadScene("../Scenes/Nested"));
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].rfind("Content file not found: Scenes/NoSuchScene.json", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("Content error in Scenes/Malformed.json: malformed JSON:", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].rfind("Scene name \"../Scenes/Nested\" is not allowed", 0), 0u) << errors[2];
    // A scene that can't be read must fail before the current objects are removed.
    EXPECT_FALSE(existing->IsDestroyed());
}

// Values of the wrong shape for each kind: one problem each, the field unchanged.
TEST_F(SceneDocuments, WrongValuesOfEachKindAreReportedAndLeaveTheField) {
    // One wrong value: the field it goes to, the value as JSON text and the end of the expected
    // message. A null message marks the case whose error names a nested path instead of the plain
    // field.
    struct Case {
        const char* field;
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"m_Flag", "1", "expected true or false, got a number (1)"},
        {"m_Count", "2.5", "expected a whole number that fits the field, got a number (2.5) (not a whole number)"},
        {"m_Small", "256", "expected a whole number that fits the field, got a number (256) (out of range)"},
        {"m_Count", "3000000000", "expected a whole number that fits the field, got a number (3000000000) (out of range)"},
        {"m_Speed", "\"fast\"", "expected a number, got a text (\"fast\")"},
        {"m_Label", "7", "expected a text, got a number (7)"},
        {"m_Mood", "\"Sleepy\"", "unknown value \"Sleepy\" (one of: Calm, Alert, Angry)"},
        {"m_Numbered", "\"B\"", "this field takes its value by number, got a text (\"B\")"},
        {"m_Offset", "[1, 2]", "expected [x, y, z] or {\"x\", \"y\", \"z\"}, got a list"},
        {"m_Tint", "\"#GG0000\"", "expected a colour (\"#RRGGBB\", \"#RRGGBBAA\", [r, g, b(, a)]), got a text (\"#GG0000\")"},
        {"m_Curve", "[[0]]", "key 0 should be [time, value(, inTangent, outTangent)] or an object, got a list"},
        {"m_Mask", "[\"NoLayer\"]", "unknown layer \"NoLayer\""},
        {"m_Numbers", "{}", "expected a list, got an object"},
        {"m_Rows", "[{\"amount\": \"x\"}]", nullptr},  // nested: path checked below
        {"m_Buddy", "true", "expected a path of object names or an id, got true"},
        {"m_Level", "\"Data/Nope\"", "asset \"Data/Nope\" not found"},
        {"m_Level", "\"Data/Other\"", "asset \"Data/Other\" is not of the field's type"},
        {"m_Prefab", "\"Data/Level1\"", "\"Data/Level1\" is not a template"},
    };
    for (const Case& c : cases) {
        // Drops the errors of the case before, since exactly one is expected for each.
        capture.Clear();
        // Puts the field and its value together as a small object, for example {"m_Count": 2.5},
        // so the value passes through the real parser.
        engine::Json doc = engine::Json::parse(std::string("{\"") + c.field + "\": " + c.json + "}");
        // The name given here takes the place of the file path in messages: "Content error in
        // test: ...".
        engine::DocumentBuilder builder("test");
        // Describes one object, "Holder", with a single Probe whose fields are the parsed value.
        engine::Json node = {{"name", "Holder"}, {"components", {{{"type", "Probe"}, {"fields", doc}}}}};
        builder.Build(node, nullptr);
        // Finish has to run before the errors are read, so that problems from either of the two
        // calls are counted.
        builder.Finish();
        auto errors = Errors();
        // An assertion rather than an expectation, because errors[0] is read next. A mismatch
        // therefore also skips the cases that follow.
        ASSERT_EQ(errors.size(), 1u) << c.field << " " << c.json;
        if (c.message) {
            EXPECT_EQ(errors[0], "Content error in test: object \"Holder\", component \"Probe\", field \"" +
                                     std::string(c.field) + "\": " + c.message);
        } else {
            // The path in the message goes down to the element and its key, so an error deep in a
            // list can be found without searching.
            EXPECT_EQ(errors[0], "Content error in test: object \"Holder\", component \"Probe\", field "
                                 "\"m_Rows[0].amount\": expected a whole number, got a text (\"x\")");
        }
    }
}

}  // namespace
