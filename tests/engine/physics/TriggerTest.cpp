#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/LayerMask.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/engine/EngineFixture.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Writes "<self> enter|stay|exit <other>" for each contact callback.
class ContactLog : public Behaviour {
public:
    ContactLog(Log* log, bool stays = false) : m_log(log), m_stays(stays) {}
    void OnTriggerEnter(Collider* other) override { Note("enter", other); }
    void OnTriggerStay(Collider* other) override {
        if (m_stays) Note("stay", other);
    }
    void OnTriggerExit(Collider* other) override { Note("exit", other); }

private:
    void Note(const char* what, Collider* other) { m_log->push_back(Name() + " " + what + " " + other->Name()); }
    Log* m_log;
    bool m_stays;
};

// An astronaut (kinematic body, sphere) and a box zone on the "Trigger" layer.
class Triggers : public enginetest::EngineTest {
protected:
    void SetUp() override {
        player = GameObject::Create("Player");
        body = player->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        playerCollider = player->AddComponent<SphereCollider>();
        playerCollider->SetRadius(0.5f);
        player->AddComponent<ContactLog>(&events);

        zone = GameObject::Create("Zone");
        zone->SetLayer(LayerMask::NameToLayer("Trigger"));
        zone->GetTransform()->SetPosition({10, 0, 0});
        zoneCollider = zone->AddComponent<BoxCollider>();
        zoneCollider->SetIsTrigger(true);
        zoneCollider->SetSize({4, 2, 4});
        zone->AddComponent<ContactLog>(&events);
    }
    // One frame of exactly one fixed step.
    void Step() { Rt().Step(Time::FixedDeltaTime()); }
    void MovePlayer(const Vector3& p) { player->GetTransform()->SetPosition(p); }
    // The callbacks since the last call, sorted (the order between the two sides follows
    // registration and is not part of the contract).
    Log Take() {
        Log out = std::exchange(events, {});
        std::sort(out.begin(), out.end());
        return out;
    }

public:
    Log events;
    GameObject* player = nullptr;
    GameObject* zone = nullptr;
    Rigidbody* body = nullptr;
    SphereCollider* playerCollider = nullptr;
    BoxCollider* zoneCollider = nullptr;
};

const Log c_Enter = {"Player enter Zone", "Zone enter Player"};
const Log c_Exit = {"Player exit Zone", "Zone exit Player"};

}  // namespace

TEST_F(Triggers, WalkingInAndOutGivesOneEnterAndOneExitOnBothObjects) {
    Step();
    EXPECT_TRUE(Take().empty());
    MovePlayer({8.3f, 0, 0});  // touching the box edge at x = 8 from 8.3 - 0.5
    Step();
    EXPECT_EQ(Take(), c_Enter);
    MovePlayer({9, 0, 1});
    Step();
    Step();
    EXPECT_TRUE(Take().empty());  // staying inside is quiet (stays not logged here)
    MovePlayer({7.4f, 0, 0});
    Step();
    EXPECT_EQ(Take(), c_Exit);
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Triggers, TeleportingAwayGivesTheExitOnTheNextStep) {
    MovePlayer({10, 0, 0});
    Step();
    EXPECT_EQ(Take(), c_Enter);
    MovePlayer({-50, 0, 0});  // placed directly, as a respawn does
    EXPECT_TRUE(Take().empty());
    Step();
    EXPECT_EQ(Take(), c_Exit);
}

TEST_F(Triggers, DisablingDeactivatingOrDestroyingEndsTheContactWithoutExit) {
    struct Case {
        const char* what;
        std::function<void(Triggers&)> end;
        std::function<void(Triggers&)> restore;  // null: cannot come back
    };
    const Case cases[] = {
        {"zone collider disabled", [](Triggers& t) { t.zoneCollider->SetEnabled(false); },
         [](Triggers& t) { t.zoneCollider->SetEnabled(true); }},
        {"player collider disabled", [](Triggers& t) { t.playerCollider->SetEnabled(false); },
         [](Triggers& t) { t.playerCollider->SetEnabled(true); }},
        {"zone object deactivated", [](Triggers& t) { t.zone->SetActive(false); },
         [](Triggers& t) { t.zone->SetActive(true); }},
        {"player object deactivated", [](Triggers& t) { t.player->SetActive(false); },
         [](Triggers& t) { t.player->SetActive(true); }},
        {"zone collider destroyed", [](Triggers& t) { Object::Destroy(t.zoneCollider); }, nullptr},
        {"zone object destroyed", [](Triggers& t) { Object::Destroy(t.zone); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shutdown();
        m_runtime = std::make_unique<Runtime>();
        SetUp();
        Take();
        MovePlayer({10, 0, 0});
        Step();
        ASSERT_EQ(Take(), c_Enter);
        c.end(*this);
        Step();
        Step();
        EXPECT_TRUE(Take().empty());
        if (!c.restore) continue;
        // Back while still inside: a fresh enter, and the exit works again afterwards.
        c.restore(*this);
        Step();
        EXPECT_EQ(Take(), c_Enter);
        MovePlayer({-50, 0, 0});
        Step();
        EXPECT_EQ(Take(), c_Exit);
    }
}

TEST_F(Triggers, EnablingInsideGivesAnEnterEvenWithinTheSameFrame) {
    MovePlayer({10, 0, 0});
    zoneCollider->SetEnabled(false);
    Step();
    EXPECT_TRUE(Take().empty());
    // Switched off and on between two steps (as an enemy zone leaving and re-entering idle).
    zoneCollider->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), c_Enter);
    zoneCollider->SetEnabled(false);
    zoneCollider->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), c_Enter);
}

TEST_F(Triggers, StaysArriveEveryStepWhileInside) {
    Log stays;
    player->AddComponent<ContactLog>(&stays, true)->SetEnabled(false);  // disabled still hears
    MovePlayer({10, 0, 0});
    Step();
    Step();
    Step();
    EXPECT_EQ(stays, (Log{"Player enter Zone", "Player stay Zone", "Player stay Zone"}));
    auto* world = PhysicsWorld::Find();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->EventCounters().enters, 1u);
    EXPECT_EQ(world->EventCounters().stays, 2u);
}

TEST_F(Triggers, LayersThatDoNotMeetNeverTouch) {
    Physics::IgnoreLayerCollision(0, LayerMask::NameToLayer("Trigger"));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("Trigger"), 0));
    MovePlayer({10, 0, 0});
    Step();
    EXPECT_TRUE(Take().empty());
    // Letting them meet again while overlapping starts the contact.
    Physics::IgnoreLayerCollision(0, LayerMask::NameToLayer("Trigger"), false);
    Step();
    EXPECT_EQ(Take(), c_Enter);
    // Moving the zone to an ignored layer ends it with an exit: both colliders still exist.
    Physics::IgnoreLayerCollision(0, LayerMask::NameToLayer("Currency"));
    zone->SetLayer(LayerMask::NameToLayer("Currency"));
    Step();
    EXPECT_EQ(Take(), c_Exit);
}

TEST_F(Triggers, ContactsNeedATriggerAndABody) {
    MovePlayer({10, 0, 0});
    zoneCollider->SetIsTrigger(false);
    Step();
    EXPECT_TRUE(Take().empty());  // two solid colliders: no trigger contact
    zoneCollider->SetIsTrigger(true);
    body->SetEnabled(false);
    Step();
    EXPECT_TRUE(Take().empty());  // two static colliders
    body->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), c_Enter);
}

TEST_F(Triggers, ABodyOnTheParentCarriesItsChildColliderAndHearsItsContacts) {
    Object::Destroy(playerCollider);
    GameObject* feet = GameObject::Create("Feet", player->GetTransform());
    feet->AddComponent<SphereCollider>()->SetRadius(0.5f);
    feet->AddComponent<ContactLog>(&events);
    MovePlayer({10, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"Feet enter Zone", "Player enter Zone", "Zone enter Feet"}));
}

TEST_F(Triggers, ScaleGrowsASphereZone) {
    // A zone disc of radius 1 in local units scaled by 3 (as an enemy zone is).
    GameObject* enemy = GameObject::Create("Enemy");
    enemy->GetTransform()->SetPosition({0, 0, 20});
    enemy->GetTransform()->SetLocalScale({3, 3, 3});
    auto* sphere = enemy->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(1.0f);
    enemy->AddComponent<ContactLog>(&events);
    MovePlayer({0, 0, 17.2f});  // 2.8 from the centre: inside 3 + 0.5
    Step();
    EXPECT_EQ(Take(), (Log{"Enemy enter Player", "Player enter Enemy"}));
    enemy->GetTransform()->SetLocalScale({1, 1, 1});
    Step();
    EXPECT_EQ(Take(), (Log{"Enemy exit Player", "Player exit Enemy"}));
}

TEST_F(Triggers, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    struct Thrower : Behaviour {
        void OnTriggerEnter(Collider*) override { throw std::runtime_error("boom"); }
    };
    GameObject* first = GameObject::Create("First");
    auto* c = first->AddComponent<SphereCollider>();
    c->SetIsTrigger(true);
    first->AddComponent<Thrower>();
    first->GetTransform()->SetPosition({0, 0, -30});
    LogCapture capture;
    MovePlayer({0, 0, -30});
    Step();
    EXPECT_EQ(capture.Lines(LogType::Error), (Log{"Exception in OnTriggerEnter of 'First': boom"}));
    EXPECT_EQ(Take(), (Log{"Player enter First"}));
}

TEST_F(Triggers, DisablingTheOtherSideInsideACallbackStopsItsDelivery) {
    // The player's handler switches the zone off: the zone never hears the enter's echo
    // and no exit follows.
    struct SwitchOff : Behaviour {
        Collider* target = nullptr;
        void OnTriggerEnter(Collider* other) override {
            if (other == target) target->SetEnabled(false);
        }
    };
    Object::Destroy(player->GetComponent<ContactLog>());
    player->AddComponent<SwitchOff>()->target = zoneCollider;
    player->AddComponent<ContactLog>(&events);
    MovePlayer({10, 0, 0});
    Step();
    Step();
    Log seen = Take();
    // Whichever side heard first, the player's log (after the switch) never does, and no
    // exit follows.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Player enter Zone"), 0);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](auto& l) { return l.find("exit") != std::string::npos; }), 0);
    EXPECT_FALSE(zoneCollider->InWorld());
}

// The spatial hash finds exactly the contacts of the brute-force pair test.
TEST(TriggerBroadphase, SpatialHashAndBruteForceAgree) {
    Runtime runtime;
    Random::InitState(7);
    for (int i = 0; i < 400; ++i) {
        GameObject* go = GameObject::Create("S" + std::to_string(i));
        go->GetTransform()->SetPosition({Random::Range(-40.0f, 40.0f), Random::Range(-3.0f, 3.0f),
                                         Random::Range(-40.0f, 40.0f)});
        go->GetTransform()->SetRotation(Quaternion::Euler(0, Random::Range(0.0f, 360.0f), 0));
        Collider* c = nullptr;
        switch (i % 3) {
            case 0: c = go->AddComponent<SphereCollider>(); break;
            case 1: {
                auto* b = go->AddComponent<BoxCollider>();
                b->SetSize({Random::Range(0.2f, 6.0f), 1.0f, Random::Range(0.2f, 3.0f)});
                c = b;
                break;
            }
            default: c = go->AddComponent<CapsuleCollider>(); break;
        }
        c->SetIsTrigger(i % 4 != 0);
        if (i % 5 == 0) go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        if (i == 17) go->GetTransform()->SetLocalScale({60, 1, 60});  // one huge zone
        if (i % 11 == 0) go->SetLayer(6);
    }
    auto& world = runtime.GetSystem<PhysicsWorld>();
    world.IgnoreLayerCollision(6, 6);
    world.SetBroadphase(Broadphase::BruteForce);
    auto brute = world.ComputeContacts();
    for (float cell : {0.5f, 2.0f, 4.0f, 16.0f}) {
        world.SetCellSize(cell);
        world.SetBroadphase(Broadphase::SpatialHash);
        EXPECT_EQ(world.ComputeContacts(), brute) << "cell " << cell;
    }
    EXPECT_GT(brute.size(), 20u);
}
