#pragma once

#include "engine/Ref.h"
#include "gameplay/missions/StoryTellingCondition.h"

class Player;

// The astronaut leaves the oxygen bubble: asked once, then the listening stops.
class StoryTellingCondition_LeaveBubble : public StoryTellingCondition {
public:
    void Awake() override;

private:
    void OnBubbleStateChanged(bool _IsInBubble);

    engine::Ref<Player> m_Player;
};
