#include "gameplay/missions/Level.h"

#include <algorithm>
#include <cctype>

#include "engine/ContentLog.h"

#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/Revivable_Barrage.h"
#include "gameplay/world/Revivable_Exploitable.h"
#include "gameplay/world/Revivable_NewSpaceship.h"
#include "gameplay/world/Revivable_SpaceShip.h"
#include "gameplay/world/WorkerEnding.h"
#include "gameplay/world/Revivable_Repairable.h"

#include <string>

#include "engine/TypeRegistration.h"
#include "framework/Data/RemoteConfigData.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "framework/Utils/Utilities.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/BubbleSpot.h"
#include "platform/text/TextUtil.h"

void Level::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_PlayerSpot", m_PlayerSpot);
    _Visitor.Field("m_SpaceshipTr", m_SpaceshipTr);
    _Visitor.Field("m_SkipStartTransition", m_SkipStartTransition);
    _Visitor.Field("m_WorkerEndingAngle", m_WorkerEndingAngle);
    _Visitor.Field("m_WorkerEndingDistance", m_WorkerEndingDistance);
    _Visitor.Field("m_WorkerEndingPrefab", m_WorkerEndingPrefab);
    _Visitor.Field("m_LevelCurrencies", m_LevelCurrencies);
}

void Level::Awake() {
    m_SaveManager = SingletonMB<SaveManager>::Instance();
    m_PhaseChanged = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void Level::OnDestroy() {
    m_PhaseChanged.Unsubscribe();
    SingletonMB<Level>::OnDestroy();
}

void Level::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
    (void)_OldPhase;
    if (_NewPhase == GamePhase::WAITING_TO_LAUNCH) CreateWorkersEnding();
}

void Level::Init(int32_t _WorldIndex) {
    m_worldIndex = _WorldIndex;
    InitBubbleSpots();
    InitRepairables();
    InitWorldElements();
}

void Level::InitBubbleSpots() {
    std::string text;
    const char* key = "";
    switch (m_worldIndex) {
        case 0: text = DVR::BUBBLE_SPOTS_CONFIG_WORLD1(); key = "BUBBLE_SPOTS_CONFIG_WORLD1"; break;
        case 1: text = DVR::BUBBLE_SPOTS_CONFIG_WORLD2(); key = "BUBBLE_SPOTS_CONFIG_WORLD2"; break;
        case 2: text = DVR::BUBBLE_SPOTS_CONFIG_WORLD3(); key = "BUBBLE_SPOTS_CONFIG_WORLD3"; break;
        case 3: text = DVR::BUBBLE_SPOTS_CONFIG_WORLD4(); key = "BUBBLE_SPOTS_CONFIG_WORLD4"; break;
        default: break;
    }
    m_BubblesConfig.reset();
    // A malformed payload is logged and read as an empty one: the level still loads.
    if (!text.empty()) m_BubblesConfig = Utils::Utilities::DeserializeOrNew<BubblesRemoteConfig>(text, key);
}

void Level::InitRepairables() {
    m_RepairablesConfig.reset();
    if (m_worldIndex != 0) return;
    Data::RemoteConfigData* data = Data::RemoteConfigData::Instance();
    std::string text = data ? data->RepairableConfigWorld1() : DVR::REPAIRABLES_CONFIG_WORLD1();
    if (text.empty()) return;
    m_RepairablesConfig = Utils::Utilities::DeserializeOrNew<RepairableRemoteConfig>(text, "REPAIRABLES_CONFIG_WORLD1");
}

int32_t Level::FirstUnreachedGoalIndex() const { return 0; }

void Level::SwitchGoalStepTracking(int32_t _LegacyGoalStartIndex, int32_t _LevelIndex) {
    SaveManager* save = m_SaveManager.Get();
    if (!save) save = SingletonMB<SaveManager>::Instance();
    if (!save || save->GoalStepTrackingSwitched()) return;
    int32_t index = FirstUnreachedGoalIndex();
    save->SetGoalStepTrackingSwitched(true);
    if (_LevelIndex != 0 || index != 0) save->SetCurrentTotalGoalsIndex(_LegacyGoalStartIndex + index + 1);
}

void Level::LaunchPhase() {}

int32_t Level::GetWorkerCount() const { return 0; }

void Level::CreateWorkersEnding() {
    engine::Transform* ship = m_SpaceshipTr.Get();
    if (!ship) return;
    // One walker per level worker; their resource colours come with the workers' list.
    const std::vector<CurrencyData*> resources(static_cast<size_t>(std::max(0, GetWorkerCount())), nullptr);
    WorkerEnding::CreateFan(m_WorkerEndingPrefab, GetTransform(), ship->Position(), resources, m_WorkerEndingAngle,
                            m_WorkerEndingDistance);
}

engine::Vector3 Level::GetNeareastRevivedBubblePosition(engine::Vector3 _Origin) const {
    engine::Vector3 nearest;
    float best = -1.0f;
    // Earlier-listed spots win ties: only a strictly nearer one replaces the best.
    for (BubbleSpot* spot : GetGameObject()->GetComponentsInChildren<BubbleSpot>(true)) {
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

CurrencyData* Level::GetCurrencyDataFromName(const std::vector<engine::Ref<CurrencyData>>& _CurrencyDataList,
                                             const std::string& _Name) {
    const std::string wanted = platform::ToUpperInvariant(_Name);
    for (const engine::Ref<CurrencyData>& currency : _CurrencyDataList) {
        if (currency && platform::ToUpperInvariant(currency->m_SaveKey) == wanted) return currency.Get();
    }
    return nullptr;
}

void Level::RegisterSteps(int32_t _CurrentStep, int32_t _StepCount) {
    m_StepCount += _CurrentStep;
    m_TotalStepCount += _StepCount;
}

float Level::GetProgression() const {
    if (m_TotalStepCount <= 0) return 0.0f;
    return static_cast<float>(m_StepCount) / static_cast<float>(m_TotalStepCount);
}

OUTPOST_REGISTER_COMPONENT(Level)

namespace {
const RepairableRemoteConfig::RepairableConfig* FindEntry(const std::vector<RepairableRemoteConfig::RepairableConfig>& _List,
                                                          const std::string& _Key) {
    for (const RepairableRemoteConfig::RepairableConfig& entry : _List)
        if (entry.name == _Key) return &entry;
    return nullptr;
}
}  // namespace

// The spots and repairables save their state under their object's name alone: two of one
// kind with the same name would share it.
// _SavedName gives the name an element saves under (its own, or its parent's and its own).
template <class T, class Name>
static void CheckUniqueSaveNames(const std::vector<T*>& _Elements, const char* _Family, Name _SavedName) {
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
    CheckUniqueSaveNames(_Elements, _Family, [](T* _E) { return _E->GetGameObject()->Name(); });
}

void Level::InitWorldElements() {
    engine::GameObject* root = GetGameObject();
    const BubblesRemoteConfig* bubbles = m_BubblesConfig ? &*m_BubblesConfig : nullptr;
    const std::vector<BubbleSpot*> spots = root->GetComponentsInChildren<BubbleSpot>(true);
    CheckUniqueNames(spots, "BubbleSpot");
    CheckUniqueNames(root->GetComponentsInChildren<Revivable_Repairable>(true), "Repairable");
    CheckUniqueNames(root->GetComponentsInChildren<Revivable_NewSpaceship>(true), "Spaceship");
    CheckUniqueNames(root->GetComponentsInChildren<Revivable_Exploitable>(true), "Exploitable");
    CheckUniqueSaveNames(root->GetComponentsInChildren<NeedCurrency>(true), "NeedCurrency", [](NeedCurrency* _Need) {
        const engine::GameObject* go = _Need->GetGameObject();
        const engine::GameObject* parent = go->ParentObject();
        return _Need->m_SaveWithParent && parent ? parent->Name() + "_" + go->Name() : go->Name();
    });
    for (BubbleSpot* spot : spots) spot->Initialize(bubbles);
    if (!m_RepairablesConfig) return;
    const RepairableRemoteConfig& config = *m_RepairablesConfig;
    bool shipDone = false;
    for (Revivable_Repairable* element : root->GetComponentsInChildren<Revivable_Repairable>(true)) {
        const std::string key = element->RemoteConfigRepairableKey();
        const RepairableRemoteConfig::RepairableConfig* entry = nullptr;
        if (dynamic_cast<Revivable_Barrage*>(element)) entry = FindEntry(config.barricades, key);
        if (!shipDone && dynamic_cast<Revivable_SpaceShip*>(element)) {
            shipDone = true;
            if (config.spaceship) entry = &*config.spaceship;
        }
        element->ApplyRemoteConfig(entry);
    }
}
