#include "support/game/GameSceneFixture.h"

#include <nlohmann/json.hpp>

#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ContentLog.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "flow/GameManager.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Flow/FlowRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "flow/Services/ServicesRegistration.h"
#include "platform/store/ScriptablePurchaseStore.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"

namespace outpost::gametest {

void GameSceneTest::SetUp() {
    GameTest::SetUp();
    RegisterGameFlow();
    RegisterLocalisationSoundAndDeviceServices();
    engine::Resources::UnloadAll();
    engine::Content::ResetRoot();
    engine::ContentLog::ResetErrorCount();
    // The phone's store answers only when a test lets it (CompleteInitialize): until then the
    // shop stays closed and no offer pop-up interrupts a test about something else.
    m_PurchaseStore = std::make_shared<platform::ScriptablePurchaseStore>();
    m_PurchaseStore->SetInitializeOutcome(platform::ScriptablePurchaseStore::InitializeOutcome::Manual);
    platform::PurchaseStore::SetInstance(m_PurchaseStore);
    m_PhaseRecorder = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { m_Phases.push_back(std::string(ToString(_Old)) + "->" + ToString(_New)); });
}

void GameSceneTest::TearDown() {
    m_PhaseRecorder.Unsubscribe();
    m_Runtime.reset();
    engine::Resources::UnloadAll();
    platform::PurchaseStore::SetInstance(nullptr);
    m_PurchaseStore.reset();
    GameTest::TearDown();
}

void GameSceneTest::LoadGameScene() { ASSERT_TRUE(engine::SceneManager::LoadScene("Game")); }

bool GameSceneTest::RunUntilPhase(GamePhase _Phase, int32_t _MaxFrames) {
    for (int32_t i = 0; i < _MaxFrames; ++i) {
        if (Fsm() && Phase() == _Phase) return true;
        Rt().Step(1.0 / 60.0);
        Pump();
    }
    return Fsm() && Phase() == _Phase;
}

bool GameSceneTest::RunUntil(const std::function<bool()>& _Condition, double _MaxSeconds) {
    for (int i = 0; i < static_cast<int>(_MaxSeconds * 60.0); ++i) {
        if (_Condition()) return true;
        RunFrames(1);
    }
    return _Condition();
}

CurrencyData* GameSceneTest::Data(const std::string& _Name) {
    return engine::Resources::Load<CurrencyData>("Currencies/" + _Name);
}

PlayerStack* GameSceneTest::Equip(Player* _Player, int32_t _Capacity) {
    engine::GameObject* astronaut = _Player->GetGameObject();
    if (!astronaut->GetComponent<engine::SphereCollider>()) {
        astronaut->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        astronaut->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    }
    _Player->m_Speed = 5.0f;
    _Player->m_LifeBase = _Player->m_Life = 100.0f;
    PlayerStack* stack = nullptr;
    {
        engine::AwakeBatch batch;
        stack = engine::GameObject::Create("Stack", astronaut->GetTransform())->AddComponent<PlayerStack>();
        stack->m_MoneyData = Data("Money");
        stack->m_RVTicketData = Data("RVTicket");
        stack->m_MaxCapacity = _Capacity;
        stack->m_AnimDuration = 0.1f;
    }
    stack->m_CurrentLevel = Game()->GetLevel();
    stack->LoadStack();
    _Player->m_Stack = stack;
    return stack;
}

void GameSceneTest::RunFrames(int32_t _Frames, double _FrameTime) {
    for (int32_t i = 0; i < _Frames; ++i) {
        Rt().Step(_FrameTime);
        Pump();
    }
}

void GameSceneTest::RemoteReady(const std::string& _GeneralGroupJson) {
    RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate(nlohmann::json::parse(_GeneralGroupJson));
}

FSMManager* GameSceneTest::Fsm() { return SingletonMB<FSMManager>::Instance(); }
GameManager* GameSceneTest::Game() { return SingletonMB<GameManager>::Instance(); }
SaveManager* GameSceneTest::Save() { return SingletonMB<SaveManager>::Instance(); }
GamePhase GameSceneTest::Phase() const { return Fsm()->CurrentPhase(); }

}  // namespace outpost::gametest
