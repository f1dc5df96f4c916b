#pragma once

#include <cstdint>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {

// A sound player, as a record of what it is asked: its clip plays from Play until Stop,
// or until the clip's length has passed (times the pitch) when it does not loop; a clip of
// unknown length (0) plays until stopped. PlayOneShot plays a clip over whatever is
// playing. Audio runs on the unscaled clock.
class AudioSource final : public Behaviour {
public:
    struct OneShot {
        Ref<AudioClip> clip;
        float volumeScale = 1.0f;
        float elapsed = 0.0f;
    };

    AudioClip* Clip() const { return m_Clip.Get(); }
    void SetClip(AudioClip* clip) { m_Clip = clip; }
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    float Volume() const { return m_Volume; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    float Pitch() const { return m_Pitch; }
    void SetPitch(float pitch) { m_Pitch = pitch; }
    bool Mute() const { return m_Mute; }
    void SetMute(bool mute) { m_Mute = mute; }
    bool PlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    float SpatialBlend() const { return m_SpatialBlend; }
    void SetSpatialBlend(float blend) { m_SpatialBlend = blend; }

    // Starts the clip from the beginning (nothing without a clip, reported once).
    void Play();
    void PlayDelayed(float delaySeconds);
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    bool IsPlaying() const { return m_playing && m_delay <= 0.0f; }
    // Seconds into the clip.
    float PlaybackTime() const { return m_time; }
    void SetPlaybackTime(float seconds) { m_time = seconds < 0.0f ? 0.0f : seconds; }
    // One-shots still sounding.
    const std::vector<OneShot>& OneShots() const { return m_oneShots; }
    // Calls so far (for tests).
    int32_t PlayCount() const { return m_playCount; }
    int32_t OneShotCount() const { return m_oneShotCount; }

    // Moves playback on (the engine calls it each frame).
    void Advance(float seconds);

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<AudioClip> m_Clip;
    bool m_Loop = false;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Mute = false;
    bool m_PlayOnAwake = true;
    float m_SpatialBlend = 0.0f;

    bool m_playing = false;
    bool m_paused = false;
    float m_time = 0.0f;
    float m_delay = 0.0f;
    std::vector<OneShot> m_oneShots;
    int32_t m_playCount = 0;
    int32_t m_oneShotCount = 0;
    bool m_warnedNoClip = false;
};

}  // namespace engine
