#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Transform.h"
#include "framework/Flow/FSMManager.h"
#include "gameplay/world/Circle.h"
#include "gameplay/world/CircleManager.h"
#include "gameplay/world/Revivable.h"
#include "gameplay/world/Transformation.h"
#include "support/engine/EngineFixture.h"

namespace livingarea {

// Notes each Play and Stop as "<name>.Play(1)", "<name>.Stop".
class CountingTransformation : public Transformation {
public:
    explicit CountingTransformation(std::vector<std::string>* _Log) : m_Log(_Log) {}
    void Play(bool _Immediate) override { m_Log->push_back(Name() + ".Play(" + (_Immediate ? "1" : "0") + ")"); }
    void Stop() override { m_Log->push_back(Name() + ".Stop"); }

private:
    std::vector<std::string>* m_Log;
};

// A scene with a CircleManager, and helpers to place circles and elements.
class LivingAreaTest : public enginetest::EngineTest {
protected:
    LivingAreaTest() { m_Manager = engine::GameObject::Create("CircleManager")->AddComponent<CircleManager>(); }

    // A placed circle (Init then Refresh) at (x, 0, z).
    Circle* AddCircle(float _X, float _Z, float _Radius, bool _Passive = false, bool _Player = false) {
        auto* go = engine::GameObject::Create(_Player ? "PlayerCircle" : "Bubble");
        go->GetTransform()->SetPosition(engine::Vector3(_X, 0.0f, _Z));
        auto* circle = go->AddComponent<Circle>();
        circle->Init(_Player, _Passive);
        circle->Refresh(_Radius);
        return circle;
    }
    static void Move(Circle* _Circle, float _X, float _Z) {
        _Circle->GetTransform()->SetPosition(engine::Vector3(_X, 0.0f, _Z));
        _Circle->Refresh(_Circle->m_Radius);
    }

    // An element at (x, 0, z) whose onRevived calls are noted as "<name>(revive,immediate)",
    // with one counting transformation in each container.
    Revivable* AddElement(const std::string& _Name, float _X, float _Z, bool _Temporary = false) {
        engine::AwakeBatch batch;  // designer values in place before it wakes
        auto* go = engine::GameObject::Create(_Name);
        go->GetTransform()->SetPosition(engine::Vector3(_X, 0.0f, _Z));
        auto* alive = engine::GameObject::Create(_Name + "Alive", go->GetTransform());
        alive->AddComponent<CountingTransformation>(&m_Transfos);
        auto* dead = engine::GameObject::Create(_Name + "Dead", go->GetTransform());
        dead->AddComponent<CountingTransformation>(&m_Transfos);
        auto* revivable = go->AddComponent<Revivable>();
        revivable->m_IsTemporaryRevivable = _Temporary;
        revivable->m_ReviveTransfosContainer = alive;
        revivable->m_DeadTransfosContainer = dead;
        m_Subscriptions.push_back(revivable->onRevived.Subscribe([this, _Name](bool _Revive, bool _Immediate) {
            m_Revived.push_back(_Name + "(" + (_Revive ? "1" : "0") + "," + (_Immediate ? "1" : "0") + ")");
        }));
        return revivable;
    }

    // The phase change that initialises the elements.
    static void LevelReady() { FSMManager::onGamePhaseChanged.Invoke(GamePhase::LOADING, GamePhase::GAME); }
    void Frame() { Rt().Step(0.02); }
    std::vector<std::string> TakeRevived() { return std::exchange(m_Revived, {}); }
    std::vector<std::string> TakeTransfos() { return std::exchange(m_Transfos, {}); }

    CircleManager* m_Manager = nullptr;
    std::vector<std::string> m_Revived;
    std::vector<std::string> m_Transfos;
    std::vector<engine::Subscription> m_Subscriptions;
};

}  // namespace livingarea
