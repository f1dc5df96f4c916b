/*
 * Puts test adverts on screen and turns the tester's button presses into events for whoever opened
 * the page. Enabling a page looks up its elements by name and subscribes to them; disabling drops
 * the subscriptions. On the full-screen pages an outcome is raised first and the page's object
 * destroyed after it, so listeners can still read the page. The banner instead stays up and
 * recomputes its padding when its style or its container's geometry changes.
 */
#include "sdk/ads/Dummy/DummyAdPages.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"
#include "engine/rendering/Screen.h"

OUTPOST_REGISTER_COMPONENT(Nuvio::Sdk::Ads::Dummy::DummyInterstitialAd)
OUTPOST_REGISTER_COMPONENT(Nuvio::Sdk::Ads::Dummy::DummyRewardedAd)
OUTPOST_REGISTER_COMPONENT(Nuvio::Sdk::Ads::Dummy::DummyBannerAd)

namespace Nuvio::Sdk::Ads::Dummy {

using namespace engine::UI::Doc;

void DummyFullScreenAd::Awake() { _doc = GetGameObject()->GetComponent<engine::UI::UIDocument>(); }

VisualElement* DummyFullScreenAd::Root() const { return _doc ? _doc->RootVisualElement() : nullptr; }

void DummyFullScreenAd::OnEnable() {
    VisualElement* root = Root();
    if (!root) return;
    _background = root->Q("background");
    _page = root->Q("page");
    _title = root->Q<Label>("title");
    _placementNameField = root->Q<TextField>("placement-name-field");
    _adUnitIdField = root->Q<TextField>("ad-unit-id-field");
    _failToShowButton = root->Q<Button>("fail-to-show-button");
    _closeButton = root->Q<Button>("close-button");
    ApplySafeArea();
    if (_closeButton) m_subscriptions.push_back(_closeButton->onClick.Subscribe([this] { OnClose(); }));
    if (_failToShowButton) m_subscriptions.push_back(_failToShowButton->onClick.Subscribe([this] { OnFailToShow(); }));
    Connect();
    ShowAdInfo();
}

void DummyFullScreenAd::OnDisable() { m_subscriptions.clear(); }

// May run before or after OnEnable: the record is copied, and whichever of the two comes second
// fills the fields.
void DummyFullScreenAd::SetAdInfo(const IAdInfo& adInfo) {
    m_adInfo.emplace(adInfo.AdUnitId(), adInfo.PlacementName());
    ShowAdInfo();
}

void DummyFullScreenAd::ShowAdInfo() {
    if (!m_adInfo) return;
    if (_placementNameField) _placementNameField->SetValueWithoutNotify(m_adInfo->PlacementName().value_or(""));
    if (_adUnitIdField) _adUnitIdField->SetValueWithoutNotify(m_adInfo->AdUnitId());
}

// The margins are the safe area's insets in panel units, so the body stays inside the safe
// area on every side whatever the panel's scale.
void DummyFullScreenAd::ApplySafeArea() {
    if (!_page || !_doc->GetPanel()) return;
    // With scale 2, screen height 2000 and a safe area of y 68 and height 1800, the bottom margin
    // is 68 * 0.5 = 34 and the top margin (2000 - 1868) * 0.5 = 66.
    const float toPanel = 1.0f / _doc->GetPanel()->Scale();
    const engine::Rect safe = engine::Screen::SafeArea();
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    ElementStyle& style = _page->Style();
    style.marginBottom = safe.y * toPanel;
    style.marginLeft = safe.x * toPanel;
    style.marginTop = (height - (safe.height + safe.y)) * toPanel;
    style.marginRight = (width - (safe.width + safe.x)) * toPanel;
}

void DummyFullScreenAd::DestroyPage() {
    // A listener may have destroyed the object already, as the providers do when a page closes.
    if (!IsDestroyed()) engine::Object::Destroy(GetGameObject());
}

void DummyInterstitialAd::OnClose() {
    Closed.Invoke();
    DestroyPage();
}

void DummyInterstitialAd::OnFailToShow() {
    FailedToShow.Invoke();
    DestroyPage();
}

// Root is not checked again, because OnEnable calls this only after it has found one.
void DummyRewardedAd::Connect() {
    VisualElement* root = Root();
    _rewardNameField = root->Q<TextField>("reward-name-field");
    _amountField = root->Q<IntegerField>("amount-field");
    _grantRewardButton = root->Q<Button>("grant-reward-button");
    if (_grantRewardButton) m_subscriptions.push_back(_grantRewardButton->onClick.Subscribe([this] { OnGrantReward(); }));
}

// The reward is stored before OnClose, because listeners to Closed read Reward to tell a granted
// reward from a plain close. A missing name or amount field gives an empty name or 0.
void DummyRewardedAd::OnGrantReward() {
    m_reward.emplace(_rewardNameField ? _rewardNameField->Value() : std::string(), _amountField ? _amountField->Value() : 0,
                     m_adInfo ? m_adInfo->PlacementName().value_or("") : std::string());
    OnClose();
}

// Raises both events, unlike the interstitial page, so a listener that ends the show on failure
// has to stop listening to Closed first.
void DummyRewardedAd::OnFailToShow() {
    FailedToShow.Invoke();
    OnClose();
}

void DummyRewardedAd::OnClose() {
    Closed.Invoke();
    DestroyPage();
}

void DummyBannerAd::Awake() { _document = GetGameObject()->GetComponent<engine::UI::UIDocument>(); }

void DummyBannerAd::OnEnable() {
    VisualElement* root = _document ? _document->RootVisualElement() : nullptr;
    if (!root) return;
    _bannerContainer = root->Q("banner-container");
    _bannerBackground = root->Q("banner-background");
    _banner = root->Q("banner");
    if (_banner) m_subscriptions.push_back(_banner->onClick.Subscribe([this] { BannerClicked.Invoke(); }));
    if (_bannerContainer)
        m_subscriptions.push_back(_bannerContainer->onGeometryChanged.Subscribe(
            [this](const engine::Rect&, const engine::Rect&) { ApplyStyle(); }));
    ApplyStyle();
}

void DummyBannerAd::OnDisable() { m_subscriptions.clear(); }

void DummyBannerAd::SetBannerStyle(const IReadOnlyBannerStyle& bannerStyle) {
    _currentBannerStyle.emplace(bannerStyle.Position(), bannerStyle.BackgroundColor());
    const auto position = bannerStyle.Position();
    if (position != BannerPosition::Top && position != BannerPosition::Bottom)
        throw std::out_of_range("bannerStyle.Position: " + std::to_string(static_cast<int32_t>(position)));
    ApplyStyle();
}

void DummyBannerAd::ApplyStyle() {
    if (!_currentBannerStyle || !_bannerContainer || !_bannerBackground || !_document->GetPanel()) return;
    const BannerPosition position = _currentBannerStyle->Position();
    // SetBannerStyle stores a style before it rejects the position, so a bad one can reach this
    // point on a later geometry change; the layout already applied then stays.
    if (position != BannerPosition::Top && position != BannerPosition::Bottom) return;
    const bool top = position == BannerPosition::Top;
    _bannerContainer->Style().flexDirection = top ? FlexDirection::Column : FlexDirection::ColumnReverse;
    const Panel* panel = _document->GetPanel();
    auto toPanel = [panel](float value) { return panel->ScreenToPanel(engine::Vector2(value, 0.0f)).x; };
    const engine::Rect safe = engine::Screen::SafeArea();
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    ElementStyle& style = _bannerBackground->Style();
    style.paddingLeft = toPanel(safe.x);
    style.paddingRight = toPanel(width - (safe.width + safe.x));
    // Only the edge the strip sits on is padded vertically. On a screen 2000 high with a safe area
    // of y 68 and height 1800, a top banner gets 132 screen pixels above and 0 below.
    style.paddingBottom = top ? 0.0f : toPanel(safe.y);
    style.paddingTop = top ? toPanel(height - (safe.height + safe.y)) : 0.0f;
    const BannerColor c = _currentBannerStyle->BackgroundColor();
    style.backgroundColor = engine::Color(c.r, c.g, c.b, c.a);
}

engine::Rect DummyBannerAd::GetBannerRect() const {
    if (!_banner || !_bannerContainer) return {};
    if (auto* panel = _document->GetPanel()) panel->EnsureLayout();
    const engine::Rect bounds = _banner->WorldBound();
    const engine::Rect container = _bannerContainer->WorldBound();
    const float resolvedHeight = _bannerContainer->GetResolvedStyle().height;
    // A container without height has no layout to scale from, and the division below would be by
    // zero.
    if (resolvedHeight <= 0.0f) return {};
    // Panel y grows downwards, the result's y upwards. With screen height 2000 and container
    // height 1000 the scale is 2, so a strip at y 900, 100 high, gives y (1000 - 900 - 100) * 2 =
    // 0 and height 200.
    const float scale = static_cast<float>(engine::Screen::Height()) / resolvedHeight;
    return engine::Rect(bounds.x * scale, (container.height - bounds.y - bounds.height) * scale, bounds.width * scale,
                        bounds.height * scale);
}

}  // namespace Nuvio::Sdk::Ads::Dummy
