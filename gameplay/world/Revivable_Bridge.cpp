/*
 * Drives two kinds of bridge through the same device: an animator held at speed zero, whose
 * construction state is played at a chosen normalized time. The paid bridge takes that time from
 * its need's progression, refreshed on every onChanged event. The self-building one advances it in
 * a routine, started by its revival or by a bubble reaching the required level. Both disable their
 * blocker once construction is complete.
 */
#include "gameplay/world/Revivable_Bridge.h"

#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/GrindableManager.h"

// --- Paid bridge -------------------------------------------------------------------------

void Revivable_Bridge::Fields(engine::FieldVisitor& _Visitor) {
    Revivable_Repairable::Fields(_Visitor);
    _Visitor.Field("m_Blocker", m_Blocker);
    _Visitor.Field("m_Animator", m_Animator);
    _Visitor.Field("m_LeftPart", m_LeftPart);
    _Visitor.Field("m_CompletionFX", m_CompletionFX);
}

void Revivable_Bridge::Awake() {
    Revivable_Repairable::Awake();
    // With its own playback frozen, the pose depends only on the time given to Play.
    if (engine::Animator* animator = m_Animator.Get()) animator->SetSpeed(0.0f);
    if (engine::GameObject* left = m_LeftPart.Get()) left->GetTransform()->SetLocalScale(engine::Vector3::Zero());
    if (GrindableManager* grindables = SingletonMB<GrindableManager>::Instance())
        grindables->RegisterRevivableRepairable(this);
    if (NeedCurrency* need = m_NeedCurrency.Get())
        m_NeedChanged = need->onChanged.Subscribe([this] { ShowConstruction(); });
}

void Revivable_Bridge::OnDestroy() {
    Revivable_Repairable::OnDestroy();
    // The callback captures this, so it must not outlive the bridge.
    m_NeedChanged.Unsubscribe();
}

void Revivable_Bridge::ShowConstruction() {
    NeedCurrency* need = m_NeedCurrency.Get();
    // A progression of 0.4 shows the construction 40% through. A repaired bridge is always shown
    // complete, whatever its need reports, and an unrepaired one without a need shows the very
    // start.
    if (engine::Animator* animator = m_Animator.Get())
        animator->Play(c_ConstructState, 0, m_IsRepaired ? 1.0f : (need ? need->GetProgression() : 0.0f));
}

void Revivable_Bridge::RefreshState() {
    Revivable_Repairable::RefreshState();
    ShowState();
}

// Run after the repair itself: refreshing the whole repairable again would play the repair
// transformations a second time, at once, over their animation.
void Revivable_Bridge::Validate() {
    Revivable_Repairable::Validate();
    ShowState();
}

void Revivable_Bridge::ShowState() {
    // Before the repair, the blocker is left alone and only the construction pose is updated.
    if (m_IsRepaired) {
        if (engine::NavMeshObstacle* blocker = m_Blocker.Get()) blocker->SetEnabled(false);
        if (m_CompletionFX)
            engine::Instantiate(m_CompletionFX.Get(), GetTransform()->Position(), engine::Quaternion::Identity());
    }
    ShowConstruction();
}

// --- Self-building bridge ----------------------------------------------------------------

void Revivable_NewBridge::Fields(engine::FieldVisitor& _Visitor) {
    Revivable::Fields(_Visitor);
    _Visitor.Field("m_Blocker", m_Blocker);
    _Visitor.Field("m_Animator", m_Animator);
    _Visitor.Field("m_LeftPart", m_LeftPart);
    _Visitor.Field("m_CompletionFX", m_CompletionFX);
    _Visitor.Field("m_UnlockedByBubble", m_UnlockedByBubble);
    _Visitor.Field("m_Bubble", m_Bubble);
    _Visitor.Field("m_BubbleStepIndex", m_BubbleStepIndex);
}

void Revivable_NewBridge::Awake() {
    Revivable::Awake();
    if (engine::Animator* animator = m_Animator.Get()) animator->SetSpeed(0.0f);
    if (engine::GameObject* left = m_LeftPart.Get()) left->GetTransform()->SetLocalScale(engine::Vector3::Zero());
    if (m_UnlockedByBubble) {
        if (BubbleSpot* bubble = m_Bubble.Get()) {
            m_BubbleInflated = bubble->onInflate.Subscribe([this](int32_t) {
                // The level is read back from the bubble instead of the event's argument. Later
                // inflations also satisfy the test, so the flag keeps them from building again.
                if (!m_IsRepaired && BubbleReached()) Build(false);
            });
        }
    }
}

void Revivable_NewBridge::Start() {
    // Covers a bubble that already had the required level before any inflate event was received;
    // the bridge then appears finished, without animation.
    if (m_UnlockedByBubble && !m_IsRepaired && BubbleReached()) Build(true);
}

void Revivable_NewBridge::OnDestroy() { m_BubbleInflated.Unsubscribe(); }

bool Revivable_NewBridge::BubbleReached() const {
    const BubbleSpot* bubble = m_Bubble.Get();
    // With a step index of 2, level 1 is refused while 2 and 3 are accepted. A missing or
    // uninflated bubble never counts.
    return bubble && bubble->IsInflated() && bubble->GetInflateLevel() >= m_BubbleStepIndex;
}

void Revivable_NewBridge::Revive(bool _Immediate) {
    Revivable::Revive(_Immediate);
    // When bound to a bubble, revival plays only the base transformations and leaves building to
    // the bubble.
    if (!m_UnlockedByBubble && !m_IsRepaired) Build(_Immediate);
}

void Revivable_NewBridge::Build(bool _Immediate) {
    // Set before the routine starts, so a second trigger during the animation cannot launch
    // another build. IsBuilt() is therefore already true while the bridge is still rising.
    m_IsRepaired = true;
    if (!_Immediate) {
        StartRoutine(BuildRoutine());
        return;
    }
    if (engine::NavMeshObstacle* blocker = m_Blocker.Get()) blocker->SetEnabled(false);
    if (engine::Animator* animator = m_Animator.Get()) animator->Play(Revivable_Bridge::c_ConstructState, 0, 1.0f);
}

engine::Routine Revivable_NewBridge::BuildRoutine() {
    float t = 0.0f;
    while (t < 1.0f) {
        // Two units per second make the construction last about half a second: a frame of 0.1
        // seconds adds 0.2. The last step can pass 1, for instance 0.9 + 0.2, hence the cap below.
        t += 2.0f * engine::Time::DeltaTime();
        if (engine::Animator* animator = m_Animator.Get())
            animator->Play(Revivable_Bridge::c_ConstructState, 0, t < 1.0f ? t : 1.0f);
        co_await engine::NextFrame();
    }
    // Kept until after the loop, so the way opens only once the bridge is shown complete.
    if (engine::NavMeshObstacle* blocker = m_Blocker.Get()) blocker->SetEnabled(false);
    if (engine::Animator* animator = m_Animator.Get()) animator->Play(Revivable_Bridge::c_ConstructState, 0, 1.0f);
}

OUTPOST_REGISTER_COMPONENT(Revivable_Bridge)
OUTPOST_REGISTER_COMPONENT(Revivable_NewBridge)
