/*
 * Loads the saved vibration and sound choices into the toggles when the screen is created, then
 * carries later changes back. The toggle handlers, reached through registered names, write to the
 * save and update the icon; the vibration one also switches the haptic manager. Without a save
 * manager they still update the icons, but nothing is stored. Two extra buttons are shown and get
 * a listener in debug builds only.
 */
#include "ui/Views/SettingsView.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Haptics/HapticManager.h"
#include "framework/Save/SaveManager.h"
#include "sdk/foundation/Orbix/DataPrivacy/Manager.h"
#include "ui/Views/DebugView.h"

OUTPOST_REGISTER_COMPONENT(SettingsView)
[[maybe_unused]] static const bool s_SettingsMethods = [] {
    engine::MethodRegistry::Register("OnVibrationToggle", &SettingsView::OnVibrationToggle);
    engine::MethodRegistry::Register("OnSoundToggle", &SettingsView::OnSoundToggle);
    engine::MethodRegistry::Register("OnGDPRButton", &SettingsView::OnGDPRButton);
    engine::MethodRegistry::Register("OnCloseButton", &SettingsView::OnCloseButton);
    return true;
}();

void SettingsView::Awake() {
    View::Awake();
    m_SaveManager = SaveManager::Instance();
    m_HapticManager = HapticManager::Instance();
    if (m_SaveManager) {
        const bool vibration = m_SaveManager->IsVibrationEnabled();
        const bool sound = m_SaveManager->IsSoundEnabled();
        // Set without notifying, since a notification would run the toggle's handler and write the
        // value just read back to the save. The icon is refreshed separately because that handler
        // does not run.
        if (m_VibrationToggle) m_VibrationToggle->SetIsOnWithoutNotify(vibration);
        RefreshVibration(vibration);
        if (m_SoundToggle) m_SoundToggle->SetIsOnWithoutNotify(sound);
        RefreshSound(sound);
    } else {
        engine::Debug::LogWarning("[SettingsView] No SaveManager: the toggles show their defaults");
    }
    // Hidden as well when there is no save manager to tell the region.
    if (m_GDPRButton) m_GDPRButton->SetActive(m_SaveManager && m_SaveManager->IsGDPRRegion());

    const bool debug = engine::Application::IsDebugBuild();
    // Outside debug builds the button is hidden and also gets no listener here.
    if (skipLevelButton) {
        skipLevelButton->GetGameObject()->SetActive(debug);
        if (debug) skipLevelButton->OnClick().AddListener([this] { OnSkipLevelButton(); });
    }
    if (addCurrencyButton) {
        addCurrencyButton->GetGameObject()->SetActive(debug);
        if (debug) addCurrencyButton->OnClick().AddListener([this] { OnAddCurrencyButton(); });
    }
}

void SettingsView::RefreshVibration(bool _Enabled) {
    if (m_VibrationImage) m_VibrationImage->SetSprite(_Enabled ? m_VibrationOnSprite.Get() : m_VibrationOffSprite.Get());
}

void SettingsView::RefreshSound(bool _Enabled) {
    if (m_SoundImage) m_SoundImage->SetSprite(_Enabled ? m_SoundOnSprite.Get() : m_SoundOffSprite.Get());
}

void SettingsView::OnVibrationToggle(bool _Enabled) {
    if (m_SaveManager) m_SaveManager->SetVibrationEnabled(_Enabled);
    RefreshVibration(_Enabled);
    // The haptic manager's flag is set directly, whereas sound relies on the save's event to reach
    // its manager.
    if (m_HapticManager) m_HapticManager->m_CanPlayHaptic = _Enabled;
}

void SettingsView::OnSoundToggle(bool _Enabled) {
    // The sound manager mutes or unmutes on the save's sound event.
    if (m_SaveManager) m_SaveManager->SetSoundEnabled(_Enabled);
    RefreshSound(_Enabled);
}

void SettingsView::OnGDPRButton() { RavuvEvora::Orbix::DataPrivacy::Manager::Instance().ShowDataPrivacySettings(); }

void SettingsView::OnCloseButton() { Hide(); }

void SettingsView::OnSkipLevelButton() {
    // Skips by moving the state machine straight to WAITING_TO_LAUNCH; without a state machine the
    // click does nothing.
    if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
}

void SettingsView::OnAddCurrencyButton() { DebugView::GiveCurrencyCheat(); }

void SettingsView::Fields(engine::FieldVisitor& _Visitor) {
    // The base class's fields come first. The two manager references are left out because Awake
    // looks them up at run time.
    View::Fields(_Visitor);
    _Visitor.Field("m_GDPRButton", m_GDPRButton);
    _Visitor.Field("m_VibrationImage", m_VibrationImage);
    _Visitor.Field("m_VibrationOnSprite", m_VibrationOnSprite);
    _Visitor.Field("m_VibrationOffSprite", m_VibrationOffSprite);
    _Visitor.Field("m_VibrationToggle", m_VibrationToggle);
    _Visitor.Field("m_SoundImage", m_SoundImage);
    _Visitor.Field("m_SoundOnSprite", m_SoundOnSprite);
    _Visitor.Field("m_SoundOffSprite", m_SoundOffSprite);
    _Visitor.Field("m_SoundToggle", m_SoundToggle);
    _Visitor.Field("skipLevelButton", skipLevelButton);
    _Visitor.Field("addCurrencyButton", addCurrencyButton);
}
