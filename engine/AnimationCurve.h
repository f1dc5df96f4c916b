#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Keyframe.h"

namespace engine {

// How a curve continues before its first key and after its last one.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// A keyframed curve, cubic Hermite between keys. Outside its keys it holds the end values
// unless a wrap mode says otherwise. Empty curves evaluate to 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A flat curve of one value between two times.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // A straight line between two points.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends, smooth in between.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;

    // Inserts a key in time order; -1 (and nothing added) when a key already has that time.
    int32_t AddKey(const Keyframe& key);
    // Adds a key whose tangents follow its neighbours.
    int32_t AddKey(float time, float value);
    // Replaces key `index`, which may change its place; returns its new index.
    int32_t MoveKey(int32_t index, const Keyframe& key);
    void RemoveKey(int32_t index);
    void ClearKeys() { m_keys.clear(); }

    const std::vector<Keyframe>& Keys() const { return m_keys; }
    // Replaces every key (they are sorted by time).
    void SetKeys(std::vector<Keyframe> keys);
    int32_t Length() const { return static_cast<int32_t>(m_keys.size()); }
    const Keyframe& operator[](int32_t index) const { return m_keys[static_cast<size_t>(index)]; }

    WrapMode PreWrapMode() const { return m_preWrap; }
    WrapMode PostWrapMode() const { return m_postWrap; }
    void SetPreWrapMode(WrapMode mode) { m_preWrap = mode; }
    void SetPostWrapMode(WrapMode mode) { m_postWrap = mode; }

    friend bool operator==(const AnimationCurve& a, const AnimationCurve& b) {
        return a.m_keys == b.m_keys && a.m_preWrap == b.m_preWrap && a.m_postWrap == b.m_postWrap;
    }

private:
    float EvaluateInside(float time) const;
    void SortKeys();

    std::vector<Keyframe> m_keys;
    WrapMode m_preWrap = WrapMode::ClampForever;
    WrapMode m_postWrap = WrapMode::ClampForever;
};

}  // namespace engine
