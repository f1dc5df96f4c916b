/*
 * Leads the player to the shop's daily reward and ends once it is claimed. Begin passes the step
 * at once unless the tutorial is done and the shop is ready with a reward to claim. After that,
 * shop openings and closings move the hint between the HUD and the reward button, and the claim
 * event calls End.
 */
#include "gameplay/missions/GoalStep_GetFreeReward.h"

#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/Views/ProgressionView.h"
#include "ui/Views/ShopView.h"

void GoalStep_GetFreeReward::Awake() {
    GoalStep::Awake();
    CacheShop();
}

// Fills only the references still empty. Begin calls it again for singletons that did not exist
// yet at Awake.
void GoalStep_GetFreeReward::CacheShop() {
    if (!m_ShopView) m_ShopView = SingletonMB<ShopView>::Instance();
    if (!m_IAPManager) m_IAPManager = SingletonMB<IAPManager>::Instance();
}

void GoalStep_GetFreeReward::Begin() {
    GoalStep::Begin();
    CacheShop();
    ShowPanel(false);
    SaveManager* save = m_SaveManager.Get();
    IAPManager* shop = m_IAPManager.Get();
    const bool tutoDone = save && save->IsTutoDone();
    if (!tutoDone || !shop || !shop->IsInitialized() || !shop->IsDailyRewardClaimable()) {
        EndLogic();
        return;
    }
    StepNotInstantSkipped();
    m_ShopOpened = shop->onShopOpened.Subscribe([this](bool _Opened) { OnShopOpened(_Opened); });
    m_RewardClaimed = shop->onDailyRewardClaimed.Subscribe([this] { End(); });
    const ShopView* view = m_ShopView.Get();
    const bool opened = view && view->IsVisible();
    // The shop may already be open when the step begins, so the handler is called once by hand to
    // place the hint for the current state.
    OnShopOpened(opened);
}

void GoalStep_GetFreeReward::OnShopOpened(bool _Opened) {
    if (ProgressionView* hud = m_ProgressionView.Get()) hud->EnableShopArrow(!_Opened);
    ShopView* view = m_ShopView.Get();
    if (!view) return;
    view->EnableTutoArrowDailyRewardButton(_Opened);
    // The daily reward sits at the top of the shop.
    if (_Opened) view->SetScrollbarValue(0.0f);
}

void GoalStep_GetFreeReward::End() {
    m_ShopOpened.Unsubscribe();
    m_RewardClaimed.Unsubscribe();
    // Both hints are switched off directly, because OnShopOpened(false) would turn the HUD arrow
    // on.
    if (ProgressionView* hud = m_ProgressionView.Get()) hud->EnableShopArrow(false);
    if (ShopView* view = m_ShopView.Get()) view->EnableTutoArrowDailyRewardButton(false);
    EndLogic();
}

void GoalStep_GetFreeReward::OnDestroy() {
    m_ShopOpened.Unsubscribe();
    m_RewardClaimed.Unsubscribe();
    GoalStep::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_GetFreeReward)
