/*
 * Runs the step in which the player picks up items that burst from an asteroid at a marked spot.
 * Begin writes the text, ends at once when the spot or bubble is absent or the bubble is already
 * inflated, and otherwise sets up the guides and its subscriptions. A routine holds the fall and
 * the camera back until the desk is hidden. The spot's counts go into m_AmountPicked, which
 * RefreshText reads together with the bag's free space, and reaching m_Amount leads to End.
 */
#include "gameplay/missions/GoalStep_CollectFromAsteroid.h"

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/TypeRegistration.h"
#include "framework/Localisation/LocaManager.h"
#include "gameplay/missions/GoalArrow.h"
#include "gameplay/missions/GoalCurrencySpot.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/BubbleSpot.h"
#include "ui/GoalView.h"
#include "ui/Views/DeskView.h"
#include "ui/Views/ProgressionView.h"

void GoalStep_CollectFromAsteroid::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_CurrencyData", m_CurrencyData);
    _Visitor.Field("m_AsteroidSpot", m_AsteroidSpot);
    _Visitor.Field("m_BubbleSpot", m_BubbleSpot);
    _Visitor.Field("m_Amount", m_Amount);
    _Visitor.Field("m_DisplayGoalOnly", m_DisplayGoalOnly);
    _Visitor.Field("m_SellLocaKey", m_SellLocaKey);
}

void GoalStep_CollectFromAsteroid::Awake() {
    GoalStep::Awake();
    // Without a localisation manager the raw key stands in for the text.
    m_CurrentWording = m_LocaManager ? m_LocaManager->GetText(m_LocaKey) : m_LocaKey;
}

engine::Transform* GoalStep_CollectFromAsteroid::GetTargetTransform() const {
    GoalCurrencySpot* spot = m_AsteroidSpot.Get();
    return spot ? spot->GetTransform() : nullptr;
}

// A scene with no DeskView counts as hidden, so the asteroid does not wait for a screen that is
// not there.
bool GoalStep_CollectFromAsteroid::IsDeskHidden() const {
    const DeskView* desk = SingletonMB<DeskView>::Instance();
    return !desk || !desk->IsVisible();
}

void GoalStep_CollectFromAsteroid::RefreshText() {
    Player* player = m_Player.Get();
    const PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
    // Only the items still missing need room: with an amount of 10 and 4 picked, 5 free places are
    // too few for the remaining 6, so the sell text is chosen. No stack, or infinite stacking,
    // counts as enough space.
    const bool hasSpace = !stack || stack->IsInfiniteStacking() || stack->GetSpaceLeft() >= m_Amount - m_AmountPicked;
    if (ProgressionView* hud = m_ProgressionView.Get()) hud->EnableSellTuto(!hasSpace, false);
    const std::string& key = hasSpace ? m_LocaKey : m_SellLocaKey;
    m_CurrentWording = m_LocaManager ? m_LocaManager->GetText(key) : key;
    GoalView* view = m_GoalView.Get();
    if (!view) return;
    if (!m_SpriteAtlas.empty()) view->SetSpriteAssets(m_SpriteAtlas);
    view->SetWording(m_CurrentWording);
    // The values are handed over in the order the text shows them, picked before amount, so these
    // two calls must not be swapped.
    if (!m_DisplayGoalOnly) view->SetWordingValue(m_AmountPicked);
    view->SetWordingValue(m_Amount);
    const CurrencyData* resource = m_CurrencyData.Get();
    view->SetWordingIcon(resource ? resource->m_SaveKey : std::string());
}

void GoalStep_CollectFromAsteroid::Begin() {
    GoalStep::Begin();
    // This call may already switch the sell hint on when the bag is too full, which is why both
    // early exits below switch it off again before ending.
    RefreshText();
    if (GoalView* view = m_GoalView.Get()) {
        view->ChangeRessourcesNeededContainerEnableState(false);
        view->Show();
    }
    GoalCurrencySpot* spot = m_AsteroidSpot.Get();
    BubbleSpot* bubble = m_BubbleSpot.Get();
    // Without its spot or its bubble the step cannot be played: a content error, skipped so
    // that the chain of missions goes on.
    if (!spot || !bubble) {
        engine::ContentLog::Error("[GoalStep] " + GetGameObject()->Name() + " has no " +
                                  (spot ? "bubble" : "asteroid spot") + ": skipped");
        if (ProgressionView* hud = m_ProgressionView.Get()) hud->EnableSellTuto(false, false);
        EndLogic();
        return;
    }
    if (bubble->IsInflated()) {
        if (ProgressionView* hud = m_ProgressionView.Get()) hud->EnableSellTuto(false, false);
        EndLogic();
        return;
    }
    // Reached only past both early exits, when the step is really going to be played.
    StepNotInstantSkipped();
    // The asteroid falls, and the camera shows it, once the desk screen is closed; the
    // arrow and the fog hole are there at once.
    m_Fall = StartRoutine(FallWhenDeskHidden());
    engine::Transform* target = spot->GetTransform();
    EnablePlayerTutoArrow(true, target);
    if (m_GoalArrowPrefab)
        m_GoalArrow = engine::Instantiate(m_GoalArrowPrefab, target->Position(), engine::Quaternion::Identity());
    // The lambdas capture this as a raw pointer, so each subscription is kept in a member that
    // Unsubscribe can drop before the step goes away.
    m_Collected = spot->onCurrencyCollected.Subscribe([this](int32_t _Count) { OnCurrencyCollected(_Count); });
    if (GoalView* view = m_GoalView.Get())
        m_ReplayPan = view->onReplayPanCamera.Subscribe([this](bool _Replay) { PlayCamera(_Replay); });
    Player* player = m_Player.Get();
    // Selling or picking up anything changes the free space, so the text and the sell hint are
    // worked out again on each change of the stack.
    if (PlayerStack* stack = player ? player->m_Stack.Get() : nullptr)
        m_StackChanged = stack->onCurrencyChanged.Subscribe([this] { RefreshText(); });
    if (m_FogClearZonePrefab)
        CreateFogClearZone(m_FogClearZonePrefab, target->Position(), m_FogClearZoneRadius, m_FogClearZoneThickness);
}

engine::Routine GoalStep_CollectFromAsteroid::FallWhenDeskHidden() {
    co_await engine::WaitUntil(this, &GoalStep_CollectFromAsteroid::IsDeskHidden);
    // The spot is looked up again because the wait can last many frames, during which it may have
    // gone.
    if (GoalCurrencySpot* spot = m_AsteroidSpot.Get()) spot->GenerateCurrency();
    PlayCamera(false);
}

void GoalStep_CollectFromAsteroid::OnCurrencyCollected(int32_t _Count) {
    // The spot reports a running total, not an increment, so it is assigned: reports of 3 and then
    // 5 leave 5 here, not 8.
    m_AmountPicked = _Count;
    RefreshText();
    if (_Count >= m_Amount) End();
}

void GoalStep_CollectFromAsteroid::Unsubscribe() {
    m_Collected.Unsubscribe();
    m_StackChanged.Unsubscribe();
    m_ReplayPan.Unsubscribe();
}

// Unsubscribing comes first so that a later stack change cannot call RefreshText and bring the
// sell hint back after it is switched off.
void GoalStep_CollectFromAsteroid::End() {
    Unsubscribe();
    StopGuiding();
    if (ProgressionView* hud = m_ProgressionView.Get()) hud->EnableSellTuto(false, false);
    EndLogic();
}

void GoalStep_CollectFromAsteroid::OnDestroy() {
    Unsubscribe();
    GoalStep::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_CollectFromAsteroid)
