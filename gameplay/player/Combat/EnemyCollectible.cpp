/*
 * Holds one subscription per listed enemy and counts their deaths down to zero, which opens the
 * barrier. Awake sets the count before it subscribes, and it must subscribe that early because an
 * Enemy reports a saved death from its Start. OnEnemyDied then updates the counter text and either
 * destroys the barrier directly or hands it to FlattenRoutine.
 */
#include "gameplay/player/Combat/EnemyCollectible.h"

#include <string>

#include "engine/ContentLog.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "engine/Vector2.h"
#include "gameplay/player/Combat/Enemy.h"
#include "ui/World/FollowCamera.h"

OUTPOST_REGISTER_COMPONENT(EnemyCollectible)

void EnemyCollectible::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Enemies", m_Enemies);
    _Visitor.Field("m_CounterContainer", m_CounterContainer);
    _Visitor.Field("m_CounterText", m_CounterText);
    _Visitor.Field("m_BlockerTr", m_BlockerTr);
    _Visitor.Field("m_FollowCamera", m_FollowCamera);
    _Visitor.Field("m_UIPos", m_UIPos);
    _Visitor.Field("m_UIOffset", m_UIOffset);
    _Visitor.Field("m_DestroyDuration", m_DestroyDuration);
    _Visitor.Field("m_DestroyCurve", m_DestroyCurve);
}

void EnemyCollectible::Awake() {
    // Missing entries are counted as well: with three listed and one missing, the counter stops at
    // 2/3 and the barrier stays shut.
    m_RemainingCount = GetEnemiesCount();
    RefreshCounter();
    if (FollowCamera* widget = m_FollowCamera.Get()) widget->Init(m_UIPos, engine::Vector2(m_UIOffset.x, m_UIOffset.y));
    m_EnemyListeners.clear();
    // Sized up front so that a listener has the same index as its enemy, which is how OnEnemyDied
    // finds the one to drop.
    m_EnemyListeners.resize(m_Enemies.size());
    for (size_t i = 0; i < m_Enemies.size(); ++i) {
        Enemy* enemy = m_Enemies[i].Get();
        if (!enemy) {
            engine::ContentLog::Error(GetGameObject()->Name() + ": enemy " + std::to_string(i) +
                                      " of the blocker is missing; the blocker cannot open");
            continue;
        }
        m_EnemyListeners[i] = enemy->onDied.Subscribe([this, i](Enemy*, bool _Immediate) { OnEnemyDied(i, _Immediate); });
    }
}

void EnemyCollectible::OnDestroy() {
    for (engine::Subscription& listener : m_EnemyListeners) listener.Unsubscribe();
}

void EnemyCollectible::RefreshCounter() {
    if (engine::UI::Text* text = m_CounterText.Get())
        text->SetText(std::to_string(GetNumberKilled()) + "/" + std::to_string(GetEnemiesCount()));
}

void EnemyCollectible::OnEnemyDied(size_t _Index, bool _Immediate) {
    // Dropping the listener first means one entry cannot lower the count twice.
    if (_Index < m_EnemyListeners.size()) m_EnemyListeners[_Index].Unsubscribe();
    --m_RemainingCount;
    RefreshCounter();
    if (m_RemainingCount <= 0) {
        if (engine::GameObject* counter = m_CounterContainer.Get()) counter->SetActive(false);
        if (_Immediate) {
            if (engine::Transform* blocker = m_BlockerTr.Get()) engine::Object::Destroy(blocker->GetGameObject());
        } else {
            StartRoutine(FlattenRoutine());
        }
    }
    // Raised for saved deaths too, after the count has changed, so listeners read the new number.
    onEnemyKilled.Invoke();
}

// Looks the barrier up again on each pass, since it may be destroyed during the wait between
// frames.
engine::Routine EnemyCollectible::FlattenRoutine() {
    engine::Transform* blocker = m_BlockerTr.Get();
    if (!blocker) co_return;
    const float kept = blocker->LocalScale().y;
    float t = 0.0f;
    while (true) {
        blocker = m_BlockerTr.Get();
        if (!blocker) co_return;
        // A duration of 0 or less completes the flattening in a single pass.
        t += m_DestroyDuration > 0.0f ? engine::Time::DeltaTime() / m_DestroyDuration : 1.0f;
        engine::Vector3 scale = blocker->LocalScale();
        // Blends from the starting height to 0.001: with a height of 2 and a curve value of 0.5,
        // the scale becomes 1.0005. Width and depth stay as they are.
        scale.y = kept + (0.001f - kept) * engine::Mathf::Clamp01(m_DestroyCurve.Evaluate(t));
        blocker->SetLocalScale(scale);
        co_await engine::NextFrame();
        // Tested after the wait, so the final height lasts until the next frame before the barrier
        // goes.
        if (t >= 1.0f) break;
    }
    if (engine::Transform* remaining = m_BlockerTr.Get()) engine::Object::Destroy(remaining->GetGameObject());
}
