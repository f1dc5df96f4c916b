#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "framework/Data/StoryTellingData.h"

class SaveManager;
class StoryTellingManager;

// A scene component that asks the storytelling manager for its dialog at a story moment;
// each kind listens to its own moment from its creation.
class StoryTellingCondition : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<StoryTellingData> m_StoryTellingData;

    // Stories are on (the tunable STORYTELLING_ON) and this dialog is not done yet.
    bool CanLaunchStoryTelling();
    void LaunchStoryTelling();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    engine::Ref<StoryTellingManager> m_StoryTellingManager;
    engine::Ref<SaveManager> m_SaveManager;
    engine::Subscription m_Listener;
};
