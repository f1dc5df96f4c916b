/*
 * Runs the mission steps met by gaining or delivering something: carrying a resource, taking a
 * first unit, picking one item, stocking food, earning money. Each Begin calls the base, fills and
 * shows the panel, then either finishes at once or subscribes to the events that move its
 * objective. The callbacks rewrite the text or call End, which drops the subscriptions, takes back
 * the guiding or hints and hands over to EndLogic. Depending on the kind, progress is read live
 * from the player or the save, or counted in the step from the moment it begins.
 */
#include "gameplay/missions/GoalStep_Collect.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/CurrencyZone_Pickable.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/FoodDepot.h"
#include "gameplay/world/GenerateCurrency.h"
#include "gameplay/world/HUB.h"
#include "ui/GoalView.h"
#include "ui/Views/DeskView.h"
#include "ui/Views/ProgressionView.h"

namespace {

// Without a text manager the key itself is returned, so the panel still has something to show.
std::string Text(LocaManager* _Loca, const std::string& _Key) { return _Loca ? _Loca->GetText(_Key) : _Key; }

PlayerStack* StackOf(Player* _Player) { return _Player ? _Player->m_Stack.Get() : nullptr; }

// Room for at least `_Missing` more units (always with unlimited stacking).
bool HasRoomFor(Player* _Player, int32_t _Missing) {
    // No player or no stack counts as room, so a step that cannot measure the bag keeps its normal
    // text.
    const PlayerStack* stack = StackOf(_Player);
    if (!stack || stack->IsInfiniteStacking()) return true;
    return stack->GetSpaceLeft() >= _Missing;
}

void EnableSellHint(ProgressionView* _View, bool _Enable) {
    if (_View) _View->EnableSellTuto(_Enable, false);
}

// The normal text when the bag has room for what is missing, else the text that asks to
// sell first; the HUD's sell hint shows exactly when the bag has no room.
std::string BagAwareWording(bool _HasSpace, LocaManager* _Loca, ProgressionView* _Hud, const std::string& _Key,
                            const std::string& _SellKey) {
    // The hint is set on or off at each call, so calling this again after a stack change is enough
    // to clear a hint lit earlier.
    EnableSellHint(_Hud, !_HasSpace);
    return Text(_Loca, _HasSpace ? _Key : _SellKey);
}

// The panel's text on the step's sprite sheet (the sheet left as it is when the step has none).
void WriteWording(GoalView* _View, const std::string& _SpriteAtlas, const std::string& _Wording) {
    // The view is used unchecked here: callers must have tested it.
    if (!_SpriteAtlas.empty()) _View->SetSpriteAssets(_SpriteAtlas);
    _View->SetWording(_Wording);
}

// The panel shown with its resources-needed container off.
void ShowWithoutNeeds(GoalView* _View) {
    if (!_View) return;
    // Switched off before Show, so the panel does not appear with need lines that an earlier step
    // may have left on.
    _View->ChangeRessourcesNeededContainerEnableState(false);
    _View->Show();
}

// `_OnChanged` on every change of the astronaut's stack (nothing without a stack).
engine::Subscription FollowStack(Player* _Player, std::function<void()> _OnChanged) {
    PlayerStack* stack = StackOf(_Player);
    // Without a stack the caller stores an empty Subscription and gets no callbacks. End and
    // OnDestroy still unsubscribe it, so doing that on an empty one must stay harmless.
    return stack ? stack->onCurrencyChanged.Subscribe(std::move(_OnChanged)) : engine::Subscription();
}

// A step without the element it follows is a content error: it is logged and the step
// completes, so that the chain of missions goes on.
void MissingElement(const GoalStep* _Step, const char* _What) {
    // This only writes the log. The caller must still call End or EndLogic and return, or the step
    // would stay open.
    engine::ContentLog::Error("[GoalStep] " + _Step->GetGameObject()->Name() + " has no " + _What + ": skipped");
}

std::string SaveKeyOf(const CurrencyData* _Data) { return _Data ? _Data->m_SaveKey : std::string(); }

// A pan of no duration would cut the camera there and back in one frame: a content error.
void CheckPanDuration(const GoalStep* _Step) {
    // Nothing is corrected here: the duration stays as it was set. A step that skips its pan is
    // exempt.
    if (_Step->m_SkipPanCam || _Step->m_PanDuration > 0.0f) return;
    engine::ContentLog::Error("[GoalStep] " + _Step->GetGameObject()->Name() +
                              " pans with no duration: the camera cuts to its target");
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Carry an amount of a resource
// ---------------------------------------------------------------------------------------

void GoalStep_CollectCurrency::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_CurrencyData", m_CurrencyData);
    _Visitor.Field("m_TargetTr", m_TargetTr);
    _Visitor.Field("m_Amount", m_Amount);
    _Visitor.Field("m_DisplayGoalOnly", m_DisplayGoalOnly);
    _Visitor.Field("m_SellLocaKey", m_SellLocaKey);
}

// The base goes first because it caches m_LocaManager, which the text lookup needs.
void GoalStep_CollectCurrency::Awake() {
    GoalStep::Awake();
    m_CurrentWording = Text(m_LocaManager.Get(), m_LocaKey);
}

int32_t GoalStep_CollectCurrency::Count() const {
    Player* player = m_Player.Get();
    // Read from the player at each call and not kept as a counter, so units that leave the bag
    // lower the progress again.
    return player ? player->GetCurrencyCount(m_CurrencyData.Get()) : 0;
}

// Only what is still missing has to fit: with 10 wanted and 4 carried, 6 free places are enough
// and 5 are not. Once the amount is reached the difference is 0 or less, so even an exactly full
// bag passes.
bool GoalStep_CollectCurrency::HasEnoughBagSpace() const { return HasRoomFor(m_Player.Get(), m_Amount - Count()); }

void GoalStep_CollectCurrency::DisplayText(int32_t _Value) {
    GoalView* view = m_GoalView.Get();
    if (!view) return;
    WriteWording(view, m_SpriteAtlas, m_CurrentWording);
    // The order of these calls matters: for 3 of 10 the view receives 3, then 10. A goal-only step
    // sends just the 10.
    if (!m_DisplayGoalOnly) view->SetWordingValue(_Value);
    view->SetWordingValue(m_Amount);
    view->SetWordingIcon(SaveKeyOf(m_CurrencyData.Get()));
}

void GoalStep_CollectCurrency::Begin() {
    GoalStep::Begin();
    if (!m_CurrencyData) MissingElement(this, "resource");
    const int32_t count = Count();
    m_CurrentWording = Text(m_LocaManager.Get(), m_LocaKey);
    // A full bag matters only while units are missing; a step already met keeps its normal text.
    if (count < m_Amount && !HasEnoughBagSpace()) {
        EnableSellHint(m_ProgressionView.Get(), true);
        m_CurrentWording = Text(m_LocaManager.Get(), m_SellLocaKey);
    }
    DisplayText(count);
    ShowWithoutNeeds(m_GoalView.Get());
    // The panel is filled and shown before this test, so a step met from the start still goes into
    // validation with its text in place. The hint is cleared because a step without a resource may
    // have lit it just above.
    if (!m_CurrencyData || count >= m_Amount) {
        EnableSellHint(m_ProgressionView.Get(), false);
        EndLogic();
        return;
    }
    StepNotInstantSkipped();
    m_StackChanged = FollowStack(m_Player.Get(), [this] { OnCurrencyChanged(); });
    GuideToTarget();
}

void GoalStep_CollectCurrency::OnCurrencyChanged() {
    const int32_t count = Count();
    const bool hasSpace = HasEnoughBagSpace();
    // The count alone decides, whatever space is left. Below the amount the step goes on and the
    // text follows the count both ways: falling from 8 to 5 of 10 shows 5.
    if (count >= m_Amount) {
        if (hasSpace) {
            m_CurrentWording = Text(m_LocaManager.Get(), m_LocaKey);
            DisplayText(count);
        }
        End();
        return;
    }
    m_CurrentWording = BagAwareWording(hasSpace, m_LocaManager.Get(), m_ProgressionView.Get(), m_LocaKey, m_SellLocaKey);
    DisplayText(count);
}

void GoalStep_CollectCurrency::End() {
    // Dropped before EndLogic: a reward that changes the stack would otherwise come back through
    // OnCurrencyChanged and end the step a second time.
    m_StackChanged.Unsubscribe();
    StopGuiding();
    EnableSellHint(m_ProgressionView.Get(), false);
    EndLogic();
}

void GoalStep_CollectCurrency::OnDestroy() {
    // A step destroyed midway has not gone through End, and the listener captured this object:
    // left in place, it could be called after the step is gone.
    m_StackChanged.Unsubscribe();
    GoalStep::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// First unit from an extractor
// ---------------------------------------------------------------------------------------

void GoalStep_CollectFromExtractor::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_Extractor", m_Extractor);
    _Visitor.Field("m_SellLocaKey", m_SellLocaKey);
}

void GoalStep_CollectFromExtractor::Awake() {
    GoalStep::Awake();
    m_CurrentWording = Text(m_LocaManager.Get(), m_LocaKey);
}

engine::Transform* GoalStep_CollectFromExtractor::GetTargetTransform() const {
    GenerateCurrency* extractor = m_Extractor.Get();
    return extractor ? extractor->GetTransform() : nullptr;
}

void GoalStep_CollectFromExtractor::RefreshText() {
    // One free place is enough: the step asks for a single unit.
    m_CurrentWording = BagAwareWording(HasRoomFor(m_Player.Get(), 1), m_LocaManager.Get(), m_ProgressionView.Get(),
                                       m_LocaKey, m_SellLocaKey);
    // The wording and the HUD hint are already up to date at this point; a missing panel only
    // skips the rest.
    GoalView* view = m_GoalView.Get();
    if (!view) return;
    WriteWording(view, m_SpriteAtlas, m_CurrentWording);
    const GenerateCurrency* extractor = m_Extractor.Get();
    view->SetWordingIcon(SaveKeyOf(extractor ? extractor->m_CurrencyData.Get() : nullptr));
}

void GoalStep_CollectFromExtractor::Begin() {
    // This kind always pans to its extractor.
    m_SkipPanCam = false;
    GoalStep::Begin();
    RefreshText();
    ShowWithoutNeeds(m_GoalView.Get());
    GenerateCurrency* extractor = m_Extractor.Get();
    if (!extractor) {
        MissingElement(this, "extractor");
        // End and not EndLogic alone, because RefreshText may have lit the sell hint and End puts
        // it out.
        End();
        return;
    }
    // The first pick completes the step, so no count is kept and units already carried do not
    // matter. The stack listener below only keeps the text and the hint in line with the bag.
    m_Picked = extractor->onPickCurrency.Subscribe([this] { End(); });
    m_StackChanged = FollowStack(m_Player.Get(), [this] { RefreshText(); });
    GuideToTarget();
}

void GoalStep_CollectFromExtractor::End() {
    m_Picked.Unsubscribe();
    m_StackChanged.Unsubscribe();
    StopGuiding();
    EnableSellHint(m_ProgressionView.Get(), false);
    EndLogic();
}

void GoalStep_CollectFromExtractor::OnDestroy() {
    m_Picked.Unsubscribe();
    m_StackChanged.Unsubscribe();
    GoalStep::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// First unit from the HUB
// ---------------------------------------------------------------------------------------

void GoalStep_CollectFromHUB::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    // The HUB is not listed among the fields: Begin finds it through its singleton.
    _Visitor.Field("m_SellLocaKey", m_SellLocaKey);
}

void GoalStep_CollectFromHUB::Awake() {
    GoalStep::Awake();
    m_CurrentWording = Text(m_LocaManager.Get(), m_LocaKey);
}

engine::Transform* GoalStep_CollectFromHUB::GetTargetTransform() const {
    HUB* hub = m_HUB.Get();
    // Null until Begin has fetched the HUB, so the target can be asked for only after that.
    return hub ? hub->GetTransform() : nullptr;
}

void GoalStep_CollectFromHUB::RefreshText() {
    // One free place is enough: the step asks for a single unit.
    m_CurrentWording = BagAwareWording(HasRoomFor(m_Player.Get(), 1), m_LocaManager.Get(), m_ProgressionView.Get(),
                                       m_LocaKey, m_SellLocaKey);
    // Only the wording is written: this kind sets no sprite sheet, value or icon of its own.
    if (GoalView* view = m_GoalView.Get()) view->SetWording(m_CurrentWording);
}

void GoalStep_CollectFromHUB::Begin() {
    GoalStep::Begin();
    m_HUB = SingletonMB<HUB>::Instance();
    RefreshText();
    ShowWithoutNeeds(m_GoalView.Get());
    HUB* hub = m_HUB.Get();
    if (!hub) {
        MissingElement(this, "HUB");
        End();
        return;
    }
    m_Collected = hub->onCurrencyCollected.Subscribe([this] { End(); });
    m_StackChanged = FollowStack(m_Player.Get(), [this] { RefreshText(); });
    // No fog hole over the HUB.
    m_FogClearZonePrefab = engine::TemplateRef<FogClearZone>();
    // Comes after the template is emptied, since guiding is what opens the fog hole.
    GuideToTarget();
}

void GoalStep_CollectFromHUB::End() {
    m_Collected.Unsubscribe();
    m_StackChanged.Unsubscribe();
    StopGuiding();
    EnableSellHint(m_ProgressionView.Get(), false);
    EndLogic();
}

void GoalStep_CollectFromHUB::OnDestroy() {
    m_Collected.Unsubscribe();
    m_StackChanged.Unsubscribe();
    GoalStep::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// One particular item
// ---------------------------------------------------------------------------------------

void GoalStep_CollectUniqueCurrency::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_TargetCurrency", m_TargetCurrency);
}

engine::Transform* GoalStep_CollectUniqueCurrency::GetTargetTransform() const {
    Currency* item = m_TargetCurrency.Get();
    return item ? item->GetTransform() : nullptr;
}

void GoalStep_CollectUniqueCurrency::Begin() {
    // Overrides the designer's setting, so this kind pans to its item even when the pan was
    // switched off.
    m_SkipPanCam = false;
    GoalStep::Begin();
    Currency* item = m_TargetCurrency.Get();
    if (GoalView* view = m_GoalView.Get()) {
        view->ChangeRessourcesNeededContainerEnableState(false);
        m_CurrentWording = Text(m_LocaManager.Get(), m_LocaKey);
        WriteWording(view, m_SpriteAtlas, m_CurrentWording);
        // A single item reads as 0, then 1. The values are not written again, because collecting
        // the item ends the step.
        view->SetWordingValue(0);
        view->SetWordingValue(1);
        view->SetWordingIcon(SaveKeyOf(item ? item->m_CurrencyData.Get() : nullptr));
        view->Show();
    }
    // An item picked up (and destroyed) before the step began is gone from the level.
    if (!item || item->IsCollected()) {
        // No content error is logged, since an empty reference is also what an item collected
        // earlier leaves behind.
        EndLogic();
        return;
    }
    StepNotInstantSkipped();
    m_Collected = item->onCollected.Subscribe([this](Currency* _Item) { OnCollected(_Item); });
    GuideToTarget();
}

void GoalStep_CollectUniqueCurrency::OnCollected(Currency* _Item) {
    // The event hands over the item that was collected; another one leaves the step waiting.
    if (_Item != m_TargetCurrency.Get()) return;
    End();
}

void GoalStep_CollectUniqueCurrency::End() {
    m_Collected.Unsubscribe();
    StopGuiding();
    EndLogic();
}

void GoalStep_CollectUniqueCurrency::OnDestroy() {
    m_Collected.Unsubscribe();
    GoalStep::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Food delivered to the depot
// ---------------------------------------------------------------------------------------

void GoalStep_DropFoodAtFoodDepot::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_Amount", m_Amount);
}

engine::Transform* GoalStep_DropFoodAtFoodDepot::GetTargetTransform() const {
    FoodDepot* depot = m_FoodDepot.Get();
    return depot ? depot->GetTransform() : nullptr;
}

void GoalStep_DropFoodAtFoodDepot::WriteText() {
    GoalView* view = m_GoalView.Get();
    if (!view) return;
    m_CurrentWording = Text(m_LocaManager.Get(), m_LocaKey);
    view->SetWording(m_CurrentWording);
    // Only the goal is sent to the panel; m_AmountDropped stays internal to the step.
    view->SetWordingValue(m_Amount);
    // The icon of the depot's first accepted food.
    const FoodDepot* depot = m_FoodDepot.Get();
    // The test for an empty list must stay ahead of front(), which is undefined on an empty
    // container. Without an accepted food the view's icon is left alone.
    if (depot && !depot->m_CurrencyTypeAccepted.empty())
        view->SetWordingIcon(SaveKeyOf(depot->m_CurrencyTypeAccepted.front().m_CurrencyData.Get()));
}

void GoalStep_DropFoodAtFoodDepot::Begin() {
    GoalStep::Begin();
    // Fetched before WriteText, which takes its icon from the depot.
    m_FoodDepot = SingletonMB<FoodDepot>::Instance();
    m_AmountDropped = 0;
    WriteText();
    ShowWithoutNeeds(m_GoalView.Get());
    FoodDepot* depot = m_FoodDepot.Get();
    if (!depot) MissingElement(this, "food depot");
    // The stock counts only for this first test. With 5 asked, a depot holding 5 completes the
    // step at once, while one holding 3 still needs 5 additions, because m_AmountDropped starts at
    // 0 and goes up by one per event.
    if (!depot || depot->FoodQuantityStocked() >= m_Amount) {
        EndLogic();
        return;
    }
    StepNotInstantSkipped();
    m_FoodAdded = depot->onFoodAdded.Subscribe([this] { OnFoodAdded(); });
    m_FogClearZonePrefab = engine::TemplateRef<FogClearZone>();
    GuideToTarget();
}

void GoalStep_DropFoodAtFoodDepot::OnFoodAdded() {
    ++m_AmountDropped;
    WriteText();
    if (m_AmountDropped >= m_Amount) End();
}

void GoalStep_DropFoodAtFoodDepot::End() {
    // Dropped first, so that food added during the validation cannot call End again.
    m_FoodAdded.Unsubscribe();
    StopGuiding();
    EndLogic();
}

void GoalStep_DropFoodAtFoodDepot::OnDestroy() {
    m_FoodAdded.Unsubscribe();
    GoalStep::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Money earned by selling
// ---------------------------------------------------------------------------------------

void GoalStep_SellResources::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_MoneyData", m_MoneyData);
    _Visitor.Field("m_MoneyGoal", m_MoneyGoal);
}

void GoalStep_SellResources::Awake() {
    GoalStep::Awake();
    m_CurrentWording = Text(m_LocaManager.Get(), m_LocaKey);
}

int32_t GoalStep_SellResources::Money() const {
    const CurrencyData* money = m_MoneyData.Get();
    SaveManager* save = m_SaveManager.Get();
    // A missing resource or save reads as a balance of 0, so a positive goal then counts as not
    // reached.
    if (!money || !save) return 0;
    return save->GetCurrency(money->m_SaveKey, money->m_IsSoftCurrency, money->m_IsHardCurrency);
}

void GoalStep_SellResources::WriteText(int32_t _Money) {
    GoalView* view = m_GoalView.Get();
    if (!view) return;
    m_CurrentWording = Text(m_LocaManager.Get(), m_LocaKey);
    WriteWording(view, m_SpriteAtlas, m_CurrentWording);
    view->SetWordingValue(_Money);
    view->SetWordingValue(m_MoneyGoal);
    view->SetWordingIcon(SaveKeyOf(m_MoneyData.Get()));
}

void GoalStep_SellResources::Begin() {
    GoalStep::Begin();
    const int32_t money = Money();
    WriteText(money);
    ShowWithoutNeeds(m_GoalView.Get());
    if (!m_MoneyData) MissingElement(this, "money resource");
    if (!m_MoneyData || money >= m_MoneyGoal) {
        EndLogic();
        return;
    }
    StepNotInstantSkipped();
    // This kind has no target to guide to: the HUD hint and the desk's sell arrow do the pointing.
    // End therefore switches off these two and does not call StopGuiding.
    EnableSellHint(m_ProgressionView.Get(), true);
    m_DeskView = DeskView::Instance();
    if (DeskView* desk = m_DeskView.Get()) desk->EnableSellArrow(true);
    // The stack's change only gives the moment to look; the amount itself is read from the save.
    m_StackChanged = FollowStack(m_Player.Get(), [this] { OnCurrencyChanged(); });
}

void GoalStep_SellResources::OnCurrencyChanged() {
    const int32_t money = Money();
    WriteText(money);
    // The whole balance is compared, not what was earned since Begin: with a goal of 100 and 80
    // already owned, 20 more are enough, and spending in between moves the goal away again.
    if (money >= m_MoneyGoal) End();
}

void GoalStep_SellResources::End() {
    m_StackChanged.Unsubscribe();
    EnableSellHint(m_ProgressionView.Get(), false);
    if (DeskView* desk = m_DeskView.Get()) desk->EnableSellArrow(false);
    EndLogic();
}

void GoalStep_SellResources::OnDestroy() {
    m_StackChanged.Unsubscribe();
    GoalStep::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Items picked from a worker house's grid
// ---------------------------------------------------------------------------------------

void GoalStep_CollectFromWorkerHouse::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_CurrencyData", m_CurrencyData);
    _Visitor.Field("m_WorkerHouse", m_WorkerHouse);
    _Visitor.Field("m_SellLocaKey", m_SellLocaKey);
    _Visitor.Field("m_Amount", m_Amount);
}

void GoalStep_CollectFromWorkerHouse::Awake() {
    GoalStep::Awake();
    m_CurrentWording = Text(m_LocaManager.Get(), m_LocaKey);
    // This kind always pans.
    m_SkipPanCam = false;
    // Checked after the flag is forced to false; before that, a designer's skip setting would hide
    // a missing duration.
    CheckPanDuration(this);
}

CurrencyData* GoalStep_CollectFromWorkerHouse::GetCurrencyData() const {
    // The resource set on the step wins; the type of the grid is used only when none is set.
    if (m_CurrencyData) return m_CurrencyData.Get();
    const CurrencyZone_Pickable* zone = m_WorkerHouse.Get();
    return zone ? zone->m_CurrencyType.Get() : nullptr;
}

engine::Transform* GoalStep_CollectFromWorkerHouse::GetTargetTransform() const {
    CurrencyZone_Pickable* zone = m_WorkerHouse.Get();
    return zone ? zone->GetTransform() : nullptr;
}

bool GoalStep_CollectFromWorkerHouse::HasEnoughBagSpace() const {
    // Measured on picks, not on units carried: with 5 asked and 2 picked, 3 free places are
    // needed, whatever the bag already holds of that resource.
    return HasRoomFor(m_Player.Get(), m_Amount - m_AmountPicked);
}

void GoalStep_CollectFromWorkerHouse::RefreshText() {
    m_CurrentWording =
        BagAwareWording(HasEnoughBagSpace(), m_LocaManager.Get(), m_ProgressionView.Get(), m_LocaKey, m_SellLocaKey);
    GoalView* view = m_GoalView.Get();
    if (!view) return;
    WriteWording(view, m_SpriteAtlas, m_CurrentWording);
    view->SetWordingValue(m_AmountPicked);
    view->SetWordingValue(m_Amount);
    view->SetWordingIcon(SaveKeyOf(GetCurrencyData()));
}

void GoalStep_CollectFromWorkerHouse::Begin() {
    // This kind always pans to its grid.
    m_SkipPanCam = false;
    GoalStep::Begin();
    // Counted from 0: the step needs exactly its amount of picks.
    m_AmountPicked = 0;
    RefreshText();
    ShowWithoutNeeds(m_GoalView.Get());
    CurrencyZone_Pickable* zone = m_WorkerHouse.Get();
    // Without the amount test, a step asking for 0 would still wait for a first pick before it
    // could end. The log names whichever of the two is missing, the grid first.
    if (!zone || m_Amount <= 0) {
        MissingElement(this, zone ? "amount to pick up" : "worker house grid");
        End();
        return;
    }
    // The two listeners have separate duties: picks move the counter, while stack changes only
    // refresh the text and the hint, for example when a sale frees places.
    m_Picked = zone->onPickCurrency.Subscribe([this] { OnPickCurrency(); });
    m_StackChanged = FollowStack(m_Player.Get(), [this] { RefreshText(); });
    GuideToTarget();
}

void GoalStep_CollectFromWorkerHouse::OnPickCurrency() {
    ++m_AmountPicked;
    // Written after the counter goes up and before End, so the panel shows the last pick, 5 and 5,
    // when validation starts.
    RefreshText();
    if (m_AmountPicked >= m_Amount) End();
}

void GoalStep_CollectFromWorkerHouse::End() {
    // Both listeners go before EndLogic, so a pick or a stack change during validation neither
    // counts on nor lights the sell hint again.
    m_Picked.Unsubscribe();
    m_StackChanged.Unsubscribe();
    StopGuiding();
    EnableSellHint(m_ProgressionView.Get(), false);
    EndLogic();
}

void GoalStep_CollectFromWorkerHouse::OnDestroy() {
    m_Picked.Unsubscribe();
    m_StackChanged.Unsubscribe();
    GoalStep::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_CollectCurrency)
OUTPOST_REGISTER_COMPONENT(GoalStep_CollectFromExtractor)
OUTPOST_REGISTER_COMPONENT(GoalStep_CollectFromHUB)
OUTPOST_REGISTER_COMPONENT(GoalStep_CollectUniqueCurrency)
OUTPOST_REGISTER_COMPONENT(GoalStep_DropFoodAtFoodDepot)
OUTPOST_REGISTER_COMPONENT(GoalStep_SellResources)
OUTPOST_REGISTER_COMPONENT(GoalStep_CollectFromWorkerHouse)
