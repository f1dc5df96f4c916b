/*
 * Switches a world element between its dead and alive looks by stopping one set of transformations
 * and playing the other. Awake gathers both sets before registering with CircleManager. Revive and
 * ReviveTemporary then update the flags that subclasses also read, and end by raising onRevived.
 */
#include "gameplay/world/Revivable.h"

#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/world/CircleManager.h"

void Revivable::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_IsTemporaryRevivable", m_IsTemporaryRevivable);
    _Visitor.Field("m_ReviveTransfosContainer", m_ReviveTransfosContainer);
    _Visitor.Field("m_DeadTransfosContainer", m_DeadTransfosContainer);
}

void Revivable::Awake() {
    m_CircleManager = CircleManager::Instance();
    m_SaveManager = SaveManager::Instance();
    m_ReviveTransfos = Transformation::TransformationsOf(m_ReviveTransfosContainer);
    m_DeadTransfos = Transformation::TransformationsOf(m_DeadTransfosContainer);
    if (CircleManager* manager = m_CircleManager.Get()) manager->RegisterRevivable(this);
}

void Revivable::Init(bool _IsRevived) {
    // Virtual call, so a subclass's own revival also runs at load, without animation.
    if (_IsRevived) Revive(true);
}

void Revivable::Revive(bool _Immediate) {
    m_IsRevived = true;
    if (m_IsTemporaryRevived) {
        // The revive look is already showing.
        m_IsTemporaryRevived = false;
    } else {
        Transformation::StopAll(m_DeadTransfos);
        Transformation::PlayAll(m_ReviveTransfos, _Immediate);
    }
    // Raised even when the look was already showing, so listeners hear true a second time when a
    // temporary revival becomes permanent.
    onRevived.Invoke(true, _Immediate);
}

void Revivable::ReviveTemporary(bool _Revive, bool _Immediate) {
    m_IsTemporaryRevived = _Revive;
    if (_Revive) {
        Transformation::StopAll(m_DeadTransfos);
        Transformation::PlayAll(m_ReviveTransfos, _Immediate);
    } else {
        Transformation::StopAll(m_ReviveTransfos);
        Transformation::PlayAll(m_DeadTransfos, _Immediate);
    }
    onRevived.Invoke(_Revive, _Immediate);
}

OUTPOST_REGISTER_COMPONENT(Revivable)
