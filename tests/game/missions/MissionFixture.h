/*
 * Builds the common scene for mission tests: a save manager, a tracker, a goal panel wired by hand
 * and, on request, a level whose chain consists of steps that finish on command. SetUp creates the
 * managers and the panel, while the level stays null until MakeLevel runs or a derived fixture
 * assigns its own. MakeLevel stores each new step both in the level's chain and in m_Steps, so a
 * test can complete a step by its index and then read the level's choice through Current. Frames
 * advances time in fixed steps, and Progression turns recorded analytics into short strings for
 * one comparison.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/GraphicRaycaster.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/Level.h"
#include "gameplay/missions/TrackerManager.h"
#include "sdk/foundation/Orbix/Analytics.h"
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsCore.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/game/GameTestFixture.h"
#include "ui/GoalView.h"

namespace outpost::missiontest {

// A step kind for tests: shows the panel with its text, and its objective is met when the
// test says so (at once when m_AlreadyMet is set).
class TestStep : public GoalStep {
public:
    bool m_AlreadyMet = false;
    int m_Begun = 0;
    void Begin() override {
        GoalStep::Begin();
        ++m_Begun;
        ShowPanel(false);
        // An already met step ends inside Begin and returns before StepNotInstantSkipped, so
        // listeners waiting for a step that is really played hear nothing from it.
        if (m_AlreadyMet) {
            EndLogic();
            return;
        }
        StepNotInstantSkipped();
    }
    void Complete() { EndLogic(); }
};

// A save manager, a tracker, the mission panel (with its texts, images and containers) and a
// level "Planet" whose steps the tests add.
class MissionTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m_Save = CreateSaveManager();
        m_Tracker = engine::GameObject::Create("TrackerManager")->AddComponent<TrackerManager>();
        MakePanel();
    }
    void TearDown() override {
        engine::Resources::UnloadAll();
        GameTest::TearDown();
    }
    // A later call in the same test takes effect too, which the storytelling tests use to switch
    // stories off and on again.
    static void Tunables(nlohmann::json _Values) { RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate(std::move(_Values)); }
    void MakePanel() {
        engine::GameObject* root = engine::GameObject::Create("GoalView");
        root->AddComponent<engine::UI::Canvas>();
        root->AddComponent<engine::UI::CanvasGroup>();
        root->AddComponent<engine::UI::GraphicRaycaster>();
        auto child = [root](const std::string& _Name) { return engine::GameObject::Create(_Name, root->GetTransform()); };
        engine::GameObject* container = child("Container");
        engine::GameObject* text = child("Text");
        engine::GameObject* number = child("Number");
        engine::GameObject* resources = child("Resources");
        engine::GameObject* check = child("Checkmark");
        engine::GameObject* magnifier = child("Magnifier");
        engine::GameObject* reward = child("Reward");
        engine::GameObject* rewardGo = child("RewardGO");
        engine::GameObject* claim = child("Claim");
        engine::GameObject* count = child("RewardCount");
        m_Panel = root->AddComponent<GoalView>();
        m_Panel->m_GoalContainer = container;
        m_Panel->m_GoalBackground = container->AddComponent<engine::UI::Image>();
        m_Panel->m_GoalText = text->AddComponent<engine::UI::Text>();
        m_Panel->m_MissionLvl = number->AddComponent<engine::UI::Text>();
        m_Panel->m_MissionLocaKey = "Mission %v of %v";  // no localisation: the key is the text
        // One object plays both roles: it is the single entry of the container list, and its
        // transform is the parent given for the currency lines.
        m_Panel->m_RessourcesNeededContainer = {resources};
        m_Panel->m_RessourcesNeededParent = resources->GetTransform();
        m_Panel->m_CurrencyLinePrefab = engine::Resources::Load<engine::Template>("Templates/UI/CurrencyLine");
        m_Panel->m_CheckmarkTr = check;
        m_Panel->m_MagnifyingGlassGo = magnifier;
        m_Panel->m_RewardContainer = reward;
        m_Panel->m_RewardGO = rewardGo;
        m_Panel->m_RewardClaimText = claim;
        m_Panel->m_RewardCount = count->AddComponent<engine::UI::Text>();
        // At 60 frames a second a fade takes about 6 frames, and the validation and its delay
        // about 30 each.
        m_Panel->m_FadeInDuration = 0.1f;
        m_Panel->m_FadeOutDuration = 0.1f;
        m_Panel->m_ValidationDuration = 0.5f;
        m_Panel->m_ValidationDelay = 0.5f;
    }
    // The level with `_Count` test steps named Step1..StepN under it, in that order.
    Level* MakeLevel(int _Count, const std::string& _Prefix = "Step") {
        // m_Level is set before the loop because AddStep parents each step under it. m_Steps is
        // not cleared, so after a second call the new steps follow the old ones there.
        engine::GameObject* root = engine::GameObject::Create("Planet");
        m_Level = root->AddComponent<Level>();
        for (int i = 1; i <= _Count; ++i) m_Level->m_GoalSteps.emplace_back(AddStep(_Prefix + std::to_string(i)));
        return m_Level;
    }
    // Leaves the level's chain alone: a caller other than MakeLevel must put the step into
    // m_GoalSteps itself. Without a level the step gets no parent.
    TestStep* AddStep(const std::string& _Name) {
        engine::GameObject* go = engine::GameObject::Create(_Name, m_Level ? m_Level->GetTransform() : nullptr);
        auto* step = go->AddComponent<TestStep>();
        step->m_LocaKey = _Name + " text";
        m_Steps.push_back(step);
        return step;
    }
    std::string Current() const {
        GoalStep* step = m_Level ? m_Level->GetCurrentGoal() : nullptr;
        return step ? step->GetGameObject()->Name() : "<none>";
    }
    void Frames(int _Count) {
        for (int i = 0; i < _Count; ++i) Rt().Step(1.0 / 60.0);
    }
    // "start n" and "end" in order.
    static std::vector<std::string> Progression() {
        // Keeps the recorded order and drops events of other names. Level 3 started and then
        // completed gives "start 3", "end"; a level_started event must carry a numeric level_id.
        std::vector<std::string> events;
        for (const auto& e : RavuvEvora::Orbix::Analytics::Core()->Events()) {
            if (e.Name == "level_started")
                events.push_back("start " + std::to_string(e.Data["level_id"].get<int32_t>()));
            else if (e.Name == "level_completed")
                events.push_back("end");
        }
        return events;
    }
    using Texts = std::vector<std::string>;

    // Plain pointers that own nothing: a fixture that destroys the level must assign m_Level anew.
    SaveManager* m_Save = nullptr;
    TrackerManager* m_Tracker = nullptr;
    GoalView* m_Panel = nullptr;
    Level* m_Level = nullptr;
    std::vector<TestStep*> m_Steps;
};

}  // namespace outpost::missiontest
