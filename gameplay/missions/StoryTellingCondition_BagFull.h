#pragma once

#include "engine/Ref.h"
#include "gameplay/missions/StoryTellingCondition.h"

class PlayerStack;

// The bag is full: asked at every change of a full bag while the dialog can still launch;
// the first change at which it cannot stops the listening.
class StoryTellingCondition_BagFull : public StoryTellingCondition {
public:
    void Awake() override;

private:
    void OnCurrencyChanged();

    engine::Ref<PlayerStack> m_PlayerStack;
};
