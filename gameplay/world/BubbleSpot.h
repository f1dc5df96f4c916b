#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class Circle;
class NeedCurrency;

// An oxygen bubble of the planet. For now its least form: its circle of the living area,
// inflated from the start (the planet's first bubble) or once its need spot is paid, when it
// grows at once to its radius. Remote tiers, timers, the animated growth and the saved
// steps come with the bubble spots themselves.
class BubbleSpot : public engine::Behaviour {
public:
    engine::TemplateRef<Circle> m_CirclePrefab;
    float m_Radius = 8.0f;
    bool m_IsInflated = false;
    engine::Ref<NeedCurrency> m_NeedCurrency;

    engine::Ref<Circle> m_Circle;
    engine::Event<> onInflated;

    bool IsInflated() const { return m_IsInflated; }
    void Inflate();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Subscription m_NeedListener;
};
