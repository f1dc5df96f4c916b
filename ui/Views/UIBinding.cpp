/*
 * Decides which screens take touches and shows or hides screens as the game phase changes. Two
 * lists of the same screens are kept: m_AllViews for lookup by name, and m_Views, sorted by layer,
 * for the arbitration. A screen reports here when it is created, shown, hidden or destroyed. It
 * sets its visible flag before asking for a refresh, so a screen that is fading out no longer
 * counts towards the top layer.
 */
#include "ui/Views/UIBinding.h"

#include <algorithm>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/Level.h"
#include "ui/Views/MainMenuView.h"
#include "ui/Views/MetaView.h"
#include "ui/Views/TutorialJoystickView.h"

OUTPOST_REGISTER_COMPONENT(UIBinding)
// Every screen's buttons may show or hide a screen by name.
[[maybe_unused]] static const bool s_ViewMethods = [] {
    // Registered on the interface: the calls are virtual, so a screen's own override of Show or
    // Hide runs.
    engine::MethodRegistry::Register("Show", &IView::Show);
    engine::MethodRegistry::Register("Hide", &IView::Hide);
    return true;
}();

namespace {
// The HUD screens, driven by the phases.
constexpr std::string_view c_ProgressionView = "ProgressionView";
constexpr std::string_view c_BonusFeedbacksView = "BonusFeedbacksView";
}  // namespace

void UIBinding::Awake() {
    // Inactive objects must be included, because a screen deactivates its own object when it
    // initialises.
    m_AllViews = GetComponentsInChildren<IView>(true);
    m_Views.clear();
    for (IView* view : m_AllViews)
        if (view->GetLayerIndex() != -1) m_Views.push_back(view);
    SortViews();
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void UIBinding::SortViews() {
    std::stable_sort(m_Views.begin(), m_Views.end(),
                     [](const IView* a, const IView* b) { return a->GetLayerIndex() < b->GetLayerIndex(); });
}

void UIBinding::AddView(IView* _View) {
    // A screen adds itself whenever it initialises, even if Awake has already collected it; this
    // test prevents a second entry.
    if (!_View || std::find(m_AllViews.begin(), m_AllViews.end(), _View) != m_AllViews.end()) return;
    m_AllViews.push_back(_View);
    if (_View->GetLayerIndex() == -1) return;
    m_Views.push_back(_View);
    SortViews();
}

void UIBinding::RemoveView(IView* _View) {
    // Both lists hold plain pointers, so a screen must leave them before it is gone.
    std::erase(m_AllViews, _View);
    std::erase(m_Views, _View);
}

void UIBinding::OnDestroySpecific() { m_PhaseSubscription.Unsubscribe(); }

int32_t UIBinding::TopVisibleLayer() const {
    // -1 can stand for "none visible" because Awake and AddView keep that layer out of m_Views.
    int32_t top = -1;
    for (const IView* view : m_Views)
        if (view->IsVisible()) top = std::max(top, view->GetLayerIndex());
    return top;
}

void UIBinding::RefreshRaycasters() {
    const int32_t top = TopVisibleLayer();
    if (top == -1) return;
    // With visible screens on layers 0, 2 and 2, both screens on layer 2 listen and the one on
    // layer 0 does not.
    for (IView* view : m_Views) view->EnableRaycaster(view->IsVisible() && view->GetLayerIndex() == top);
}

bool UIBinding::CanMovePlayerFromUIPos(engine::Vector2 _ScreenPos) {
    const int32_t top = TopVisibleLayer();
    if (top == -1) return false;
    for (IView* view : m_Views) {
        // A screen that lets presses through is skipped here but still counts for the top layer:
        // if it is alone on layer 3 above a HUD on layer 1, the result is false even over the HUD.
        if (view->IsIgnoredForMovements() || !view->IsVisible() || view->GetLayerIndex() != top) continue;
        if (view->IsOverUI(_ScreenPos)) return true;
    }
    return false;
}

IView* UIBinding::FindView(std::string_view _TypeName) const {
    for (IView* view : m_AllViews) {
        // IView is not itself the component type, so the cast reaches the object whose registered
        // name is compared.
        auto* component = dynamic_cast<engine::Component*>(view);
        if (component && !component->IsDestroyed() && engine::ComponentRegistry::NameOf(*component) == _TypeName)
            return view;
    }
    return nullptr;
}

void UIBinding::ShowView(std::string_view _TypeName) {
    if (IView* view = FindView(_TypeName))
        view->Show();
    else
        engine::Debug::LogWarning("[UIBinding] No " + std::string(_TypeName) + " below the screens' root");
}

void UIBinding::HideView(std::string_view _TypeName) {
    if (IView* view = FindView(_TypeName))
        view->Hide();
    else
        engine::Debug::LogWarning("[UIBinding] No " + std::string(_TypeName) + " below the screens' root");
}

void UIBinding::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
    // The screen of the phase being left is hidden before the new phase shows its own.
    if (_OldPhase == GamePhase::META_VIEW) {
        if (MetaView* meta = MetaView::Instance()) meta->Hide();
    } else if (_OldPhase == GamePhase::MAIN_MENU) {
        if (MainMenuView* menu = MainMenuView::Instance()) menu->Hide();
    }
    switch (_NewPhase) {
        case GamePhase::LOADING:
            // The main menu is later shown with this number; without a save manager the previous
            // value stays.
            if (SaveManager* save = SaveManager::Instance()) m_LevelIndex = save->GetLevel();
            break;
        case GamePhase::MAIN_MENU:
            if (MainMenuView* menu = MainMenuView::Instance()) menu->Show(m_LevelIndex);
            break;
        case GamePhase::GAME:
            if (DVR::NEW_TUTO_V31()) {
                // Entering GAME again during the wait replaces the pending sequence, so two never
                // run together.
                if (m_TutorialJoystick.IsRunning()) StopRoutine(m_TutorialJoystick);
                m_TutorialJoystick = StartRoutine(TutorialJoystickSequence());
            }
            ShowView(c_ProgressionView);
            ShowView(c_BonusFeedbacksView);
            break;
        case GamePhase::WAITING_TO_LAUNCH:
            // The HUD stays visible and only stops taking touches. The next RefreshRaycasters
            // turns them on again if it is still visible on the top layer.
            if (IView* hud = FindView(c_ProgressionView)) hud->EnableRaycaster(false);
            break;
        case GamePhase::LAUNCH:
            HideView(c_ProgressionView);
            break;
        case GamePhase::META_VIEW:
            if (MetaView* meta = MetaView::Instance()) meta->Show();
            break;
        default:
            break;
    }
}

bool UIBinding::IsLevelTransitionRunning() const {
    const Level* level = SingletonMB<Level>::Instance();
    // Without a level there is nothing to wait for, so the tutorial goes ahead.
    return level && level->HasPendingTransition();
}

engine::Routine UIBinding::TutorialJoystickSequence() {
    co_await engine::WaitForSeconds(1.0f);
    co_await engine::WaitWhile(this, &UIBinding::IsLevelTransitionRunning);
    if (TutorialJoystickView* tutorial = TutorialJoystickView::Instance())
        tutorial->Show();
    else
        engine::Debug::LogWarning("[UIBinding] No TutorialJoystickView below the screens' root");
}
