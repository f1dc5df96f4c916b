#pragma once

#include <vector>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "gameplay/player/Combat/EnemyBase.h"
#include "gameplay/player/CurrencyPack.h"

// The older enemy kind, placed directly in a level (team 1). It has no zone: it offers
// itself to the astronaut as a target once the astronaut is within shooting range, fights
// back once hit, pays its reward list when killed, and keeps its death in the level save,
// so kill-count blockers and kill missions count it across reloads.
class Enemy : public EnemyBase {
public:
    // Save family of the kill.
    static constexpr const char* c_SaveFamily = "Enemy";

    Enemy();

    // Designer-set.
    std::vector<CurrencyPack> m_Rewards;

    // Raised once when the enemy dies; immediate when the death was read from the save.
    engine::Event<Enemy*, bool> onDied;
    // Raised after every hit.
    engine::Event<Enemy*> onHit;

    // Makes it fight that participant.
    void Attack(IAttack* _Target);
    // True while the astronaut lists it as an attacker (it can be shot).
    bool IsListedByPlayer() const { return m_IsListedByPlayer; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    void OnEnterState(State _State) override;
    void OnDied() override;
    void OnHitBy(IAttack* _Attacker) override { Attack(_Attacker); }
    void OnHitTaken() override { onHit.Invoke(this); }
    float FullLife() const override { return m_LifeBase; }
    void AfterChaseStep() override { RefreshPlayerListing(); }

private:
    void RefreshPlayerListing();

    bool m_IsListedByPlayer = false;
};
