/*
 * Sends a small reward line from its starting point to the top-right corner of the container.
 * PlayBonusAnim turns the start into screen space when asked, clones the line from its template,
 * fills it and hands it to the Fly routine, which moves, scales and finally destroys it. Each call
 * has its own routine and its own line, so flights overlap freely and share nothing but the
 * m_Flying count.
 */
#include "ui/BonusFeedbacksView.h"

#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/MainCamera.h"

OUTPOST_REGISTER_COMPONENT(BonusFeedbacksView)

void BonusFeedbacksView::Awake() {
    View::Awake();
    m_MainCamera = SingletonMB<MainCamera>::Instance();
}

void BonusFeedbacksView::PlayBonusAnim(engine::Sprite* _Icon, const std::string& _ValueStr, bool _WorldPos,
                                       engine::Vector3 _FromPos) {
    // Hidden (a purchase handed back while the game starts, before the HUD is up): the reward
    // is given all the same, only its flight is not shown.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    engine::Vector3 from = _FromPos;
    if (_WorldPos) {
        MainCamera* camera = m_MainCamera.Get();
        engine::Camera* cam = camera ? camera->m_Camera.Get() : nullptr;
        if (cam) {
            from = cam->WorldToScreenPoint(_FromPos);
            // The projected point carries a depth in z; it is dropped so that the line starts in
            // the plane of the interface.
            from.z = 0.0f;
        }
    }
    engine::UI::RectTransform* container = m_BonusContainerTr.Get();
    if (!m_BonusCurrencyLine || !container) return;
    CurrencyLine* line = engine::Instantiate(m_BonusCurrencyLine, container->GetTransform());
    if (!line) return;
    line->SetIcon(_Icon);
    line->SetCount(_ValueStr);
    engine::Vector3 corner = container->GetWorldCorners()[2];
    // The offset is subtracted on both axes, so positive values pull the target inwards from the
    // corner.
    engine::Vector3 to(corner.x - m_CornerOffset.x, corner.y - m_CornerOffset.y, corner.z);
    line->GetTransform()->SetPosition(from);
    StartRoutine(Fly(line, from, to));
}

engine::Routine BonusFeedbacksView::Fly(engine::Ref<CurrencyLine> _Line, engine::Vector3 _From, engine::Vector3 _To) {
    ++m_Flying;
    float t = 0.0f;
    while (_Line) {
        // Progress is a share of the duration: at 0.8 s, a frame of 0.016 s adds 0.02. A duration
        // of zero or less ends the flight on its first step instead of dividing by it.
        t += m_BonusDuration > 0.0f ? engine::Time::DeltaTime() / m_BonusDuration : 1.0f;
        if (t >= 1.0f) {
            engine::Object::Destroy(_Line->GetGameObject());
            break;
        }
        engine::Transform* tr = _Line->GetTransform();
        tr->SetPosition(engine::Vector3::LerpUnclamped(_From, _To, engine::Mathf::Clamp01(m_BonusMoveCurve.Evaluate(t))));
        // The curve blends from normal size to the full factor: with 1.4, a curve value of 0.5
        // gives a scale of 1.2.
        float s = 1.0f + (m_BonusScaleFactor - 1.0f) * engine::Mathf::Clamp01(m_BonusScaleCurve.Evaluate(t));
        tr->SetLocalScale(engine::Vector3::One() * s);
        co_await engine::NextFrame();
    }
    // Reached both on arrival and when the line was destroyed elsewhere, which ends the loop, so
    // the count drops either way.
    --m_Flying;
}

void BonusFeedbacksView::Fields(engine::FieldVisitor& _Visitor) {
    View::Fields(_Visitor);
    _Visitor.Field("m_BonusContainerTr", m_BonusContainerTr);
    _Visitor.Field("m_BonusCurrencyLine", m_BonusCurrencyLine);
    _Visitor.Field("m_CornerOffset", m_CornerOffset);
    _Visitor.Field("m_BonusDuration", m_BonusDuration);
    _Visitor.Field("m_BonusMoveCurve", m_BonusMoveCurve);
    _Visitor.Field("m_BonusScaleFactor", m_BonusScaleFactor);
    _Visitor.Field("m_BonusScaleCurve", m_BonusScaleCurve);
}
