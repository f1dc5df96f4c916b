#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "gameplay/player/ITrigger.h"
#include "gameplay/player/ITriggerHandler.h"

// One zone of an element with several zones: forwards every zone call to the element's
// ITriggerHandler with this zone's index. Without a handler it is inactive, never safe and
// ignores entries and exits.
class TriggerHandler : public engine::Behaviour, public ITrigger {
public:
    int32_t m_TriggerIndex = 0;
    engine::Ref<engine::GameObject> m_HandlerGo;
    engine::Ref<ITriggerHandler> m_TriggerHandler;

    void Fields(engine::FieldVisitor& _Visitor) override;
    void Awake() override;

    engine::GameObject* HandlerGo() const { return m_HandlerGo.Get(); }
    // Stores the object and resolves its ITriggerHandler at once (cleared for null).
    void SetHandlerGo(engine::GameObject* _HandlerGo);

    bool IsActive() override;
    void OnEnter() override;
    void OnStopInside() override;
    void OnExit() override;
    bool IsSafeZone() override;
};
