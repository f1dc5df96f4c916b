// One frame of the astronaut in play: a stack of 200 carried items, 50 zones it stands in,
// a walkable ground and a living area of circles, against the engine's empty frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/SideBySide.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/ObjectRegistry.h"
#include "engine/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/physics/SphereCollider.h"
#include "framework/Flow/FSMManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/ITrigger.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/player/UpgradeData.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/CircleManager.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

// Builds one small playable scene and then times nothing but runtime.Step on it. The constructor
// of AstronautScene does the whole setup in a fixed order: ground and currencies, the managers and
// the level, the astronaut, the change to the GAME phase, and last the load of upgrades, carried
// items and zone contacts. AstronautFrame steps that scene and afterwards checks that the load is
// still there. EmptyFrame gives the baseline, and main pairs the two by their benchmark names.
constexpr int c_Items = 200;
constexpr int c_Contacts = 50;

namespace {

// Its callbacks are empty, so a contact costs only what the player's own handling of it costs.
struct Zone : engine::Behaviour, ITrigger {
    bool IsActive() override { return true; }
    void OnEnter() override {}
    void OnStopInside() override {}
    void OnExit() override {}
    bool IsSafeZone() override { return false; }
};

struct AstronautScene {
    // Declared first: the runtime exists before the constructor creates objects in it, and it is
    // destroyed last, after the data owned by the members below.
    engine::Runtime runtime;
    std::unique_ptr<engine::NavMeshData> ground = std::make_unique<engine::NavMeshData>();
    // The scene owns the currencies and upgrades. The components get raw pointers to them, so
    // these must stay alive for as long as frames are stepped.
    std::unique_ptr<CurrencyData> money, tickets, wood, stone;
    std::unique_ptr<UpgradeData> speed, life;
    Player* player = nullptr;

    AstronautScene() {
        // Tunables answer their defaults, as after a first remote update with nothing in it.
        Nuvio::Sdk::Foundation::ThreadInfo::Init();
        RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate();
        ground->AddRectangle(engine::Vector3::Zero(), {60.0f, 60.0f});
        engine::NavMesh::AddNavMeshData(ground.get());
        money = Currency("Money", false);
        money->m_IsSoftCurrency = true;
        tickets = Currency("RVTicket", false);
        tickets->m_IsHardCurrency = true;
        wood = Currency("Wood", true);
        stone = Currency("Stone", true);
        auto* fsm = engine::GameObject::Create("FSMManager")->AddComponent<FSMManager>();
        engine::GameObject::Create("CircleManager")->AddComponent<CircleManager>();
        auto* level = engine::GameObject::Create("Level")->AddComponent<Level>();
        level->m_LevelCurrencies = {wood.get(), stone.get()};
        // The circles stand in a row along x, at 0, 8, 16, 24, 32 and 40, and each is initialised
        // before its Refresh.
        for (int i = 0; i < 6; ++i) {
            auto* circle = engine::GameObject::Create("Bubble_" + std::to_string(i))->AddComponent<Circle>();
            circle->GetTransform()->SetPosition({8.0f * static_cast<float>(i), 0.0f, 0.0f});
            circle->Init(false, false);
            circle->Refresh(6.0f);
        }
        PlayerStack* stack = nullptr;
        {
            // The inner braces close the batch right after the last field is set, so the stack's
            // data and the player's stack are in place by then, and well before the first Step.
            engine::AwakeBatch batch;
            engine::GameObject* astronaut = engine::GameObject::Create("Astronaut");
            stack = astronaut->AddComponent<PlayerStack>();
            stack->m_MoneyData = money.get();
            stack->m_RVTicketData = tickets.get();
            // Room for more than the 200 items handed over below, so capacity does not cut the
            // stack short.
            stack->m_MaxCapacity = 500;
            player = astronaut->AddComponent<Player>();
            player->m_Stack = stack;
        }
        // The new components get one frame before any phase change reaches them. The phase then
        // passes through LOADING on its way to GAME.
        runtime.Step(1.0 / 60.0);
        fsm->ChangePhase(GamePhase::LOADING);
        fsm->ChangePhase(GamePhase::GAME);
        speed = Upgrade("Speed");
        life = Upgrade("Life");
        player->OnUpgrade(speed.get(), 0, 4.0f, true);
        player->OnUpgrade(life.get(), 0, 100.0f, true);
        // Half the items are wood and half stone, 100 each. Keep c_Items even: with 201 the
        // integer division gives 100 and 100, while the report in main would still say 201.
        stack->GiveCurrency(wood.get(), c_Items / 2);
        stack->GiveCurrency(stone.get(), c_Items / 2);
        int32_t triggerLayer = engine::LayerMask::NameToLayer("Trigger");
        for (int i = 0; i < c_Contacts; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Zone_" + std::to_string(i));
            go->SetLayer(triggerLayer);
            auto* collider = go->AddComponent<engine::SphereCollider>();
            collider->SetIsTrigger(true);
            collider->SetRadius(1.0f);
            go->AddComponent<Zone>();
            // The contact is reported by a direct call, without waiting for physics to find the
            // overlap. The Zone is added first, because the player is handed only the collider and
            // the object has to be complete by then.
            player->OnTriggerEnter(collider);
        }
        // One more frame takes in the fresh items and contacts, so that this one-off work stays
        // out of the timed loop.
        runtime.Step(1.0 / 60.0);
    }
    // Uses the same text as name and save key. The caller sets the soft or hard currency flags
    // afterwards; only wood and stone are made with the bag flag.
    static std::unique_ptr<CurrencyData> Currency(const std::string& _Key, bool _InBag) {
        auto data = std::make_unique<CurrencyData>();
        data->SetName(_Key);
        data->m_SaveKey = _Key;
        data->m_IsInBag = _InBag;
        return data;
    }
    static std::unique_ptr<UpgradeData> Upgrade(const std::string& _Key) {
        auto data = std::make_unique<UpgradeData>();
        data->m_SaveKey = _Key;
        return data;
    }
};

}  // namespace

// The scene is built before the loop, so setup is not timed. The library may call this function
// several times while it looks for a good iteration count, and each call starts from a new scene.
static void AstronautFrame(benchmark::State& state) {
    AstronautScene scene;
    for (auto _ : state) scene.runtime.Step(1.0 / 60.0);
    // A player that dropped contacts along the way would have had cheaper frames, so such a result
    // is marked as an error instead of being reported as a time.
    if (scene.player->m_Triggers.size() != static_cast<size_t>(c_Contacts)) state.SkipWithError("contacts were lost");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AstronautFrame)->Unit(benchmark::kMicrosecond);

static void EmptyFrame(benchmark::State& state) {
    // The baseline runs with a count of 1, not with the scene's number of objects, so the ratio
    // covers everything the scene adds and not the player alone.
    benchsupport::RunEmptyFrames(state, 1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // The two names must match the registered benchmarks. The callback gets their times in that
    // order, and its text says us because both are registered in microseconds.
    return benchsupport::RunSideBySide(argc, argv,
                                       {{"AstronautFrame", "EmptyFrame", "astronaut frame / empty frame",
                                         [](double a, double e) {
                                             return benchsupport::Format("(%.2f us vs %.2f us; %d items, %d contacts)",
                                                                         a, e, c_Items, c_Contacts);
                                         }}});
}
