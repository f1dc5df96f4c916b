#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "game/player/PlayerTestSupport.h"
#include "gameplay/missions/Level.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/CircleManager.h"
#include "gameplay/world/Revivable.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Bonus/BonusManager.h"
#include "platform/culture/DateTime.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/game/FrameworkContent.h"
#include "support/game/GameTestFixture.h"
#include "support/sdk/ScriptedAds.h"

namespace worldtest {

// A planet built in code for the world elements: save (not planet 1, need multiplier 1),
// living-area registry, a level with wood and gold, the tracker and the bonus manager, over
// the test content (circle, gauge and widget templates under "World/").
class WorldElementTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Content = std::make_unique<::gametest::ContentRootScope>();
        m_Wood = playertest::MakeCurrency("Wood");
        m_Gold = playertest::MakeCurrency("Gold");
        BuildScene();
    }
    void TearDown() override {
        Nuvio::Sdk::Testing::ScriptedAds::Uninstall();
        m_Content.reset();
        GameTest::TearDown();
    }

    void BuildScene() {
        m_Save = CreateSaveManager();
        m_Save->SaveToPlayerCache("Level", 2);
        m_Circles = engine::GameObject::Create("CircleManager")->AddComponent<CircleManager>();
        m_Root = engine::GameObject::Create("Planet");
        m_Level = m_Root->AddComponent<Level>();
        m_Level->m_LevelCurrencies = {m_Wood.get(), m_Gold.get()};
        m_Tracker = engine::GameObject::Create("TrackerManager")->AddComponent<TrackerManager>();
        m_Bonus = engine::GameObject::Create("BonusManager")->AddComponent<BonusManager>();
    }

    // Tunables of the first remote update, over the fixture's own.
    static void Remote(nlohmann::json _Values = nlohmann::json::object()) {
        nlohmann::json values{{"ADAPTATIVE_MONET_ENABLED", false}, {"RESSOURCE_NEED_MULTIPLIER_ROUNDED", 1.0}};
        values.update(_Values);
        RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate(values);
    }

    // An advert manager over scripted adverts with a video ready.
    AdManager* CreateAdManager() {
        m_Ads.Install();
        AdManager* ads = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
        ads->m_IsRVAvailable = true;
        return ads;
    }

    // A need spot child of _Parent (hidden until its owner shows it).
    NeedCurrency* MakeNeed(const std::string& _Name, engine::GameObject* _Parent, std::vector<NeedCurrency::Need> _Needs) {
        engine::GameObject* go = engine::GameObject::Create(_Name, _Parent->GetTransform());
        go->GetTransform()->SetLocalPosition({0.0f, 0.0f, 1.0f});
        auto* need = go->AddComponent<NeedCurrency>();
        need->m_Needs = std::move(_Needs);
        return need;
    }

    // Pays the amount into the spot with one item; answers what it counted.
    int32_t Give(NeedCurrency* _Need, CurrencyData* _Data, int32_t _Amount) {
        auto* item = engine::GameObject::Create("Item")->AddComponent<Currency>();
        item->m_CurrencyData = _Data;
        item->m_MoveDuration = 0.1f;
        item->SetPassive();
        return _Need->GiveCurrency(item, _Amount);
    }

    // A plain element at (x, 0, z) to see what the circles reach.
    Revivable* AddElement(const std::string& _Name, float _X, float _Z) {
        engine::GameObject* go = engine::GameObject::Create(_Name, m_Root->GetTransform());
        go->GetTransform()->SetPosition({_X, 0.0f, _Z});
        return go->AddComponent<Revivable>();
    }

    // The level is loaded: the circles revive what they cover.
    static void LevelReady() { FSMManager::onGamePhaseChanged.Invoke(GamePhase::LOADING, GamePhase::GAME); }
    void Frames(int _Count, double _Dt = 1.0 / 60.0) {
        for (int i = 0; i < _Count; ++i) Rt().Step(_Dt);
    }
    void Seconds(double _Seconds) { Frames(static_cast<int>(_Seconds * 60.0 + 0.5)); }
    // Moves the wall clock on (the fixture's clock starts at 2024-03-15 14:05:09 UTC).
    void Later(double _Minutes) {
        m_Now = m_Now.AddMinutes(_Minutes);
        SetWallClock(m_Now);
    }
    // The scene is reloaded from what is on disk, as after a restart.
    void Restart() {
        m_Save->StoreCachedFiles();
        UnloadScene();
        NewStore();
        BuildScene();
    }
    std::vector<std::string> Checkpoints() const {
        std::vector<std::string> out;
        for (const std::string& line : m_Log.Lines(engine::LogType::Log)) {
            size_t at = line.find("Send checkpoint event ");
            if (at != std::string::npos) out.push_back(line.substr(at + 22));
        }
        return out;
    }
    int32_t SavedState(const std::string& _Family, const std::string& _Object) {
        return m_Save->LoadFromCache<int32_t>(_Family + "_" + _Object, -1, m_Save->LevelFileSettings());
    }
    static engine::Template* Template(const std::string& _Path) { return engine::Resources::Load<engine::Template>(_Path); }

    std::unique_ptr<::gametest::ContentRootScope> m_Content;
    std::unique_ptr<CurrencyData> m_Wood;
    std::unique_ptr<CurrencyData> m_Gold;
    SaveManager* m_Save = nullptr;
    CircleManager* m_Circles = nullptr;
    engine::GameObject* m_Root = nullptr;
    Level* m_Level = nullptr;
    TrackerManager* m_Tracker = nullptr;
    BonusManager* m_Bonus = nullptr;
    Nuvio::Sdk::Testing::ScriptedAds m_Ads;
    platform::DateTime m_Now{2024, 3, 15, 14, 5, 9, 0, platform::DateTimeKind::Utc};
};

}  // namespace worldtest
