/*
 * Checks how zone calls reach a handler through a TriggerHandler relay, and how a UITrigger keeps
 * its own presence flag. A relay holds an index and a handler object; it looks up the
 * ITriggerHandler on that object and passes its index along with each call. ZonedElement answers
 * by index and logs the calls it gets, so the tests can compare the exact sequence. The handler is
 * resolved when the zone is activated or when SetHandlerGo is called, so a relay has to be
 * configured before its first activation or through that setter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "gameplay/player/ITriggerHandler.h"
#include "gameplay/player/TriggerHandler.h"
#include "gameplay/player/UITrigger.h"
#include "support/game/GameTestFixture.h"

namespace {

// An element with several zones that records the calls it gets; zone 1 is its safe one.
class ZonedElement : public engine::Behaviour, public ITriggerHandler {
public:
    std::vector<std::string> m_Calls;
    // Zone 2 is the closed one, which lets a test see an inactive zone's answer pass through the
    // relay.
    bool IsActive(int32_t _Index) override { return _Index != 2; }
    void OnEnter(int32_t _Index) override { m_Calls.push_back("enter " + std::to_string(_Index)); }
    void OnStopInside(int32_t _Index) override { m_Calls.push_back("stop " + std::to_string(_Index)); }
    void OnExit(int32_t _Index) override { m_Calls.push_back("exit " + std::to_string(_Index)); }
    bool IsSafeZone(int32_t _Index) override { return _Index == 1; }
};

class TriggerRelayTest : public outpost::gametest::GameTest {
protected:
    // A null _Handler is allowed and yields a relay that stays inactive until SetHandlerGo gives
    // it one.
    TriggerHandler* MakeRelay(int32_t _Index, engine::GameObject* _Handler) {
        engine::GameObject* zone = engine::GameObject::Create("Zone" + std::to_string(_Index));
        // Kept inactive while the fields are set; on an active object the component would wake
        // with no handler and the default index.
        zone->SetActive(false);
        auto* relay = zone->AddComponent<TriggerHandler>();
        relay->m_TriggerIndex = _Index;
        relay->m_HandlerGo = _Handler;
        zone->SetActive(true);  // resolves the handler at creation
        return relay;
    }
};

}  // namespace

TEST_F(TriggerRelayTest, ARelayForwardsEveryZoneCallWithItsIndex) {
    engine::GameObject* hub = engine::GameObject::Create("Hub");
    auto* element = hub->AddComponent<ZonedElement>();
    TriggerHandler* depot = MakeRelay(1, hub);
    TriggerHandler* closed = MakeRelay(2, hub);

    ITrigger& zone = *depot;
    EXPECT_TRUE(zone.IsActive());
    EXPECT_TRUE(zone.IsSafeZone());
    zone.OnEnter();
    zone.OnStopInside();
    zone.OnExit();
    EXPECT_FALSE(closed->IsActive());
    EXPECT_FALSE(closed->IsSafeZone());
    // The relay does not filter by activity: "enter 2" is logged although zone 2 reports inactive,
    // so whoever drives the zones has to check IsActive first.
    closed->OnEnter();
    EXPECT_EQ(element->m_Calls, (std::vector<std::string>{"enter 1", "stop 1", "exit 1", "enter 2"}));
}

TEST_F(TriggerRelayTest, ARelayWithoutHandlerIsInactiveNeverSafeAndIgnoresItsZone) {
    engine::GameObject* rock = engine::GameObject::Create("Rock");  // carries no zoned element
    TriggerHandler* relay = MakeRelay(0, rock);
    // The object is remembered even though it carries no handler; only the resolved handler is
    // missing.
    EXPECT_EQ(relay->HandlerGo(), rock);
    EXPECT_FALSE(relay->m_TriggerHandler);
    EXPECT_FALSE(relay->IsActive());
    EXPECT_FALSE(relay->IsSafeZone());
    // These calls have nothing to compare and pass by returning without touching a handler.
    relay->OnEnter();
    relay->OnExit();
}

TEST_F(TriggerRelayTest, SettingTheHandlerObjectResolvesOrClearsTheRelayAtOnce) {
    engine::GameObject* hub = engine::GameObject::Create("Hub");
    auto* element = hub->AddComponent<ZonedElement>();
    TriggerHandler* relay = MakeRelay(0, nullptr);
    EXPECT_FALSE(relay->IsActive());

    // Resolves without toggling the zone's activity, unlike the path MakeRelay uses.
    relay->SetHandlerGo(hub);
    EXPECT_TRUE(relay->IsActive());
    relay->OnEnter();
    EXPECT_EQ(element->m_Calls, std::vector<std::string>{"enter 0"});

    relay->SetHandlerGo(nullptr);
    EXPECT_EQ(relay->HandlerGo(), nullptr);
    EXPECT_FALSE(relay->IsActive());
    relay->OnExit();
    // The list still holds just the first call, so the exit after clearing did not reach the old
    // element.
    EXPECT_EQ(element->m_Calls, std::vector<std::string>{"enter 0"});

    // A destroyed element reads as no handler.
    relay->SetHandlerGo(hub);
    engine::Object::Destroy(hub);
    EXPECT_FALSE(relay->IsActive());
    // The handler is gone by now, so the relay has to notice that before forwarding.
    relay->OnExit();
}

TEST_F(TriggerRelayTest, AUITriggerRecordsPresenceAndIsActiveOnlyWhileActiveInTheHierarchy) {
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    // The trigger sits on a child, so deactivating the panel tests the state inherited from the
    // parent while the child's own flag stays on.
    auto* trigger = engine::GameObject::Create("Hint", panel->GetTransform())->AddComponent<UITrigger>();
    EXPECT_TRUE(trigger->IsActive());
    EXPECT_FALSE(trigger->IsSafeZone());
    trigger->OnEnter();
    EXPECT_TRUE(trigger->m_IsInTrigger);
    trigger->OnStopInside();
    EXPECT_TRUE(trigger->m_IsInTrigger);

    // Dropped for inactivity without an exit: presence stays recorded until the next exit.
    panel->SetActive(false);
    EXPECT_FALSE(trigger->IsActive());
    EXPECT_TRUE(trigger->m_IsInTrigger);
    trigger->OnExit();
    EXPECT_FALSE(trigger->m_IsInTrigger);
}
