#include "gameplay/world/Revivable.h"

#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/world/CircleManager.h"

namespace {
std::vector<engine::Ref<Transformation>> TransformationsOf(const engine::Ref<engine::GameObject>& _Container) {
    std::vector<engine::Ref<Transformation>> out;
    if (engine::GameObject* container = _Container.Get()) {
        for (Transformation* t : container->GetComponents<Transformation>()) out.emplace_back(t);
    }
    return out;
}
}  // namespace

void Revivable::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_IsTemporaryRevivable", m_IsTemporaryRevivable);
    _Visitor.Field("m_ReviveTransfosContainer", m_ReviveTransfosContainer);
    _Visitor.Field("m_DeadTransfosContainer", m_DeadTransfosContainer);
}

void Revivable::Awake() {
    m_CircleManager = CircleManager::Instance();
    m_SaveManager = SaveManager::Instance();
    m_ReviveTransfos = TransformationsOf(m_ReviveTransfosContainer);
    m_DeadTransfos = TransformationsOf(m_DeadTransfosContainer);
    if (CircleManager* manager = m_CircleManager.Get()) manager->RegisterRevivable(this);
}

void Revivable::Init(bool _IsRevived) {
    if (_IsRevived) Revive(true);
}

void Revivable::Revive(bool _Immediate) {
    m_IsRevived = true;
    if (m_IsTemporaryRevived) {
        // The revive look is already showing.
        m_IsTemporaryRevived = false;
    } else {
        StopAll(m_DeadTransfos);
        PlayAll(m_ReviveTransfos, _Immediate);
    }
    onRevived.Invoke(true, _Immediate);
}

void Revivable::ReviveTemporary(bool _Revive, bool _Immediate) {
    m_IsTemporaryRevived = _Revive;
    if (_Revive) {
        StopAll(m_DeadTransfos);
        PlayAll(m_ReviveTransfos, _Immediate);
    } else {
        StopAll(m_ReviveTransfos);
        PlayAll(m_DeadTransfos, _Immediate);
    }
    onRevived.Invoke(_Revive, _Immediate);
}

void Revivable::StopAll(const std::vector<engine::Ref<Transformation>>& _Transfos) {
    for (const auto& t : _Transfos)
        if (Transformation* transfo = t.Get()) transfo->Stop();
}

void Revivable::PlayAll(const std::vector<engine::Ref<Transformation>>& _Transfos, bool _Immediate) {
    for (const auto& t : _Transfos)
        if (Transformation* transfo = t.Get()) transfo->Play(_Immediate);
}

OUTPOST_REGISTER_COMPONENT(Revivable)
