#pragma once

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "framework/Singleton/SingletonMB.h"

// A desk of the scene: where the astronaut stands (and faces) while at it, and onReached,
// raised when the astronaut opens it.
template <class T>
class Desk : public SingletonMB<T> {
public:
    using OnReached = engine::Event<>;

    // Designer-set.
    engine::Ref<engine::Transform> m_DeskSpot;

    OnReached onReached;

    void Reach() { onReached.Invoke(); }

    void Fields(engine::FieldVisitor& _Visitor) override { _Visitor.Field("m_DeskSpot", m_DeskSpot); }
};

// The desk where the astronaut sells its bag and buys its upgrades.
class Desk_Character : public Desk<Desk_Character> {};
