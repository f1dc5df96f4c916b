#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Toggle.h"
#include "ui/Views/View.h"

class HapticManager;
class SaveManager;

// The settings screen: vibration and sound toggles (saved, with their icons), the privacy
// settings button (in GDPR regions only) and, in debug builds, a skip-level and an
// add-resources button.
class SettingsView : public View<SettingsView> {
public:
    engine::Ref<engine::GameObject> m_GDPRButton;
    engine::Ref<engine::UI::Image> m_VibrationImage;
    engine::Ref<engine::Sprite> m_VibrationOnSprite;
    engine::Ref<engine::Sprite> m_VibrationOffSprite;
    engine::Ref<engine::UI::Toggle> m_VibrationToggle;
    engine::Ref<engine::UI::Image> m_SoundImage;
    engine::Ref<engine::Sprite> m_SoundOnSprite;
    engine::Ref<engine::Sprite> m_SoundOffSprite;
    engine::Ref<engine::UI::Toggle> m_SoundToggle;
    engine::Ref<engine::UI::Button> skipLevelButton;
    engine::Ref<engine::UI::Button> addCurrencyButton;

    // The base creation, then the toggles from the save, the privacy button and the debug buttons.
    void Awake() override;

    // The toggles' value-changed handlers.
    void OnVibrationToggle(bool _Enabled);
    void OnSoundToggle(bool _Enabled);
    // Opens the SDK's data-privacy settings screen.
    void OnGDPRButton();
    void OnCloseButton();
    // Debug builds only.
    void OnSkipLevelButton();
    void OnAddCurrencyButton();

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void RefreshVibration(bool _Enabled);
    void RefreshSound(bool _Enabled);

    engine::Ref<SaveManager> m_SaveManager;
    engine::Ref<HapticManager> m_HapticManager;
};
