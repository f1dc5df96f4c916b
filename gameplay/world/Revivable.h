#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "gameplay/world/Transformation.h"

class CircleManager;
class SaveManager;

// Base of every world element that starts dead and comes alive inside the bubbles: it
// plays its revive or dead transformations when CircleManager tells it to, and raises
// onRevived so that machines, nodes, missions and subclasses can react. A permanent revival
// is for the rest of the level; a temporary one lasts while the astronaut's own circle
// covers the element.
class Revivable : public engine::Behaviour {
public:
    // (_Revive, _Immediate): alive (for good or temporarily) or back to dead, and whether the
    // look was set at once.
    using OnRevived = engine::Event<bool, bool>;

    // Designer-set.
    bool m_IsTemporaryRevivable = false;
    engine::Ref<engine::GameObject> m_ReviveTransfosContainer;
    engine::Ref<engine::GameObject> m_DeadTransfosContainer;

    OnRevived onRevived;

    // Caches the managers, fetches the transformations of both containers (the container
    // object's own, in component order) and registers the element, at its current world
    // position, with the circle registry. Overrides call it.
    void Awake() override;

    // Once per level load, with whether the element's position lies in a bubble: the base
    // revives it at once when it does.
    virtual void Init(bool _IsRevived);
    // Alive for good. Overrides call the base.
    virtual void Revive(bool _Immediate);
    // The astronaut's circle covers (_Revive) or leaves the element.
    virtual void ReviveTemporary(bool _Revive, bool _Immediate);

    bool IsRevived() const { return m_IsRevived; }
    bool IsTemporaryRevived() const { return m_IsTemporaryRevived; }

    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    bool m_IsRevived = false;
    bool m_IsTemporaryRevived = false;
    std::vector<engine::Ref<Transformation>> m_ReviveTransfos;
    std::vector<engine::Ref<Transformation>> m_DeadTransfos;
    engine::Ref<CircleManager> m_CircleManager;
    engine::Ref<SaveManager> m_SaveManager;
};
