/*
 * Drives the astronaut through its phases, contacts, life and death on a clock that moves when a
 * test calls Frames or Seconds. A test normally hands over speed and life first, then starts play,
 * then reports contacts by calling OnTriggerEnter and OnTriggerExit itself with a collider it
 * built. The recording components stand at the far end of those contacts and count the callbacks
 * they get, while the astronaut's own fields are read directly for the rest. Numbers are chosen so
 * that drains, walks and sales can be worked out by hand, with tolerances where a result depends
 * on how frames divide the time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ContentLog.h"
#include "engine/LayerMask.h"
#include "engine/Resources.h"
#include "engine/TypeRegistration.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/AstronautFixture.h"
#include "engine/ObjectRegistry.h"
#include "game/player/PlayerTestSupport.h"
#include "gameplay/player/AttackManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/IGrindable.h"
#include "gameplay/player/ITrigger.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/Tool.h"
#include "gameplay/player/ToolManager.h"
#include "gameplay/player/UpgradeData.h"
#include "gameplay/world/Circle.h"
#include "ui/Views/ProgressionView.h"

using engine::Vector3;
using playertest::ExpectNear;

// A zone on the layer "Trigger" that records what the astronaut does in it.
class RecordingZone : public engine::Behaviour, public ITrigger {
public:
    bool m_Active = true;
    bool m_Safe = false;
    // Exits have their own counter because the astronaut can also forget a zone silently, and
    // several tests need to tell the two apart.
    int32_t m_Enters = 0, m_Exits = 0, m_StopInside = 0;

    bool IsActive() override { return m_Active; }
    void OnEnter() override { ++m_Enters; }
    void OnStopInside() override { ++m_StopInside; }
    void OnExit() override { ++m_Exits; }
    bool IsSafeZone() override { return m_Safe; }
};
OUTPOST_REGISTER_COMPONENT(RecordingZone)

// A resource node on the layer "Grindable" that records the hits it takes.
class RecordingNode : public engine::Behaviour, public IGrindable {
public:
    CurrencyData* m_Data = nullptr;
    bool m_CanBeGrinded = true;
    std::vector<int32_t> m_Hits;  // the hit-count bonus of each hit

    CurrencyData* GetCurrencyData() override { return m_Data; }
    Vector3 GetTriggerPosition() override { return GetTransform()->Position(); }
    Vector3 GetGrindPosition() override { return GetTransform()->Position(); }
    bool CanBeGrinded() override { return m_CanBeGrinded; }
    // A hit is noted but changes nothing on the node, so it stays grindable until a test clears
    // m_CanBeGrinded. That keeps the moment a node is used up under the test's control.
    bool GrindHit(Vector3, int32_t _GrindCount, int32_t, bool) override {
        m_Hits.push_back(_GrindCount);
        return false;
    }
    void GrindHitPassive(Vector3) override {}
};
OUTPOST_REGISTER_COMPONENT(RecordingNode)

namespace {

class PlayerTest : public playertest::AstronautTest {
protected:
    void SetUp() override {
        AstronautTest::SetUp();
        // With a life of 100 these rates empty it in 10 seconds and fill it again in 5. The waits
        // in the tests below are derived from them, so changing a rate means reworking those
        // waits.
        m_Player->m_DecreaseLifeSpeed = 10.0f;
        m_Player->m_RegenLifeSpeed = 20.0f;
    }
    // The save key is all that gets filled in. Level and value go to OnUpgrade as separate
    // arguments, so the object needs no steps.
    std::unique_ptr<UpgradeData> Upgrade(const std::string& _Key) {
        auto data = std::make_unique<UpgradeData>();
        data->m_SaveKey = _Key;
        return data;
    }
    // Speed 5 and a life of 100, as the desk gives them when play starts.
    void GiveStats() {
        m_Player->OnUpgrade(m_SpeedUpgrade.get(), 0, 5.0f, true);
        m_Player->OnUpgrade(m_LifeUpgrade.get(), 0, 100.0f, true);
    }
    // Passes through LOADING on the way to GAME, then runs one frame so that a test begins with an
    // astronaut that has been updated once. Anything read at the start of play, such as the stats
    // or the level's resources, has to be in place before this call.
    void StartPlaying() {
        m_Fsm->ChangePhase(GamePhase::LOADING);
        m_Fsm->ChangePhase(GamePhase::GAME);
        Frames(1);
    }
    // A bubble of radius 5 around the origin.
    Circle* LivingArea() {
        engine::GameObject* go = engine::GameObject::Create("Bubble_0");
        auto* circle = go->AddComponent<Circle>();
        circle->Init(false, false);
        circle->Refresh(5.0f);
        return circle;
    }
    // The layer name decides how the astronaut treats the contact: "Trigger" leads to the zone's
    // callbacks, "Upgrade" to the desk flag. The collider is returned for the test to pass on as a
    // contact, and _Zone may be left null when the counters are not needed.
    engine::Collider* Zone(const std::string& _Layer, RecordingZone** _Zone = nullptr) {
        engine::GameObject* go = engine::GameObject::Create("Zone");
        go->SetLayer(engine::LayerMask::NameToLayer(_Layer));
        auto* collider = go->AddComponent<engine::SphereCollider>();
        collider->SetIsTrigger(true);
        RecordingZone* zone = go->AddComponent<RecordingZone>();
        if (_Zone) *_Zone = zone;
        return collider;
    }

    // These initialisers run while the fixture is being constructed, before SetUp. Upgrade reads
    // no member of the fixture, so it can be called that early.
    std::unique_ptr<UpgradeData> m_SpeedUpgrade = Upgrade("Speed");
    std::unique_ptr<UpgradeData> m_LifeUpgrade = Upgrade("Life");
};

// Holds are kept by owner name, and the astronaut is free again when the last name is gone. The
// calls overlap on purpose, so that a plain flag or a plain counter would fail here.
TEST_F(PlayerTest, EachOwnerReleasesOnlyItsOwnHold) {
    GiveStats();
    StartPlaying();
    auto* hud = engine::GameObject::Create("Hud")->AddComponent<ProgressionView>();
    std::vector<bool> raised;
    engine::Subscription s = m_Player->onPlayerBlocked.Subscribe([&](bool _B) { raised.push_back(_B); });

    m_Player->SetBlocked(true, true, "Pan");
    m_Player->SetBlocked(true, false, "Dialog");
    m_Player->SetBlocked(true, false, "Dialog");  // the same owner holds once
    EXPECT_FALSE(hud->IsInteractable());
    m_Player->SetBlocked(false, true, "Pan");
    EXPECT_TRUE(m_Player->IsBlocked());  // the dialog still holds it
    EXPECT_FALSE(hud->IsInteractable());
    m_Player->SetBlocked(false, false, "MiniMap");  // never held: frees nothing
    EXPECT_TRUE(m_Player->IsBlocked());
    m_Player->SetBlocked(false, false, "Dialog");
    EXPECT_FALSE(m_Player->IsBlocked());
    // One event per call, carrying the state after it, even when nothing changed: Pan, Dialog and
    // the repeated Dialog give true, releasing Pan and the unknown MiniMap still give true, and
    // releasing Dialog gives false.
    EXPECT_EQ(raised, (std::vector<bool>{true, true, true, true, true, false}));
}

TEST_F(PlayerTest, BlockingStopsTheAstronautIdleAndFreezesLife) {
    GiveStats();
    StartPlaying();
    // Running first makes the later IDLE a real change caused by the block, not the state play
    // began in.
    m_Player->ChangeState(Player::State::RUN);
    m_Player->GetTransform()->SetPosition({20.0f, 0.0f, 0.0f});  // outside every circle
    m_Player->SetBlocked(true, false, "Dialog");
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
    // Life may already have moved during the first frame of play, so it is set again to give the
    // exact comparison a known start.
    m_Player->m_Life = 100.0f;
    Seconds(1.0);
    EXPECT_FLOAT_EQ(m_Player->m_Life, 100.0f);
    m_Player->SetBlocked(false, false, "Dialog");
    Seconds(1.0);
    // One second at 10 per second takes 100 down to 90, which shows that draining resumes with the
    // release.
    EXPECT_NEAR(m_Player->m_Life, 90.0f, 0.5f);
}

TEST_F(PlayerTest, ContactsAreListedPerEntryAndOnlyWhilePlaying) {
    GiveStats();
    RecordingZone* zone = nullptr;
    engine::Collider* collider = Zone("Trigger", &zone);
    m_Player->OnTriggerEnter(collider);  // not playing yet: not recorded
    EXPECT_EQ(zone->m_Enters, 0);
    EXPECT_TRUE(m_Player->m_Triggers.empty());

    StartPlaying();
    m_Player->OnTriggerEnter(collider);
    m_Player->OnTriggerEnter(collider);  // two colliders of one element
    EXPECT_EQ(zone->m_Enters, 2);
    // The list holds one entry per contact, not per zone, so leaving with one collider keeps the
    // zone listed until the second one leaves too.
    EXPECT_EQ(m_Player->m_Triggers.size(), 2u);
    m_Player->OnTriggerExit(collider);
    EXPECT_EQ(zone->m_Exits, 1);
    EXPECT_EQ(m_Player->m_Triggers.size(), 1u);

    // A zone that goes inactive is dropped without an exit.
    zone->m_Active = false;
    // The drop happens in the astronaut's update, so a frame has to pass before the list is empty.
    Frames(1);
    EXPECT_TRUE(m_Player->m_Triggers.empty());
    EXPECT_EQ(zone->m_Exits, 1);

    // The desk zone.
    engine::Collider* desk = Zone("Upgrade");
    m_Player->OnTriggerEnter(desk);
    EXPECT_TRUE(m_Player->m_IsOnDeskZone);
    m_Player->OnTriggerExit(desk);
    EXPECT_FALSE(m_Player->m_IsOnDeskZone);
}

// Covers a whole grinding cycle: start from idle, turn to the middle, hit, lose one node, lose
// both, and start again when one recovers.
TEST_F(PlayerTest, AtTwoNodesTheAstronautFacesTheirMiddleHitsBothAndPutsTheToolAwayWhenNeitherCanBeGround) {
    GiveStats();
    engine::GameObject::Create("ToolManager")->AddComponent<ToolManager>();
    std::unique_ptr<UpgradeData> grinding = Upgrade("Grinding");
    m_Player->OnUpgrade(grinding.get(), 0, 2.0f, true);  // level 0, two extra hits per hit
    StartPlaying();
    ASSERT_EQ(m_Player->GetState(), Player::State::IDLE);
    const Vector3 at = m_Player->GetTransform()->Position();
    auto node = [&](Vector3 _Offset) {
        engine::GameObject* go = engine::GameObject::Create("Tree");
        go->SetLayer(engine::LayerMask::NameToLayer("Grindable"));
        go->GetTransform()->SetPosition(at + _Offset);
        auto* collider = go->AddComponent<engine::SphereCollider>();
        collider->SetIsTrigger(true);
        auto* recorder = go->AddComponent<RecordingNode>();
        // The node's resource selects the tool, and wood is what brings out the "Axe" checked
        // below.
        recorder->m_Data = engine::Resources::Load<CurrencyData>("Currencies/Wood");
        m_Player->OnTriggerEnter(collider);
        return recorder;
    };
    // The offsets are uneven so that the middle, (-1 + 3) / 2 = 1 sideways, differs from the
    // direction of either node. Facing just the nearest one would fail the check.
    RecordingNode* left = node({-1.0f, 0.0f, 2.0f});
    RecordingNode* right = node({3.0f, 0.0f, 2.0f});
    Frames(1);
    ASSERT_EQ(m_Player->GetState(), Player::State::GRIND);
    Tool* tool = m_Player->m_GrindingTool.Get();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetGameObject()->Name(), "Axe");
    EXPECT_TRUE(tool->IsPlaying());
    // The middle of the two nodes lies at (+1, +2) from the astronaut.
    ExpectNear(m_Player->GetTransform()->Forward(), Vector3(1.0f, 0.0f, 2.0f).Normalized());

    Seconds(1.0);  // the axe's first hit
    ASSERT_FALSE(left->m_Hits.empty());
    // Equal lists mean that each swing reached both nodes with the same bonus, and the first entry
    // is the 2 given through the "Grinding" upgrade.
    EXPECT_EQ(left->m_Hits, right->m_Hits);
    EXPECT_EQ(left->m_Hits[0], 2);

    // One node done: the other keeps the tool out; both done: it goes away.
    left->m_CanBeGrinded = false;
    Frames(2);
    EXPECT_EQ(m_Player->GetState(), Player::State::GRIND);
    // A node that cannot be ground no longer counts towards the middle, so the astronaut turns
    // fully to the right-hand one.
    ExpectNear(m_Player->GetTransform()->Forward(), Vector3(3.0f, 0.0f, 2.0f).Normalized());
    // The tool is about to be destroyed. A Ref turns false when that happens, whereas the raw
    // pointer would dangle and tell nothing.
    engine::Ref<Tool> ref = tool;
    right->m_CanBeGrinded = false;
    Frames(2);
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
    EXPECT_FALSE(ref);
    // Ready again: the tool comes out again.
    right->m_CanBeGrinded = true;
    Frames(1);
    EXPECT_EQ(m_Player->GetState(), Player::State::GRIND);
    EXPECT_TRUE(m_Player->m_GrindingTool);
}

TEST_F(PlayerTest, BecomingIdleTellsEveryListedZone) {
    GiveStats();
    StartPlaying();
    RecordingZone* zone = nullptr;
    m_Player->OnTriggerEnter(Zone("Trigger", &zone));
    // The callback belongs to the change into IDLE, so the astronaut has to leave that state
    // first. One change gives one call.
    m_Player->ChangeState(Player::State::RUN);
    m_Player->ChangeState(Player::State::IDLE);
    EXPECT_EQ(zone->m_StopInside, 1);
}

TEST_F(PlayerTest, OutsideEveryCircleLifeDrainsTheBubbleShrinksAndInsideItComesBack) {
    GiveStats();
    LivingArea();
    StartPlaying();
    std::vector<bool> inBubble;
    engine::Subscription s = m_Player->onChangePlayerInBulbbleState.Subscribe([&](bool _In) { inBubble.push_back(_In); });
    m_Player->GetTransform()->SetPosition({20.0f, 0.0f, 0.0f});
    // Five seconds at 10 per second leave 50 of 100. The single false in the list shows that the
    // event is raised on leaving, not on each frame spent outside.
    Seconds(5.0);
    EXPECT_EQ(inBubble, std::vector<bool>{false});
    EXPECT_NEAR(m_Player->m_Life, 50.0f, 0.5f);
    // Half the life: the radius halfway between full (3) and empty (1).
    EXPECT_NEAR(m_Player->m_BubbleRadius, 2.0f, 0.05f);

    m_Player->GetTransform()->SetPosition({1.0f, 0.0f, 0.0f});
    // Three seconds at 20 per second would bring 50 up to 110, so the wait is long enough to run
    // into the maximum.
    Seconds(3.0);
    EXPECT_EQ(inBubble, (std::vector<bool>{false, true}));
    EXPECT_FLOAT_EQ(m_Player->m_Life, 100.0f);  // never above the maximum
    EXPECT_FLOAT_EQ(m_Player->m_BubbleRadius, 3.0f);
}

TEST_F(PlayerTest, ASafeZoneKeepsLifeOutsideTheLivingArea) {
    GiveStats();
    StartPlaying();
    RecordingZone* zone = nullptr;
    engine::Collider* collider = Zone("Trigger", &zone);
    zone->m_Safe = true;
    m_Player->OnTriggerEnter(collider);
    // Being listed is what protects, not distance: the zone stays at the origin while the
    // astronaut stands 20 units away with no exit reported.
    m_Player->GetTransform()->SetPosition({20.0f, 0.0f, 0.0f});
    m_Player->m_Life = 100.0f;
    Seconds(2.0);
    EXPECT_FLOAT_EQ(m_Player->m_Life, 100.0f);
    EXPECT_FALSE(m_Player->m_IsInBubble);  // the bubble state still follows the circles
}

TEST_F(PlayerTest, DeathRespawnsThreeSecondsLaterWithFullLife) {
    GiveStats();
    StartPlaying();
    int died = 0;
    float lifeAtRespawn = 0.0f;
    engine::Subscription s = m_Player->onPlayerDied.Subscribe([&] {
        ++died;
        // Life is read inside the handler because the respawn point lies in no circle here, so it
        // can start to drain again before the test looks.
        lifeAtRespawn = m_Player->m_Life;
    });
    m_Player->GetTransform()->SetPosition({20.0f, 0.0f, 0.0f});
    RecordingZone* zone = nullptr;
    m_Player->OnTriggerEnter(Zone("Trigger", &zone));
    // A life of 100 lasts 10 seconds at this rate, and the extra 0.05 covers frame rounding.
    // onPlayerDied has not been raised yet: it comes with the respawn, not with the death.
    Seconds(10.05);
    EXPECT_EQ(m_Player->GetState(), Player::State::DIE);
    EXPECT_TRUE(m_Player->IsDead());
    EXPECT_EQ(died, 0);
    Seconds(3.0);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(m_Player->GetState(), Player::State::SPAWN);
    EXPECT_FLOAT_EQ(lifeAtRespawn, 100.0f);
    // With no revived bubble the respawn point is one unit behind the origin.
    ExpectNear(m_Player->GetTransform()->Position(), {0.0f, 0.0f, -1.0f});
    EXPECT_TRUE(m_Player->m_Triggers.empty());
    // Respawning clears the list without calling OnExit, so a zone cannot count on an exit for
    // each enter.
    EXPECT_EQ(zone->m_Exits, 0);
}

TEST_F(PlayerTest, DamageTakesLifeBelowZeroAndKills) {
    GiveStats();
    StartPlaying();
    m_Player->m_Life = 20.0f;
    m_Player->TakeDamage(nullptr, 30.0f);
    // 20 minus 30 stays at -10 rather than being held at zero. The state changes within the same
    // call, with no frame in between.
    EXPECT_FLOAT_EQ(m_Player->m_Life, -10.0f);
    EXPECT_EQ(m_Player->GetState(), Player::State::DIE);
}

TEST_F(PlayerTest, MissingSpeedAndLifeAreContentErrorsThatNeitherHangNorDivide) {
    // The error count is shared across tests, so it is cleared before the expected errors and
    // again after them, to keep them out of later counts.
    engine::ContentLog::ResetErrorCount();
    LivingArea();
    StartPlaying();
    Frames(2);
    // Three frames have run by now, yet each missing upgrade was reported once and not once per
    // frame.
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 2);
    EXPECT_EQ(m_Log.Count("[Player] No \"Speed\" upgrade"), 1u);
    EXPECT_EQ(m_Log.Count("[Player] No \"Life\" upgrade"), 1u);
    m_Player->GetTransform()->SetPosition({20.0f, 0.0f, 0.0f});
    Seconds(1.0);
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);  // no division by a zero life
    EXPECT_FALSE(std::isnan(m_Player->m_BubbleRadius));

    // The walk to the ship ends at once instead of never.
    m_Fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    // With a speed of zero, distance over speed has no finite result. One frame must be enough to
    // put the astronaut at the ship.
    Frames(1);
    ExpectNear(m_Player->GetTransform()->Position(), {0.0f, 0.0f, 18.0f});
    engine::ContentLog::ResetErrorCount();
}

TEST_F(PlayerTest, TheWalkToTheSpaceshipTakesTheDistanceOverTheSpeed) {
    GiveStats();
    StartPlaying();
    // The ship's spot is z = 18, so at speed 5 the walk takes 2 seconds: z = 13 after the first,
    // and arrival just before the 2.1 seconds waited in total.
    m_Player->GetTransform()->SetPosition({0.0f, 0.0f, 8.0f});  // 10 units from the ship
    m_Fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    EXPECT_EQ(m_Player->GetState(), Player::State::GO_TO_SPACESHIP);
    EXPECT_FALSE(m_Player->m_IsPlaying);
    Seconds(1.0);
    EXPECT_NEAR(m_Player->GetTransform()->Position().z, 13.0f, 0.2f);
    Seconds(1.1);
    ExpectNear(m_Player->GetTransform()->Position(), {0.0f, 0.0f, 18.0f});
}

TEST_F(PlayerTest, TeleportSnapsToTheMeshAndForgetsTheZones) {
    // The mesh ends at x = 5, which is why the first teleport lands there and the second, 35 units
    // off, leaves the astronaut there.
    BuildGround(5.0f);
    GiveStats();
    StartPlaying();
    RecordingZone* zone = nullptr;
    m_Player->OnTriggerEnter(Zone("Trigger", &zone));
    m_Player->Teleport({12.0f, 0.0f, 0.0f});  // 7 off the mesh: within 10
    ExpectNear(m_Player->GetTransform()->Position(), {5.0f, 0.0f, 0.0f}, 0.05f);
    EXPECT_TRUE(m_Player->m_Triggers.empty());
    EXPECT_EQ(zone->m_Exits, 0);
    m_Player->Teleport({40.0f, 0.0f, 0.0f});  // nothing within 10: stays
    ExpectNear(m_Player->GetTransform()->Position(), {5.0f, 0.0f, 0.0f}, 0.05f);
}


TEST_F(PlayerTest, AtTheShipTheBagIsSoldAQuarterSecondApartThenTheShipTakesOff) {
    // The two currencies are kept out of the bag, so they are not sold along with the stone and
    // wood. These pointers own the data and must outlive the stack's use of it.
    auto money = playertest::MakeCurrency("Money", false);
    money->m_IsSoftCurrency = true;
    auto tickets = playertest::MakeCurrency("RVTicket", false);
    tickets->m_IsHardCurrency = true;
    auto stone = playertest::MakeCurrency("Stone");
    stone->m_SellingPrice = 2;
    auto wood = playertest::MakeCurrency("Wood");
    wood->m_SellingPrice = 4;
    PlayerStack* stack = nullptr;
    {
        engine::AwakeBatch batch;
        stack = m_Player->GetGameObject()->AddComponent<PlayerStack>();
        stack->m_MoneyData = money.get();
        stack->m_RVTicketData = tickets.get();
    }
    m_Player->m_Stack = stack;
    m_Player->m_MoneyData = money.get();
    m_Level->m_LevelCurrencies = {stone.get(), wood.get()};
    GiveStats();
    StartPlaying();  // the stack loads the planet's resources
    stack->GiveCurrency(stone.get(), 5);
    stack->GiveCurrency(wood.get(), 3);
    int32_t moneyBefore = stack->GetCurrencyCount(money.get());
    std::vector<std::pair<double, int32_t>> sales;  // game time, money after the sale
    engine::Subscription s = stack->onSoftCurrencyChanged.Subscribe(
        [&] { sales.emplace_back(engine::Time::TimeAsDouble(), stack->GetCurrencyCount(money.get())); });

    // One unit from the ship is a walk of 0.2 seconds. With the sales and the wait before
    // take-off, all of it fits well within the 3 seconds run below.
    m_Player->GetTransform()->SetPosition({0.0f, 0.0f, 17.0f});
    m_Fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    double launchedAt = -1.0;
    engine::Subscription p = FSMManager::onGamePhaseChanged.Subscribe([&](GamePhase, GamePhase _New) {
        if (_New == GamePhase::LAUNCH) launchedAt = engine::Time::TimeAsDouble();
    });
    Seconds(3.0);
    // A sale covers a whole resource, so eight items give two changes of money rather than eight.
    ASSERT_EQ(sales.size(), 2u);
    EXPECT_EQ(sales[0].second, moneyBefore + 10);  // 5 stones at 2
    EXPECT_EQ(sales[1].second, moneyBefore + 22);  // then 3 wood at 4
    EXPECT_NEAR(sales[1].first - sales[0].first, 0.25, 0.02);
    EXPECT_NEAR(launchedAt - sales[1].first, 1.25, 0.02);  // its own wait, then one second
    EXPECT_EQ(m_Fsm->CurrentPhase(), GamePhase::LAUNCH);
    EXPECT_EQ(stack->GetBagCurrencyCount(), 0);
}


TEST_F(PlayerTest, TheAstronautIsACombatParticipantOfTeamZeroForItsWholeLife) {
    // The manager is created after the fixture's own astronaut, which is therefore not in its
    // list. The second one, added afterwards, is the single entry.
    auto* attacks = engine::GameObject::Create("AttackManager")->AddComponent<AttackManager>();
    engine::GameObject* go = engine::GameObject::Create("Second");
    Player* astronaut = nullptr;
    {
        engine::AwakeBatch batch;
        astronaut = go->AddComponent<Player>();
    }
    ASSERT_EQ(attacks->m_Attacks.size(), 1u);
    EXPECT_EQ(attacks->m_Attacks[0]->GetAttackTeam(), 0);
    // The first argument is the team that is asking, and members of that team are passed over.
    // Team 1 finds the astronaut, while team 0 finds nobody.
    EXPECT_EQ(attacks->FindNearestAttack(1, Vector3::Zero(), 100.0f), astronaut);
    EXPECT_EQ(attacks->FindNearestAttack(0, Vector3::Zero(), 100.0f), nullptr);  // its own team
    // No frame runs before the next check, so the astronaut has to leave the list during the
    // destruction itself.
    engine::Object::Destroy(go);
    EXPECT_TRUE(attacks->m_Attacks.empty());
}

}  // namespace
