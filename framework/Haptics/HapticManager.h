#pragma once

#include <cstdint>

#include "engine/FieldVisitor.h"
#include "framework/Haptics/AndroidTaptic.h"
#include "framework/Singleton/SingletonMB.h"

// Turns requests for light, medium and hard vibrations into at most one pulse per frame:
// after each frame the strongest requested strength whose minimum interval has passed is
// sent; a strength still inside its interval keeps its request for a later frame.
class HapticManager : public SingletonMB<HapticManager> {
public:
    // Designer-set: shortest time in seconds between two pulses of that strength.
    float m_MinLightFrequency = 0.1f;
    float m_MinMediumFrequency = 0.1f;
    float m_MinHardFrequency = 0.1f;

    bool m_PlayLightHaptic = false;
    bool m_PlayMediumHaptic = false;
    bool m_PlayHardHaptic = false;
    // Game-clock time of the last pulse of each strength.
    float m_LightHapticTime = 0.0f;
    float m_MediumHapticTime = 0.0f;
    float m_HardHapticTime = 0.0f;
    // The vibration setting.
    bool m_CanPlayHaptic = false;

    // Each request is the vibration setting: while vibration is off a request also drops
    // a pending one of the same strength.
    void PlayLightHaptic() { m_PlayLightHaptic = m_CanPlayHaptic; }
    void PlayMediumHaptic() { m_PlayMediumHaptic = m_CanPlayHaptic; }
    void PlayHardHaptic() { m_PlayHardHaptic = m_CanPlayHaptic; }
    void CanPlayHaptic(bool _CanPlay) { m_CanPlayHaptic = _CanPlay; }

    // Sends the kind to the vibrator; the iOS preset is not used on this platform.
    void Haptic(HapticKind _Kind, int32_t _IOSPreset = 0);

    // Takes the vibration setting of the save store.
    void Start() override;
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_MinLightFrequency", m_MinLightFrequency);
        _Visitor.Field("m_MinMediumFrequency", m_MinMediumFrequency);
        _Visitor.Field("m_MinHardFrequency", m_MinHardFrequency);
    }
};
