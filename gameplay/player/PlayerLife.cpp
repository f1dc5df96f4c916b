// The astronaut's frame step: the trigger purge, its own circle, the tutorial arrow, the
// action loops, then life and the oxygen bubble; death and respawn.
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerUI.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/CircleManager.h"
#include "ui/GoalView.h"

using engine::Mathf;
using engine::Vector3;

// Carries the astronaut through each frame of play and through death. Update first does the
// housekeeping (hint timer, triggers, circle, arrow) and then, unless the state is NOTHING or DIE,
// runs the need, collect, attack, grind and life steps in that order. LifeStep drains or refills
// m_Life according to the bubble, and derives from it the bar and m_BubbleRadius, which
// RefreshBubble passes to the circle. At zero life it enters DIE; DieCoroutine later moves the
// astronaut to a revival point and enters SPAWN.
void Player::RefreshBubble() {
    if (Circle* bubble = m_Bubble.Get()) bubble->Refresh(m_BubbleRadius);
}

void Player::PurgeTriggers() {
    std::erase_if(m_Triggers, [](const engine::Ref<ITrigger>& _T) { return !_T || !_T->IsActive(); });
}

void Player::Update() {
    if (!m_IsPlaying || m_IsBlocked) return;
    if (!m_StatsChecked) CheckStats();

    m_TimeBeforeTouchGoalAlert -= engine::Time::DeltaTime();
    if (m_TimeBeforeTouchGoalAlert <= 0.0f) {
        // The mission panel waits for a tap (a reward to claim, a camera move to replay):
        // the hint points the player at it.
        GoalView* panel = SingletonMB<GoalView>::Instance();
        if (panel && panel->IsVisible() && (panel->IsInGetRewardState() || panel->CanPlayPanCam())) PlayTouchGoalFX();
        // Restarts whether or not the hint was shown, so the panel is looked at once per cooldown
        // and not on each frame.
        m_TimeBeforeTouchGoalAlert = m_TouchGoalAlertCoolDown;
    }

    PurgeTriggers();

    CircleManager* circles = m_CircleManager.Get();
    float fogOffset = circles ? circles->m_FogOffset : 0.0f;
    // The circle is left alone while the manager reports the astronaut inside with this negative
    // margin; a radius of 3 and a fog offset of 1 pass -4. Without a manager it is refreshed each
    // frame.
    if (!circles || !circles->IsPositionInside(GetTransform()->Position(), -m_BubbleRadius - fogOffset)) RefreshBubble();

    if (m_IsTutoArrowEnabled) {
        if (engine::Transform* arrow = m_TutoArrowTr.Get(); arrow && m_TutoArrowTarget) {
            Vector3 dir = m_TutoArrowTarget->Position() - GetTransform()->Position();
            dir.y = 0.0f;
            // Standing on the target leaves no direction to point in. The zero vector then skips
            // the rotation below, and the arrow keeps its last one.
            dir = dir.Magnitude() < 1e-5f ? Vector3::Zero() : dir.Normalized();
            if (dir.SqrMagnitude() > 0.0f) arrow->SetRotation(engine::Quaternion::LookRotation(dir, Vector3::Up()));
        }
    }

    if (m_State != State::NOTHING && m_State != State::DIE) {
        NeedLoop();
        CollectLoop();
        // Runs before GrindLoop, which reads m_IsAttacking: an attack raised here holds back
        // grinding in the same frame.
        AttackLoop();
        GrindLoop();
        LifeStep();
    }
}

void Player::LifeStep() {
    if (m_IsGoldenSuit) return;
    CircleManager* circles = m_CircleManager.Get();
    // Comes before the safe zone test, so listeners learn of entering or leaving a bubble inside a
    // safe zone too.
    ChangeBubbleState(circles && circles->IsPositionInside(GetTransform()->Position(), m_BubbleRadius), false);
    if (IsInSafeZone()) return;
    // Without a life maximum (a missing "Life" upgrade, reported at load) life is left alone.
    if (m_LifeBase <= 0.0f) return;
    if (m_IsInBubble) {
        // At 10 life per second, a frame of 0.1 s adds 1, up to the maximum. The floor of -1
        // leaves room for the test against zero below.
        m_Life = Mathf::Clamp(m_Life + m_RegenLifeSpeed * engine::Time::DeltaTime(), -1.0f, m_LifeBase);
    } else if (!m_IsBlocked) {
        m_Life = Mathf::Clamp(m_Life - m_DecreaseLifeSpeed * engine::Time::DeltaTime(), -1.0f, m_LifeBase);
        if (PlayerUI* ui = m_PlayerUI.Get()) ui->SetLifeVisible();
    }
    if (!m_IsBlocked || m_IsInBubble) {
        float ratio = Mathf::Clamp01(m_Life / m_LifeBase);
        if (PlayerUI* ui = m_PlayerUI.Get()) ui->SetLifeFillAmount(ratio);
        // The radius shrinks with life, from y of the range at full life to x at none. With a
        // range of (2, 6) and a ratio of 0.25 it is 6 + 0.75 * (2 - 6) = 3.
        m_BubbleRadius = m_BubbleRadiusRange.y + Mathf::Clamp01(1.0f - ratio) * (m_BubbleRadiusRange.x - m_BubbleRadiusRange.y);
    }
    if (m_Life <= 0.0f) ChangeState(State::DIE);
}

// Listeners are told on a change only, except that _Init forces the call so that they get a first
// value.
void Player::ChangeBubbleState(bool _IsInBubble, bool _Init) {
    if (_IsInBubble == m_IsInBubble && !_Init) return;
    m_IsInBubble = _IsInBubble;
    onChangePlayerInBulbbleState.Invoke(_IsInBubble);
    if (!_IsInBubble) {
        if (PlayerUI* ui = m_PlayerUI.Get()) ui->SetLifeVisible();
    }
}

bool Player::IsInSafeZone() const {
    for (const engine::Ref<ITrigger>& trigger : m_Triggers)
        if (ITrigger* t = trigger.Get(); t && t->IsActive() && t->IsSafeZone()) return true;
    return false;
}

engine::Routine Player::DieCoroutine() {
    if (engine::ParticleSystem* smoke = m_SmokeFX.Get()) smoke->Stop();
    co_await engine::WaitForSeconds(3.0f);
    // The triggers belong to the place of death; kept, a safe zone there could still count after
    // the move.
    m_Triggers.clear();
    Level* level = m_CurrentLevel.Get();
    Vector3 spot = level ? level->GetNeareastRevivedBubblePosition(GetTransform()->Position()) : Vector3::Zero();
    GetTransform()->SetPosition(spot + Vector3(0.0f, 0.0f, -1.0f));
    if (engine::ParticleSystem* smoke = m_SmokeFX.Get()) smoke->Play();
    ChangeState(State::SPAWN);
    RefreshBubble();
    // Fires after the move and the change to SPAWN, so listeners find the astronaut at its new
    // place, not at the moment of death.
    onPlayerDied.Invoke();
}
