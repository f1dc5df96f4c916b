/*
 * Builds, runs and dismantles a full game scene for play tests, on top of the save store, clock
 * and runtime of the base fixture. SetUp wires the flow, services, content and a purchase store
 * held back from initialising; StartPlanet then delivers the remote values, loads the scene and
 * steps frames until GAME. Each frame is a runtime step followed by Pump. Restart reuses the
 * remote values StartPlanet kept, and TearDown checks the log once the runtime is gone.
 */
#include "support/game/GameSceneFixture.h"

#include <nlohmann/json.hpp>

#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/rendering/Screen.h"
#include "engine/ObjectRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ContentLog.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "platform/save/SaveValue.h"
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
    // StartPlanet and Restart expect a count of zero, so errors left by an earlier test must not
    // carry over.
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
    // Unsubscribed before the runtime goes, so phase changes during shutdown stay out of m_Phases.
    m_PhaseRecorder.Unsubscribe();
    m_Runtime.reset();
    engine::Resources::UnloadAll();
    // Checked after the runtime is destroyed, so warnings and errors logged during shutdown count
    // too, and before the expectations are cleared, since they still have to cover those lines.
    CheckNoUnexpectedLog();
    m_ExpectedLogs.clear();
    platform::PurchaseStore::SetInstance(nullptr);
    m_PurchaseStore.reset();
    if (m_PhoneScreen) engine::Screen::ResetSettings();
    m_PhoneScreen = false;
    GameTest::TearDown();
}

std::shared_ptr<engine::ScriptedInput> GameSceneTest::PhoneTouches() {
    engine::Screen::SetResolution(1080, 1920);
    m_PhoneScreen = true;
    return engine::ScriptedInput::Install();
}

void GameSceneTest::ExpectLog(engine::LogType _Type, std::string _Text) {
    m_ExpectedLogs.push_back({_Type, std::move(_Text)});
}

void GameSceneTest::CheckNoUnexpectedLog() {
    const std::vector<engine::LogEntry> entries = m_WholeLog.Entries();
    // Starts where the previous check stopped: with 5 lines checked and 8 now captured, only
    // indices 5 to 7 are examined.
    for (size_t i = m_CheckedLogLines; i < entries.size(); ++i) {
        const engine::LogEntry& entry = entries[i];
        if (entry.type == engine::LogType::Log) continue;
        bool expected = false;
        // A match does not use up an expectation, so one ExpectLog covers any number of lines of
        // its type containing its text.
        for (const ExpectedLog& expectation : m_ExpectedLogs)
            if (expectation.type == entry.type && entry.message.find(expectation.text) != std::string::npos) {
                expected = true;
                break;
            }
        if (!expected)
            ADD_FAILURE() << "Unexpected " << engine::ToString(entry.type) << " line: " << entry.message;
    }
    m_CheckedLogLines = entries.size();
}

void GameSceneTest::LoadGameScene() { ASSERT_TRUE(engine::SceneManager::LoadScene("Game")); }

bool GameSceneTest::RunUntilPhase(GamePhase _Phase, int32_t _MaxFrames) {
    for (int32_t i = 0; i < _MaxFrames; ++i) {
        // Fsm() is tested first because Phase() dereferences it, and there may be no FSMManager
        // until the scene has loaded.
        if (Fsm() && Phase() == _Phase) return true;
        Rt().Step(1.0 / 60.0);
        Pump();
    }
    return Fsm() && Phase() == _Phase;
}

bool GameSceneTest::RunUntil(const std::function<bool()>& _Condition, double _MaxSeconds) {
    // The frame count is truncated: 2.5 seconds allow 150 frames, while 0.01 seconds allow none
    // and leave just the final look at the condition.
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
        // Holds back the stack's Awake until the block ends, when its data, capacity and animation
        // time are already set; LoadStack runs after that.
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

std::string GameSceneTest::PlanetTunables(const std::string& _ExtraJson) {
    nlohmann::json values{{"ADAPTATIVE_MONET_ENABLED", false}, {"RESSOURCE_NEED_MULTIPLIER_ROUNDED", 1.0}};
    // Extra keys win over the defaults: passing {"RESSOURCE_NEED_MULTIPLIER_ROUNDED": 2.0}
    // replaces the 1.0 and leaves ADAPTATIVE_MONET_ENABLED false.
    values.update(nlohmann::json::parse(_ExtraJson));
    return values.dump();
}

void GameSceneTest::StartPlanet(int32_t _Planet, const std::string& _Remote) {
    m_Remote = _Remote;
    RemoteReady(m_Remote);
    // Written before the scene loads so that the game finds it at start-up; planet 1 writes
    // nothing here and runs on the save as it is.
    if (_Planet != 1) Store().Save("Level", platform::SaveValue(_Planet), SaveManager::c_PlayerFile);
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 600));
    ASSERT_EQ(Game()->GetLevel()->GetGameObject()->Name(), "Planet" + std::to_string(_Planet));
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    m_Player = SingletonMB<Player>::Instance();
    ASSERT_NE(m_Player, nullptr);
    m_Stack = m_Player->m_Stack.Get();
}

void GameSceneTest::Restart() {
    ASSERT_NE(Save(), nullptr);
    // Order matters: the files must reach the disk before NewStore, whose empty cache can only be
    // filled from them.
    Save()->StoreCachedFiles();
    NewStore();
    RemoteReady(m_Remote);
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 600));
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    m_Player = SingletonMB<Player>::Instance();
    ASSERT_NE(m_Player, nullptr);
    m_Stack = m_Player->m_Stack.Get();
}

void GameSceneTest::MoveTo(engine::Vector3 _Position) {
    m_Player->ChangeState(Player::State::RUN);
    // A 1 ms frame lets the RUN state take effect before the position jumps; the two 1/60 s frames
    // afterwards let the game react at the new place.
    RunFrames(1, 0.001);
    m_Player->GetTransform()->SetPosition(_Position);
    RunFrames(2);
}

FSMManager* GameSceneTest::Fsm() { return SingletonMB<FSMManager>::Instance(); }
GameManager* GameSceneTest::Game() { return SingletonMB<GameManager>::Instance(); }
SaveManager* GameSceneTest::Save() { return SingletonMB<SaveManager>::Instance(); }
GamePhase GameSceneTest::Phase() const { return Fsm()->CurrentPhase(); }

}  // namespace outpost::gametest
