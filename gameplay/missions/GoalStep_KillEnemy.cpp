/*
 * Runs the step of killing a number of listed enemies. Begin counts those already gone, then gives
 * each living one a death subscription and, if there is a prefab, an arrow, both kept in maps
 * keyed by the enemy. The camera travels from the player through the enemies and back, each pan
 * starting the next from its end callback. Each death raises m_NbKilled and rewrites the text, and
 * reaching m_Amount calls End, which clears the maps.
 */
#include "gameplay/missions/GoalStep_KillEnemy.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/TypeRegistration.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/GoalArrow.h"
#include "gameplay/player/Combat/Enemy.h"
#include "gameplay/player/Player.h"
#include "ui/GoalView.h"

namespace {

bool IsGone(const engine::Ref<Enemy>& _Enemy) { return !_Enemy || _Enemy->IsDead(); }

// The first "%v" of the text replaced by the number.
std::string ReplaceValue(std::string _Text, int32_t _Value) {
    // A text without the mark comes back unchanged.
    const size_t at = _Text.find("%v");
    if (at != std::string::npos) _Text.replace(at, 2, std::to_string(_Value));
    return _Text;
}

}  // namespace

void GoalStep_KillEnemy::Fields(engine::FieldVisitor& _Visitor) {
    GoalStep::Fields(_Visitor);
    _Visitor.Field("m_Enemies", m_Enemies);
    _Visitor.Field("m_Amount", m_Amount);
}

void GoalStep_KillEnemy::Awake() {
    GoalStep::Awake();
    m_CurrentEnemy = 0;
    m_GoalArrows.clear();
    m_Player = SingletonMB<Player>::Instance();
}

void GoalStep_KillEnemy::RefreshText() {
    std::string text = m_LocaManager ? m_LocaManager->GetText(m_LocaKey) : m_LocaKey;
    // The inner call uses up the first mark, so the outer one finds the second: with 1 killed out
    // of 3, "%v/%v" becomes "1/%v" and then "1/3".
    text = ReplaceValue(ReplaceValue(std::move(text), m_NbKilled), m_Amount);
    m_CurrentWording = text;
    if (GoalView* view = m_GoalView.Get()) view->SetWording(text);
}

void GoalStep_KillEnemy::Begin() {
    GoalStep::Begin();
    if (DVR::NO_METAL_NO_ENNEMIS()) {
        EndLogic();
        return;
    }
    // Must come before RemoveDeadEnemies, which erases the very entries counted here.
    m_NbKilled = static_cast<int32_t>(std::count_if(m_Enemies.begin(), m_Enemies.end(), IsGone));
    ShowPanel(false);
    RefreshText();
    // Also true for an empty list, so a step without enemies ends at once.
    if (std::all_of(m_Enemies.begin(), m_Enemies.end(), IsGone)) {
        EndLogic();
        return;
    }
    StepNotInstantSkipped();
    // Leaves only living enemies, so the loop below can use each pointer without a null check.
    RemoveDeadEnemies();
    for (const engine::Ref<Enemy>& ref : m_Enemies) {
        Enemy* enemy = ref.Get();
        m_Deaths[enemy] = enemy->onDied.Subscribe([this](Enemy* _Enemy, bool) { OnEnemyKilled(_Enemy); });
        if (m_GoalArrowPrefab)
            m_GoalArrows[enemy] = engine::Instantiate(m_GoalArrowPrefab, enemy->GetTransform()->Position(),
                                                      engine::Quaternion::Identity());
    }
    PlayCamera(false);
    if (GoalView* view = m_GoalView.Get())
        m_ReplayPan = view->onReplayPanCamera.Subscribe([this](bool _Replay) { PlayCamera(_Replay); });
}

void GoalStep_KillEnemy::RemoveDeadEnemies() { std::erase_if(m_Enemies, IsGone); }

void GoalStep_KillEnemy::PlayCamera(bool _Replay) {
    m_CurrentEnemy = 0;
    // Enemies may have died since the last pan, so a replay visits only those still alive, and
    // front() below is a valid reference.
    RemoveDeadEnemies();
    if (m_SkipPanCam) return;
    Player* player = m_Player.Get();
    if (!player || m_Enemies.empty()) return;
    // A replay starts without the delay. The callback holds a Ref and not this, since the step may
    // be destroyed before the pan ends.
    PlayPanCamera(player->GetTransform(), m_Enemies.front()->GetTransform(), _Replay ? 0.0f : m_PanStartDelay,
                  m_PanEndDelay, m_PanDuration, [self = engine::Ref<GoalStep_KillEnemy>(this)] {
                      if (GoalStep_KillEnemy* step = self.Get()) step->CameraOnEnemies();
                  });
}

// Called at the end of each pan, with m_CurrentEnemy as the enemy just reached. With three enemies
// the calls see 0, 1 and 2: the first two pan on to the next enemy, and the third goes back to the
// player, after which EndCamera runs. A single enemy goes straight to the return pan.
void GoalStep_KillEnemy::CameraOnEnemies() {
    const int32_t last = static_cast<int32_t>(m_Enemies.size()) - 1;
    const int32_t current = m_CurrentEnemy;
    m_CurrentEnemy += 1;
    Player* player = m_Player.Get();
    // The list can shrink between pans, so an index outside it, or an enemy that no longer exists,
    // gives null.
    auto at = [this](int32_t _Index) -> engine::Transform* {
        if (_Index < 0 || _Index >= static_cast<int32_t>(m_Enemies.size())) return nullptr;
        Enemy* enemy = m_Enemies[static_cast<size_t>(_Index)].Get();
        return enemy ? enemy->GetTransform() : nullptr;
    };
    engine::Ref<GoalStep_KillEnemy> self(this);
    if (current < last) {
        PlayPanCamera(at(current), at(current + 1), m_PanStartDelay, m_PanEndDelay, m_PanDuration, [self] {
            if (GoalStep_KillEnemy* step = self.Get()) step->CameraOnEnemies();
        });
        return;
    }
    if (!player) {
        EndCamera();
        return;
    }
    PlayPanCamera(at(last), player->GetTransform(), m_PanStartDelay, m_PanEndDelay, m_PanDuration, [self] {
        if (GoalStep_KillEnemy* step = self.Get()) step->EndCamera();
    });
}

void GoalStep_KillEnemy::OnEnemyKilled(Enemy* _Enemy) {
    // The pointer serves only as a key here, to drop this enemy's subscription and arrow.
    m_Deaths.erase(_Enemy);
    if (auto arrow = m_GoalArrows.find(_Enemy); arrow != m_GoalArrows.end()) {
        if (GoalArrow* object = arrow->second.Get()) engine::Object::Destroy(object->GetGameObject());
        m_GoalArrows.erase(arrow);
    }
    m_NbKilled += 1;
    RefreshText();
    // m_Amount may be lower than the number of enemies: with 2 out of 3, the second kill ends the
    // step while one still lives.
    if (m_NbKilled >= m_Amount) End();
}

void GoalStep_KillEnemy::End() {
    // Arrows are still here for enemies left alive when the amount was reached.
    for (auto& [enemy, arrow] : m_GoalArrows)
        if (GoalArrow* object = arrow.Get()) engine::Object::Destroy(object->GetGameObject());
    m_GoalArrows.clear();
    // Dropping the subscriptions keeps later deaths from counting and calling End again.
    m_Deaths.clear();
    m_ReplayPan.Unsubscribe();
    EndLogic();
}

void GoalStep_KillEnemy::OnDestroy() {
    m_Deaths.clear();
    m_ReplayPan.Unsubscribe();
    GoalStep::OnDestroy();
}

OUTPOST_REGISTER_COMPONENT(GoalStep_KillEnemy)
