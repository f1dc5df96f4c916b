#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "framework/Data/NarrativeMissions.h"
#include "framework/Data/StoryTellingData.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"

class GoalStep;
class Level;
class Player;
class ProgressionView;
class SaveManager;
class StoryTellingView;

// The story dialogs of a level: one dialog at a time in the dialog screen, the ones asked
// for meanwhile queued in order, each shown once the desk screen is closed and no other
// pop-up is up, the astronaut held (its own hold) and the HUD buttons off while one shows,
// and each dialog saved as done once its last line is passed, so that it plays once per
// install. Optional narrative panels follow given global mission numbers.
class StoryTellingManager : public SingletonMB<StoryTellingManager> {
public:
    using NarrativeMissions = ::NarrativeMissions;
    static constexpr const char* c_BlockOwner = "StoryTelling";

    // Designer-set: the narrative dialogs, position for position with missionsWithNarative.
    std::vector<engine::Ref<StoryTellingData>> narrativeDataList;

    // Run time.
    engine::Ref<StoryTellingData> m_CurrStoryData;
    int32_t m_LineIndex = 0;
    bool m_IsInStoryTelling = false;
    bool m_IsOnDesk = false;
    std::vector<engine::Ref<StoryTellingData>> m_PendingDialog;
    bool m_EnableNarrative = false;
    std::vector<int32_t> missionsWithNarative;
    int32_t _currentNarrativeIndex = -1;
    engine::Ref<engine::Sprite> _currentNarrativeSprite;

    // Plays the dialog now, or queues it behind the one that runs.
    void StartStoryTelling(StoryTellingData* _Data);
    // The tap on the dialog when no line is being typed: next line, or the dialog's end.
    void NextLine();
    bool IsInStoryTelling() const { return m_IsInStoryTelling; }
    // A dialog is on the screen (not only waiting for the desk or a pop-up to close).
    bool IsDisplaying() const { return m_IsDisplaying; }
    // Kept for callers that raise the flag themselves (tests of the camera).
    void SetInStoryTelling(bool _InStoryTelling) { m_IsInStoryTelling = _InStoryTelling; }

    // The narrative panel after a mission, when its global number is in the list.
    void OnMissionCompleted(GoalStep* _Step);
    // The narrative sequence for position `_Index` of the lists; an index the designer list
    // does not reach (the mission list is remote) is logged and ignored.
    void StartNarrative(int32_t _Index);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void DisplayDialog(const StoryTellingData::LineData& _LineData, const StoryTellingData::LineData* _PreviousLine);
    void StartDisplay();
    engine::Routine DisplaySequence();
    bool CanDisplay();
    bool IsNarrative(const StoryTellingData* _Data) const;
    void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
    void OnNarrativeSpriteLoaded();
    void OnNarrativePanelTransitionFinished();
    void CacheManagers();

    engine::Ref<StoryTellingView> m_StoryTellingView;
    engine::Ref<ProgressionView> m_ProgressionView;
    engine::Ref<SaveManager> m_SaveManager;
    engine::Ref<Player> m_Player;
    engine::RoutineHandle m_Display;
    bool m_IsDisplaying = false;
    std::shared_ptr<engine::ResourceRequest> m_NarrativeRequest;
    engine::Subscription m_NarrativeLoaded;
    engine::Subscription m_NarrativeTransition;
    engine::Subscription m_DeskShown;
    engine::Subscription m_DeskHidden;
    engine::Subscription m_PhaseChanged;
    engine::Subscription m_MissionCompleted;
};
