#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ObjectRegistry.h"
#include "engine/Content.h"
#include "engine/ContentLog.h"
#include "engine/DocumentBuilder.h"
#include "engine/FieldJson.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshPath.h"
#include "flow/GameManager.h"
#include "flow/LevelData.h"
#include "framework/Localisation/LocaXml.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Combat/Enemy.h"
#include "gameplay/player/CurrencyZone.h"
#include "gameplay/player/HoldCurrencies.h"
#include "gameplay/player/NeedCurrency.h"
#include "gameplay/world/BubbleSpot.h"
#include "gameplay/world/GenerateCurrency.h"
#include "gameplay/world/GrindCurrency.h"
#include "gameplay/world/HUB.h"
#include "gameplay/world/Revivable.h"
#include "gameplay/world/Revivable_Exploitable.h"
#include "gameplay/world/Revivable_HUBWorkerHouse.h"
#include "gameplay/world/Revivable_NewSpaceship.h"
#include "gameplay/world/Revivable_Repairable.h"
#include "gameplay/world/Revivable_Teleporter.h"
#include "support/game/GameSceneFixture.h"

namespace {

namespace fs = std::filesystem;
using Json = engine::Json;  // the engine's document type: keys keep their order

std::string ContentFile(const std::string& _Relative) { return engine::Content::Root() + "/" + _Relative; }

Json ReadJson(const std::string& _Path) {
    std::ifstream in(_Path);
    return Json::parse(in, nullptr, false);
}

// Every JSON document of a content folder, as paths relative to the content root.
std::vector<std::string> Documents(const std::string& _Folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(ContentFile(_Folder)))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back(fs::relative(entry.path(), engine::Content::Root()).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// The designer's data as the game ships it: what the tests and the player meet must be whole.
class ContentCheckTest : public outpost::gametest::GameSceneTest {
protected:
    // Builds a document's objects under an inactive holder (nothing wakes), counting problems.
    int32_t BuildProblems(const std::string& _Source, const std::vector<const Json*>& _Nodes) {
        engine::GameObject* holder = engine::GameObject::Create("ContentCheckHolder");
        holder->SetActive(false);
        int32_t problems = 0;
        {
            engine::AwakeBatch batch;
            engine::DocumentBuilder builder(_Source);
            for (const Json* node : _Nodes) builder.Build(*node, holder->GetTransform());
            builder.Finish();
            problems = builder.Problems();
        }
        engine::Object::Destroy(holder);
        RunFrames(1);
        return problems;
    }

    // Loads planet `_Planet` (1-based) into GAME on a fresh save.
    void StartPlanet(int32_t _Planet) {
        Store().Save("Level", platform::SaveValue(_Planet), SaveManager::c_PlayerFile);
        LoadGameScene();
        ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 900)) << "planet " << _Planet;
        RunFrames(2);
    }
    static int32_t PlanetCount() {
        GameManager* game = Game();
        return game ? static_cast<int32_t>(game->m_Levels.size()) : 0;
    }
};

TEST_F(ContentCheckTest, EveryTemplateAndDataAssetLoadsWithoutAContentError) {
    RemoteReady();
    LoadGameScene();
    ASSERT_TRUE(RunUntilPhase(GamePhase::GAME, 900));
    const int32_t before = engine::ContentLog::ErrorCount();
    ASSERT_EQ(before, 0);
    // Data assets load whole (their type and fields are checked as they load); templates
    // are built once, asleep.
    std::vector<engine::Asset*> assets = engine::Resources::LoadAllAssets("");
    EXPECT_GT(assets.size(), 50u);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0) << "data assets";
    for (engine::Template* original : engine::Resources::LoadAll<engine::Template>("")) {
        // JSON that is no object tree (the SDK's own data files) is not a template.
        if (!original->Root().contains("name") && !original->Root().contains("components")) continue;
        EXPECT_EQ(BuildProblems(original->Path(), {&original->Root()}), 0) << original->Path();
    }
    for (const std::string& scene : Documents("Scenes")) {
        const Json document = ReadJson(ContentFile(scene));
        ASSERT_TRUE(document.is_object() && document.contains("objects")) << scene;
        std::vector<const Json*> nodes;
        for (const Json& node : document["objects"]) nodes.push_back(&node);
        EXPECT_EQ(BuildProblems(scene, nodes), 0) << scene;
    }
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
}

// Keys that name a text of the language files: fields whose name ends in "LocaKey" or
// "LocaKeys" (a text or a list of texts).
void CollectLocaKeys(const Json& _Node, const std::string& _Source, std::map<std::string, std::string>& _Keys) {
    if (_Node.is_object()) {
        for (auto it = _Node.begin(); it != _Node.end(); ++it) {
            const std::string& name = it.key();
            const bool isKey = name.size() >= 7 && (name.ends_with("LocaKey") || name.ends_with("LocaKeys"));
            if (isKey && it->is_string() && !it->get<std::string>().empty()) _Keys.emplace(it->get<std::string>(), _Source);
            if (isKey && it->is_array())
                for (const Json& key : *it)
                    if (key.is_string() && !key.get<std::string>().empty()) _Keys.emplace(key.get<std::string>(), _Source);
            CollectLocaKeys(*it, _Source, _Keys);
        }
    } else if (_Node.is_array()) {
        for (const Json& child : _Node) CollectLocaKeys(child, _Source, _Keys);
    }
}

TEST(ContentLocalisationTest, EveryKeyTheContentUsesExistsInEveryLanguageFile) {
    std::map<std::string, std::string> keys;  // key -> first document using it
    for (const std::string& folder : {std::string("Scenes"), std::string("Resources")})
        for (const std::string& document : Documents(folder)) CollectLocaKeys(ReadJson(ContentFile(document)), document, keys);
    ASSERT_GT(keys.size(), 20u);
    int32_t languages = 0;
    for (const auto& entry : fs::directory_iterator(ContentFile("Resources/LocFiles/Texts"))) {
        if (entry.path().extension() != ".xml") continue;
        ++languages;
        std::ifstream in(entry.path());
        const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LocaXml::Table table;
        ASSERT_TRUE(LocaXml::Parse(xml, entry.path().filename().string(), table)) << entry.path();
        for (const auto& [key, source] : keys)
            EXPECT_TRUE(table.count(key)) << "\"" << key << "\" (used in " << source << ") is missing from "
                                          << entry.path().filename().string();
    }
    EXPECT_GE(languages, 2);
}

// Per-object save keys are built from object names (with the parent's for enemies), so the
// objects of one save family must be named uniquely within a planet.
TEST_F(ContentCheckTest, EverySaveFamilysNamesAreUniquePerPlanet) {
    RemoteReady();
    StartPlanet(1);
    const int32_t planets = PlanetCount();
    ASSERT_GE(planets, 3);
    struct Family {
        const char* name;
        bool withParent;
        std::function<std::vector<engine::Component*>()> members;
    };
    auto of = [](auto* _Type) {
        using T = std::remove_pointer_t<decltype(_Type)>;
        return [] {
            std::vector<engine::Component*> out;
            for (T* found : engine::Object::FindObjectsOfType<T>(true)) out.push_back(found);
            return out;
        };
    };
    const std::vector<Family> families = {
        {"bubble spots", false, of(static_cast<BubbleSpot*>(nullptr))},
        {"repairables", false, of(static_cast<Revivable_Repairable*>(nullptr))},
        {"spaceships", false, of(static_cast<Revivable_NewSpaceship*>(nullptr))},
        {"exploitables", false, of(static_cast<Revivable_Exploitable*>(nullptr))},
        {"HUB worker houses", false, of(static_cast<Revivable_HUBWorkerHouse*>(nullptr))},
        {"machines", false, of(static_cast<GenerateCurrency*>(nullptr))},
        {"HUBs", false, of(static_cast<HUB*>(nullptr))},
        {"mission steps", false, of(static_cast<GoalStep*>(nullptr))},
        {"stockpiles", false, of(static_cast<HoldCurrencies*>(nullptr))},
        {"drop zones", false, of(static_cast<CurrencyZone*>(nullptr))},
        {"enemies", true, of(static_cast<Enemy*>(nullptr))},
    };
    for (int32_t planet = 1; planet <= planets; ++planet) {
        if (planet > 1) {
            NewStore();
            StartPlanet(planet);
        }
        Level* level = SingletonMB<Level>::Instance();
        ASSERT_NE(level, nullptr) << "planet " << planet;
        const std::string levelName = level->GetGameObject()->Name();
        for (const Family& family : families) {
            std::map<std::string, int32_t> names;
            for (engine::Component* member : family.members()) {
                engine::GameObject* object = member->GetGameObject();
                std::string key = object->Name();
                if (family.withParent) {
                    engine::Transform* parent = object->GetTransform()->Parent();
                    key = (parent ? parent->GetGameObject()->Name() : std::string("<no parent>")) + "_" + key;
                }
                ++names[key];
            }
            for (const auto& [name, count] : names)
                EXPECT_EQ(count, 1) << levelName << ": " << count << " " << family.name << " are saved as \"" << name << "\"";
        }
    }
}

// The element a step points at (its arrow and camera pan go there); none for kinds without a place.
struct StepTarget : GoalStep {
    static engine::Transform* Of(const GoalStep* _Step) { return (_Step->*(&StepTarget::GetTargetTransform))(); }
};

// The element of a step and the revivable it belongs to (the object whose obstacles it lifts).
engine::GameObject* ElementOf(engine::Transform* _Target) {
    for (engine::Transform* at = _Target; at; at = at->Parent())
        if (at->GetGameObject()->GetComponent<Revivable>()) return at->GetGameObject();
    return _Target->GetGameObject();
}

bool Reaches(const engine::Vector3& _From, const engine::Vector3& _To) {
    engine::NavMeshHit from, to;
    if (!engine::NavMesh::SamplePosition(_From, from, 2.0f, engine::NavMesh::AllAreas)) return false;
    if (!engine::NavMesh::SamplePosition(_To, to, 4.0f, engine::NavMesh::AllAreas)) return false;
    engine::NavMeshPath path;
    engine::NavMesh::CalculatePath(from.position, to.position, engine::NavMesh::AllAreas, path);
    return path.Status() == engine::NavMeshPathStatus::PathComplete;
}

// Each planet's missions can be played in order: every step that points at an element has
// one, and the astronaut can walk there from its start once the earlier steps have opened
// the way (their elements' obstacles lifted, their teleporters working).
TEST_F(ContentCheckTest, EveryMissionChainCanBeCompleted) {
    RemoteReady();
    StartPlanet(1);
    const int32_t planets = PlanetCount();
    for (int32_t planet = 1; planet <= planets; ++planet) {
        if (planet > 1) {
            NewStore();
            StartPlanet(planet);
        }
        Level* level = SingletonMB<Level>::Instance();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->m_PlayerSpot);
        const std::string levelName = level->GetGameObject()->Name();
        ASSERT_FALSE(level->m_GoalSteps.empty()) << levelName;
        // Mission numbers across planets count each planet's missions from its data.
        ASSERT_NE(Game()->GetLevelData(), nullptr) << levelName;
        EXPECT_EQ(Game()->GetLevelData()->GetGoalStepCount(), static_cast<int32_t>(level->m_GoalSteps.size())) << levelName;
        std::set<engine::GameObject*> opened;  // elements of the steps done so far
        std::set<engine::GameObject*> targeted;
        for (const engine::Ref<GoalStep>& step : level->m_GoalSteps)
            if (step && StepTarget::Of(step.Get())) targeted.insert(ElementOf(StepTarget::Of(step.Get())));
        for (const engine::Ref<GoalStep>& step : level->m_GoalSteps) {
            ASSERT_TRUE(step) << levelName << ": a mission slot is empty";
            const std::string name = step->GetGameObject()->Name();
            engine::Transform* target = StepTarget::Of(step.Get());
            if (!target) continue;  // a kind without a place (collect anywhere, desk...)
            // Where the astronaut can be: its start, and the far end of each working teleporter
            // whose entry it can reach.
            std::vector<engine::Vector3> places{level->m_PlayerSpot->Position()};
            bool grew = true;
            std::set<Revivable_Teleporter*> used;
            while (grew) {
                grew = false;
                for (Revivable_Teleporter* teleporter : engine::Object::FindObjectsOfType<Revivable_Teleporter>(true)) {
                    engine::GameObject* element = ElementOf(teleporter->GetTransform());
                    const bool works = opened.count(element) || !targeted.count(element);
                    if (!works || used.count(teleporter) || !teleporter->m_TeleporterTarget) continue;
                    const engine::Vector3 entry = teleporter->GetTransform()->Position();
                    if (std::any_of(places.begin(), places.end(), [&](const engine::Vector3& p) { return Reaches(p, entry); })) {
                        used.insert(teleporter);
                        places.push_back(teleporter->m_TeleporterTarget->GetTransform()->Position());
                        grew = true;
                    }
                }
            }
            const engine::Vector3 goal = target->Position();
            EXPECT_TRUE(std::any_of(places.begin(), places.end(), [&](const engine::Vector3& p) { return Reaches(p, goal); }))
                << levelName << ": the element of " << name << " at (" << goal.x << ", " << goal.z
                << ") cannot be walked to once the steps before it are done";
            // Done: its element no longer blocks the way.
            engine::GameObject* element = ElementOf(target);
            opened.insert(element);
            for (engine::NavMeshObstacle* obstacle : element->GetComponentsInChildren<engine::NavMeshObstacle>(true))
                obstacle->SetEnabled(false);
        }
    }
}

}  // namespace

// The spots a player pays at and the nodes it harvests can be stood in: the walkable ground
// nearest each one lies inside its trigger (a need or a pond out over the edge of the ground
// can never be reached, whatever the path).
TEST_F(ContentCheckTest, EveryNeedSpotAndNodeCanBeStoodIn) {
    RemoteReady();
    StartPlanet(1);
    const int32_t planets = PlanetCount();
    for (int32_t planet = 1; planet <= planets; ++planet) {
        if (planet > 1) {
            NewStore();
            StartPlanet(planet);
        }
        const std::string levelName = SingletonMB<Level>::Instance()->GetGameObject()->Name();
        auto check = [&](engine::Collider* _Trigger, const std::string& _Name) {
            if (!_Trigger) return;
            const engine::Bounds bounds = _Trigger->GetBounds();
            const engine::Vector3 at = bounds.center;
            const float reach = std::max(bounds.extents.x, bounds.extents.z);
            engine::NavMeshHit hit;
            ASSERT_TRUE(engine::NavMesh::SamplePosition(at, hit, 20.0f, engine::NavMesh::AllAreas)) << levelName << ": " << _Name;
            const float gap = engine::Vector2(hit.position.x - at.x, hit.position.z - at.z).Magnitude();
            EXPECT_LE(gap, reach) << levelName << ": " << _Name << " at (" << at.x << ", " << at.z << ") is " << gap
                                  << " from the ground, its trigger reaches " << reach;
        };
        for (NeedCurrency* need : engine::Object::FindObjectsOfType<NeedCurrency>(true))
            check(need->GetGameObject()->GetComponent<engine::Collider>(), need->GetGameObject()->Name());
        for (GrindCurrency* node : engine::Object::FindObjectsOfType<GrindCurrency>(true))
            check(node->m_Trigger.Get(), node->GetGameObject()->Name());
    }
}
