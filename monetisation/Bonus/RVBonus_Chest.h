#pragma once

#include "monetisation/Bonus/RVBonus.h"

class PermaBonusData;

// A chest: its button's title is "+" and the chest reward of its resource, drawn again when
// the chest-value permanent bonus is applied. The astronaut pays the resources.
class RVBonus_Chest : public RVBonus {
public:
    void Start() override;
    void OnDestroy() override;

protected:
    std::string Title() const override;

private:
    void OnPermaBonusActivated(const PermaBonusData* _Data);
    engine::Subscription m_PermaListener;
};
