/*
 * Awake copies the designer's rows into a dictionary, applies the saved sound setting and then
 * follows its changes through a subscription. A play call looks up its row there and passes the
 * clip and volume to one source, or does nothing when the row or source is missing. The setting
 * only mutes the sources and the play methods don't check it, so a loop requested while sound is
 * off is still started.
 */
#include "framework/Sound/SoundManager.h"

#include "engine/Debug.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"

void SoundManager::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Sounds", m_Sounds);
    _Visitor.Field("m_MusicSource", m_MusicSource);
    _Visitor.Field("m_SFXLoopSource", m_SFXLoopSource);
    _Visitor.Field("m_SFXSource", m_SFXSource);
}

void SoundManager::Awake() {
    m_SaveManager = SaveManager::Instance();
    // Sets the mute state before any change event arrives; without a save manager the setting's
    // default applies.
    OnSoundToggled(m_SaveManager ? m_SaveManager->IsSoundEnabled() : SaveManager::c_SoundKey.defaultValue);
    m_SoundDic.clear();
    for (const Sound& sound : m_Sounds) {
        // try_emplace leaves an existing entry alone: with "hit" at 0.5 and again at 0.8, it plays
        // at 0.5.
        if (!m_SoundDic.try_emplace(sound.m_SoundKey, sound).second) {
            engine::Debug::LogWarning("[SoundManager] The sound key \"" + sound.m_SoundKey +
                                      "\" is in the table twice; the first row is kept");
        }
    }
    if (m_SaveManager) {
        m_SoundToggled = m_SaveManager->onSoundToggled.Subscribe([this](bool _Enabled) { OnSoundToggled(_Enabled); });
    }
}

// The subscribed lambda holds a raw this, so the subscription must end with the object.
void SoundManager::OnDestroySpecific() { m_SoundToggled.Unsubscribe(); }

bool SoundManager::EffectsEnabled() { return DVR::SFX_IMPLEMENTATION(); }

const SoundManager::Sound* SoundManager::Find(std::string_view _Key) {
    auto it = m_SoundDic.find(_Key);
    if (!m_Sounds.empty() && it != m_SoundDic.end()) return &it->second;
    if (m_MissingKeys.find(_Key) == m_MissingKeys.end()) {
        m_MissingKeys.emplace(_Key);
        engine::Debug::LogWarning("[SoundManager] No sound for the key \"" + std::string(_Key) +
                                  "\" in the sound table: it plays nothing");
    }
    return nullptr;
}

void SoundManager::PlaySFX(std::string_view _Key, float _VolumeScale) {
    // The lookup comes before the switch check, so a missing key is reported even while effects
    // are switched off.
    const Sound* sound = Find(_Key);
    if (!sound || !EffectsEnabled() || !m_SFXSource) return;
    m_SFXSource->PlayOneShot(sound->m_SoundSource.Get(), sound->m_Volume * _VolumeScale);
}

void SoundManager::PlaySFXLoop(std::string_view _Key) {
    const Sound* sound = Find(_Key);
    if (!sound || !EffectsEnabled() || !m_SFXLoopSource) return;
    m_SFXLoopSource->SetClip(sound->m_SoundSource.Get());
    m_SFXLoopSource->SetLoop(true);
    m_SFXLoopSource->SetVolume(sound->m_Volume);
    m_SFXLoopSource->Play();
}

void SoundManager::StopSFXLoop() {
    if (m_Sounds.empty() || !EffectsEnabled() || !m_SFXLoopSource) return;
    m_SFXLoopSource->Stop();
}

void SoundManager::PlayMusicLoop(std::string_view _Key) {
    const Sound* sound = Find(_Key);
    if (!sound || !m_MusicSource) return;
    m_MusicSource->SetClip(sound->m_SoundSource.Get());
    m_MusicSource->SetLoop(true);
    m_MusicSource->SetVolume(sound->m_Volume);
    m_MusicSource->Play();
}

void SoundManager::StopMusicLoop() {
    if (m_Sounds.empty() || !m_MusicSource) return;
    m_MusicSource->Stop();
}

void SoundManager::OnSoundToggled(bool _Enabled) {
    for (auto* source : {m_MusicSource.Get(), m_SFXLoopSource.Get(), m_SFXSource.Get()}) {
        if (source) source->SetMute(!_Enabled);
    }
}
