/*
 * Builds, edits and samples a keyframed curve. Whole key sets are sorted and single keys are
 * inserted by binary search, so m_keys stays in ascending time, which the searches here depend on.
 * Evaluate picks the wrap mode and folds an outside time back between the keys, then
 * EvaluateInside finds the two keys around it and blends them.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/Mathf.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) { SortKeys(); }

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // A zero-length span would divide by zero in the slope, so one key with the start value stands
    // for it.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // From (0, 10) to (2, 20) the slope is 5, set on the two tangents that face each other;
    // halfway, EvaluateInside then gives 15.
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)});
}

void AnimationCurve::SortKeys() {
    // Stable, so keys with equal times keep their given order; sampling at that time starts from
    // the last of them.
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    m_keys = std::move(keys);
    SortKeys();
}

int32_t AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != m_keys.end() && it->time == key.time) return -1;
    it = m_keys.insert(it, key);
    return static_cast<int32_t>(it - m_keys.begin());
}

int32_t AnimationCurve::AddKey(float time, float value) {
    int32_t index = AddKey(Keyframe(time, value));
    if (index < 0) return index;
    size_t i = static_cast<size_t>(index);
    float tangent = 0.0f;
    // Only a key between two others gets a slope: between (0, 0) and (4, 8) it is 2. A new first
    // or last key stays flat, and the neighbours' own tangents are left as they were.
    if (i > 0 && i + 1 < m_keys.size()) {
        const Keyframe& p = m_keys[i - 1];
        const Keyframe& n = m_keys[i + 1];
        if (n.time != p.time) tangent = (n.value - p.value) / (n.time - p.time);
    }
    m_keys[i].inTangent = tangent;
    m_keys[i].outTangent = tangent;
    return index;
}

int32_t AnimationCurve::MoveKey(int32_t index, const Keyframe& key) {
    if (index < 0 || index >= Length()) return -1;
    // Erased first, so that AddKey doesn't refuse the key as a duplicate of its own old time.
    m_keys.erase(m_keys.begin() + index);
    int32_t added = AddKey(key);
    return added;
}

void AnimationCurve::RemoveKey(int32_t index) {
    if (index < 0 || index >= Length()) return;
    m_keys.erase(m_keys.begin() + index);
}

float AnimationCurve::EvaluateInside(float time) const {
    // First key whose time is greater than `time`.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == m_keys.begin()) return m_keys.front().value;
    if (next == m_keys.end()) return m_keys.back().value;
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    // A non-finite tangent makes a step: the earlier value holds until the next key's time.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, while s runs from 0 to 1 across the segment, hence the
    // scaling by dt.
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    if (m_keys.size() == 1) return m_keys.front().value;
    float start = m_keys.front().time;
    float end = m_keys.back().time;
    float length = end - start;
    if (std::isnan(time)) return m_keys.front().value;
    // Both end times count as inside, so looping doesn't fold the last key's time back to the
    // start.
    WrapMode mode = time < start ? m_preWrap : time > end ? m_postWrap : WrapMode::ClampForever;
    if (length > 0.0f && std::isfinite(time)) {
        if (mode == WrapMode::Loop) {
            time = start + Mathf::Repeat(time - start, length);
        } else if (mode == WrapMode::PingPong) {
            time = start + Mathf::PingPong(time - start, length);
        }
    }
    return EvaluateInside(time);
}

}  // namespace engine
