/*
 * Decides whether a dialog may launch, from the STORYTELLING_ON tunable and its done flag in the
 * save, and hands it to the storytelling manager. Derived kinds subscribe through m_Listener and
 * call CanLaunchStoryTelling first, because LaunchStoryTelling does not repeat that test.
 */
#include "gameplay/missions/StoryTellingCondition.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/StoryTellingManager.h"

void StoryTellingCondition::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_StoryTellingData", m_StoryTellingData);
}

void StoryTellingCondition::Awake() {
    m_StoryTellingManager = SingletonMB<StoryTellingManager>::Instance();
    m_SaveManager = SingletonMB<SaveManager>::Instance();
}

// The derived handlers capture this, so the subscription must not outlive the component.
void StoryTellingCondition::OnDestroy() { m_Listener.Unsubscribe(); }

bool StoryTellingCondition::CanLaunchStoryTelling() {
    if (!DVR::STORYTELLING_ON()) return false;
    StoryTellingData* data = m_StoryTellingData.Get();
    if (!data) return false;
    if (!m_SaveManager) m_SaveManager = SingletonMB<SaveManager>::Instance();
    SaveManager* save = m_SaveManager.Get();
    // The data object's name is the save key. Without a save manager the dialog counts as not done
    // and can launch.
    return !save || !save->GetStoryTellingDone(data->Name());
}

void StoryTellingCondition::LaunchStoryTelling() {
    if (!m_StoryTellingManager) m_StoryTellingManager = SingletonMB<StoryTellingManager>::Instance();
    StoryTellingManager* manager = m_StoryTellingManager.Get();
    if (!manager) {
        engine::Debug::LogWarning("[StoryTelling] " + GetGameObject()->Name() + " finds no storytelling manager");
        return;
    }
    manager->StartStoryTelling(m_StoryTellingData.Get());
}

OUTPOST_REGISTER_COMPONENT(StoryTellingCondition)
