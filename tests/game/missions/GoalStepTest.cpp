/*
 * Drives a chain of goal steps from end to end and reads the result back from the current step,
 * the panel texts, the save and the recorded progression events. A test builds a level, sets
 * conditions, rewards or saved goals, then calls CheckGoals, which starts the chain; Complete on
 * the running step ends it and lets the next one begin. Turning PULSING_VFX_MISSIONS_UI off makes
 * that hand-over happen inside Complete, while tests that leave it alone have to run frames.
 * Level, steps, panel and save are fixture members shared by the helpers, so the set-up has to be
 * finished before CheckGoals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "gameplay/missions/GoalCondition.h"
#include "gameplay/missions/GoalReward.h"
#include "gameplay/missions/GoalUnlockCondition.h"
#include "gameplay/world/Revivable.h"
#include "game/missions/MissionFixture.h"
#include "ui/Views/DeskView.h"

namespace {

using outpost::missiontest::MissionTest;
using outpost::missiontest::TestStep;

class GoalStepTest : public MissionTest {};

// The level has three steps, yet the panel reads "1 of 1" and then "2 of 2": both places in the
// text take the number of the current mission, and neither takes the length of the chain.
TEST_F(GoalStepTest, EachStepBeginsWhenThePreviousEndsAndIsSavedAndNumbered) {
    Tunables({{"PULSING_VFX_MISSIONS_UI", false}});
    MakeLevel(3);
    m_Level->CheckGoals();
    EXPECT_EQ(Current(), "Step1");
    EXPECT_TRUE(m_Panel->IsVisible());
    EXPECT_EQ(m_Panel->m_MissionLvl->GetText(), "Mission 1 of 1");  // every "%v"
    EXPECT_EQ(m_Panel->m_GoalText->GetText(), "Step1 text");
    EXPECT_EQ(Progression(), Texts{"start 1"});

    m_Steps[0]->Complete();  // without the animation the next step begins in the same call
    EXPECT_TRUE(m_Save->IsGoalReached("Step1"));
    EXPECT_EQ(Current(), "Step2");
    EXPECT_EQ(m_Panel->m_MissionLvl->GetText(), "Mission 2 of 2");
    m_Steps[1]->Complete();
    m_Steps[1]->Complete();  // an objective that fires twice ends the step once
    m_Steps[2]->Complete();
    // Three steps give exactly three start and end pairs. The repeated Complete on Step2 adds no
    // second "end" and does not disturb Step3, which is already running by then.
    EXPECT_EQ(Progression(), (Texts{"start 1", "end", "start 2", "end", "start 3", "end"}));
    EXPECT_EQ(Current(), "Step3");  // every step reached: the last one stays current
    for (TestStep* step : m_Steps) EXPECT_EQ(step->m_Begun, 1);
    // Checking again once the chain is exhausted must not restart the last step, although it is
    // still the current one.
    m_Level->CheckGoals();
    EXPECT_EQ(m_Steps[2]->m_Begun, 1);
}

// Step1 is in the save before the first check, so it never begins and sends no event. Step2 finds
// its objective already met and goes through its whole life inside CheckGoals. Numbers are given
// to steps that begin, not to places in the list: Step2 gets "start 1" and Step3 gets "start 2".
TEST_F(GoalStepTest, AReloadSkipsTheReachedStepsAndAnInstantStepStillStartsEndsAndIsSaved) {
    Tunables({{"PULSING_VFX_MISSIONS_UI", false}});
    MakeLevel(3);
    m_Save->ReachGoal("Step1");
    m_Steps[1]->m_AlreadyMet = true;
    // This event has to stay silent for a step that is over at once, so the counter is expected to
    // remain 0.
    int notInstant = 0;
    engine::Subscription skipped = m_Steps[1]->onStepNotInstantSkipped.Subscribe([&notInstant](GoalStep*) { ++notInstant; });
    m_Level->CheckGoals();
    EXPECT_EQ(m_Steps[0]->m_Begun, 0);
    EXPECT_TRUE(m_Save->IsGoalReached("Step2"));
    EXPECT_EQ(notInstant, 0);
    EXPECT_EQ(Current(), "Step3");
    // The index counts from 0 and includes the skipped step, so 2 is the third step even though
    // its mission number is 2.
    EXPECT_EQ(m_Level->GetCurrentGoalIndex(), 2);
    EXPECT_EQ(Progression(), (Texts{"start 1", "end", "start 2"}));
}

TEST_F(GoalStepTest, TheValidationAnimationEndsTheStepAndALostPanelNeverStallsTheChain) {
    struct Case {
        const char* name;  // also the steps' names, so that each case has a fresh save
        int hideAfterFrames;  // -1: never hidden; 0: hidden before the objective
    };
    // The cases cover the panel staying visible, going away during the animation and being gone
    // before it starts. In each of them the chain has to reach the second step and save the first.
    for (const Case& c : {Case{"Shown", -1}, Case{"HiddenWhileValidating", 5}, Case{"HiddenBefore", 0}}) {
        SCOPED_TRACE(c.name);
        // The steps and level of the previous round go before new ones are built. The pointers are
        // cleared as well, so that the next round cannot destroy the same steps twice. In the
        // first round there is nothing to remove.
        for (TestStep* step : m_Steps) engine::Object::Destroy(step->GetGameObject());
        m_Steps.clear();
        if (m_Level) engine::Object::Destroy(m_Level->GetGameObject());
        Frames(1);
        const std::string prefix = c.name;
        MakeLevel(2, prefix);
        m_Level->CheckGoals();
        Frames(10);  // the panel's fade-in
        // A hide whose fade-out ended switches the panel's object off.
        if (c.hideAfterFrames == 0) m_Panel->GetGameObject()->SetActive(false);
        m_Steps[0]->Complete();
        // The step stops counting as started as soon as it completes, even while the hand-over to
        // the next one is still pending.
        EXPECT_FALSE(m_Steps[0]->IsStarted());
        if (c.hideAfterFrames > 0) {
            Frames(c.hideAfterFrames);
            m_Panel->GetGameObject()->SetActive(false);
        }
        // 0.5 s of animation and 0.5 s of delay at most.
        for (int i = 0; i < 90 && Current() != prefix + "2"; ++i) Frames(1);
        // The wait above gives up after 90 frames, 1.5 s at 60 frames a second, so a stalled chain
        // fails here instead of hanging the run.
        EXPECT_EQ(Current(), prefix + "2");
        EXPECT_TRUE(m_Save->IsGoalReached(prefix + "1"));
    }
}

TEST_F(GoalStepTest, WithTheAnimationTheNextStepWaitsForIt) {
    MakeLevel(2);
    m_Level->CheckGoals();
    Frames(10);
    m_Steps[0]->Complete();
    EXPECT_TRUE(m_Panel->IsValidating());
    Frames(30);  // half-way
    // Both the move to Step2 and the save entry of Step1 wait for the end of the animation. A save
    // read at this point still has Step1 open.
    EXPECT_EQ(Current(), "Step1");
    EXPECT_FALSE(m_Save->IsGoalReached("Step1"));
    for (int i = 0; i < 60 && Current() != "Step2"; ++i) Frames(1);
    EXPECT_EQ(Current(), "Step2");
}

TEST_F(GoalStepTest, ARevivedConditionBeginsTheStepOnlyOnARevivalForGood) {
    Tunables({{"PULSING_VFX_MISSIONS_UI", false}});
    MakeLevel(1);
    auto* element = engine::GameObject::Create("Element")->AddComponent<Revivable>();
    auto* condition = m_Steps[0]->GetGameObject()->AddComponent<GoalCondition_Revived>();
    condition->m_Revivable = element;
    // The conditions have to be in place before CheckGoals, which is where the step first looks at
    // them.
    m_Steps[0]->m_BeginConditions = {condition};
    m_Level->CheckGoals();
    EXPECT_EQ(m_Steps[0]->m_Begun, 0);
    element->ReviveTemporary(true, true);  // the astronaut's own circle: not for good
    element->ReviveTemporary(false, true);
    EXPECT_EQ(m_Steps[0]->m_Begun, 0);
    // A step that waits for its conditions is silent: "start" is sent when it begins, not when the
    // chain arrives at it.
    EXPECT_TRUE(Progression().empty());
    element->Revive(true);
    EXPECT_EQ(m_Steps[0]->m_Begun, 1);
    // A second revival of the same element must not begin a running step again.
    element->Revive(true);
    EXPECT_EQ(m_Steps[0]->m_Begun, 1);

    // Already revived: it begins within CheckBegin.
    auto* other = AddStep("Other");
    auto* again = other->GetGameObject()->AddComponent<GoalCondition_Revived>();
    again->m_Revivable = element;
    other->m_BeginConditions = {again};
    other->CheckBegin();
    EXPECT_EQ(other->m_Begun, 1);
}

// An empty entry of the list is passed over: the step begins once the others validate, in
// whatever order, and a list of empty entries only begins it at once.
TEST_F(GoalStepTest, AnEmptyBeginConditionIsPassedOverAndTheOthersStillBeginTheStep) {
    Tunables({{"PULSING_VFX_MISSIONS_UI", false}});
    MakeLevel(1);
    auto* first = engine::GameObject::Create("First")->AddComponent<Revivable>();
    auto* second = engine::GameObject::Create("Second")->AddComponent<Revivable>();
    auto* a = m_Steps[0]->GetGameObject()->AddComponent<GoalCondition_Revived>();
    a->m_Revivable = first;
    auto* b = m_Steps[0]->GetGameObject()->AddComponent<GoalCondition_Revived>();
    b->m_Revivable = second;
    // The empty entry comes first, so a walk through the list that stopped there would never get
    // to the two real conditions.
    m_Steps[0]->m_BeginConditions = {engine::Ref<GoalCondition>(), a, b};
    m_Level->CheckGoals();
    // The conditions are combined with "and": one revival out of two leaves the step waiting.
    first->Revive(true);
    EXPECT_EQ(m_Steps[0]->m_Begun, 0);
    second->Revive(true);
    EXPECT_EQ(m_Steps[0]->m_Begun, 1);
    EXPECT_EQ(Current(), "Step1");

    auto* other = AddStep("Other");
    other->m_BeginConditions = {engine::Ref<GoalCondition>(), engine::Ref<GoalCondition>()};
    other->CheckBegin();
    EXPECT_EQ(other->m_Begun, 1);
}

TEST_F(GoalStepTest, WithClaimOnTheStepEndsOnlyAtTheTapInTheRewardState) {
    Tunables({{"PULSING_VFX_MISSIONS_UI", false}, {"CLAIM_REWARD_ON_OFF", true}});
    MakeLevel(2);
    auto* reward = m_Steps[0]->GetGameObject()->AddComponent<GoalReward_Resources>();
    reward->m_Amount = 7;
    m_Steps[0]->m_Reward = reward;
    m_Level->CheckGoals();
    EXPECT_TRUE(m_Panel->m_RewardContainer->ActiveSelf());
    EXPECT_EQ(m_Panel->m_RewardCount->GetText(), "7");
    // With a reward to claim, Complete only brings the panel into the reward state. The step stays
    // current until the button is pressed, and that press starts Step2.
    m_Steps[0]->Complete();
    EXPECT_TRUE(m_Panel->IsInGetRewardState());
    EXPECT_EQ(Current(), "Step1");
    m_Panel->CanReplayPanCam(false);  // a claim does not need the replay
    m_Panel->OnGoalButton();
    EXPECT_FALSE(m_Panel->IsInGetRewardState());
    EXPECT_EQ(Current(), "Step2");
    EXPECT_FALSE(m_Panel->m_RewardContainer->ActiveSelf());  // Step2 has no reward
}

TEST_F(GoalStepTest, TheFirstStepThatIsNoTutorialEndsTheTutorial) {
    Tunables({{"PULSING_VFX_MISSIONS_UI", false}});
    MakeLevel(2);
    m_Steps[0]->m_IsTuto = true;
    m_Steps[1]->m_AlreadyMet = true;
    int calls = 0;
    // The port is static and outlives this test, while the lambda refers to a local counter and to
    // the fixture. It therefore has to be cleared at the end, or a later call would reach dead
    // objects.
    GoalStep::s_Ports.SetTutoDone = [&calls, this] {
        ++calls;
        m_Save->SetTutoDone(true);
    };
    m_Level->CheckGoals();
    EXPECT_FALSE(m_Save->IsTutoDone());
    // Step1 is a tutorial step and leaves the flag alone. Its end begins Step2, which is not one,
    // so the flag is set within this call.
    m_Steps[0]->Complete();
    EXPECT_TRUE(m_Save->IsTutoDone());  // also when that step completes at once
    EXPECT_EQ(calls, 1);
    GoalStep::s_Ports.SetTutoDone = nullptr;
}

TEST_F(GoalStepTest, APanAskedForWhileTheDeskIsOpenPlaysWhenItClosesKeepingTheLast) {
    MakeLevel(1);
    m_Level->CheckGoals();
    TestStep* step = m_Steps[0];
    engine::Transform* a = engine::GameObject::Create("A")->GetTransform();
    engine::Transform* b = engine::GameObject::Create("B")->GetTransform();
    std::vector<bool> transitions;
    engine::Subscription listen =
        step->onStepTransition.Subscribe([&transitions](GoalStep*, bool _On) { transitions.push_back(_On); });
    int ended = 0;
    // The desk is only announced as open through the view's static event; no desk has to be built.
    View<DeskView>::OnShow.Invoke();
    // Both requests arrive while the desk is open, so neither plays. The second overwrites the
    // first, which the pending delay of 2 instead of 1 shows.
    step->PlayPanCamera(a, b, 1.0f, 1.0f, 1.0f, [&ended] { ended = 1; });
    step->PlayPanCamera(b, a, 2.0f, 1.0f, 1.0f, [&ended] { ended = 2; });
    EXPECT_TRUE(transitions.empty());
    EXPECT_EQ(step->m_PendingPanStartDelay, 2.0f);
    View<DeskView>::OnHide.Invoke();
    // No camera in this scene: the kept pan is played and over at once.
    EXPECT_EQ(transitions, std::vector<bool>{true});
    // The value 2 comes from the second request's callback, and the single transition shows that
    // only one pan was played.
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(step->m_IsPendingPanCam);
    EXPECT_FALSE(m_Panel->CanPlayPanCam());
}

TEST_F(GoalStepTest, TheGateOpensOnlyWhileItsStepRunsAndCallsBackOnceAtItsStart) {
    Tunables({{"PULSING_VFX_MISSIONS_UI", false}});
    MakeLevel(2);
    auto* gate = engine::GameObject::Create("Machine")->AddComponent<GoalUnlockCondition>();
    gate->SetGoal(m_Steps[1]);
    int opened = 0;
    // The callbacks add different amounts so that the total tells which ran: 10 for the first
    // alone, 11 for both, 1 for the second alone.
    gate->RegisterUnlockCallback([&opened] { opened += 10; });
    gate->RegisterUnlockCallback([&opened] { ++opened; });  // replaces the first
    m_Level->CheckGoals();
    EXPECT_FALSE(gate->CanUnlock());
    m_Steps[0]->Complete();
    EXPECT_TRUE(gate->CanUnlock());
    EXPECT_EQ(opened, 1);
    // Step2 is the last step and stays current after its end, so the gate has to depend on the
    // step running and not just on it being current.
    m_Steps[1]->Complete();
    EXPECT_FALSE(gate->CanUnlock());
    EXPECT_EQ(opened, 1);
}

}  // namespace
