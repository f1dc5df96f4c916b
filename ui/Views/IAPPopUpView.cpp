/*
 * Drives a pop-up whose offers are separate widgets, one of them active at a time. The Init
 * methods hand data and prices to the packs, the Display methods choose a widget through ShowOnly
 * and then call Show, and the refresh methods pass later changes on. The VIP offer has two widgets
 * that receive the same data, so either can be displayed. Packs left unassigned are skipped.
 */
#include "ui/Views/IAPPopUpView.h"

#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"
#include "framework/Tunables/DVR.h"
#include "monetisation/Shop/IAPManager.h"

[[maybe_unused]] static const bool s_IAPPopUpViewMethods = [] {
    engine::MethodRegistry::Register("OnCloseButton", &IAPPopUpView::OnCloseButton);
    engine::MethodRegistry::Register("OnClick", &RVGoldenButton::OnClick);
    return true;
}();

namespace {

// Gives ShowOnly plain objects to compare, since the packs have different component types; an
// unset reference becomes null.
template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& _Ref) {
    T* component = _Ref.Get();
    return component ? component->GetGameObject() : nullptr;
}

}  // namespace

void IAPPopUpView::Init() {
    View::Init();
    // A manager that is already assigned is kept; the singleton is looked up only when the field
    // is empty.
    if (!m_IAPManager) m_IAPManager = SingletonMB<IAPManager>::Instance();
}

void IAPPopUpView::ShowOnly(engine::GameObject* _Shown) {
    // Each offer widget must be in this array: one left out would keep its state and could stay up
    // beside the chosen one. The hard-currency packs count as one entry, their common popup
    // object.
    engine::GameObject* widgets[] = {ObjectOf(m_NoAdPack),   ObjectOf(m_StarterPack),      ObjectOf(m_GoldenPack),
                                     ObjectOf(m_VIPPack),    ObjectOf(m_FreeTrialVIPPack), m_HCPopup.Get()};
    for (engine::GameObject* widget : widgets)
        if (widget) widget->SetActive(widget == _Shown);
}

void IAPPopUpView::DisplayStarterPackPopUp() {
    // Choosing the widget before Show makes the pop-up open on this offer instead of the last one.
    ShowOnly(ObjectOf(m_StarterPack));
    Show();
}

void IAPPopUpView::DisplayNoAdsPopUp() {
    ShowOnly(ObjectOf(m_NoAdPack));
    Show();
}

void IAPPopUpView::DisplayGoldenPackPopUp() {
    ShowOnly(ObjectOf(m_GoldenPack));
    Show();
}

void IAPPopUpView::DisplayHCPopup() {
    ShowOnly(m_HCPopup.Get());
    Show();
}

void IAPPopUpView::DisplayVIPPopUp() {
    // The tunable is read at each display, not stored; InitVIPPack fills both looks, so either
    // choice is ready once it has run.
    ShowOnly(DVR::ENABLE_FREE_TRIAL_SUBSCRIPTION() ? ObjectOf(m_FreeTrialVIPPack) : ObjectOf(m_VIPPack));
    Show();
}

void IAPPopUpView::InitStarterPack(IAPData* _Data, const std::string& _Price, const std::string& _Promo) {
    if (ShopPack_Single* pack = m_StarterPack.Get()) pack->Init(_Data, _Price, _Promo);
}

void IAPPopUpView::InitNoAdPack(IAPData* _Data, const std::string& _Price, const std::string& _Promo) {
    if (ShopPack_Single* pack = m_NoAdPack.Get()) pack->Init(_Data, _Price, _Promo);
}

void IAPPopUpView::InitGoldenPack(IAPData* _Data, const std::string& _Price, const std::string& _Promo) {
    if (ShopPack_Single* pack = m_GoldenPack.Get()) pack->Init(_Data, _Price, _Promo);
}

void IAPPopUpView::InitVIPPack(IAPData* _Data, const std::vector<std::string>& _Price) {
    for (ShopPack_Subscription* pack : {m_VIPPack.Get(), m_FreeTrialVIPPack.Get()}) {
        if (!pack) continue;
        // The qualified name selects ShopPack's own Init; the subscription prices follow as a list
        // in the next call.
        pack->ShopPack::Init(_Data, "", "");
        pack->SetSubscriptionPrice(_Price);
        // Filling the pack also turns its price button on, which overrides an earlier
        // ChangeVIPButtonEnableState(false).
        pack->ChangePriceButtonEnableState(true);
    }
}

void IAPPopUpView::InitHCPack(int32_t _Index, IAPData* _Data, const std::string& _Price) {
    // With 3 packs, indices 0 to 2 pass and 3 is ignored. The negative test comes before the cast,
    // which would turn -1 into a huge index.
    if (_Index < 0 || _Index >= static_cast<int32_t>(m_HCPacks.size())) return;
    if (ShopPack_Single* pack = m_HCPacks[static_cast<size_t>(_Index)].Get()) pack->Init(_Data, _Price, "");
}

void IAPPopUpView::ChangeVIPButtonEnableState(bool _Enabled) {
    for (ShopPack_Subscription* pack : {m_VIPPack.Get(), m_FreeTrialVIPPack.Get()})
        if (pack) pack->ChangePriceButtonEnableState(_Enabled);
}

void IAPPopUpView::UpdateGoldenPackTimer(const std::string& _Timer) {
    if (ShopPack_Single* pack = m_GoldenPack.Get()) pack->SetTimerText(_Timer);
}

void IAPPopUpView::RefreshGoldenPackReward() {
    if (ShopPack_Single* pack = m_GoldenPack.Get()) pack->RefreshRewards();
}

// Covers the golden pack too, so RefreshGoldenPackReward is not needed after it; the two VIP
// widgets are not touched.
void IAPPopUpView::RefreshRewards() {
    for (ShopPack_Single* pack : {m_StarterPack.Get(), m_NoAdPack.Get(), m_GoldenPack.Get()})
        if (pack) pack->RefreshRewards();
    for (auto& pack : m_HCPacks)
        if (pack) pack->RefreshRewards();
}

void IAPPopUpView::OnCloseButton() {
    // The manager is told before the view hides; if Init found none, it is looked up again here.
    if (IAPManager* shop = m_IAPManager ? m_IAPManager.Get() : IAPManager::Instance()) shop->ClosePopUp();
    Hide();
}

void IAPPopUpView::Fields(engine::FieldVisitor& _Visitor) {
    View::Fields(_Visitor);
    _Visitor.Field("m_NoAdPack", m_NoAdPack);
    _Visitor.Field("m_StarterPack", m_StarterPack);
    _Visitor.Field("m_GoldenPack", m_GoldenPack);
    _Visitor.Field("m_VIPPack", m_VIPPack);
    _Visitor.Field("m_FreeTrialVIPPack", m_FreeTrialVIPPack);
    _Visitor.Field("m_HCPopup", m_HCPopup);
    _Visitor.Field("m_HCPacks", m_HCPacks);
    _Visitor.Field("m_IAPManager", m_IAPManager);
}

OUTPOST_REGISTER_COMPONENT(IAPPopUpView)
OUTPOST_REGISTER_COMPONENT(RVGoldenButton)
