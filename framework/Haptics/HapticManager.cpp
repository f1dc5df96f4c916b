/*
 * Drains three request flags through one else-if chain, so a pulse of one strength leaves the
 * weaker requests pending. Start takes the vibration setting from the save manager, or the key's
 * default without one.
 */
#include "framework/Haptics/HapticManager.h"

#include "engine/Time.h"
#include "framework/Save/SaveManager.h"

void HapticManager::Haptic(HapticKind _Kind, int32_t _IOSPreset) {
    (void)_IOSPreset;
    AndroidTaptic::Haptic(_Kind);
}

void HapticManager::Start() {
    SaveManager* save = SaveManager::Instance();
    m_CanPlayHaptic = save ? save->IsVibrationEnabled() : SaveManager::c_VibrationKey.defaultValue;
}

void HapticManager::LateUpdate() {
    float now = engine::Time::GameTime();
    // With an interval of 0.1, a hard request 0.05 s after the last hard pulse waits, and a due
    // medium one goes first.
    if (m_PlayHardHaptic && now - m_HardHapticTime > m_MinHardFrequency) {
        m_PlayHardHaptic = false;
        m_HardHapticTime = now;
        Haptic(HapticKind::HeavyImpact);
    } else if (m_PlayMediumHaptic && now - m_MediumHapticTime > m_MinMediumFrequency) {
        m_PlayMediumHaptic = false;
        m_MediumHapticTime = now;
        Haptic(HapticKind::MediumImpact);
    } else if (m_PlayLightHaptic && now - m_LightHapticTime > m_MinLightFrequency) {
        m_PlayLightHaptic = false;
        m_LightHapticTime = now;
        Haptic(HapticKind::LightImpact);
    }
}
