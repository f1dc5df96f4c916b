#pragma once

#include "engine/Ref.h"
#include "gameplay/missions/StoryTellingCondition.h"

class Player;

// The astronaut dies: asked at each death until the dialog is done.
class StoryTellingCondtion_Death : public StoryTellingCondition {
public:
    void Awake() override;

private:
    engine::Ref<Player> m_Player;
};
