/*
 * Plays one dialog at a time, line by line, holding the astronaut and the HUD buttons meanwhile.
 * Requests enter through StartStoryTelling, which queues them behind a dialog in progress, or
 * through OnMissionCompleted, whose narrative panel takes over from it. Both paths set the current
 * dialog and line, then reach StartDisplay, whose routine waits for blocking screens to close
 * before it shows the first line. NextLine advances, and after the last line it saves the dialog
 * as done and starts the next queued one or releases the player. m_IsInStoryTelling is already set
 * during the wait.
 */
#include "gameplay/missions/StoryTellingManager.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TypeRegistration.h"
#include "framework/Data/RemoteConfigData.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Utils/Utilities.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Player.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/Views/DeskView.h"
#include "ui/Views/EndTutoRewardView.h"
#include "ui/Views/MapView.h"
#include "ui/Views/ProgressionView.h"
#include "ui/Views/StoryTellingView.h"

OUTPOST_REGISTER_COMPONENT(StoryTellingManager)

namespace {
constexpr const char* c_Prefix = "[StoryTelling] ";
}  // namespace

void StoryTellingManager::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("narrativeDataList", narrativeDataList);
}

// Fills only the references that are still empty. The entry points call it again because a
// singleton may not have existed yet at Awake.
void StoryTellingManager::CacheManagers() {
    if (!m_StoryTellingView) m_StoryTellingView = SingletonMB<StoryTellingView>::Instance();
    if (!m_ProgressionView) m_ProgressionView = SingletonMB<ProgressionView>::Instance();
    if (!m_SaveManager) m_SaveManager = SingletonMB<SaveManager>::Instance();
    if (!m_Player) m_Player = SingletonMB<Player>::Instance();
}

void StoryTellingManager::Awake() {
    CacheManagers();
    m_PendingDialog.clear();
    m_DeskShown = View<DeskView>::OnShow.Subscribe([this] { m_IsOnDesk = true; });
    m_DeskHidden = View<DeskView>::OnHide.Subscribe([this] { m_IsOnDesk = false; });
    m_PhaseChanged = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

// Each handler captures this, so every subscription is dropped before the base class clean-up.
void StoryTellingManager::OnDestroy() {
    m_DeskShown.Unsubscribe();
    m_DeskHidden.Unsubscribe();
    m_PhaseChanged.Unsubscribe();
    m_MissionCompleted.Unsubscribe();
    m_NarrativeLoaded.Unsubscribe();
    m_NarrativeTransition.Unsubscribe();
    SingletonMB<StoryTellingManager>::OnDestroy();
}

void StoryTellingManager::Start() { CacheManagers(); }

void StoryTellingManager::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
    (void)_OldPhase;
    if (_NewPhase != GamePhase::GAME) return;
    const Data::RemoteConfigData* remote = Data::RemoteConfigData::Instance();
    if (!remote || !remote->NarrativePanelsEnabled()) return;
    // Read on entering play, once the remote values are there (the scene starts before).
    missionsWithNarative = Utils::Utilities::DeserializeOrNew<NarrativeMissions>(remote->NarrativePanelMissions(),
                                                                                 "NARRATIVE_PANELS_MISSIONS")
                               .missionSteps;
    Level* level = SingletonMB<Level>::Instance();
    if (!level) return;
    m_EnableNarrative = true;
    // Each entry into GAME binds to the level loaded now, replacing the subscription to an earlier
    // one.
    m_MissionCompleted.Unsubscribe();
    m_MissionCompleted = level->OnMissionCompleted.Subscribe([this](GoalStep* _Step) { OnMissionCompleted(_Step); });
}

// ---------------------------------------------------------------------------------------
// Dialogs
// ---------------------------------------------------------------------------------------

void StoryTellingManager::StartStoryTelling(StoryTellingData* _Data) {
    if (!_Data) {
        engine::Debug::LogError("Story Telling Data received is null");
        return;
    }
    // The same dialog may be queued several times, for example by a bag-full condition that asks
    // at every change; NextLine removes the copies once it is done.
    if (m_IsInStoryTelling) {
        m_PendingDialog.emplace_back(_Data);
        return;
    }
    // Refused before any state changes. Once accepted, a dialog without a line would never
    // display, NextLine would ignore it, and m_IsInStoryTelling would stay set and queue every
    // later request.
    if (_Data->m_DialogInfos.empty()) {
        engine::Debug::LogError(std::string(c_Prefix) + "The dialog " + _Data->Name() + " has no line: skipped");
        return;
    }
    CacheManagers();
    m_CurrStoryData = _Data;
    m_IsInStoryTelling = true;
    m_LineIndex = 0;
    if (_Data->m_BagFullStoryTelling)
        if (ProgressionView* hud = m_ProgressionView.Get()) hud->EnableSellTuto(true, true);
    StartDisplay();
}

void StoryTellingManager::StartDisplay() {
    // A routine may still be waiting for a screen to close; left running, it would show the line a
    // second time.
    if (m_Display.IsRunning()) StopRoutine(m_Display);
    m_Display.Reset();
    m_Display = StartRoutine(DisplaySequence());
}

// A dialog waits for the desk screen and for any other pop-up (a purchase pop-up, the
// mini-map) to close.
bool StoryTellingManager::CanDisplay() {
    if (m_IsOnDesk) return false;
    // A view or manager that does not exist blocks nothing.
    if (IAPManager* iap = SingletonMB<IAPManager>::Instance(); iap && iap->IsDisplayingPopUp()) return false;
    if (MapView* map = SingletonMB<MapView>::Instance(); map && map->IsVisible()) return false;
    if (EndTutoRewardView* reward = SingletonMB<EndTutoRewardView>::Instance(); reward && reward->IsVisible()) return false;
    return true;
}

engine::Routine StoryTellingManager::DisplaySequence() {
    if (!CanDisplay()) co_await engine::WaitUntil(this, &StoryTellingManager::CanDisplay);
    // Read after the wait, so the dialog shown is the one current now, which a narrative panel may
    // have changed since the routine started.
    StoryTellingData* data = m_CurrStoryData.Get();
    if (!data || m_LineIndex < 0 || m_LineIndex >= static_cast<int32_t>(data->m_DialogInfos.size())) co_return;
    CacheManagers();
    m_IsDisplaying = true;
    if (StoryTellingView* view = m_StoryTellingView.Get()) view->Show();
    // Taken under c_BlockOwner; NextLine releases it with the same owner once no queued dialog
    // follows.
    if (Player* player = m_Player.Get()) player->SetBlocked(true, false, c_BlockOwner);
    if (ProgressionView* hud = m_ProgressionView.Get()) hud->EnableButtonInteraction(false);
    DisplayDialog(data->m_DialogInfos[static_cast<size_t>(m_LineIndex)], nullptr);
}

void StoryTellingManager::DisplayDialog(const StoryTellingData::LineData& _LineData,
                                        const StoryTellingData::LineData* _PreviousLine) {
    (void)_PreviousLine;
    StoryTellingView* view = m_StoryTellingView.Get();
    if (!view) return;
    // The line's own key when the language file has it, the designer's text otherwise.
    std::string text = _LineData.unLocalizedText;
    if (!_LineData.m_LocalKey.empty()) {
        if (LocaManager* loca = SingletonMB<LocaManager>::Instance()) {
            std::string localised = loca->GetText(_LineData.m_LocalKey);
            // "Undefined" is taken as the answer for a key without a translation, so the
            // designer's text stays.
            if (localised != "Undefined") text = std::move(localised);
        }
    }
    // A narrative dialog shows its illustration; any other the speaker's pose.
    engine::Sprite* picture = _LineData.m_StanceSprite.Get();
    // When the illustration did not load, a narrative falls back to the line's own stance sprite.
    if (IsNarrative(m_CurrStoryData.Get()) && _currentNarrativeSprite) picture = _currentNarrativeSprite.Get();
    view->DisplayDialog(text, picture);
}

void StoryTellingManager::NextLine() {
    StoryTellingData* data = m_CurrStoryData.Get();
    // Input during the wait for a blocking screen is ignored; it would otherwise skip a line
    // nobody has seen.
    if (!m_IsInStoryTelling || !data || !m_IsDisplaying) return;
    m_LineIndex += 1;
    // With three lines the index goes 0, 1, 2; the next call makes it 3, which falls through to
    // the end of the dialog.
    if (m_LineIndex < static_cast<int32_t>(data->m_DialogInfos.size())) {
        DisplayDialog(data->m_DialogInfos[static_cast<size_t>(m_LineIndex)],
                      &data->m_DialogInfos[static_cast<size_t>(m_LineIndex - 1)]);
        return;
    }
    // The end of the dialog.
    m_IsInStoryTelling = false;
    // Both flags fall before the queue is read, otherwise StartStoryTelling would queue the next
    // dialog again instead of starting it.
    m_IsDisplaying = false;
    CacheManagers();
    SaveManager* save = m_SaveManager.Get();
    if (save) save->SetStoryTellingDone(data->Name());
    if (data->m_BagFullStoryTelling)
        if (ProgressionView* hud = m_ProgressionView.Get()) hud->EnableSellTuto(false, true);
    // Runs after the save above, so queued copies of the dialog just finished go too. It also
    // removes empty references, which lets the loop below use each entry without a null test.
    std::erase_if(m_PendingDialog, [save](const engine::Ref<StoryTellingData>& _Pending) {
        return !_Pending || (save && save->GetStoryTellingDone(_Pending->Name()));
    });
    // The astronaut stays held from one dialog to the next; a queued dialog without a line
    // is logged and passed over.
    while (!m_PendingDialog.empty()) {
        StoryTellingData* next = m_PendingDialog.front().Get();
        m_PendingDialog.erase(m_PendingDialog.begin());
        if (!next->m_DialogInfos.empty())
            if (StoryTellingView* view = m_StoryTellingView.Get())
                view->CrossFadeStances(data->m_DialogInfos.back().m_StanceSprite.Get(),
                                       next->m_DialogInfos.front().m_StanceSprite.Get());
        StartStoryTelling(next);
        // With a queue of A (no line) and B (two lines), A leaves the flag down and the loop goes
        // on; B raises it and returns, so the release below is not reached.
        if (m_IsInStoryTelling) return;
    }
    if (StoryTellingView* view = m_StoryTellingView.Get()) view->Hide();
    if (Player* player = m_Player.Get()) player->SetBlocked(false, false, c_BlockOwner);
    if (ProgressionView* hud = m_ProgressionView.Get()) hud->EnableButtonInteraction(true);
}

// ---------------------------------------------------------------------------------------
// Narrative panels
// ---------------------------------------------------------------------------------------

bool StoryTellingManager::IsNarrative(const StoryTellingData* _Data) const {
    // Without this test a null dialog would match an empty slot of the list. The comparison is by
    // object, not by name.
    if (!_Data) return false;
    return std::any_of(narrativeDataList.begin(), narrativeDataList.end(),
                       [_Data](const engine::Ref<StoryTellingData>& _N) { return _N.Get() == _Data; });
}

void StoryTellingManager::OnMissionCompleted(GoalStep* _Step) {
    (void)_Step;
    CacheManagers();
    SaveManager* save = m_SaveManager.Get();
    if (!save) return;
    // The number counts missions over the whole game, not within this planet, and the event comes
    // after the step is saved.
    const int32_t number = save->CurrentTotalGoalsIndex();
    auto found = std::find(missionsWithNarative.begin(), missionsWithNarative.end(), number);
    if (found == missionsWithNarative.end()) return;
    // The position in the remote list selects the panel: with missions 3, 8, 12 and number 8, the
    // position is 1 and narrativeDataList[1] plays.
    StartNarrative(static_cast<int32_t>(found - missionsWithNarative.begin()));
}

void StoryTellingManager::StartNarrative(int32_t _Index) {
    // The mission list is remote and may be longer than the designer's list of panels.
    if (_Index < 0 || _Index >= static_cast<int32_t>(narrativeDataList.size()) || !narrativeDataList[static_cast<size_t>(_Index)]) {
        engine::Debug::LogError(std::string(c_Prefix) + "No narrative dialog at position " + std::to_string(_Index) +
                                " (" + std::to_string(narrativeDataList.size()) + " set): the panel is skipped");
        return;
    }
    StoryTellingData* data = narrativeDataList[static_cast<size_t>(_Index)].Get();
    // Checked before the running dialog is touched, so a refused panel interrupts nothing; the
    // front() call below also relies on it.
    if (data->m_DialogInfos.empty()) {
        engine::Debug::LogError(std::string(c_Prefix) + "The dialog " + data->Name() + " has no line: skipped");
        return;
    }
    CacheManagers();
    // A dialog it replaces is not done: it goes back to the front of the queue, and the sell
    // hint a bag-full dialog raised goes with it until it plays again.
    if (m_IsInStoryTelling) {
        if (StoryTellingData* replaced = m_CurrStoryData.Get(); replaced && replaced != data) {
            // A replaced narrative is not queued: the queue restarts dialogs through
            // StartStoryTelling, which loads no illustration. Any other dialog replays from its
            // first line.
            if (!IsNarrative(replaced)) m_PendingDialog.insert(m_PendingDialog.begin(), engine::Ref<StoryTellingData>(replaced));
            if (replaced->m_BagFullStoryTelling)
                if (ProgressionView* hud = m_ProgressionView.Get()) hud->EnableSellTuto(false, true);
        }
        if (StoryTellingView* view = m_StoryTellingView.Get()) view->StopDisplayingLine();
    }
    _currentNarrativeIndex = _Index;
    // Set before the sprite is loaded, so that requests arriving meanwhile are queued behind the
    // panel.
    m_IsInStoryTelling = true;
    m_CurrStoryData = data;
    m_LineIndex = 0;
    // Drops the callback of an earlier panel's load, which could otherwise start the display
    // before this sprite is there.
    m_NarrativeLoaded.Unsubscribe();
    m_NarrativeRequest = engine::Resources::LoadAsync<engine::Sprite>(data->m_DialogInfos.front().m_SpriteKey);
    // A load that is already complete is handled directly; the subscription below serves one still
    // running.
    if (m_NarrativeRequest->IsDone()) {
        OnNarrativeSpriteLoaded();
        return;
    }
    m_NarrativeLoaded = m_NarrativeRequest->onCompleted().Subscribe([this] { OnNarrativeSpriteLoaded(); });
}

void StoryTellingManager::OnNarrativeSpriteLoaded() {
    m_NarrativeLoaded.Unsubscribe();
    // The request moves to a local, so it is released when this function ends and the member is
    // free for the next panel.
    std::shared_ptr<engine::ResourceRequest> request = std::move(m_NarrativeRequest);
    m_NarrativeRequest.reset();
    _currentNarrativeSprite = request ? request->Get<engine::Sprite>() : nullptr;
    // Subscribed before the display starts, so the opening transition is reported as well; the
    // handler ignores it because the view is visible then.
    m_NarrativeTransition = View<StoryTellingView>::OnTransitionFinished.Subscribe(
        [this] { OnNarrativePanelTransitionFinished(); });
    StartDisplay();
}

void StoryTellingManager::OnNarrativePanelTransitionFinished() {
    StoryTellingView* view = m_StoryTellingView.Get();
    // The sprite is kept while the view is up, including when a queued dialog follows the
    // narrative without hiding it.
    if (view && view->IsVisible()) return;
    m_NarrativeTransition.Unsubscribe();
    // The reference goes first, since a sprite still held here would count as used and stay in
    // memory.
    _currentNarrativeSprite = nullptr;
    engine::Resources::UnloadUnusedAssets();
}
