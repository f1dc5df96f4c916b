// The map of planets between two planets: layout, camera scroll, the ship's flight, then the
// fade and the release of the finished planet before the scene reloads.

#include <string>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "flow/GameManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/MainCamera.h"
#include "gameplay/world/Meta/MetaPlanet.h"
#include "gameplay/world/Meta/MetaPlanetInfos.h"
#include "gameplay/world/Meta/MetaPlanetLink.h"
#include "gameplay/world/Meta/MetaSpaceShip.h"
#include "ui/Views/MetaView.h"

namespace {

// Planets beyond the one flown to that the map shows.
constexpr int32_t c_PlanetsAhead = 8;
// The scroll starts this many planet spacings past its end, after this delay.
constexpr float c_ScrollSpacings = 5.0f;
constexpr float c_ScrollStartDelay = 1.0f;

}  // namespace

engine::Vector3 GameManager::MetaPlanetPosition(int32_t _PlanetNumber) const {
    const float x = _PlanetNumber % 2 != 0 ? -m_MetaPlanetXOffset : m_MetaPlanetXOffset;
    return engine::Vector3(x, 0.0f, static_cast<float>(_PlanetNumber) * m_MetaPlanetZOffset);
}

void GameManager::CreateMetaView() {
    if (!m_SaveManager) m_SaveManager = SingletonMB<SaveManager>::Instance();
    if (!m_MainCamera) m_MainCamera = SingletonMB<MainCamera>::Instance();
    SaveManager* save = m_SaveManager.Get();
    // The planet being flown to: already counted at the launch, 1 on a fresh install.
    const int32_t level = engine::Mathf::Max(save ? save->GetLevel() : 1, 1);
    const int32_t planetCount = static_cast<int32_t>(m_Levels.size());

    m_MetaPlanets.clear();
    m_MetaPlanetLabels.clear();
    m_MetaPlanetLinks.clear();
    m_FromMetaPlanet = nullptr;
    m_ToMetaPlanet = nullptr;
    if (planetCount == 0) engine::ContentLog::Error("GameManager: m_Levels lists no planet; the map shows none");
    if (!m_MetaPlanetInfos) engine::ContentLog::Error("GameManager: m_MetaPlanetInfos is not set");
    if (!m_MetaPlanetLink) engine::ContentLog::Error("GameManager: m_MetaPlanetLink is not set");

    // 1. Planets and their labels; the planets before the one just left are already reached.
    const int32_t last = level + c_PlanetsAhead;
    float scrollTarget = 0.0f;
    for (int32_t i = 1; i <= last; ++i) {
        const int32_t b = i - 1;
        const engine::Vector3 position = MetaPlanetPosition(i);
        const float side = position.x < 0.0f ? -1.0f : 1.0f;
        const engine::Vector3 labelPosition(-side * m_MetaPlanetNameXOffset, 0.0f, position.z);
        MetaPlanetInfos* label = nullptr;
        if (m_MetaPlanetInfos)
            label = engine::Instantiate(m_MetaPlanetInfos, labelPosition, engine::Quaternion::Identity());

        MetaPlanet* planet = nullptr;
        if (planetCount > 0) {
            LevelData* data = m_Levels[static_cast<size_t>(b % planetCount)].Get();
            if (data && data->m_MetaPlanetPrefab) {
                engine::GameObject* made =
                    engine::Instantiate(data->m_MetaPlanetPrefab.Get(), position, engine::Quaternion::Identity());
                planet = made ? made->GetComponent<MetaPlanet>() : nullptr;
                if (made && !planet)
                    engine::ContentLog::Error("GameManager: the map planet \"" + made->Name() +
                                              "\" has no MetaPlanet on its root");
            } else {
                engine::ContentLog::Error("GameManager: planet " + std::to_string(b % planetCount + 1) +
                                          " of m_Levels has no map planet (m_MetaPlanetPrefab)");
            }
        }
        if (label) label->SetName(i, GetPlanetName(b));

        if (i == level - 1) {
            m_FromMetaPlanet = planet;
            if (planet) planet->SetActive(false, true);
        } else {
            if (planet) planet->SetActive(i < level, true);
            if (i == level)
                scrollTarget =
                    engine::Mathf::Clamp(position.z - m_MetaCameraStartZOffset, -m_MetaPlanetZOffset, position.z);
        }
        m_MetaPlanets.emplace_back(planet);
        m_MetaPlanetLabels.emplace_back(label);
    }

    // 2. Links between consecutive planets; those up to the planet flown to are travelled.
    for (int32_t k = 0; k + 1 < last; ++k) {
        if (!m_MetaPlanetLink) break;
        const engine::Vector3 from = MetaPlanetPosition(k + 1);
        MetaPlanetLink* link = engine::Instantiate(m_MetaPlanetLink, from, engine::Quaternion::Identity());
        if (link) link->Init(from, MetaPlanetPosition(k + 2), k <= level - 2);
        m_MetaPlanetLinks.emplace_back(link);
    }

    // 3. The planet flown to.
    m_ToMetaPlanet = m_MetaPlanets[static_cast<size_t>(level - 1)];
    m_MetaPlanetToPos = MetaPlanetPosition(level);
    // 5. Where the ship leaves from: the planet just left, or behind planet 1 on the first map.
    m_MetaPlanetFromPos = level >= 2 ? MetaPlanetPosition(level - 1)
                                     : m_MetaPlanetToPos - engine::Vector3(0.0f, 0.0f, m_MetaSpaceshipStartZOffset);
    m_MetaScrollTarget = scrollTarget;

    // 4. After a second the camera scrolls back from five planets ahead to the planet flown to.
    if (MainCamera* camera = m_MainCamera.Get()) {
        camera->PlayMetaScrolling(scrollTarget + c_ScrollSpacings * m_MetaPlanetZOffset, scrollTarget,
                                  c_ScrollStartDelay, m_MetaTransitionDuration, m_MetaTransitionCurve,
                                  [this] { OnMetaTransitionDone(); });
    } else {
        engine::ContentLog::Error("GameManager: the scene has no MainCamera; the map does not scroll");
        OnMetaTransitionDone();
    }
}

void GameManager::OnMetaTransitionDone() {
    if (MetaPlanet* from = m_FromMetaPlanet.Get()) from->SetActive(true, false);
    PlayMetaSpaceship();
}

void GameManager::PlayMetaSpaceship() {
    const MainCamera* camera = m_MainCamera.Get();
    const engine::Vector3 c = camera ? camera->GetTransform()->Position() : engine::Vector3::Zero();
    const engine::Vector3 f = m_MetaPlanetFromPos;
    const engine::Vector3 t = m_MetaPlanetToPos;
    const float r = m_MetaPlanetRadius;

    // The path touches each planet on its side facing the camera.
    const engine::Vector3 dF = (c - f).Normalized();
    const engine::Vector3 dT = (c - t).Normalized();
    const engine::Vector3 start = f + dF * r;
    const engine::Vector3 end = t + dT * r;
    const engine::Vector3 path = (end - start).Normalized();
    const engine::Vector3 fromDir = (dF + path * 0.5f).Normalized();
    const engine::Vector3 toDir = -(dT - path * 0.5f).Normalized();

    MetaSpaceShip* ship = nullptr;
    if (m_MetaSpaceShip) {
        ship = engine::Instantiate(m_MetaSpaceShip, start, engine::Quaternion::LookRotation(path, engine::Vector3::Up()));
    }
    if (!ship) {
        // Without a ship the map still leads to the next planet.
        engine::ContentLog::Error("GameManager: m_MetaSpaceShip is not set or has no MetaSpaceShip");
        OnSpaceshipMoved();
        return;
    }
    ship->Play(m_ToMetaPlanet.Get(), start, end, fromDir, toDir, [this] { OnSpaceshipMoved(); });
}

void GameManager::OnSpaceshipMoved() {
    if (MetaView* view = m_MetaView.Get()) {
        view->PlayLoading();
    } else {
        LoadLevel();
    }
    UnloadResources();
}

void GameManager::UnloadResources() {
    if (Level* level = m_CurrentLevel.Get()) engine::Object::Destroy(level->GetGameObject());
    // Templates and assets nothing refers to any more are released before the next planet.
    engine::Resources::UnloadUnusedAssets();
}
