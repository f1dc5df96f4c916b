#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

class CurrencyData;

// The float of a fishing rod, carrying the catch model of the resource being fished.
class Tool_FishingRodStopper : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::Transform> m_CurrencyContainerTr;
    // Run time: the catch model, hidden until the reel-in.
    engine::Ref<engine::GameObject> m_CurrencyObject;

    // Creates the resource's fishing model (hidden) under the container; nothing for a
    // resource without one, which gives a float without a catch.
    void InitCurrency(const CurrencyData* _CurrencyData);
    // Shows the catch model when there is one.
    void EnableCurrency();

    void Fields(engine::FieldVisitor& _Visitor) override;
};
