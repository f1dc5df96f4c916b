/*
 * Prepares a planet from its remote configuration and runs its missions one at a time. Entering
 * the GAME phase calls CheckGoals, which subscribes to the first unreached step and begins it;
 * when that step ends it is saved as reached and CheckGoals looks again, so list order and saved
 * progress together decide what comes next. LaunchPhase closes whatever is left and stops the
 * sequence. Beside this, the level counts its revived workers for the HUD and adds up the progress
 * that callers register.
 */
#include "gameplay/missions/Level.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/ContentLog.h"
#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/TypeRegistration.h"
#include "framework/Data/RemoteConfigData.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "framework/Utils/Utilities.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Converter.h"
#include "gameplay/world/HUB_Worker.h"
#include "gameplay/world/Revivable_Barrage.h"
#include "gameplay/world/Revivable_Bridge.h"
#include "gameplay/world/Revivable_Exploitable.h"
#include "gameplay/world/Revivable_NewSpaceship.h"
#include "gameplay/world/Revivable_Repairable.h"
#include "gameplay/world/Revivable_SpaceShip.h"
#include "gameplay/world/Revivable_Worker.h"
#include "gameplay/world/WorkerEnding.h"
#include "monetisation/Ads/AdManager.h"
#include "platform/text/TextUtil.h"
#include "ui/GoalView.h"
#include "ui/Views/ProgressionView.h"

void Level::MissionAdditionData::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("goalStepIndex", goalStepIndex);
    _Visitor.Field("missions", missions);
}

void Level::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_PlayerSpot", m_PlayerSpot);
    _Visitor.Field("m_SpaceshipTr", m_SpaceshipTr);
    _Visitor.Field("m_SkipStartTransition", m_SkipStartTransition);
    _Visitor.Field("m_BubbleSpots", m_BubbleSpots);
    _Visitor.Field("m_LevelCurrencies", m_LevelCurrencies);
    _Visitor.Field("m_GoalSteps", m_GoalSteps);
    _Visitor.Field("_missionAdditionData", _missionAdditionData);
    _Visitor.Field("m_TutorialSteps", m_TutorialSteps);
    _Visitor.Field("m_WorkerEndingPrefab", m_WorkerEndingPrefab);
    _Visitor.Field("m_WorkerEndingAngle", m_WorkerEndingAngle);
    _Visitor.Field("m_WorkerEndingDistance", m_WorkerEndingDistance);
}

// Only lookups and subscriptions happen here. The work that depends on the planet waits for Init,
// which brings the world index.
void Level::Awake() {
    m_SaveManager = SingletonMB<SaveManager>::Instance();
    m_ProgressionView = SingletonMB<ProgressionView>::Instance();
    m_TrackingManager = SingletonMB<TrackerManager>::Instance();
    m_GoalView = SingletonMB<GoalView>::Instance();
    if (GoalView* view = m_GoalView.Get()) view->ActivateRewardPanel(DVR::REWARD_MISSION_COMPLETED());
    FindWorkers();
    m_PhaseChanged = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

// Each of these callbacks holds this object, so all are released before the base class lets go of
// the singleton.
void Level::OnDestroy() {
    m_PhaseChanged.Unsubscribe();
    m_StepStarted.Unsubscribe();
    m_StepEnded.Unsubscribe();
    m_StepTransitions.clear();
    m_WorkerRevived.clear();
    SingletonMB<Level>::OnDestroy();
}

void Level::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
    (void)_OldPhase;
    // Entering this phase again while a step runs is harmless, because CheckGoals refuses to begin
    // a second one.
    if (_NewPhase == GamePhase::GAME) {
        CheckGoals();
    } else if (_NewPhase == GamePhase::WAITING_TO_LAUNCH) {
        CreateWorkersEnding();
        if (GoalView* view = m_GoalView.Get(); view && view->IsVisible()) view->Hide();
    }
}

// ---------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------

void Level::Init(int32_t _WorldIndex) {
    m_worldIndex = _WorldIndex;
    MigrateTutorialSteps();
    InitBubbleSpots();
    // Both configurations must be read before InitWorldElements, which hands their entries to the
    // elements.
    InitRepairables();
    InitWorldElements();
    // Inserting missions shifts the indices of the steps behind them, so an index taken before
    // this call may no longer fit.
    CheckMissionsAdditions();
}

void Level::InitBubbleSpots() {
    // World indices count from 0 and the configuration names from 1: index 2 reads the WORLD3
    // payload. An index outside 0 to 3 leaves the text empty, and the spots are then initialised
    // without remote tiers. The key only names the payload for the parser.
    std::string text;
    const char* key = "";
    switch (m_worldIndex) {
        case 0: text = DVR::BUBBLE_SPOTS_CONFIG_WORLD1(); key = "BUBBLE_SPOTS_CONFIG_WORLD1"; break;
        case 1: text = DVR::BUBBLE_SPOTS_CONFIG_WORLD2(); key = "BUBBLE_SPOTS_CONFIG_WORLD2"; break;
        case 2: text = DVR::BUBBLE_SPOTS_CONFIG_WORLD3(); key = "BUBBLE_SPOTS_CONFIG_WORLD3"; break;
        case 3: text = DVR::BUBBLE_SPOTS_CONFIG_WORLD4(); key = "BUBBLE_SPOTS_CONFIG_WORLD4"; break;
        default: break;
    }
    // Cleared first, so a second Init can't keep the tiers of an earlier world.
    m_BubblesConfig.reset();
    // A malformed payload is logged and read as an empty one: the level still loads.
    if (!text.empty()) m_BubblesConfig = Utils::Utilities::DeserializeOrNew<BubblesRemoteConfig>(text, key);
}

void Level::InitRepairables() {
    m_RepairablesConfig.reset();
    // Only the first world has a repairables payload. Elsewhere the configuration stays unset and
    // InitWorldElements leaves the repairables alone.
    if (m_worldIndex != 0) return;
    Data::RemoteConfigData* data = Data::RemoteConfigData::Instance();
    // The shared configuration object is preferred; the tunable is read directly only when that
    // object doesn't exist.
    std::string text = data ? data->RepairableConfigWorld1() : DVR::REPAIRABLES_CONFIG_WORLD1();
    if (text.empty()) return;
    m_RepairablesConfig = Utils::Utilities::DeserializeOrNew<RepairableRemoteConfig>(text, "REPAIRABLES_CONFIG_WORLD1");
}

namespace {
// Exact, case-sensitive match where the first entry wins. The result points into the given list,
// so it holds only while that list is unchanged; null means no entry.
const RepairableRemoteConfig::RepairableConfig* FindEntry(const std::vector<RepairableRemoteConfig::RepairableConfig>& _List,
                                                          const std::string& _Key) {
    for (const RepairableRemoteConfig::RepairableConfig& entry : _List)
        if (entry.name == _Key) return &entry;
    return nullptr;
}
}  // namespace

// Per-object states are saved under the object's name (or its parent's and its own): two
// elements of one family with the same saved name would share their state.
// _SavedName gives the name an element saves under.
template <class T, class Name>
static void CheckUniqueSaveNames(const std::vector<T*>& _Elements, const char* _Family, Name _SavedName) {
    // Only first occurrences are kept, so three elements with one name give two errors. The check
    // reports and changes nothing: loading goes on.
    std::vector<std::string> seen;
    for (T* element : _Elements) {
        const std::string name = _SavedName(element);
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            engine::ContentLog::Error(std::string("[Level] two ") + _Family + " elements are named \"" + name +
                                      "\": they would share their saved state");
        else
            seen.push_back(name);
    }
}

template <class T>
static void CheckUniqueNames(const std::vector<T*>& _Elements, const char* _Family) {
    // For families that save under the plain object name.
    CheckUniqueSaveNames(_Elements, _Family, [](T* _E) { return _E->GetGameObject()->Name(); });
}

// The bubble spots get their remote tiers (the designer list in order; a level that lists
// none sets up the spots found under it), and the repairables their remote entry by exact key.
void Level::InitWorldElements() {
    engine::GameObject* root = GetGameObject();
    // Null when there is no payload; the spots are still initialised, just without remote tiers.
    const BubblesRemoteConfig* bubbles = m_BubblesConfig ? &*m_BubblesConfig : nullptr;
    CheckUniqueNames(root->GetComponentsInChildren<BubbleSpot>(true), "BubbleSpot");
    CheckUniqueNames(root->GetComponentsInChildren<Revivable_Repairable>(true), "Repairable");
    CheckUniqueNames(root->GetComponentsInChildren<Revivable_NewSpaceship>(true), "Spaceship");
    CheckUniqueNames(root->GetComponentsInChildren<Revivable_Exploitable>(true), "Exploitable");
    CheckUniqueSaveNames(root->GetComponentsInChildren<NeedCurrency>(true), "NeedCurrency", [](NeedCurrency* _Need) {
        // The name is built from the parent only if the need asks for it and has one: a need
        // "Cost" under "Bridge" is checked as "Bridge_Cost", otherwise as "Cost". This must follow
        // the way needs are really saved, or the check compares the wrong names.
        const engine::GameObject* go = _Need->GetGameObject();
        const engine::GameObject* parent = go->ParentObject();
        return _Need->m_SaveWithParent && parent ? parent->Name() + "_" + go->Name() : go->Name();
    });
    // A designer list, even a partial one, replaces the search: spots left out of it are not
    // initialised here.
    if (!m_BubbleSpots.empty()) {
        for (const engine::Ref<BubbleSpot>& spot : m_BubbleSpots)
            if (BubbleSpot* s = spot.Get()) s->Initialize(bubbles);
    } else {
        for (BubbleSpot* spot : root->GetComponentsInChildren<BubbleSpot>(true)) spot->Initialize(bubbles);
    }
    // Without a payload ApplyRemoteConfig isn't called at all. With one, each repairable gets the
    // call, with null when it has no entry.
    if (!m_RepairablesConfig) return;
    const RepairableRemoteConfig& config = *m_RepairablesConfig;
    // The payload holds a single spaceship entry without a list, so it can go to one ship only.
    bool shipDone = false;
    for (Revivable_Repairable* element : root->GetComponentsInChildren<Revivable_Repairable>(true)) {
        const std::string key = element->RemoteConfigRepairableKey();
        const RepairableRemoteConfig::RepairableConfig* entry = nullptr;
        // By kind, each against its own list; the first one-payment spaceship takes the
        // payload's spaceship entry (worker houses have no entry of their own yet).
        if (dynamic_cast<Revivable_Barrage*>(element)) {
            entry = FindEntry(config.barricades, key);
        } else if (dynamic_cast<Revivable_Bridge*>(element)) {
            entry = FindEntry(config.bridges, key);
        } else if (dynamic_cast<Converter*>(element)) {
            entry = FindEntry(config.converters, key);
        } else if (!shipDone && dynamic_cast<Revivable_SpaceShip*>(element)) {
            // Set even when the payload has no spaceship entry. Later ships then match no branch
            // and receive null.
            shipDone = true;
            if (config.spaceship) entry = &*config.spaceship;
        }
        element->ApplyRemoteConfig(entry);
    }
}

void Level::CheckMissionsAdditions() {
    // The extra missions belong to the first world; the other worlds keep the designer's list as
    // it is.
    if (m_worldIndex != 0) return;
    // Counts the missions already inserted. The designer's indices refer to the list before any
    // insertion, so the second entry has to be moved along by what the first one added.
    int32_t offset = 0;
    auto apply = [this, &offset](size_t _Entry, const char* _Switch) {
        // A switch can be on for a level that lacks the matching entry: it is logged and the
        // mission list stays unchanged.
        if (_Entry >= _missionAdditionData.size()) {
            engine::Debug::LogError(std::string("[Level] ") + _Switch + " is on but the level has no mission addition " +
                                    std::to_string(_Entry));
            return;
        }
        const MissionAdditionData& data = _missionAdditionData[_Entry];
        // If entry 0 adds 2 missions at 11 and entry 1 asks for 14, the second goes in at 14 + 2 =
        // 16. With the first switch off the offset is 0 and it goes in at 14. The clamp turns an
        // index past the end into an append. The shift assumes that entry 0 doesn't lie behind
        // entry 1.
        const int32_t at = std::clamp(data.goalStepIndex + offset, 0, static_cast<int32_t>(m_GoalSteps.size()));
        m_GoalSteps.insert(m_GoalSteps.begin() + at, data.missions.begin(), data.missions.end());
        offset += static_cast<int32_t>(data.missions.size());
    };
    // Entry 0 must be applied before entry 1, since the offset runs in that order.
    if (DVR::MISSION_TWELVE_ADDSTEP()) apply(0, "MISSION_TWELVE_ADDSTEP");
    if (DVR::MISSION_FIFTEEN_ADDSTEP()) apply(1, "MISSION_FIFTEEN_ADDSTEP");
}

// ---------------------------------------------------------------------------------------
// The sequencer
// ---------------------------------------------------------------------------------------

int32_t Level::FirstUnreachedGoalIndex() const {
    // Searches from the front each time, so an unreached step placed before reached ones is still
    // played. Empty entries are passed over, and -1 means nothing is left.
    for (size_t i = 0; i < m_GoalSteps.size(); ++i) {
        const GoalStep* step = m_GoalSteps[i].Get();
        if (step && !step->IsReached()) return static_cast<int32_t>(i);
    }
    return -1;
}

// The position counts empty entries too, so it can be used directly as an index into m_GoalSteps.
// A step that isn't listed gives -1.
int32_t Level::GetGoalIndex(const GoalStep* _Step) const {
    for (size_t i = 0; i < m_GoalSteps.size(); ++i)
        if (m_GoalSteps[i].Get() == _Step) return static_cast<int32_t>(i);
    return -1;
}

void Level::CheckGoals() {
    // A step runs at most once per level load: the running one is not begun again.
    if (m_IsLaunched || (m_IsStepRunning && m_GoalStep)) return;
    const int32_t index = FirstUnreachedGoalIndex();
    // All steps are reached: nothing is started and m_GoalStep keeps its last value.
    if (index < 0) return;
    GoalStep* step = m_GoalSteps[static_cast<size_t>(index)].Get();
    // The step and its subscriptions are set before CheckBegin, because a step with nothing to do
    // can start and end inside that call. Subscribing afterwards would miss its end and stall the
    // sequence.
    m_GoalStep = step;
    m_StepStarted = step->onStepStarted.Subscribe([this](GoalStep* _Step) { OnGoalStepStarted(_Step); });
    m_StepEnded = step->onStepEnded.Subscribe([this](GoalStep* _Step) { OnGoalStepEnded(_Step); });
    // Kept in a growing list rather than one slot, so a transition that outlasts its step is still
    // heard after the next step has begun.
    m_StepTransitions.push_back(
        step->onStepTransition.Subscribe([this](GoalStep* _Step, bool _On) { OnGoalTransition(_Step, _On); }));
    step->CheckBegin();
}

void Level::OnGoalStepStarted(GoalStep* _Step) {
    // A step that isn't in the list would give -1; it is treated as the first one.
    m_CurrentGoalIndex = std::max(0, GetGoalIndex(_Step));
    m_StepStarted.Unsubscribe();
    // From here CheckGoals refuses to begin another step, and LaunchPhase knows that this start
    // has been reported.
    m_IsStepRunning = true;
    // The panel counts from 1: index 0 shows as mission 1.
    if (GoalView* view = m_GoalView.Get()) view->SetMissionNb(m_CurrentGoalIndex + 1);
    if (TrackerManager* tracker = m_TrackingManager.Get()) tracker->SendStartMissionEvent();
}

void Level::OnGoalStepEnded(GoalStep* _Step) {
    m_StepEnded.Unsubscribe();
    // LAUNCH already closed every step and the planet's save is going: a late end (the
    // ship step's own end) must neither report nor save again.
    if (m_IsLaunched) return;
    // Must be cleared before the CheckGoals call below, which would otherwise return at once and
    // leave the planet without a next mission.
    m_IsStepRunning = false;
    if (AdManager* ads = AdManager::Instance(); ads && ads->IS_Triggers().missionCompleted)
        ads->InterTriggerReached(AdManager::c_MissionCompletedTrigger);
    // Recorded before the next search, so that search moves past this step. The object's name is
    // the save key, so renaming a step's object loses its saved progress.
    if (SaveManager* save = m_SaveManager.Get()) save->ReachGoal(_Step->GetGameObject()->Name());
    if (TrackerManager* tracker = m_TrackingManager.Get()) tracker->SendEndMissionEvent();
    // Listeners hear of the completion before the next step begins.
    OnMissionCompleted.Invoke(_Step);
    CheckGoals();
}

void Level::OnGoalTransition(GoalStep* _Step, bool _IsTransitioning) {
    (void)_Step;
    // Updated before the event goes out, so a listener that asks whether a transition is running
    // gets the new answer.
    m_IsDoingTransition = _IsTransitioning;
    if (!_IsTransitioning) onTransitionFinished.Invoke();
}

void Level::LaunchPhase() {
    SaveManager* save = m_SaveManager.Get();
    TrackerManager* tracker = m_TrackingManager.Get();
    // Take-off closes all unreached steps in list order, including those that never began.
    for (const engine::Ref<GoalStep>& ref : m_GoalSteps) {
        GoalStep* step = ref.Get();
        if (!step || step->IsReached()) continue;
        // Only the running step had its start reported.
        const bool started = step == m_GoalStep.Get() && m_IsStepRunning;
        if (tracker) {
            // Start and end reports stay paired: a step that never began gets its start just
            // before its end, while the running one gets only the end.
            if (!started) tracker->SendStartMissionEvent();
            tracker->SendEndMissionEvent();
        }
        if (save) save->ReachGoal(step->GetGameObject()->Name());
    }
    // Stops the sequence for good: nothing in this class resets the flag, so CheckGoals begins no
    // step after take-off.
    m_IsLaunched = true;
    m_IsStepRunning = false;
    m_StepStarted.Unsubscribe();
    m_StepEnded.Unsubscribe();
}

void Level::MigrateTutorialSteps() {
    SaveManager* save = m_SaveManager.Get();
    if (!save) save = SingletonMB<SaveManager>::Instance();
    // While the tutorial is still under way its steps are left to be played normally. The save
    // manager is fetched again above in case Awake found none.
    if (!save || !save->IsTutoDone()) return;
    // Set only by steps found reached in the save, not by those marked below. With none of three
    // steps reached, all three are therefore marked. With only the first reached and nothing
    // later, the second and third stay to be played.
    bool earlierTutoReached = false;
    for (const engine::Ref<GoalStep>& step : m_TutorialSteps) {
        if (!step) continue;
        const std::string& name = step->GetGameObject()->Name();
        if (save->IsGoalReached(name)) {
            earlierTutoReached = true;
            continue;
        }
        // A save that played the tutorial steps before this one and none after it stopped
        // here (the step that ends the tutorial sets it done when it begins): it plays on.
        // A save from before the tutorial, or one already past this step (made before the
        // step was added), counts it as reached.
        if (earlierTutoReached && !IsLaterStepReached(step.Get())) continue;
        // Running this method again changes nothing for steps marked here, which is why both Init
        // and SwitchGoalStepTracking can call it.
        save->ReachGoal(name);
        engine::Debug::Log("[Level] Tutorial done: " + name + " counts as reached");
    }
}

bool Level::IsLaterStepReached(const GoalStep* _Step) const {
    const int32_t at = GetGoalIndex(_Step);
    // A tutorial step that isn't among the missions has no "later" steps, so it counts as not
    // passed.
    if (at < 0) return false;
    for (size_t i = static_cast<size_t>(at) + 1; i < m_GoalSteps.size(); ++i)
        if (const GoalStep* step = m_GoalSteps[i].Get(); step && step->IsReached()) return true;
    return false;
}

void Level::SwitchGoalStepTracking(int32_t _LegacyGoalStartIndex, int32_t _LevelIndex) {
    SaveManager* save = m_SaveManager.Get();
    if (!save) save = SingletonMB<SaveManager>::Instance();
    // The switch happens once per save: the flag set below stops later calls from renumbering the
    // missions.
    if (!save || save->GoalStepTrackingSwitched()) return;
    // Has to come before the index is read, since each step it marks as reached can move the first
    // unreached one further on.
    MigrateTutorialSteps();
    int32_t index = FirstUnreachedGoalIndex();
    // Every step reached (closed between the last step and the take-off): the next number
    // is the one after this planet's steps, never one already given.
    if (index < 0) index = GetGoalStepCount();
    // The legacy count knew nothing of the tutorial steps in front of the missions.
    index -= static_cast<int32_t>(std::count_if(m_TutorialSteps.begin(), m_TutorialSteps.end(),
                                                [this, index](const engine::Ref<GoalStep>& _Step) {
                                                    // Only tutorial steps in front of the current
                                                    // position are taken off; unlisted ones give -1 and
                                                    // don't count. The index is captured by value, so
                                                    // the comparison uses the position before the
                                                    // subtraction.
                                                    const int32_t at = GetGoalIndex(_Step.Get());
                                                    return at >= 0 && at < index;
                                                }));
    // Set even when no total is written below, so an untouched first level isn't examined again.
    save->SetGoalStepTrackingSwitched(true);
    // Example: first unreached index 5 with 3 tutorial steps before it gives 2, and a legacy start
    // of 10 makes the total 10 + 2 + 1 = 13. On the first level with index 0 no mission has been
    // counted yet, so the stored total is left as it is.
    if (_LevelIndex != 0 || index != 0) save->SetCurrentTotalGoalsIndex(_LegacyGoalStartIndex + index + 1);
}

// ---------------------------------------------------------------------------------------
// Workers
// ---------------------------------------------------------------------------------------

ProgressionView* Level::Hud() {
    // Looked up again while missing, since the HUD may appear after this level's Awake.
    if (!m_ProgressionView) m_ProgressionView = SingletonMB<ProgressionView>::Instance();
    return m_ProgressionView.Get();
}

void Level::FindWorkers() {
    // Lists and subscriptions are emptied together; otherwise a second search would count workers
    // twice and keep the old callbacks.
    m_LevelWorkers.clear();
    m_LevelHUBWorkers.clear();
    m_WorkerRevived.clear();
    engine::GameObject* root = GetGameObject();
    for (Revivable_Worker* worker : root->GetComponentsInChildren<Revivable_Worker>(false)) {
        m_LevelWorkers.emplace_back(worker);
        // The event's arguments are ignored because OnWorkerRevived reads each worker's own state.
        m_WorkerRevived.push_back(worker->onRevived.Subscribe([this](bool, bool) { OnWorkerRevived(); }));
    }
    for (HUB_Worker* worker : root->GetComponentsInChildren<HUB_Worker>(false)) {
        m_LevelHUBWorkers.emplace_back(worker);
        m_WorkerRevived.push_back(worker->onRevived.Subscribe([this](bool, bool) { OnWorkerRevived(); }));
    }
    const int32_t total = GetWorkerCount();
    if (ProgressionView* hud = Hud()) {
        // A level without workers hides the counter instead of showing 0 of 0.
        hud->EnableWorkerCounter(total > 0);
        hud->SetWorkerCount(0, total);
    }
}

// Counts the workers revived for good: a temporary revival (and its end) or a second
// notification of the same worker counts nothing.
void Level::OnWorkerRevived() {
    // Counted afresh from both lists rather than raised by one per event.
    int32_t saved = 0;
    for (const engine::Ref<Revivable_Worker>& worker : m_LevelWorkers)
        if (worker && worker->IsRevived()) ++saved;
    for (const engine::Ref<HUB_Worker>& worker : m_LevelHUBWorkers)
        if (worker && worker->IsRevived()) ++saved;
    // The shown count never goes down. With 3 already counted, a recount of 3 or less returns here
    // without a pulse.
    if (saved <= m_WorkerSavedCount) return;
    m_WorkerSavedCount = saved;
    if (ProgressionView* hud = Hud()) {
        hud->PlayWorkerPulse(engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
        hud->SetWorkerCount(m_WorkerSavedCount, GetWorkerCount());
    }
}

int32_t Level::GetWorkerCount() const {
    return static_cast<int32_t>(m_LevelWorkers.size() + m_LevelHUBWorkers.size());
}

void Level::CreateWorkersEnding() {
    engine::Transform* ship = m_SpaceshipTr.Get();
    // Without a ship there is no point for the walkers to gather around, so none are created.
    if (!ship) return;
    // One walker per level worker, in the colours of the resource it gathers.
    std::vector<CurrencyData*> resources;
    // A worker that is gone still adds a null entry, which keeps one place per worker in the fan.
    for (const engine::Ref<Revivable_Worker>& worker : m_LevelWorkers) resources.push_back(worker ? worker->m_CurrencyData.Get() : nullptr);
    for (const engine::Ref<HUB_Worker>& worker : m_LevelHUBWorkers) resources.push_back(worker ? worker->m_CurrencyData.Get() : nullptr);
    WorkerEnding::CreateFan(m_WorkerEndingPrefab, GetTransform(), ship->Position(), resources, m_WorkerEndingAngle,
                            m_WorkerEndingDistance);
}
// ---------------------------------------------------------------------------------------
// Bubbles and resources
// ---------------------------------------------------------------------------------------

engine::Vector3 Level::GetNeareastRevivedBubblePosition(engine::Vector3 _Origin) const {
    engine::Vector3 nearest;
    // A negative value means that no spot has been found yet; real distances are never negative,
    // so the first inflated spot is taken whatever its distance.
    float best = -1.0f;
    // Earlier-listed spots win ties: only a strictly nearer one replaces the best.
    for (BubbleSpot* spot : GetGameObject()->GetComponentsInChildren<BubbleSpot>(true)) {
        // Spots not inflated are skipped. If none is inflated the default position is returned,
        // which callers can't tell from a real one.
        if (!spot->IsInflated()) continue;
        engine::Vector3 position = spot->GetTransform()->Position();
        float distance = engine::Vector3::Distance(position, _Origin);
        if (best < 0.0f || distance < best) {
            best = distance;
            nearest = position;
        }
    }
    return nearest;
}

// Compares save keys without regard to case; the first match wins and null means that no resource
// has this name.
CurrencyData* Level::GetCurrencyDataFromName(const std::vector<engine::Ref<CurrencyData>>& _CurrencyDataList,
                                             const std::string& _Name) {
    const std::string wanted = platform::ToUpperInvariant(_Name);
    for (const engine::Ref<CurrencyData>& currency : _CurrencyDataList) {
        if (currency && platform::ToUpperInvariant(currency->m_SaveKey) == wanted) return currency.Get();
    }
    return nullptr;
}

void Level::RegisterSteps(int32_t _CurrentStep, int32_t _StepCount) {
    // Adds to the totals without remembering the caller, so each element should register once: a
    // second call would count its steps again.
    m_StepCount += _CurrentStep;
    m_TotalStepCount += _StepCount;
}

float Level::GetProgression() const {
    // Nothing registered means no progress, and the test also avoids dividing by zero.
    if (m_TotalStepCount <= 0) return 0.0f;
    // Weighted by step count, not averaged per element: 2 of 5 and 1 of 3 give 3 / 8 = 0.375. The
    // casts keep the division from dropping the fraction.
    return static_cast<float>(m_StepCount) / static_cast<float>(m_TotalStepCount);
}

OUTPOST_REGISTER_COMPONENT(Level)
