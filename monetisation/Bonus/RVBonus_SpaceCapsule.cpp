/*
 * Runs a reward pickup with a countdown on data of its own. Awake must come before Init: it builds
 * the private copy that Init fills with currency, amount and timeout. Update then draws the
 * remaining time until destruction starts, and AnimateDestroy raises Over after the closing delay.
 */
#include "monetisation/Bonus/RVBonus_SpaceCapsule.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/JsonUtility.h"
#include "engine/TypeRegistration.h"
#include "engine/animation/Animator.h"
#include "framework/Data/RemoteConfigData.h"
#include "monetisation/Bonus/BonusData.h"
#include "ui/World/RVButtonUI.h"
#include "ui/World/WorldButtonUI.h"

OUTPOST_REGISTER_COMPONENT(RVBonus_SpaceCapsule)

void RVBonus_SpaceCapsule::Awake() {
    // The copy carries the designer values; its resource, amount and placement are this
    // capsule's own.
    auto copy = std::make_unique<RVBonusData_SpaceCapsule>();
    if (const auto* original = dynamic_cast<const RVBonusData_SpaceCapsule*>(m_Data.Get())) {
        // Values travel through JSON; the four references below are then assigned directly, so
        // they match the original whatever the text form holds.
        engine::JsonUtility::FromJsonOverwrite(engine::JsonUtility::ToJson(*original), *copy);
        copy->m_Icon = original->m_Icon;
        copy->m_Template = original->m_Template;
        copy->PopupData = original->PopupData;
        copy->m_currencyData = original->m_currencyData;
    }
    copy->m_HasTimeout = true;
    m_SpaceCapsuleData = std::move(copy);
    // Redirected before RVBonus::Awake, so the base class works on the copy. The unique_ptr owns
    // it, and m_Data only points to it.
    m_Data = m_SpaceCapsuleData.get();
    RVBonus::Awake();
}

void RVBonus_SpaceCapsule::Init(CurrencyData* _CurrencyData, int32_t _Amount) {
    // Used without a null check, so Init requires that Awake has run.
    RVBonusData_SpaceCapsule* data = m_SpaceCapsuleData.get();
    data->SetCurrencyData(_CurrencyData);
    data->SetAmount(_Amount);
    const std::string saveKey = _CurrencyData ? _CurrencyData->m_SaveKey : std::string();
    // A save key "Iron" gives "SpaceCapsule_Iron"; a null currency leaves the bare prefix.
    data->m_RVName = "SpaceCapsule_" + saveKey;
    // The capsule stays for the remote "availableTime" (minutes).
    float minutes = 1.0f;
    if (Data::RemoteConfigData* remote = Data::RemoteConfigData::Instance())
        minutes = remote->SpaceCapsuleRemoteConfig().availableTime;
    // Minutes to seconds: 1.5 becomes 90, and the fallback of 1 becomes 60.
    data->m_Timeout = minutes * 60.0f;
    m_RemainingTime = data->m_Timeout;
    engine::Debug::Log("SpaceCapsule: " + saveKey + " - " + std::to_string(_Amount));
    m_IsInitialized = true;
}

std::string RVBonus_SpaceCapsule::Title() const {
    return "+" + std::to_string(m_SpaceCapsuleData ? m_SpaceCapsuleData->Amount() : 0);
}

void RVBonus_SpaceCapsule::Update() {
    RVBonus::Update();
    if (m_IsDestroying) {
        if (engine::GameObject* block = m_CountdownContainer.Get()) block->SetActive(false);
        return;
    }
    const float timeout = m_SpaceCapsuleData ? m_SpaceCapsuleData->m_Timeout : 0.0f;
    // The last frame can take the time below zero, which would draw a negative fill and text.
    const float left = std::max(0.0f, m_RemainingTime);
    if (engine::UI::Image* fill = m_CountdownFill.Get()) fill->SetFillAmount(timeout > 0.0f ? left / timeout : 0.0f);
    if (engine::UI::Text* text = m_CountdownText.Get()) {
        // The fraction is cut off: 125.7 s becomes 125 and reads "02:05".
        const int total = timeout > 0.0f ? static_cast<int>(left) : 0;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", total / 60, total % 60);
        text->SetText(buffer);
    }
}

void RVBonus_SpaceCapsule::OnRewardGranted(bool _FromRVTicket) {
    RVBonus::OnRewardGranted(_FromRVTicket);
    if (WorldButtonUI* button = m_Button.Get()) button->Hide(true);
}

engine::Routine RVBonus_SpaceCapsule::AnimateDestroy() {
    if (engine::Animator* animator = m_Animator.Get()) animator->SetTrigger("Over");
    // Leaves the closing animation time to play before the listeners of Over react.
    co_await engine::WaitForSeconds(destroyDelay);
    Over.Invoke();
}

void RVBonus_SpaceCapsule::Fields(engine::FieldVisitor& _Visitor) {
    RVBonus::Fields(_Visitor);
    _Visitor.Field("m_Animator", m_Animator);
    _Visitor.Field("m_CountdownContainer", m_CountdownContainer);
    _Visitor.Field("m_CountdownFill", m_CountdownFill);
    _Visitor.Field("m_CountdownText", m_CountdownText);
    _Visitor.Field("destroyDelay", destroyDelay);
}
