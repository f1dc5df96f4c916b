/*
 * Decides whether the planet may end and plays the take-off that ends it. Check moves the game to
 * WAITING_TO_LAUNCH when the worker goal is met, and Run finishes by moving it to META_VIEW.
 * Neither calls the other, and no state is kept between calls: they work on their arguments and
 * the singletons.
 */
#include "gameplay/world/SpaceshipLaunch.h"

#include "engine/Color.h"
#include "engine/LayerMask.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Vector3.h"
#include "framework/Flow/FSMManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Player.h"
#include "ui/Views/ProgressionView.h"

bool SpaceshipLaunch::Check(bool _Launchable) {
    // The early true for a launch under way keeps a repeated check from setting the phase back
    // from LAUNCH to WAITING_TO_LAUNCH.
    if (!_Launchable) return false;
    FSMManager* fsm = SingletonMB<FSMManager>::Instance();
    // Already on its way (a second zone entry or a retry during the ending).
    if (fsm && (fsm->CurrentPhase() == GamePhase::WAITING_TO_LAUNCH || fsm->CurrentPhase() == GamePhase::LAUNCH))
        return true;
    Level* level = SingletonMB<Level>::Instance();
    // Having no level counts as having met the goal.
    if (!level || level->IsWorkerGoalValidated()) {
        if (fsm) fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
        return true;
    }
    if (Player* player = SingletonMB<Player>::Instance()) player->PlaySaveWorkerFX();
    if (ProgressionView* hud = ProgressionView::Instance()) hud->PlayWorkerPulse(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    return false;
}

void SpaceshipLaunch::MakeTrigger(engine::GameObject* _Ship) {
    if (_Ship) _Ship->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
}

// The parameters are taken by value because the coroutine outlives the call. References are
// resolved again after each wait, since their objects may be gone by then.
engine::Routine SpaceshipLaunch::Run(engine::Ref<engine::Transform> _Ship, Takeoff _Takeoff) {
    co_await engine::WaitForSeconds(0.5f);
    if (engine::Animator* animator = _Takeoff.m_Animator.Get()) animator->SetTrigger("End");
    if (engine::SpriteRenderer* ground = _Takeoff.m_GroundEffect.Get()) {
        const engine::Color start = ground->GetColor();
        engine::Color end = start;
        end.a = 0.0f;
        float t = 0.0f;
        while (t < 1.0f) {
            t += 2.0f * engine::Time::DeltaTime();
            if (engine::SpriteRenderer* g = _Takeoff.m_GroundEffect.Get()) g->SetColor(engine::Color::Lerp(start, end, t));
            co_await engine::NextFrame();
        }
    }
    engine::Transform* ship = _Ship.Get();
    if (!ship) co_return;
    const engine::Vector3 start = ship->Position();
    const engine::Vector3 top = start + engine::Vector3::Up() * _Takeoff.m_Height;
    // Keeps the division defined: with a duration of 0, a frame of 0.02 seconds takes t to 200 and
    // the climb ends after one step.
    const float duration = _Takeoff.m_Duration > 0.0f ? _Takeoff.m_Duration : 0.0001f;
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::DeltaTime() / duration;
        if (engine::Transform* s = _Ship.Get())
            s->SetPosition(engine::Vector3::Lerp(start, top, engine::Mathf::Clamp01(_Takeoff.m_Curve.Evaluate(t))));
        co_await engine::NextFrame();
    }
    // The designer's curve need not end at 1, so the full height is set explicitly.
    if (engine::Transform* s = _Ship.Get()) s->SetPosition(top);
    if (FSMManager* fsm = SingletonMB<FSMManager>::Instance()) fsm->ChangePhase(GamePhase::META_VIEW);
}
