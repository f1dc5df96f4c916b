#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Vector3.h"

class Bonus;
class BonusData;
namespace engine {
class GameObject;
}

// The visual side of some bonuses on the astronaut's back: every bonus taken or ended puts
// a pick-up effect on the bag; the timed bag shows the golden bag and its trail, the golden
// tool the pickaxe trail.
class PlayerBag : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> m_BagModel;
    engine::TemplateRef<> m_PickUpFX;
    engine::Ref<engine::GameObject> m_BagTrailFX;
    engine::Ref<engine::GameObject> m_PickAxeFX;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnBonusActivated(Bonus* _Bonus, BonusData* _Data, engine::Vector3 _Position, bool _Enabled);
    engine::Subscription m_BonusListener;
};
