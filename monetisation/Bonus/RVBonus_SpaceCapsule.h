#pragma once

#include <memory>

#include "engine/Event.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "monetisation/Bonus/RVBonus.h"

class CurrencyData;
class RVBonusData_SpaceCapsule;
namespace engine {
class Animator;
class GameObject;
}

// The space capsule: a pickup near the astronaut that offers a share of a resource the
// current mission needs, for a limited time shown by a countdown. It works on a private
// copy of its data, so the resource and amount are its own.
class RVBonus_SpaceCapsule : public RVBonus {
public:
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::GameObject> m_CountdownContainer;
    engine::Ref<engine::UI::Image> m_CountdownFill;
    engine::Ref<engine::UI::Text> m_CountdownText;
    float destroyDelay = 2.0f;

    engine::Event<> Over;

    bool IsInitialized() const { return m_IsInitialized; }
    RVBonusData_SpaceCapsule* GetCapsuleData() const { return m_SpaceCapsuleData.get(); }
    void Init(CurrencyData* _CurrencyData, int32_t _Amount);
    void OnRewardGranted(bool _FromRVTicket) override;

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    std::string Title() const override;
    engine::Routine AnimateDestroy() override;

private:
    std::unique_ptr<RVBonusData_SpaceCapsule> m_SpaceCapsuleData;
    bool m_IsInitialized = false;
};
