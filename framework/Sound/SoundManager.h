#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"
#include "framework/Singleton/SingletonMB.h"

class SaveManager;

// Plays every sound of the game by key from a designer-set table, on three sources: one-shot
// effects, one looping effect and the looping music. All three are muted while the sound
// setting is off. Effects also need the remote switch SFX_IMPLEMENTATION; music plays
// regardless.
class SoundManager : public SingletonMB<SoundManager> {
public:
    // One row of the table.
    struct Sound {
        std::string m_SoundKey;
        engine::Ref<engine::AudioClip> m_SoundSource;
        float m_Volume = 1.0f;
        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_SoundKey", m_SoundKey);
            _Visitor.Field("m_SoundSource", m_SoundSource);
            _Visitor.Field("m_Volume", m_Volume);
        }
    };

    // Designer-set.
    std::vector<Sound> m_Sounds;
    engine::Ref<engine::AudioSource> m_MusicSource;
    engine::Ref<engine::AudioSource> m_SFXLoopSource;
    engine::Ref<engine::AudioSource> m_SFXSource;

    engine::Ref<SaveManager> m_SaveManager;
    // Looks keys up by std::string_view without making a string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view _Key) const { return std::hash<std::string_view>{}(_Key); }
    };
    // Key to row, built at creation from m_Sounds (the first row of a key wins).
    std::unordered_map<std::string, Sound, KeyHash, std::equal_to<>> m_SoundDic;

    // A one-shot on the effect source at the clip's volume times _VolumeScale.
    void PlaySFX(std::string_view _Key, float _VolumeScale);
    // The clip looping on the effect-loop source (replacing the loop playing).
    void PlaySFXLoop(std::string_view _Key);
    void StopSFXLoop();
    // The clip looping on the music source.
    void PlayMusicLoop(std::string_view _Key);
    void StopMusicLoop();
    // Mutes (false) or unmutes the three sources.
    void OnSoundToggled(bool _Enabled);

    void Awake() override;
    void OnDestroySpecific() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    // The row of the key, or null when there is no table or no such key. A key missing from
    // the table is a content fault: it is told once per key while this scene lives.
    const Sound* Find(std::string_view _Key);
    static bool EffectsEnabled();

    engine::Subscription m_SoundToggled;
    std::unordered_set<std::string, KeyHash, std::equal_to<>> m_MissingKeys;
};
