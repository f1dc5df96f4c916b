/*
 * Shared base for tests of machines that produce or consume resources. SetUp builds the save, the
 * remote values and the wallet, then loads the four currencies that the helpers and derived tests
 * use. The Make helpers build progressions, levels and loose items in code, and Frames then moves
 * game time forward so that their effects can be checked.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/Save/SaveManager.h"
#include "game/player/PlayerTestSupport.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/LevelUpgradeData.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/game/GameTestFixture.h"

namespace production {

// One step of a machine's progression: its values and the price of reaching it.
struct StepSpec {
    std::vector<std::pair<LevelUpgrade, float>> values;
    // Charged in gold, since MakeProgression sets m_Gold as the currency of each step.
    int32_t price = 0;
};

// A game test with a save store, a wallet, the build's resources and machine progressions
// made in code.
class ProductionTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Save = CreateSaveManager();
        m_Save->SaveToPlayerCache("Level", 2);
        StartRemote(nlohmann::json::object());
        m_Wallet = playertest::CreateWallet();
        m_Wood = engine::Resources::Load<CurrencyData>("Currencies/Wood");
        m_Gold = engine::Resources::Load<CurrencyData>("Currencies/Gold");
        m_Stone = engine::Resources::Load<CurrencyData>("Currencies/Stone");
        m_Food = engine::Resources::Load<CurrencyData>("Currencies/Food");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a missing
        // currency.
        ASSERT_NE(m_Wood, nullptr);
        ASSERT_NE(m_Gold, nullptr);
        ASSERT_NE(m_Stone, nullptr);
        ASSERT_NE(m_Food, nullptr);
    }

    static void StartRemote(nlohmann::json _Values) {
        // Written into the local copy after the caller's values, so it replaces an entry of the
        // same name and leaves the caller's object unchanged. The argument must be a JSON object
        // or null.
        _Values["ADAPTATIVE_MONET_ENABLED"] = false;
        RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate(_Values);
    }

    // Turns the rows into steps in the given order. Call it after SetUp, because the prices refer
    // to m_Gold. The fixture keeps ownership, and the returned pointer stays valid when further
    // progressions are added.
    LevelUpgradeData* MakeProgression(const std::string& _SaveKey, const std::vector<StepSpec>& _Steps,
                                      bool _UnlockedAtStart) {
        auto data = std::make_unique<LevelUpgradeData>();
        data->SetName(_SaveKey);
        data->m_SaveKey = _SaveKey;
        data->m_UnlockedAtStart = _UnlockedAtStart;
        for (const StepSpec& row : _Steps) {
            LevelUpgradeData::Step step;
            for (auto [kind, value] : row.values) step.m_Values.push_back({kind, value});
            step.m_Need.m_Data = m_Gold;
            step.m_Need.m_Amount = row.price;
            data->m_Steps.push_back(step);
        }
        m_Progressions.push_back(std::move(data));
        return m_Progressions.back().get();
    }

    // The level object with the planet's resources, as the HUB reads them.
    Level* MakeLevel(std::vector<CurrencyData*> _Currencies) {
        engine::AwakeBatch batch;
        auto* level = engine::GameObject::Create("Planet")->AddComponent<Level>();
        for (CurrencyData* data : _Currencies) level->m_LevelCurrencies.emplace_back(data);
        return level;
    }

    // A loose item of a resource, as a giver hands it over.
    Currency* MakeItem(CurrencyData* _Data) {
        auto* item = engine::GameObject::Create("Item")->AddComponent<Currency>();
        item->m_CurrencyData = _Data;
        item->SetPassive();
        return item;
    }

    // Counts item objects, not the amounts they carry, and matches by the address of the data.
    static int32_t CountItems(const CurrencyData* _Data) {
        int32_t count = 0;
        for (Currency* item : engine::Object::FindObjectsOfType<Currency>(true))
            if (item->m_CurrencyData.Get() == _Data) ++count;
        return count;
    }

    void Frames(double _Seconds, double _Step = 0.02) {
        // The small slack keeps rounding in the summed clock from causing an extra step. A time
        // that is no multiple of the step is rounded up: 0.05 s at 0.02 runs three steps. Zero
        // seconds runs none.
        double end = engine::Time::TimeAsDouble() + _Seconds - 1e-9;
        while (engine::Time::TimeAsDouble() < end) Rt().Step(_Step);
    }

    SaveManager* m_Save = nullptr;
    playertest::TestWallet* m_Wallet = nullptr;
    CurrencyData* m_Wood = nullptr;
    CurrencyData* m_Gold = nullptr;
    CurrencyData* m_Stone = nullptr;
    CurrencyData* m_Food = nullptr;
    std::vector<std::unique_ptr<LevelUpgradeData>> m_Progressions;
};

}  // namespace production
