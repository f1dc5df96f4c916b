#include "app/autoplay/Pilot.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "app/console/GameStory.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/UI/Button.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Text.h"
#include "engine/UI/UIInspector.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Localisation/LocaManager.h"
#include "gameplay/missions/GoalArrow.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "gameplay/world/Converter.h"
#include "gameplay/world/Desk.h"
#include "gameplay/world/GenerateCurrency.h"
#include "gameplay/world/GrindCurrency.h"
#include "gameplay/world/HUB_Worker.h"
#include "gameplay/world/Revivable.h"
#include "gameplay/world/Revivable_Worker.h"
#include "gameplay/world/Revivable_HUBWorkerHouse.h"
#include "platform/ads/MediationPlugin.h"
#include "platform/ads/ScriptableMediationPlugin.h"
#include "platform/store/PurchaseStore.h"
#include "platform/store/ScriptablePurchaseStore.h"
#include "ui/AffectationButton.h"
#include "ui/AffectationUI.h"
#include "ui/CurrencyLine.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/PointerEventData.h"
#include "engine/UI/RaycastResult.h"
#include "ui/Desk/UpgradeButton.h"
#include "ui/GoalView.h"
#include "ui/Views/DeskView.h"
#include "ui/Views/IAPPopUpView.h"
#include "ui/Views/IView.h"
#include "ui/Views/PermaBonusView.h"
#include "ui/Views/PermaChoiceButton.h"
#include "ui/Views/ProgressionView.h"
#include "ui/Views/ShopView.h"
#include "ui/World/IAPButtonUI.h"
#include "ui/World/RVButtonUI.h"
#include "ui/World/TextEffect.h"
#include "gameplay/world/BubbleSpot.h"
#include "ui/World/BubbleSpotTimer.h"
#include "ui/World/WorldTimerWidget.h"
#include "ui/World/WorldBonusUI.h"
#include "ui/World/WorldButtonUI.h"
#include "ui/World/WorldUpgradeUI.h"

namespace outpost::autoplay {

namespace {

using engine::Vector2;
using engine::Vector3;

// The joystick's ring on the HUD's reference screen, and how far a full push drags.
constexpr Vector2 c_Ring{540.0f, 400.0f};
constexpr float c_Push = 200.0f;
// Game seconds between two decisions while nothing calls for one sooner.
constexpr double c_DecisionPeriod = 0.25;
// Game seconds a task may last before the pilot looks again from scratch.
constexpr double c_TaskLimit = 20.0;

float Flat(const Vector3& _A, const Vector3& _B) { return Vector2(_B.x - _A.x, _B.z - _A.z).Magnitude(); }

double Now() { return engine::Time::TimeAsDouble(); }

Player* Astronaut() { return SingletonMB<Player>::Instance(); }

// A screen's view, found by its object's name, when it is showing.
bool ScreenShown(const std::string& _Name) {
    engine::GameObject* object = engine::GameObject::Find(_Name);
    if (!object || !object->ActiveInHierarchy()) return false;
    IView* view = object->GetComponent<IView>();
    return view && view->IsVisible();
}

// What the mission panel says, on one line.
std::string PanelText() {
    GoalView* panel = SingletonMB<GoalView>::Instance();
    if (!panel || !panel->IsVisible() || !panel->m_GoalText) return std::string();
    return outpost::console::GameStory::OneLine(panel->m_GoalText->GetText());
}

bool Contains(const std::string& _Text, const char* _Word) {
    std::string lower = _Text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(_Word) != std::string::npos;
}

// The path of names of a UI object, as a finger's tap names it.
std::string PathOf(engine::GameObject* _Object) {
    std::string path;
    for (engine::Transform* at = _Object->GetTransform(); at; at = at->Parent())
        path = at->GetGameObject()->Name() + (path.empty() ? "" : "/" + path);
    return path;
}

bool Shown(WorldButtonUI* _Button) {
    return _Button->IsVisible() && _Button->GetGameObject()->ActiveInHierarchy() && _Button->m_Button &&
           _Button->m_Button->Interactable() && _Button->m_CanvasGroup && _Button->m_CanvasGroup->Alpha() > 0.99f;
}

bool Active(const engine::Ref<engine::GameObject>& _Object) { return _Object && _Object->ActiveInHierarchy(); }

// A button the finger can press: shown and interactable.
bool Pressable(const engine::Ref<engine::UI::Button>& _Button) {
    return _Button && _Button->GetGameObject()->ActiveInHierarchy() && _Button->Interactable();
}

size_t ConfirmedPurchases() {
    auto store = std::dynamic_pointer_cast<platform::ScriptablePurchaseStore>(platform::PurchaseStore::Instance());
    return store ? store->ConfirmedTransactions().size() : 0;
}

// The text of a UI object's Text, found by its path ("" without one).
std::string TextAt(const std::string& _Path) {
    engine::GameObject* object = engine::UI::UIInspector::FindUI(_Path);
    engine::UI::Text* text = object ? object->GetComponent<engine::UI::Text>() : nullptr;
    return text ? outpost::console::GameStory::OneLine(text->GetText()) : std::string();
}

bool ActiveAt(const std::string& _Path) {
    engine::GameObject* object = engine::UI::UIInspector::FindUI(_Path);
    return object && object->ActiveInHierarchy();
}

size_t RewardedShows() {
    auto plugin = std::dynamic_pointer_cast<platform::ScriptableMediationPlugin>(platform::MediationPlugin::Instance());
    return plugin ? plugin->CountCalls("Show Rewarded") : 0;
}

// The resource of a panel text's inline icon ("Collect 12 Wood" from "<sprite name="Wood">").
bool CollectAsk(const std::string& _Panel, std::string& _Key, int32_t& _Count) {
    if (!Contains(_Panel, "collect") && !Contains(_Panel, "bring")) return false;
    std::string raw;
    if (GoalView* panel = SingletonMB<GoalView>::Instance(); panel && panel->m_GoalText) raw = panel->m_GoalText->GetText();
    const size_t name = raw.find("name=\"");
    if (name == std::string::npos) return false;
    const size_t close = raw.find('"', name + 6);
    _Key = raw.substr(name + 6, close - name - 6);
    _Count = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(raw[i]))) {
            _Count = std::atoi(raw.c_str() + i);
            break;
        }
    }
    return _Count > 0;
}

// An item the astronaut can walk to: not taken, not in a worker's hands (it walks away), not
// shown on a machine.
bool Pickable(Currency* _Item) {
    if (_Item->IsCollected()) return false;
    for (engine::Transform* at = _Item->GetTransform()->Parent(); at; at = at->Parent())
        if (at->GetGameObject()->GetComponent<Revivable_Worker>() || at->GetGameObject()->GetComponent<HUB_Worker>()) return false;
    return true;
}

}  // namespace

Pilot::Pilot(std::shared_ptr<engine::ScriptedInput> _Input, Options _Options)
    : m_Input(std::move(_Input)), m_Options(_Options), m_Random(_Options.seed) {
    m_ShowsSeen = RewardedShows();
    m_PurchasesSeen = ConfirmedPurchases();
}

Pilot::~Pilot() = default;

void Pilot::Print(const std::string& _Line) {
    if (m_Options.out) std::fprintf(m_Options.out, "  t=%.2fs autoplay: %s\n", Now(), _Line.c_str());
}

void Pilot::Frame() {
    if (Done()) return;
    WatchProgress();
    if (Done()) return;
    FSMManager* fsm = SingletonMB<FSMManager>::Instance();
    const GamePhase phase = fsm ? fsm->CurrentPhase() : GamePhase::INITIALIZE;
    const bool playing = phase == GamePhase::GAME || phase == GamePhase::WAITING_TO_LAUNCH;
    Player* player = Astronaut();
    if (!playing || !player) {
        if (m_FingerDown) Release();
        m_Task = Task::None;
        return;
    }
    WatchToolLevel();
    if (!m_Input->Idle()) return;
    if (player->IsBlocked()) {  // a camera pan or a screen holds the astronaut
        if (m_FingerDown) Release();
        if (Now() - m_LastDecision >= c_DecisionPeriod) {
            m_LastDecision = Now();
            HandleScreens();
        }
        return;
    }
    if (m_Task != Task::None) {
        Steer();
        if (m_Task != Task::None && Now() - m_LastDecision < c_DecisionPeriod) return;
    }
    if (Now() - m_LastDecision < c_DecisionPeriod) return;
    m_LastDecision = Now();
    Decide();
}

void Pilot::WatchProgress() {
    FSMManager* fsm = SingletonMB<FSMManager>::Instance();
    const int32_t phase = fsm ? static_cast<int32_t>(fsm->CurrentPhase()) : -1;
    if (phase != m_Phase) {
        if (m_Phase == static_cast<int32_t>(GamePhase::WAITING_TO_LAUNCH) && phase == static_cast<int32_t>(GamePhase::LAUNCH)) {
            ++m_PlanetsFinished;
            Print("planet finished (" + std::to_string(m_PlanetsFinished) + " of " + std::to_string(m_Options.planets) + ")");
        }
        m_Phase = phase;
        m_MissionSince = Now();
    }
    const size_t shows = RewardedShows();
    if (shows > m_ShowsSeen) {
        m_Videos += static_cast<int32_t>(shows - m_ShowsSeen);
        m_ShowsSeen = shows;
        Print("rewarded video watched");
    }
    WatchPurchases();
    Level* level = SingletonMB<Level>::Instance();
    if (level != m_Level.Get()) {  // a new planet: its offers are new
        m_Level = engine::Ref<Level>(level);
        m_Watched.clear();
        m_Declined.clear();
        m_Assigned.clear();
        m_TooHard.clear();
    }
    GoalView* panel = SingletonMB<GoalView>::Instance();
    std::string mission = PanelText();
    if (panel && panel->m_MissionLvl && !mission.empty()) {
        const std::string number = panel->m_MissionLvl->GetText();
        mission = number + ": " + mission;
        const size_t digit = number.find_first_of("0123456789");
        if (digit != std::string::npos) m_MissionNumber = std::atoi(number.c_str() + digit);
    }
    if (mission != m_Mission) {
        m_Mission = mission;
        m_MissionSince = Now();
        m_ToolLocked.clear();  // more in the wallet now, perhaps
    }
    // A countdown the player sees run is the game moving on (a paid bubble's wait).
    std::string timers;
    for (WorldTimerWidget* timer : engine::Object::FindObjectsOfType<WorldTimerWidget>(false))
        if (timer->GetGameObject()->ActiveInHierarchy() && Active(timer->m_TimerContainer) && timer->m_Timer)
            timers += timer->m_Timer->GetText() + ";";
    if (timers != m_Timers) {
        if (!timers.empty()) m_MissionSince = Now();
        m_Timers = timers;
    }
    const bool waiting = phase == static_cast<int32_t>(GamePhase::GAME) || phase == static_cast<int32_t>(GamePhase::WAITING_TO_LAUNCH);
    if (waiting && Now() - m_MissionSince > m_Options.stuckSeconds) {
        GoalStep* step = level ? level->GetCurrentGoal() : nullptr;
        m_StuckMessage = "stuck for " + std::to_string(static_cast<int>(m_Options.stuckSeconds)) + " s of game time on \"" +
                         (m_Mission.empty() ? std::string("<no mission shown>") : m_Mission) + "\"" +
                         (step ? " (" + step->GetGameObject()->Name() + ")" : std::string()) + " in phase " +
                         ToString(static_cast<GamePhase>(phase));
        if (m_FingerDown) Release();
    }
}

bool Pilot::Tap(const std::string& _Path) {
    if (!engine::UI::UIInspector::FindUI(_Path)) return false;
    if (m_FingerDown) Release();
    return m_Input->Tap(_Path);
}

bool Pilot::HandleScreens() {
    const std::string panel = PanelText();
    // A story dialog goes on with a tap anywhere on it.
    if (ScreenShown("StoryTellingView")) {
        if (!Tap("Screens/StoryTellingView")) return false;
        m_Input->Wait(2);
        return true;
    }
    if (ScreenShown("EndTutoRewardView")) return Tap("Screens/EndTutoRewardView/Panel/ClaimButton");
    if (ScreenShown("PermaBonusView")) return PickFreeCard();
    if (ScreenShown("FreeTrialView")) return Tap("Screens/FreeTrialView/Panel/CloseButton");
    if (ScreenShown("MapView")) return Tap("Screens/MapView");  // looked at: a tap closes it
    if (ScreenShown("DeskView")) return HandleDesk(panel);
    if (ScreenShown("RatePopUpView")) return Tap("Screens/RatePopUpView/Panel/NotNowButton");
    if (ScreenShown("SurveyPopup")) return Tap("Screens/SurveyPopup/Panel/CloseButton");
    if (ScreenShown("SettingsView")) return Tap("Screens/SettingsView/Panel/CloseButton");
    if (ScreenShown("NoInternetView")) return Tap("Screens/NoInternetView/Panel/RetryButton");
    // An offer is bought or closed by a draw; the shop is closed once its hinted reward is claimed.
    if (ScreenShown("IAPPopUpView")) return HandleOffer();
    if (ScreenShown("ShopView")) return HandleShop();
    if (TapShopHint()) return true;
    return TapHudHints(panel);
}

bool Pilot::HandleDesk(const std::string& _Panel) {
    if (m_MakeRoom && SellableInBag() == 0) m_MakeRoom = false;  // nothing to sell: room is made
    if (!m_ToolFor.empty()) return BuyToolAtDesk();
    DeskView* desk = SingletonMB<DeskView>::Instance();
    if (desk && desk->IsUpgradePanelSelected()) {
        // Asked for an upgrade at the desk: the row the desk lists for it, pressed where it shows.
        if (Contains(_Panel, "upgrade") && Contains(_Panel, "desk")) {
            std::vector<UpgradeButton*> rows;
            for (UpgradeButton* row : engine::Object::FindObjectsOfType<UpgradeButton>(false))
                if (Pressable(row->m_Button)) rows.push_back(row);
            if (rows.size() != 1) {
                m_Input->Wait(10);  // the list is still being laid out
                return true;
            }
            engine::Rect rect;
            if (!engine::UI::UIInspector::ScreenRect(rows[0]->m_Button->GetGameObject(), rect)) return false;
            if (m_FingerDown) Release();
            m_Input->TapAt({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
            m_Input->Wait(20);
            Print("bought the upgrade the desk offers");
            return true;
        }
        // Come to sell: the desk opens on its upgrades, the shop is the other tab.
        if ((Contains(_Panel, "sell") || m_Selling || m_MakeRoom) && SellableInBag() > 0 && Tap("Screens/DeskView/ShopTab")) {
            m_Input->Wait(10);
            return true;
        }
        return Tap("Screens/DeskView/UpgradePanel/CloseButton");
    }
    if ((Contains(_Panel, "sell") || m_Selling || m_MakeRoom) && SellableInBag() > 0 && Tap("Screens/DeskView/ShopPanel/SellEverythingButton")) {
        m_MakeRoom = false;
        Print("sold the bag at the desk");
        m_Input->Wait(30);
        return true;
    }
    return Tap("Screens/DeskView/ShopPanel/CloseButton");
}

void Pilot::WatchToolLevel() {
    if (!m_ToolFor.empty()) return;
    for (TextEffect* effect : engine::Object::FindObjectsOfType<TextEffect>(false)) {
        engine::UI::Text* text = effect->m_Text.Get();
        if (!effect->IsPlaying() || !text || text->GetText().rfind("NEED LVL", 0) != 0) continue;
        // The node it floats over.
        const Vector3 at = effect->GetTransform()->Position();
        GrindCurrency* node = nullptr;
        float best = 3.0f;
        for (GrindCurrency* candidate : engine::Object::FindObjectsOfType<GrindCurrency>(false)) {
            const float d = Flat(candidate->GetTriggerPosition(), at);
            if (candidate->m_CurrencyData && d < best) {
                best = d;
                node = candidate;
            }
        }
        if (!node || m_ToolLocked.count(node->m_CurrencyData->m_SaveKey)) continue;
        m_ToolFor = node->m_CurrencyData->m_SaveKey;
        Print("the " + m_ToolFor + " node asks for " + text->GetText().substr(5) + ": off to the desk for a better tool");
        if (m_FingerDown) Release();
        m_Task = Task::None;
        return;
    }
}

bool Pilot::GoUpgradeTool() {
    if (m_ToolFor.empty()) return false;
    if (WalkToDesk()) return true;
    m_ToolLocked.insert(m_ToolFor);
    m_ToolFor.clear();
    return false;
}

bool Pilot::WalkToDesk() {
    Desk_Character* desk = SingletonMB<Desk_Character>::Instance();
    if (!desk) return false;
    // Onto the desk's pad (it opens there), and out by where the astronaut stands at it.
    const Vector3 spot = desk->GetTransform()->Position();
    const Vector3 front = desk->m_DeskSpot ? desk->m_DeskSpot->Position() : spot + Vector3(0.0f, 0.0f, -1.5f);
    const Vector3 at = Astronaut()->GetTransform()->Position();
    if (m_Task == Task::Walk) return true;  // stepping back to come in again
    if (Flat(at, spot) > 0.5f) {
        m_AtDeskSince = -1.0;
        if (m_Task != Task::Pay || Flat(spot, m_Destination) > 0.3f) WalkTo(spot, 0.4f, Task::Pay);
        return true;
    }
    // Standing still there opens it.
    if (m_FingerDown) Release();
    m_Task = Task::None;
    if (m_AtDeskSince < 0.0) m_AtDeskSince = Now();
    if (Now() - m_AtDeskSince < 1.5) return true;
    m_AtDeskSince = -1.0;
    // It did not open (closed there before): out and back in.
    Vector3 back = front - spot;
    back.y = 0.0f;
    if (back.Magnitude() < 0.1f) back = Vector3(0.0f, 0.0f, -1.0f);
    WalkTo(spot + back.Normalized() * 3.0f, 0.3f, Task::Walk);
    return true;
}

int32_t Pilot::SellableInBag() const {
    Player* player = Astronaut();
    PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
    if (!stack) return 0;
    int32_t count = 0;
    const auto& types = stack->GetCurrencyTypes();
    const auto& counts = stack->GetCurrencyCounts();
    for (size_t i = 0; i < types.size() && i < counts.size(); ++i)
        if (types[i] && types[i]->m_IsInBag && types[i]->m_CanBeSold) count += counts[i];
    return count;
}

bool Pilot::EarnBySelling(const std::string& _Panel) {
    Player* player = Astronaut();
    PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
    if (!stack) return false;
    // A full bag (the HUD shows it) takes nothing more in: what it holds is sold first.
    const bool full = stack->IsMaxCapacity() && (Contains(_Panel, "collect") || Contains(_Panel, "pick up"));
    if (!Contains(_Panel, "sell") && !full) {
        m_Selling = false;
        return false;
    }
    const int32_t sellable = SellableInBag();
    // The nearest node of anything the desk buys, while the bag has room.
    Vector3 source;
    float stop = 0.5f;
    bool found = false;
    if (!stack->IsMaxCapacity()) {
        float best = std::numeric_limits<float>::max();
        const Vector3 at = player->GetTransform()->Position();
        for (const engine::Ref<CurrencyData>& data : SingletonMB<Level>::Instance()->m_LevelCurrencies) {
            if (!data || !data->m_IsInBag || !data->m_CanBeSold) continue;
            Vector3 where;
            float reach = 0.5f;
            if (FindSource(data->m_SaveKey, where, reach) && Flat(at, where) < best) {
                best = Flat(at, where);
                source = where;
                stop = reach;
                found = true;
            }
        }
    }
    // A hint that the bag is full (no money goal): what it holds goes to the desk now.
    const bool hint = !Contains(_Panel, "earn") || full;
    if (hint && sellable == 0) return false;
    if (stack->IsMaxCapacity() || hint || (!found && sellable > 0)) {
        if (!m_Selling) Print("the bag goes to the desk to be sold");
        m_Selling = true;
        return WalkToDesk();
    }
    m_Selling = false;
    if (!found) return false;
    if (m_Task == Task::Walk) return true;
    if (m_Task != Task::Harvest || Flat(source, m_Destination) > 0.5f) WalkTo(source, stop, Task::Harvest);
    return true;
}

bool Pilot::BuyToolAtDesk() {
    DeskView* desk = SingletonMB<DeskView>::Instance();
    if (!desk) return false;
    if (!desk->IsUpgradePanelSelected()) {
        if (!Tap("Screens/DeskView/UpgradeTab")) return false;
        m_Input->Wait(10);
        return true;
    }
    LocaManager* loca = SingletonMB<LocaManager>::Instance();
    const std::string label = loca ? loca->GetText("DESK_UPGRADE_GRINDING") : std::string("Tool level");
    UpgradeButton* row = nullptr;
    for (UpgradeButton* candidate : engine::Object::FindObjectsOfType<UpgradeButton>(false))
        if (candidate->m_LabelText && candidate->m_LabelText->GetText() == label) row = candidate;
    // The row's level, as it reads: it moves on once the purchase went through.
    const std::string level = row && row->m_CurrentValueText ? row->m_CurrentValueText->GetText() : std::string();
    if (m_ToolTaps > 0 && level != m_ToolLevelBefore) {
        Print("bought a better tool at the desk (" + m_ToolLevelBefore + " to " + level + ")");
        m_ToolFor.clear();
        m_ToolTaps = 0;
        return Tap("Screens/DeskView/UpgradePanel/CloseButton");
    }
    // Paid from the wallet: a row that offers a video or a ticket instead is not affordable.
    const bool affordable = row && Pressable(row->m_Button) && !Active(row->m_RVVideoContainer) && !Active(row->m_RVTicketContainer);
    engine::Rect rect;
    if (affordable && m_ToolTaps < 3 && engine::UI::UIInspector::ScreenRect(row->m_Button->GetGameObject(), rect)) {
        ++m_ToolTaps;
        m_ToolLevelBefore = level;
        if (m_FingerDown) Release();
        m_Input->TapAt({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
        m_Input->Wait(20);
        return true;
    }
    Print("the desk cannot sell a better tool yet: the " + m_ToolFor + " nodes wait");
    m_ToolLocked.insert(m_ToolFor);
    m_ToolFor.clear();
    m_ToolTaps = 0;
    return Tap("Screens/DeskView/UpgradePanel/CloseButton");
}

bool Pilot::PickFreeCard() {
    // The card without a video's or a ticket's mark costs nothing.
    for (PermaChoiceButton* card : engine::Object::FindObjectsOfType<PermaChoiceButton>(false)) {
        if (!Pressable(card->m_Button) || Active(card->m_RVIconGo) || Active(card->m_TicketIconGo) ||
            Active(card->m_CheckmarkIconGo))
            continue;
        if (Tap(PathOf(card->m_Button->GetGameObject()))) {
            Print("picked the free permanent bonus");
            m_PaidCardTaken = false;
            m_Input->Wait(20);
            return true;
        }
    }
    if (PickPaidCard()) return true;
    // The way on shows a moment after the free pick.
    PermaBonusView* view = PermaBonusView::Instance();
    if (!view || !Active(view->m_LoseItButton)) {
        m_Input->Wait(10);
        return true;
    }
    return Tap("Screens/PermaBonusView/Panel/LoseItButton");
}

bool Pilot::Unreachable(const Vector3& _At) const {
    return std::any_of(m_TooHard.begin(), m_TooHard.end(), [&](const Vector3& _Left) { return Flat(_Left, _At) < 0.5f; });
}

bool Pilot::ShowsNeedLevel(const Vector3& _Node) const {
    for (TextEffect* text : engine::Object::FindObjectsOfType<TextEffect>(false))
        if (text->m_Text && Contains(text->m_Text->GetText(), "need lvl") && Flat(text->GetTransform()->Position(), _Node) < 3.0f)
            return true;
    return false;
}

bool Pilot::MakeRoom() {
    // The panel says so when the bag is full.
    const std::string panel = PanelText();
    if (Contains(panel, "full") && Contains(panel, "sell")) m_MakeRoom = true;
    if (!m_MakeRoom) return false;
    std::vector<Desk_Character*> desks = engine::Object::FindObjectsOfType<Desk_Character>(false);
    if (desks.empty() || !desks.front()->m_DeskSpot) {
        m_MakeRoom = false;
        return false;
    }
    const Vector3 spot = desks.front()->m_DeskSpot->Position();
    if (m_Task != Task::Pay || Flat(spot, m_Destination) > 0.5f) {
        Print("going to the desk to make room in the bag");
        WalkTo(spot, 0.4f, Task::Pay);
    }
    return true;
}

bool Pilot::TapShopHint() {
    ProgressionView* hud = SingletonMB<ProgressionView>::Instance();
    Player* player = Astronaut();
    // The HUD takes the tap once it is up and nothing holds the astronaut.
    if (!hud || !hud->IsVisible() || hud->IsFading() || !player || player->IsBlocked() || !Active(hud->m_TutoShop) ||
        !Pressable(hud->m_ShopButton))
        return false;
    if (!Tap("Screens/ProgressionView/ShopButton")) return false;
    Print("tapped the HUD's shop button");
    m_Input->Wait(10);
    return true;
}

bool Pilot::HandleShop() {
    ShopView* shop = SingletonMB<ShopView>::Instance();
    // The hint on the daily reward: claimed, as asked.
    if (shop && Active(shop->m_TutoArrowDailyRewardButton) && Pressable(shop->m_DailyRewardClaimButton)) {
        if (!Tap("Screens/ShopView/ClaimButton")) return false;
        Print("claimed the shop's free daily reward");
        m_Input->Wait(20);
        return true;
    }
    return Tap("Screens/ShopView/CloseButton");
}

bool Pilot::WantsToBuy() {
    return static_cast<int32_t>(m_Random() % 100u) < m_Options.buyPercent;
}

bool Pilot::HandleOffer() {
    if (ScreenShown("WaitingView")) return true;  // a purchase under way
    IAPPopUpView* view = SingletonMB<IAPPopUpView>::Instance();
    if (view && view->IsFading()) return true;  // its buttons take taps once it is up
    if (!m_OfferAnswered) {
        m_OfferAnswered = true;
        if (WantsToBuy()) {
            // The pack the pop-up shows, bought by its button.
            const std::string root = "Screens/IAPPopUpView/";
            std::string pack;
            std::string button;
            for (const char* single : {"StarterPack", "NoAdPack", "GoldenPack"})
                if (ActiveAt(root + single)) {
                    pack = root + single;
                    button = pack + "/BuyButton";
                }
            if (ActiveAt(root + "HCPopup")) {
                pack = root + "HCPopup/HC_" + std::to_string(m_Random() % 3u);
                button = pack + "/BuyButton";
            }
            for (const char* vip : {"VIPPack", "FreeTrialVIPPack"})
                if (ActiveAt(root + vip)) {
                    pack = root + vip;
                    button = pack + "/Option_1";
                }
            if (!button.empty() && ActiveAt(button) && Tap(button)) {
                m_Buying = TextAt(pack + "/Title");
                // The store has not answered yet: a kill from here is one during a purchase.
                if (m_Options.trace) Print("tapped buy on the offer (" + pack.substr(root.size()) + ")");
                m_Input->Wait(20);
                return true;
            }
        }
    }
    return Tap("Screens/IAPPopUpView/CloseButton");
}

bool Pilot::TapPurchaseBonus() {
    for (IAPButtonUI* button : engine::Object::FindObjectsOfType<IAPButtonUI>(false)) {
        if (!Shown(button)) continue;
        const std::string key = PathOf(button->GetGameObject());
        if (m_Declined.count(key)) continue;
        m_Declined.insert(key);  // one decision per pickup
        if (!WantsToBuy()) continue;
        if (Tap(PathOf(button->m_Button->GetGameObject()))) {
            m_Buying = button->m_Title ? outpost::console::GameStory::OneLine(button->m_Title->GetText()) : std::string();
            Print("tapped a purchase bonus (" + button->GetGameObject()->ParentObject()->Name() + ")");
            m_Input->Wait(20);
            return true;
        }
    }
    return false;
}

bool Pilot::PickPaidCard() {
    if (m_PaidCardTaken) return false;
    for (PermaChoiceButton* card : engine::Object::FindObjectsOfType<PermaChoiceButton>(false)) {
        const bool ticket = Active(card->m_TicketIconGo);
        if (!Pressable(card->m_Button) || Active(card->m_CheckmarkIconGo) || (!ticket && !Active(card->m_RVIconGo))) continue;
        if (Tap(PathOf(card->m_Button->GetGameObject()))) {
            m_PaidCardTaken = true;
            Print(std::string("took a permanent bonus for ") + (ticket ? "a ticket" : "a video"));
            m_Input->Wait(20);
            return true;
        }
    }
    return false;
}

void Pilot::WatchPurchases() {
    if (!ScreenShown("IAPPopUpView")) m_OfferAnswered = false;
    const size_t confirmed = ConfirmedPurchases();
    if (confirmed <= m_PurchasesSeen) return;
    m_Purchases += static_cast<int32_t>(confirmed - m_PurchasesSeen);
    m_PurchasesSeen = confirmed;
    Print("bought " + (m_Buying.empty() ? std::string("a pack") : "\"" + m_Buying + "\""));
    m_Buying.clear();
}

bool Pilot::TapHudHints(const std::string& _Panel) {
    ProgressionView* hud = SingletonMB<ProgressionView>::Instance();
    MainCamera* camera = SingletonMB<MainCamera>::Instance();
    if (!hud || !camera || !hud->IsVisible() || !hud->IsInteractable() || camera->m_IsZooming) return false;
    const char* button = nullptr;
    if (Active(hud->m_TutoZoom) || (Contains(_Panel, "zoom") && camera->m_ZoomStatus))
        button = "Screens/ProgressionView/ZoomButton";
    else if (Active(hud->m_TutoMinimap))
        button = "Screens/ProgressionView/MiniMapButton";
    else if (!camera->m_ZoomStatus && !Contains(_Panel, "zoom") && !Contains(_Panel, "map"))
        button = "Screens/ProgressionView/ZoomButton";  // looked around: back to the near view
    if (!button || !Tap(button)) return false;
    Print(std::string("tapped the HUD's ") + (std::string(button).find("Zoom") != std::string::npos ? "zoom" : "mini-map") +
          " button");
    m_Input->Wait(10);
    return true;
}

bool Pilot::TapWorldButtons() {
    const std::string panel = PanelText();
    for (WorldButtonUI* button : engine::Object::FindObjectsOfType<WorldButtonUI>(false)) {
        if (!Shown(button) || dynamic_cast<IAPButtonUI*>(button)) continue;  // purchases: TapPurchaseBonus
        const bool upgrade = dynamic_cast<WorldUpgradeUI*>(button) != nullptr;
        const bool video = dynamic_cast<RVButtonUI*>(button) != nullptr || dynamic_cast<WorldBonusUI*>(button) != nullptr;
        if (upgrade && (!Contains(panel, "upgrade") || Contains(panel, "desk"))) continue;
        if (video) {
            // One video per offer and planet: the game offers them, the pilot takes each once.
            const std::string key = PathOf(button->GetGameObject());
            if (m_Watched.count(key)) continue;
            m_Watched.insert(key);
        }
        if (!upgrade && !video && !Contains(panel, "assign") && !Contains(panel, "worker")) continue;
        if (Tap(PathOf(button->m_Button->GetGameObject()))) {
            Print(std::string(upgrade ? "tapped an upgrade" : video ? "tapped a video offer" : "tapped a world button") + " (" +
                  button->GetGameObject()->Name() + ")");
            m_Input->Wait(20);
            return true;
        }
    }
    return false;
}

bool Pilot::TapTimerButtons() {
    for (WorldTimerWidget* timer : engine::Object::FindObjectsOfType<WorldTimerWidget>(false)) {
        if (!timer->GetGameObject()->ActiveInHierarchy() || !Active(timer->m_Container)) continue;
        if (!Pressable(timer->m_InflateButton)) continue;
        const bool video = Active(timer->m_RVIcon);
        // Its button opens the bubble once the wait is over; while an advert loads it offers nothing.
        BubbleSpotTimer* bubble = dynamic_cast<BubbleSpotTimer*>(timer);
        const bool open = bubble && Active(bubble->m_ButtonExpend);
        if (!video && !Active(timer->m_RVTicketIcon) && !open) continue;
        // A cut for a video is taken once per timer and planet: if none comes, the wait is sat out.
        if (video || Active(timer->m_RVTicketIcon)) {
            const std::string key = PathOf(timer->GetGameObject()) + "#cut";
            if (m_Watched.count(key)) continue;
            m_Watched.insert(key);
        }
        if (!Tap(PathOf(timer->m_InflateButton->GetGameObject()))) continue;
        Print(std::string("tapped a timer's button (") + (video ? "a video cuts the wait" : Active(timer->m_RVTicketIcon) ? "a ticket cuts the wait" : "open it") + ")");
        m_Input->Wait(30);
        return true;
    }
    return false;
}

// Whether a finger at this point lands on the object (or a part of it) before anything else.
static bool OnTop(engine::GameObject* _Object, const Vector2& _At) {
    engine::UI::EventSystem* events = engine::UI::EventSystem::Current();
    if (!events) return true;
    engine::UI::PointerEventData data;
    data.position = _At;
    std::vector<engine::UI::RaycastResult> hits;
    events->RaycastAll(data, hits);
    if (hits.empty()) return false;
    for (engine::Transform* at = hits.front().gameObject ? hits.front().gameObject->GetTransform() : nullptr; at; at = at->Parent())
        if (at->GetGameObject() == _Object) return true;
    return false;
}

bool Pilot::AssignWorker() {
    const std::string panel = PanelText();
    if (!Contains(panel, "worker") || (!Contains(panel, "give") && !Contains(panel, "assign"))) return false;
    for (AffectationUI* ui : engine::Object::FindObjectsOfType<AffectationUI>(false)) {
        if (!ui->IsShown() || !ui->m_Group || ui->m_Group->Alpha() < 0.99f) continue;
        AffectationButton* pick = nullptr;
        bool given = false;
        for (const engine::Ref<AffectationButton>& button : ui->m_Buttons) {
            if (!button || !Pressable(button->m_Button)) continue;
            given = given || button->IsSelected();
            const void* icon = button->m_Icon ? button->m_Icon->GetSprite() : nullptr;
            if (!pick || (m_Assigned.count(pick->m_Icon ? pick->m_Icon->GetSprite() : nullptr) && !m_Assigned.count(icon)))
                pick = button.Get();
        }
        if (given || !pick) continue;
        // The panel's buttons share their names: the finger goes where this one shows.
        engine::Rect rect;
        if (!engine::UI::UIInspector::ScreenRect(pick->m_Button->GetGameObject(), rect)) continue;
        if (!OnTop(pick->m_Button->GetGameObject(), rect.Center())) {
            // Under another screen's part (the mission panel at the top): a step further, so
            // the view brings the house down the screen.
            MainCamera* camera = SingletonMB<MainCamera>::Instance();
            Revivable_HUBWorkerHouse* house = ui->m_House.Get();
            if (!camera || !camera->m_Camera || !house || m_Task == Task::Walk) return m_Task == Task::Walk;
            Vector3 ahead = camera->m_Camera->GetTransform()->Forward();
            ahead.y = 0.0f;
            if (ahead.Magnitude() < 1e-3f) return false;
            WalkTo(house->GetTransform()->Position() + ahead.Normalized() * 1.5f, 0.3f, Task::Walk);
            return true;
        }
        {
            if (m_FingerDown) Release();
            m_Input->TapAt({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
            m_Assigned.insert(pick->m_Icon ? pick->m_Icon->GetSprite() : nullptr);
            Print("gave the worker a resource");
            m_Input->Wait(20);
            return true;
        }
    }
    return false;
}

bool Pilot::ArrowTarget(Vector3& _Target) const {
    // The arrow the player sees over the mission's target.
    float best = std::numeric_limits<float>::max();
    bool found = false;
    Player* player = Astronaut();
    for (GoalArrow* arrow : engine::Object::FindObjectsOfType<GoalArrow>(false)) {
        const Vector3 at = arrow->GetTransform()->Position();
        const float d = player ? Flat(player->GetTransform()->Position(), at) : 0.0f;
        if (d < best) {
            best = d;
            _Target = at;
            found = true;
        }
    }
    return found;
}

NeedCurrency* Pilot::NeedNear(const Vector3& _Target) const {
    NeedCurrency* best = nullptr;
    float bestDistance = 9.0f;
    for (NeedCurrency* need : engine::Object::FindObjectsOfType<NeedCurrency>(false)) {
        if (!need->IsEnabled() || need->IsValidated()) continue;
        float d = Flat(need->GetTransform()->Position(), _Target);
        // The gauge of the element the arrow stands over goes before a neighbour's.
        engine::Transform* owner = need->GetTransform()->Parent();
        if (owner && Flat(owner->Position(), _Target) < 0.5f) d -= 100.0f;
        if (d < bestDistance) {
            bestDistance = d;
            best = need;
        }
    }
    return best;
}

bool Pilot::MissingResource(std::string& _Key, int32_t& _Count) const {
    Player* player = Astronaut();
    PlayerStack* stack = player ? player->m_Stack.Get() : nullptr;
    if (!stack) return false;
    // A collect mission names the resource in its text.
    const std::string panel = PanelText();
    std::string key;
    int32_t count = 0;
    if (CollectAsk(panel, key, count)) {
        _Key = key;
        _Count = count;
        // A delivery ("Bring 3 Food") is carried to its target once the bag holds it.
        if (Contains(panel, "bring")) {
            for (const engine::Ref<CurrencyData>& data : SingletonMB<Level>::Instance()->m_LevelCurrencies)
                if (data && data->m_SaveKey == key && stack->GetCurrencyCount(data.Get()) >= count) return false;
        }
        // Full of other things, none of this: the desk makes room.
        if (stack->IsMaxCapacity()) {
            for (const engine::Ref<CurrencyData>& data : SingletonMB<Level>::Instance()->m_LevelCurrencies)
                if (data && data->m_SaveKey == key && stack->GetCurrencyCount(data.Get()) == 0) m_MakeRoom = true;
            return false;
        }
        return true;
    }
    if (UpgradeAsked(panel)) return UpgradePrice(_Key, _Count);
    // A payment: the need gauge near the arrow shows what is still missing.
    Vector3 target;
    if (!ArrowTarget(target)) return false;
    NeedCurrency* need = NeedNear(target);
    if (!need) return false;
    // Full of other things, none of what the gauge still asks for: the desk makes room.
    bool carriesSome = false;
    for (const NeedCurrency::Need& n : need->m_Needs)
        if (n.m_Data && !n.IsValidated() && stack->GetCurrencyCount(n.m_Data.Get()) > 0) carriesSome = true;
    if (!carriesSome && stack->IsMaxCapacity()) m_MakeRoom = true;
    for (const NeedCurrency::Need& n : need->m_Needs) {
        if (!n.m_Data || n.IsValidated()) continue;
        // Enough for the whole need before going to pay, unless the bag is full: one trip.
        const int32_t carried = stack->GetCurrencyCount(n.m_Data.Get());
        if (carried < n.GetRemCount() && !stack->IsMaxCapacity()) {
            _Key = n.m_Data->m_SaveKey;
            _Count = n.GetRemCount();
            return true;
        }
    }
    return false;
}

bool Pilot::UpgradeAsked(const std::string& _Panel) { return Contains(_Panel, "upgrade") && !Contains(_Panel, "desk"); }

bool Pilot::UpgradePrice(std::string& _Key, int32_t& _Count) const {
    Vector3 target;
    PlayerStack* stack = Astronaut() ? Astronaut()->m_Stack.Get() : nullptr;
    Level* level = SingletonMB<Level>::Instance();
    if (!stack || !level || !ArrowTarget(target)) return false;
    // The button over the machine the arrow points at, as last seen standing at it.
    WorldUpgradeUI* button = nullptr;
    float best = 8.0f;
    for (WorldUpgradeUI* ui : engine::Object::FindObjectsOfType<WorldUpgradeUI>(true)) {
        const float d = Flat(ui->GetTransform()->Position(), target);
        if (d < best) {
            best = d;
            button = ui;
        }
    }
    if (!button || !button->m_CurrencyIcon || !button->m_CurrencyPrice) return false;
    engine::Sprite* icon = button->m_CurrencyIcon->GetSprite();
    const int32_t price = std::atoi(button->m_CurrencyPrice->GetText().c_str());
    if (!icon || price <= 0) return false;
    for (const engine::Ref<CurrencyData>& data : level->m_LevelCurrencies) {
        if (!data || data->m_Icon.Get() != icon) continue;
        if (stack->GetCurrencyCount(data.Get()) >= price) return false;
        if (stack->IsMaxCapacity()) {
            m_MakeRoom = true;
            return false;
        }
        _Key = data->m_SaveKey;
        _Count = price;
        return true;
    }
    return false;
}

bool Pilot::FindSource(const std::string& _Key, Vector3& _Where, float& _Stop) {
    Player* player = Astronaut();
    const Vector3 from = player->GetTransform()->Position();
    float best = std::numeric_limits<float>::max();
    bool found = false;
    auto consider = [&](const Vector3& _At, float _StopAt) {
        const float d = Flat(from, _At);
        if (d < best) {
            best = d;
            _Where = _At;
            _Stop = _StopAt;
            found = true;
        }
    };
    // Loose items first: they are on the way.
    for (Currency* item : engine::Object::FindObjectsOfType<Currency>(false))
        if (Pickable(item) && item->m_CurrencyData && item->m_CurrencyData->m_SaveKey == _Key && !Unreachable(item->GetTransform()->Position()))
            consider(item->GetTransform()->Position(), 0.2f);
    if (found && best < 6.0f) return true;
    for (GrindCurrency* node : engine::Object::FindObjectsOfType<GrindCurrency>(false)) {
        if (!node->m_CurrencyData || node->m_CurrencyData->m_SaveKey != _Key) continue;
        if (!node->m_Revivable || !node->m_Revivable->IsRevived() || !node->CanBeGrinded()) continue;
        if (Unreachable(node->GetTriggerPosition())) continue;
        if (m_ToolLocked.count(_Key)) continue;  // its tool is not affordable yet
        // Near enough to swing at it: well inside the reach its size shows.
        float reach = 1.2f;
        if (engine::Collider* trigger = node->m_Trigger.Get()) {
            const Vector3 half = trigger->GetBounds().extents;
            reach = std::clamp(std::min(half.x, half.z) * 0.8f, 0.3f, 1.2f);
        }
        consider(node->GetTriggerPosition(), reach);
    }
    for (GenerateCurrency* machine : engine::Object::FindObjectsOfType<GenerateCurrency>(false)) {
        if (!machine->m_CurrencyData || machine->m_CurrencyData->m_SaveKey != _Key) continue;
        if (!machine->IsGenerating() || machine->m_Count <= 0) continue;
        consider(machine->GetTransform()->Position(), 0.3f);
    }
    if (found) return true;
    // Nothing to take now: wait at a machine that makes it.
    for (GenerateCurrency* machine : engine::Object::FindObjectsOfType<GenerateCurrency>(false))
        if (machine->m_CurrencyData && machine->m_CurrencyData->m_SaveKey == _Key && machine->IsGenerating())
            consider(machine->GetTransform()->Position(), 0.3f);
    return found;
}

void Pilot::Decide() {
    if (HandleScreens()) return;
    if (TapPurchaseBonus()) return;
    if (TapWorldButtons()) return;
    if (AssignWorker()) return;
    if (TapTimerButtons()) return;
    if (GoUpgradeTool()) return;
    if (EarnBySelling(PanelText())) return;
    Player* player = Astronaut();
    const Vector3 at = player->GetTransform()->Position();
    // Asked to move: a few steps one way, then another.
    if (Contains(PanelText(), "to move")) {
        if (m_Task != Task::Walk) {
            const float angle = static_cast<float>(m_Random() % 360u) * 3.14159265f / 180.0f;
            Vector3 point = at + Vector3(std::cos(angle), 0.0f, std::sin(angle)) * 3.0f;
            engine::NavMeshHit hit;
            if (engine::NavMesh::SamplePosition(point, hit, 3.0f, engine::NavMesh::AllAreas)) point = hit.position;
            WalkTo(point, 0.3f, Task::Walk);
        }
        return;
    }
    if (MakeRoom()) return;
    std::string key;
    int32_t count = 0;
    if (MissingResource(key, count)) {
        Vector3 source;
        float stop = 0.5f;
        if (FindSource(key, source, stop)) {
            if (m_Task == Task::Walk) return;  // stepping back from a node, see below
            // At the node but no tool out (it was walked into while the gun was up, say):
            // out of its reach and back in, as a player would.
            const bool idle = Flat(at, source) <= stop + 0.3f && player->GetState() != Player::State::GRIND;
            if (!idle) {
                m_IdleSince = -1.0;
            } else if (m_IdleSince < 0.0) {
                m_IdleSince = Now();
            } else if (Now() - m_IdleSince > 1.5) {
                m_IdleSince = -1.0;
                if (m_ToolFor.empty() && ShowsNeedLevel(source)) {  // no better tool on the way
                    m_TooHard.push_back(source);
                    Print("left a node that needs a better tool");
                    return;
                }
                // An item stood on that does not come into the bag (one lying in a drop zone): left there.
                if (stop < 0.25f) {
                    m_TooHard.push_back(source);
                    return;
                }
                Vector3 away = Vector3(at.x - source.x, 0.0f, at.z - source.z);
                if (away.Magnitude() < 0.1f) away = Vector3(1.0f, 0.0f, 0.0f);
                away = away.Normalized();
                WalkTo(source + away * (stop + 2.5f), 0.3f, Task::Walk);
                return;
            }
            if (m_Task != Task::Harvest || Flat(source, m_Destination) > 0.5f) WalkTo(source, stop, Task::Harvest);
            return;
        }
    }
    if (m_MakeRoom && MakeRoom()) return;
    Vector3 target;
    if (ArrowTarget(target)) {
        Vector3 spot = target;
        if (NeedCurrency* need = UpgradeAsked(PanelText()) ? nullptr : NeedNear(target)) spot = need->GetTransform()->Position();
        if (Flat(at, spot) > 0.6f) {
            if (m_Task != Task::Pay || Flat(spot, m_Destination) > 0.5f) WalkTo(spot, 0.4f, Task::Pay);
            return;
        }
        // On the spot: stand still while it pays.
        if (m_FingerDown) Release();
        m_Task = Task::None;
        // Nothing moves on the panel for a while (walked in while the spot was not ready, say):
        // out of it and back in, once, as a player would.
        const std::string panel = PanelText();
        if (m_OnSpotSince < 0.0 || panel != m_OnSpotPanel) {
            m_OnSpotSince = Now();
            m_OnSpotPanel = panel;
        } else if (Now() - m_OnSpotSince > 8.0 && m_SteppedOutFor != m_Mission) {
            m_OnSpotSince = -1.0;
            m_SteppedOutFor = m_Mission;  // once per mission: some spots just take their time
            Vector3 away(at.x - spot.x, 0.0f, at.z - spot.z);
            if (away.Magnitude() < 0.1f) away = Vector3(0.0f, 0.0f, -1.0f);
            Print("nothing happens on the spot: out of it and back in");
            WalkTo(spot + away.Normalized() * 3.0f, 0.3f, Task::Walk);
        }
        return;
    }
    m_OnSpotSince = -1.0;
    // Nothing pointed at: pick up what lies around, or stand.
    Vector3 item;
    float stop = 0.2f;
    float best = 12.0f;
    bool any = false;
    for (Currency* loose : engine::Object::FindObjectsOfType<Currency>(false)) {
        if (!Pickable(loose)) continue;
        const float d = Flat(at, loose->GetTransform()->Position());
        if (d < best) {
            best = d;
            item = loose->GetTransform()->Position();
            any = true;
        }
    }
    if (any) {
        WalkTo(item, stop, Task::Pickup);
        return;
    }
    if (m_FingerDown) Release();
    m_Task = Task::None;
}

void Pilot::WalkTo(const Vector3& _Point, float _Stop, Task _Task) {
    if (m_Options.trace) {
        static const char* const names[] = {"none", "walk", "harvest", "pay", "pickup"};
        char line[160];
        const Vector3 from = Astronaut()->GetTransform()->Position();
        std::snprintf(line, sizeof line, "%s at (%.1f, %.1f) from (%.1f, %.1f)", names[static_cast<int>(_Task)],
                      static_cast<double>(_Point.x), static_cast<double>(_Point.z), static_cast<double>(from.x),
                      static_cast<double>(from.z));
        Print(line);
    }
    m_Destination = _Point;
    m_Stop = _Stop;
    m_Task = _Task;
    m_TaskStarted = Now();
    m_LastMoved = Now();
    m_LastPosition = Astronaut()->GetTransform()->Position();
    m_Detour = 0;
    Steer();
}

void Pilot::Steer() {
    Player* player = Astronaut();
    const Vector3 at = player->GetTransform()->Position();
    if (Flat(at, m_Destination) <= m_Stop || Now() - m_TaskStarted > c_TaskLimit) {
        Release();
        m_Task = Task::None;
        return;
    }
    if (Flat(at, m_LastPosition) > 0.3f) {
        m_LastPosition = at;
        m_LastMoved = Now();
    }
    // The way there: the walkable ground's shortest route, its next corner.
    Vector3 next = m_Destination;
    engine::NavMeshHit from, to;
    // The last steps to a node go straight at it: its reach may start where the ground's map ends.
    const bool last = m_Task == Task::Harvest && Flat(at, m_Destination) < 2.0f;
    if (!last && engine::NavMesh::SamplePosition(at, from, 2.0f, engine::NavMesh::AllAreas) &&
        engine::NavMesh::SamplePosition(m_Destination, to, 4.0f, engine::NavMesh::AllAreas)) {
        // As near as the ground goes (a node over water, a spot on an obstacle): there.
        if (Flat(at, to.position) <= std::max(m_Stop, 0.4f) && Flat(to.position, m_Destination) > m_Stop) {
            Release();
            m_Task = Task::None;
            return;
        }
        engine::NavMeshPath path;
        engine::NavMesh::CalculatePath(from.position, to.position, engine::NavMesh::AllAreas, path);
        for (const Vector3& corner : path.Corners()) {
            if (Flat(at, corner) > 0.5f) {
                next = corner;
                break;
            }
        }
    }
    Vector2 direction(next.x - at.x, next.z - at.z);
    // Held against something for a second: sidestep one way, then the other.
    if (Now() - m_LastMoved > 1.0) {
        m_Detour = (m_Detour + 1) % 4;
        m_LastMoved = Now();
        if (m_Detour != 0) {
            const float side = (m_Random() & 1u) ? 1.0f : -1.0f;
            direction = Vector2(-direction.y * side, direction.x * side);
        }
    }
    if (direction.Magnitude() < 1e-4f) return;
    direction = direction.Normalized();
    const Vector2 stick = c_Ring + direction * c_Push;
    if (!m_FingerDown) {
        m_Input->TouchDown(c_Ring).DragTo(stick, 2);
        m_FingerDown = true;
    } else if ((stick - m_Stick).Magnitude() > 8.0f) {
        m_Input->DragTo(stick, 1);
    } else {
        m_Input->Wait(1);
    }
    m_Stick = stick;
}

void Pilot::Release() {
    if (!m_FingerDown) return;
    m_Input->TouchUp();
    m_FingerDown = false;
}

}  // namespace outpost::autoplay
