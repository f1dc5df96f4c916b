// The bonuses that act on the astronaut (chests and capsules, the golden suit and tool, the
// hoverboard) and the board's transition, with the fields and listeners these need.
#include <string>

#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "framework/Flow/FSMManager.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/Tool.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "ui/World/TextEffect.h"

using engine::Vector3;

// Turns activated bonuses into changes on the astronaut. ConnectActions subscribes to the bonus
// manager, and OnBonusActivated then branches on the bonus key: a chest or a capsule is reported
// to the tracker and paid out, while the timed bonuses set flags such as m_IsGoldenSuit,
// m_IsGoldenTool and m_IsHoverboard, which the combat, life, grind and movement steps read. The
// same event with _Enabled false ends a timed bonus. SetHoverboard keeps the board's flags and
// speed, and Hoverboard runs the visible transition as a coroutine.
void Player::ActionFields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Renderer", m_Renderer);
    _Visitor.Field("m_NormalSuitMat", m_NormalSuitMat);
    _Visitor.Field("m_GoldenSuitMat", m_GoldenSuitMat);
    _Visitor.Field("m_GoldenSuitFX", m_GoldenSuitFX);
    _Visitor.Field("m_GoldenSuitDuration", m_GoldenSuitDuration);
    _Visitor.Field("m_GoldenToolGrindCount", m_GoldenToolGrindCount);
    _Visitor.Field("m_GoldenToolMinReward", m_GoldenToolMinReward);
    _Visitor.Field("m_HoverboardMeshRenderer", m_HoverboardMeshRenderer);
    _Visitor.Field("m_HoverboardVIPFXGo", m_HoverboardVIPFXGo);
    _Visitor.Field("m_HoverboardVIPMat", m_HoverboardVIPMat);
    _Visitor.Field("m_HoverboardYOffset", m_HoverboardYOffset);
    _Visitor.Field("m_HoverboardRotation", m_HoverboardRotation);
    _Visitor.Field("m_HoverboardTransitionDuration", m_HoverboardTransitionDuration);
    _Visitor.Field("m_PermaUpgradeEffect", m_PermaUpgradeEffect);
    _Visitor.Field("m_PermaUpgradeFX", m_PermaUpgradeFX);
    _Visitor.Field("m_DelayBetweenPermaUpgradeText", m_DelayBetweenPermaUpgradeText);
}

void Player::ConnectActions() {
    if (engine::MeshRenderer* board = m_HoverboardMeshRenderer.Get()) {
        m_HoverboardGo = board->GetGameObject();
        // The board stays hidden until HoverboardCoroutine shows it at the start of a transition.
        m_HoverboardGo->SetActive(false);
    }
    if (BonusManager* bonus = SingletonMB<BonusManager>::Instance()) {
        // The lambda captures this, so the subscription is kept in m_BonusListener:
        // DisconnectActions has to release it before the astronaut goes away, or a later bonus
        // would call into a dead object.
        m_BonusListener = bonus->onBonusActivated.Subscribe(
            [this](Bonus* _B, BonusData* _D, Vector3 _P, bool _E) { OnBonusActivated(_B, _D, _P, _E); });
    }
}

void Player::DisconnectActions() { m_BonusListener.Unsubscribe(); }

// --- Bonuses ----------------------------------------------------------------------------

namespace {

// Reports a reward as a gain of resources. Without a tracker nothing is sent, and without currency
// data the save key goes out empty.
void SendRewardEvent(const CurrencyData* _Data, int32_t _Amount) {
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance())
        tracker->SendResourceEvent(TrackerManager::ResourceFlowType::Source, "Resource", _Amount, "RV",
                                   _Data ? _Data->m_SaveKey : std::string());
}

}  // namespace

void Player::OnBonusActivated(Bonus* _Bonus, BonusData* _BonusData, Vector3 _Position, bool _Enabled) {
    (void)_Bonus;
    if (!_BonusData) return;
    const std::string& key = _BonusData->m_BonusKey;
    if (key == "Chest") {
        // The key picks the branch, but the cast decides whether the chest's fields can be read.
        // Data with this key and another class gives null, and nothing is reported or paid.
        auto* chest = dynamic_cast<RVBonusData_Chest*>(_BonusData);
        CurrencyData* data = chest ? chest->m_CurrencyData.Get() : nullptr;
        if (!data) return;
        // Asked for once, so that the event and the payment carry the same amount.
        const int32_t amount = data->GetChestReward();
        SendRewardEvent(data, amount);
        GiveCurrency(data, amount, true, true, _Position);
    } else if (key == "SpaceCapsule") {
        auto* capsule = dynamic_cast<RVBonusData_SpaceCapsule*>(_BonusData);
        CurrencyData* data = capsule ? capsule->m_currencyData.Get() : nullptr;
        if (!data) return;
        SendRewardEvent(data, capsule->Amount());
        GiveCurrency(data, capsule->Amount(), true, true, _Position);
    } else if (key == "SuitTimed") {
        // While this is set, TakeDamage takes no life and LifeStep returns at once, so life
        // neither drains nor refills.
        m_IsGoldenSuit = _Enabled;
        if (engine::Renderer* suit = m_Renderer.Get())
            suit->SetMaterial(_Enabled ? m_GoldenSuitMat.Get() : m_NormalSuitMat.Get());
        // The celebration belongs to putting the suit on; taking it off just restores the material
        // and the flag.
        if (_Enabled) StartRoutine(GoldenSuitCoroutine());
    } else if (key == "HoverboardTimed") {
        auto* board = dynamic_cast<RVBonusData_HoverboardTimed*>(_BonusData);
        // Data of another class falls back to the walking speed, which makes the board no faster
        // than running. The last argument marks the board as timed, so it can be switched off
        // again.
        SetHoverboard(_Enabled, board ? board->m_Speed : m_Speed, false);
    } else if (key == "GrindTimed") {
        m_IsGoldenTool = _Enabled;
        // Reaches the tool now in hand. One taken out later gets its golden look in TakeOutTool,
        // from the flag set above.
        if (Tool* tool = m_GrindingTool.Get()) tool->SetGolden(_Enabled);
    }
}

// The celebration stops play for a moment. Play comes back only in the phase that plays:
// a walk to the ship or a launch that began meanwhile keeps the astronaut out of play.
engine::Routine Player::GoldenSuitCoroutine() {
    // Update and FixedUpdate return at once while this is false, which holds back the joystick,
    // attack, grind and life steps. LateUpdate looks at m_IsBlocked instead and keeps turning the
    // chest.
    m_IsPlaying = false;
    if (m_GoldenSuitFX)
        engine::Instantiate(m_GoldenSuitFX.Get(), GetTransform()->Position() + Vector3::Up() * 0.5f,
                            engine::Quaternion::Identity());
    FaceAlong(Vector3(0.0f, 0.0f, -1.0f));
    SetSpeedFactor(0.0f);
    SetTrigger("Happy");
    co_await engine::WaitForSeconds(m_GoldenSuitDuration);
    FSMManager* fsm = m_FSMManager.Get();
    if (!fsm || fsm->CurrentPhase() == GamePhase::GAME) m_IsPlaying = true;
}

// --- Hoverboard ---------------------------------------------------------------------------

void Player::SetHoverboard(bool _Enabled, float _Speed, bool _Permanent) {
    // Once the board is permanent, the end of a timed one must not take it away. Returning here
    // also leaves the stored speed as it is.
    if (m_IsHoverboardPermanent && !_Enabled) return;
    if (_Enabled && _Permanent) m_IsHoverboardPermanent = true;
    m_IsHoverboard = _Enabled;
    if (engine::ParticleSystem* smoke = m_SmokeFX.Get()) {
        if (_Enabled)
            smoke->Stop();
        else
            smoke->Play();
    }
    // Switching off during a plain run puts the board away and returns to the run animation at
    // once. An attack has already put the board away in AttackLoop, so it is left alone here.
    // Switching on brings no board out in this method; it sets what the other steps read.
    if (!_Enabled && !m_IsAttacking && m_State == State::RUN) {
        Hoverboard(false);
        SetTrigger(m_RunTrigger);
    }
    if (_Permanent) {
        if (engine::MeshRenderer* board = m_HoverboardMeshRenderer.Get()) board->SetMaterial(m_HoverboardVIPMat.Get());
        if (engine::GameObject* fx = m_HoverboardVIPFXGo.Get()) fx->SetActive(true);
    }
    // Also stored when switching off, which does not change movement: FixedUpdate uses it only
    // while one of the two board flags is set.
    m_HoverboardSpeed = _Speed;
}

void Player::Hoverboard(bool _Play) {
    // A repeated request must neither fire the trigger again nor restart a transition that is
    // under way.
    if (_Play == m_isHoverboardPlaying) return;
    m_isHoverboardPlaying = _Play;
    if (_Play) SetTrigger(m_HoverboardTrigger);
    // Two transitions at once would write opposite poses to the same model and board each frame,
    // so the old one stops first.
    if (m_HoverboardCoroutine.IsRunning()) StopRoutine(m_HoverboardCoroutine);
    m_HoverboardCoroutine = StartRoutine(HoverboardCoroutine(_Play));
}

engine::Routine Player::HoverboardCoroutine(bool _Play) {
    engine::GameObject* board = m_HoverboardGo.Get();
    if (_Play && board) {
        board->SetActive(true);
        board->GetTransform()->SetLocalScale(Vector3::Zero());
    }
    const Vector3 boardPose = Vector3::Up() * m_HoverboardYOffset;
    const Vector3 boardAngles(0.0f, m_HoverboardRotation, 0.0f);
    float t = 0.0f;
    while (true) {
        if (t >= 1.0f) break;
        // With a duration of 0.5 s and frames of 0.125 s, t grows by 0.25 and the loop takes four
        // steps. A duration of zero or less jumps to 1 in the first step, which sets the end pose
        // without a division by zero.
        t += m_HoverboardTransitionDuration > 0.0f ? engine::Time::DeltaTime() / m_HoverboardTransitionDuration : 1.0f;
        const float c = engine::Mathf::Clamp01(t);
        // k is how far the board is out: it rises from 0 to 1 when playing and falls from 1 to 0
        // otherwise. At t = 0.25 that is 0.25 on the way out and 0.75 on the way in.
        const float k = _Play ? c : 1.0f - c;
        if (engine::GameObject* model = m_ModelGo.Get()) {
            model->GetTransform()->SetLocalPosition(Vector3::Lerp(Vector3::Zero(), boardPose, k));
            model->GetTransform()->SetLocalEulerAngles(Vector3::Lerp(Vector3::Zero(), boardAngles, k));
        }
        // Read from the reference again after each wait, since the board may have gone between two
        // frames.
        if ((board = m_HoverboardGo.Get())) board->GetTransform()->SetLocalScale(Vector3::Lerp(Vector3::Zero(), Vector3::One(), k));
        co_await engine::NextFrame();
    }
    if (!_Play && (board = m_HoverboardGo.Get())) {
        board->SetActive(false);
        board->GetTransform()->SetLocalScale(Vector3::Zero());
    }
}
