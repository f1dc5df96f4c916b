// Frame cost of a fight: 50 zone enemies chasing a moving target over the navigation mesh
// and shooting at it, with their bullets in flight, against the engine's empty frame over
// the same number of objects.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/SideBySide.h"
#include "engine/Behaviour.h"
#include "engine/Content.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/rendering/Camera.h"
#include "engine/ObjectRegistry.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/AttackManager.h"
#include "gameplay/player/Combat/Bullet.h"
#include "gameplay/player/Combat/NewEnemy.h"
#include "gameplay/player/IAttack.h"
#include "gameplay/player/MainCamera.h"

namespace {

// Starts a fight, lets it run until it is in full swing, and only then times single frames.
// CombatScene places the enemies in a ring around the Runner and sends them after it; their hits
// come back through TakeDamage into a counter that CombatFrame reads. CombatFrame also leaves its
// object count in g_CombatObjects, from which EmptyFrame takes the size of its baseline, so
// CombatFrame has to run first.
constexpr int c_Enemies = 50;
constexpr double c_Frame = 1.0 / 60.0;

// What the enemies hunt: walks round a circle of 6 units and never dies.
class Runner : public engine::Behaviour, public IAttack {
public:
    // Counts calls of TakeDamage, whatever the amount of damage.
    int m_Hits = 0;
    void Update() override {
        // The place follows from the game time alone, so no error builds up over frames. At 0.15
        // radians a second on a radius of 6 the runner moves 0.9 units a second and needs about 42
        // seconds for a lap.
        float a = 0.15f * engine::Time::GameTime();
        GetTransform()->SetPosition({6.0f * std::cos(a), 0.0f, 6.0f * std::sin(a)});
    }
    int32_t GetAttackTeam() override { return c_PlayerTeam; }
    engine::Vector3 GetAttackPosition() override { return GetTransform()->Position(); }
    // Half a unit above the position, which itself lies on the ground at height 0.
    engine::Vector3 GetAttackTarget() override { return GetTransform()->Position() + engine::Vector3::Up() * 0.5f; }
    bool IsDead() override { return false; }
    void TakeDamage(IAttack*, float) override { ++m_Hits; }
    float GetToleranceDistance() override { return 0.6f; }
};

// Counts objects by their transforms.
size_t ObjectCount() { return engine::Object::FindObjectsOfType<engine::Transform>(true).size(); }

struct CombatScene {
    engine::Runtime runtime;
    // The navigation mesh is given the address of this member, so a CombatScene must stay where it
    // was built and not be copied or moved.
    engine::NavMeshData ground;
    engine::NavMeshDataInstance groundInstance;
    Runner* runner = nullptr;
    std::vector<NewEnemy*> enemies;

    CombatScene() {
        engine::Debug::SetConsoleEnabled(false);
        // Must come before the enemy template is loaded below, which is looked up under this root.
        engine::Content::SetRoot(OUTPOST_CONTENT_DIR);
        ground.AddRectangle(engine::Vector3::Zero(), {60.0f, 60.0f});
        groundInstance = engine::NavMesh::AddNavMeshData(&ground);
        engine::GameObject::Create("AttackManager")->AddComponent<AttackManager>();
        // The game's camera, which the enemies' life bars face.
        {
            engine::AwakeBatch batch;
            MainCamera* camera = engine::GameObject::Create("MainCamera")->AddComponent<MainCamera>();
            engine::GameObject* lens = engine::GameObject::Create("Lens", camera->GetTransform());
            camera->m_Camera = lens->AddComponent<engine::Camera>();
        }
        Level* level = engine::GameObject::Create("Planet")->AddComponent<Level>();
        runner = engine::GameObject::Create("Runner")->AddComponent<Runner>();
        engine::TemplateRef<NewEnemy> prefab(engine::Resources::Load<engine::Template>("Templates/Combat/ZoneEnemy"));
        for (int i = 0; i < c_Enemies; ++i) {
            // Spreads the enemies evenly, 360 / 50 = 7.2 degrees apart: number 0 stands at (18, 0,
            // 0) and number 25 at (-18, 0, 0).
            float a = 6.2831853f * static_cast<float>(i) / c_Enemies;
            NewEnemy* enemy = engine::Instantiate(prefab, {18.0f * std::cos(a), 0.0f, 18.0f * std::sin(a)},
                                                  engine::Quaternion::Identity(), level->GetTransform());
            // These values keep the fight going. The gap to the runner starts between 18 - 6 = 12
            // and 18 + 6 = 24 units, so an attack range of 4 makes every enemy walk first, while
            // 1000 lies far beyond any of these distances. The huge life keeps the number of
            // enemies constant.
            enemy->m_LifeBase = 1e9f;
            enemy->m_AttackRange = 4.0f;
            enemy->m_AttackOutRange = 1000.0f;
            enemy->m_AttackFirerate = 0.5f;
            enemies.push_back(enemy);
        }
        runtime.Step(c_Frame);  // Start: every enemy waits at its place
        for (NewEnemy* enemy : enemies) {
            // The target is set before the change to the state that walks towards it.
            enemy->m_AttackTarget = static_cast<IAttack*>(runner);
            enemy->ChangeState(NewEnemy::State::GO_TO_TARGET);
        }
        // 240 frames are 4 seconds of game time, in which the runner covers about 3.6 units.
        for (int i = 0; i < 240; ++i) runtime.Step(c_Frame);  // chasing and shooting
    }
    // This body runs before the members are destroyed, so the mesh is taken out while its data
    // still exists.
    ~CombatScene() {
        if (groundInstance.Valid()) groundInstance.Remove();
    }
};

// Stays 0 until CombatFrame has run.
size_t g_CombatObjects = 0;

void CombatFrame(benchmark::State& state) {
    CombatScene scene;
    // Taken after the warm-up, so bullets that exist by then are counted too.
    g_CombatObjects = ObjectCount();
    int hitsBefore = scene.runner->m_Hits;
    for (auto _ : state) scene.runtime.Step(c_Frame);
    // A snapshot after the last timed frame, not an average over the run.
    size_t bullets = engine::Object::FindObjectsOfType<Bullet>(false).size();
    state.counters["objects"] = static_cast<double>(g_CombatObjects);
    state.counters["bullets_in_flight"] = static_cast<double>(bullets);
    // The hits of the warm-up are subtracted: 30 hits before and 150 after 600 frames give 120 /
    // 600 = 0.2.
    state.counters["hits_per_frame"] =
        static_cast<double>(scene.runner->m_Hits - hitsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(CombatFrame)->Unit(benchmark::kMicrosecond);

// The same number of objects, nothing to do.
void EmptyFrame(benchmark::State& state) { benchsupport::RunEmptyFrames(state, g_CombatObjects > 0 ? g_CombatObjects : 1000); }
// Registered after CombatFrame, since benchmarks run in that order by default. Run alone through a
// filter, it finds a count of 0 and uses 1000 objects.
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunSideBySide(argc, argv,
                                       {{"CombatFrame", "EmptyFrame", "combat frame / empty frame",
                                         [](double c, double e) {
                                             return benchsupport::Format("(%.1f us vs %.1f us for %zu objects, %d enemies)",
                                                                         c, e, g_CombatObjects, c_Enemies);
                                         }}});
}
