/*
 * Flies a reward along an anchor picked at random, takes a tap on it and pays the currency once.
 * Play stores the reward and starts the flight, Update moves the object and looks for taps, and
 * OnTap parks it and pays by ticket or rewarded video; both routes end in Grant, which destroys
 * the object. m_IsPlaying and m_IsParked both start false, so taps are refused until Play has run.
 * Refresh works out m_IsInteractable, which also gates the tap.
 */
#include "monetisation/Bonus/BonusCurrencyPack.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Input/Input.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/rendering/Camera.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/player/Player.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Shop/IAPManager.h"

OUTPOST_REGISTER_COMPONENT(BonusCurrencyPack)

namespace {
void SetActive(const engine::Ref<engine::GameObject>& _Go, bool _Active) {
    if (engine::GameObject* go = _Go.Get()) go->SetActive(_Active);
}
}  // namespace

void BonusCurrencyPack::Start() {
    if (AdManager* ads = AdManager::Instance()) {
        // The present state is copied as well as subscribed to, so the Refresh below does not
        // depend on an event having arrived.
        m_IsRVAvailable = ads->m_IsRVAvailable;
        m_RVListener = ads->onRewardedVideoAvailable.Subscribe([this](bool _A) {
            m_IsRVAvailable = _A;
            Refresh();
        });
    }
    Refresh();
}

void BonusCurrencyPack::OnDestroy() { m_RVListener.Unsubscribe(); }

void BonusCurrencyPack::Refresh() {
    const bool ticket = IAPManager::HasRVTicket();
    // A ticket alone is enough. With no ticket and no video ready the icon takes the inactive
    // colour, and the video and loading containers show together.
    m_IsInteractable = ticket || m_IsRVAvailable;
    if (engine::UI::Image* icon = m_AsteroidIcon.Get())
        icon->SetColor(m_IsInteractable ? engine::Color(1, 1, 1, 1) : m_InactiveColor);
    SetActive(m_TicketContainer, ticket);
    SetActive(m_RVContainer, !ticket);
    SetActive(m_LoadingContainer, !ticket && !m_IsRVAvailable);
}

void BonusCurrencyPack::Play(const std::string& _RVName, CurrencyData* _CurrencyType, int32_t _CurrencyAmount,
                             engine::Transform* _Parent) {
    // An empty list leaves the index alone; the next line then uses a default Anchor instead of
    // indexing the vector.
    if (!m_Anchors.empty()) m_PickedAnchor = engine::Random::Range(0, static_cast<int32_t>(m_Anchors.size()));
    const Anchor anchor = m_Anchors.empty() ? Anchor{} : m_Anchors[static_cast<size_t>(m_PickedAnchor)];
    engine::Transform* transform = GetTransform();
    // The parent comes first because the position and rotation set next are local to it.
    transform->SetParent(_Parent, false);
    transform->SetLocalPosition(anchor.m_Offset);
    transform->SetLocalRotation(engine::Quaternion::Identity());
    m_RVName = _RVName;
    m_CurrencyType = _CurrencyType;
    m_CurrencyAmount = _CurrencyAmount;
    if (engine::UI::Image* icon = m_CurrencyIcon.Get()) icon->SetSprite(_CurrencyType ? _CurrencyType->m_Icon.Get() : nullptr);
    if (engine::UI::Text* text = m_CurrencyAmountText.Get()) text->SetText("+" + std::to_string(_CurrencyAmount));
    m_Progress = 0.0f;
    m_IsPlaying = true;
}

void BonusCurrencyPack::Update() {
    // A parked object no longer moves or ages but still takes taps. The loop stops at the first
    // touch that reacts, so two fingers in one frame cannot start two payments.
    if (m_IsPlaying || m_IsParked) {
        for (const engine::Touch& touch : engine::Input::Touches())
            if (touch.phase == engine::TouchPhase::Began && OnTap(touch.position)) break;
    }
    // A tap handled just above clears m_IsPlaying, so the flight cannot time out and destroy the
    // object while its video is running.
    if (!m_IsPlaying) return;
    const float dt = engine::Time::DeltaTime();
    // Progress is the share of the flight used up: with 8 s, a 0.02 s frame adds 0.0025. A
    // duration of zero or less adds 1 and ends the flight in this frame.
    m_Progress += m_AvailabilityDuration > 0.0f ? dt / m_AvailabilityDuration : 1.0f;
    const Anchor anchor = m_Anchors.empty() ? Anchor{} : m_Anchors[static_cast<size_t>(m_PickedAnchor)];
    engine::Transform* transform = GetTransform();
    // The direction works as a velocity, so its length sets the speed in local units per second.
    transform->SetLocalPosition(transform->LocalPosition() + anchor.m_Direction * dt);
    if (engine::Transform* fx = m_FXTr.Get(); fx && anchor.m_Direction.SqrMagnitude() > 0.0f)
        fx->SetLocalRotation(engine::Quaternion::LookRotation(anchor.m_Direction));
    if (m_Progress >= 1.0f) {
        m_IsPlaying = false;
        engine::Object::Destroy(GetGameObject());
    }
}

bool BonusCurrencyPack::OnTap(engine::Vector2 _ScreenPos) {
    if ((!m_IsPlaying && !m_IsParked) || !m_IsInteractable || m_Granted) return false;
    MainCamera* main = MainCamera::Instance();
    engine::Camera* camera = main ? main->m_Camera.Get() : nullptr;
    engine::Collider* trigger = m_TouchTrigger.Get();
    if (!camera || !trigger) return false;
    engine::RaycastHit hit;
    // A miss returns before any state changes, so the flight simply goes on.
    if (!trigger->Raycast(camera->ScreenPointToRay(engine::Vector3(_ScreenPos)), hit, c_TouchDistance)) return false;
    // Parked where it was hit: a failed video leaves it there, still tappable.
    m_IsPlaying = false;
    m_IsParked = true;
    // The ticket is asked for again here instead of relying on what Refresh last saw.
    if (IAPManager::HasRVTicket()) {
        Grant();
        IAPManager::UseRVTicket("Asteroid");
    } else if (AdManager* ads = AdManager::Instance()) {
        ads->ShowRV(m_RVName, RVCallback(this, &BonusCurrencyPack::Grant), nullptr);
    }
    return true;
}

void BonusCurrencyPack::Grant() {
    // A parked object can be tapped again and so start more than one video; the flag lets only the
    // first callback pay.
    if (m_Granted) return;
    m_Granted = true;
    CurrencyData* data = m_CurrencyType.Get();
    if (TrackerManager* tracker = TrackerManager::Instance())
        tracker->SendResourceEvent(TrackerManager::ResourceFlowType::Source, "Resource", m_CurrencyAmount, "RV",
                                   data ? data->m_SaveKey : std::string());
    // The position is read before Destroy, so the payout is given the place where the object was
    // parked.
    if (Player* player = Player::Instance(); player && data)
        player->GiveCurrency(data, m_CurrencyAmount, true, true, GetTransform()->Position());
    engine::Object::Destroy(GetGameObject());
}

void BonusCurrencyPack::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_TicketContainer", m_TicketContainer);
    _Visitor.Field("m_RVContainer", m_RVContainer);
    _Visitor.Field("m_LoadingContainer", m_LoadingContainer);
    _Visitor.Field("m_AsteroidIcon", m_AsteroidIcon);
    _Visitor.Field("m_FXTr", m_FXTr);
    _Visitor.Field("m_CurrencyAmountText", m_CurrencyAmountText);
    _Visitor.Field("m_CurrencyIcon", m_CurrencyIcon);
    _Visitor.Field("m_Anchors", m_Anchors);
    _Visitor.Field("m_TouchTrigger", m_TouchTrigger);
    _Visitor.Field("m_AvailabilityDuration", m_AvailabilityDuration);
    _Visitor.Field("m_InactiveColor", m_InactiveColor);
}
