#pragma once

#include <cstdint>
#include <functional>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Vector3.h"

namespace engine {
class Collider;
class Transform;
}
class CurrencyData;

// A visible unit of a resource: a small spinning item made from its resource's template.
// It lies free (base shown, trigger on, spinning) until the astronaut touches it, or it is
// made passive and moved by code (carried, flown into a receiver, handed out). An item with
// an armed time-out destroys itself when it runs out.
class Currency : public engine::Behaviour {
public:
    using MoveCallback = std::function<void(Currency*)>;
    // How long a collect effect without a finite particle system stays.
    static constexpr float c_CollectFXLifetime = 2.0f;

    // Designer-set.
    engine::Ref<engine::Transform> m_ModelTr;
    engine::Ref<engine::GameObject> m_BaseModel;
    engine::Ref<engine::Collider> m_Trigger;
    engine::Ref<CurrencyData> m_CurrencyData;
    engine::TemplateRef<engine::GameObject> m_CollectFX;
    float m_RotationDuration = 2.0f;
    float m_MoveDuration = 0.4f;
    float m_MoveHeight = 1.5f;
    engine::AnimationCurve m_HeightCurve;

    // Run time.
    bool m_IsPassive = false;
    bool m_IsCollected = false;
    engine::Quaternion m_StartLocalRot = engine::Quaternion::Identity();
    float m_RotAngle = 0.0f;
    bool m_HasTimeout = false;
    float m_Timeout = 0.0f;

    engine::Event<Currency*> onCollected;

    void Fields(engine::FieldVisitor& _Visitor) override;

    // Creation and destruction steps; subclasses extend them.
    void Awake() override;
    void OnDestroy() override {}
    void Update() override;

    // Marks the item taken, spawns the collect effect where it is and raises onCollected.
    virtual void Collect();
    // Taken: time-out disarmed, base hidden, trigger off, routines stopped, model upright.
    void SetCollected();
    // Moved by code from now on: no spin, base hidden, trigger off, model upright.
    void SetPassive();
    void EnableBase(bool _Enable);
    void SetInteractable(bool _Interactable);
    void SetTimeout(float _Seconds);
    // Flies along an arc to a fixed target; the callback runs with the item when it has landed.
    void MoveTo(engine::Vector3 _Target, MoveCallback _OnEnded);
    bool IsCollected() const { return m_IsCollected; }
    // Destroys the item's object at once.
    void Destroy();

private:
    engine::Routine MoveRoutine(engine::Vector3 _Target, MoveCallback _OnEnded);
    void ResetModelRotation();
};
