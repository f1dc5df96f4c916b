/*
 * Tracks playback with two flags, a time and a delay, which Advance moves on. Playing and paused
 * are never both set. One-shots live in their own list with their own elapsed time, so Stop and
 * Pause leave them running and disabling the source drops them.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/Debug.h"
#include "engine/FieldVisitor.h"
#include "engine/rendering/RecordSystem.h"

namespace engine {

void AudioSource::OnEnable() {
    if (RecordSystem* system = RecordSystem::Current()) system->Register(this);
    if (m_PlayOnAwake && m_Clip) Play();
}

void AudioSource::OnDisable() {
    if (RecordSystem* system = RecordSystem::Find()) system->Unregister(this);
    m_playing = m_paused = false;
    m_oneShots.clear();
}

void AudioSource::SetVolume(float volume) { m_Volume = Mathf::Clamp01(volume); }

void AudioSource::Play() {
    ++m_playCount;
    if (!m_Clip) {
        if (!m_warnedNoClip) Debug::LogWarning("AudioSource of '" + Name() + "' has no clip to play");
        m_warnedNoClip = true;
        return;
    }
    m_playing = true;
    m_paused = false;
    m_time = 0.0f;
    m_delay = 0.0f;
}

void AudioSource::PlayDelayed(float delaySeconds) {
    Play();
    // Play has just cleared the delay, so it must be set afterwards. IsPlaying stays false until
    // Advance has used it up.
    if (m_playing) m_delay = delaySeconds > 0.0f ? delaySeconds : 0.0f;
}

void AudioSource::Stop() {
    m_playing = m_paused = false;
    m_time = 0.0f;
    m_delay = 0.0f;
}

void AudioSource::Pause() {
    if (!m_playing) return;
    m_playing = false;
    m_paused = true;
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    m_paused = false;
    m_playing = true;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    ++m_oneShotCount;
    if (!clip) {
        Debug::LogWarning("PlayOneShot on '" + Name() + "' was given no clip");
        return;
    }
    m_oneShots.push_back({Ref<AudioClip>(clip), volumeScale, 0.0f});
}

void AudioSource::Advance(float seconds) {
    // Written as a negated test so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0.0f)) return;
    const float rate = std::fabs(m_Pitch);
    std::erase_if(m_oneShots, [&](OneShot& s) {
        AudioClip* c = s.clip.Get();
        s.elapsed += seconds * rate;
        // A one-shot of length 0 is dropped at its first advance, unlike the main clip.
        return !c || c->Length() <= 0.0f || s.elapsed >= c->Length();
    });
    if (!m_playing) return;
    if (m_delay > 0.0f) {
        m_delay -= seconds;
        if (m_delay > 0.0f) return;
        // The part of the step left after the delay is played at once: a delay of 0.1 and a step
        // of 0.25 give 0.15 seconds of playback. The pitch does not scale the delay.
        seconds = -m_delay;
        m_delay = 0.0f;
    }
    AudioClip* c = m_Clip.Get();
    if (!c) {
        m_playing = false;
        return;
    }
    m_time += seconds * rate;
    float length = c->Length();
    if (length <= 0.0f) return;
    if (m_time >= length) {
        if (m_Loop) {
            // Keeps the overshoot, even over several loops: time 5 in a clip of length 2 becomes
            // 1.
            m_time = std::fmod(m_time, length);
        } else {
            m_playing = false;
            m_time = 0.0f;
        }
    }
}

void AudioSource::Fields(FieldVisitor& v) {
    v.Field("m_Clip", m_Clip);
    v.Field("m_Loop", m_Loop);
    v.Field("m_Volume", m_Volume);
    v.Field("m_Pitch", m_Pitch);
    v.Field("m_Mute", m_Mute);
    v.Field("m_PlayOnAwake", m_PlayOnAwake);
    v.Field("m_SpatialBlend", m_SpatialBlend);
}

}  // namespace engine
