#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Event.h"
#include "engine/LayerMask.h"
#include "engine/Ray.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class Runtime;

// How the contact step finds candidate pairs. Both give the same contacts; the brute force
// is kept to check the spatial hash against.
enum class Broadphase { SpatialHash, BruteForce };

// The physics of one runtime: registered colliders and bodies, the layer collision matrix,
// the trigger-contact step run after each fixed step, and the queries. Reached through
// Physics (static) or Runtime::GetSystem<PhysicsWorld>().
class PhysicsWorld {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current runtime's world (made on first use), or null without a runtime.
    static PhysicsWorld* Current();
    static PhysicsWorld* Find();  // without making one

    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);

    // Layer collision matrix (symmetric; every pair meets by default).
    void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const;
    bool LayersMeet(int32_t layer1, int32_t layer2) const;
    void ResetLayerCollisions();

    // Whether queries see triggers when the caller does not say.
    bool QueriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }

    Broadphase GetBroadphase() const { return m_broadphase; }
    void SetBroadphase(Broadphase broadphase) { m_broadphase = broadphase; }
    // Edge of a spatial-hash cell, in world units (default 4).
    float CellSize() const { return m_cellSize; }
    void SetCellSize(float size);

    // One physics step: moves the bodies, evaluates the overlaps and sends the contact
    // callbacks. Runs after each fixed step; public for tests and benchmarks.
    void Step(float deltaTime);
    // Evaluates the overlaps only: the contacts of the current transforms, as pairs of
    // registration numbers (low first), sorted. No callbacks and nothing remembered.
    std::vector<uint64_t> ComputeContacts();
    // The contacts of the last step, in the same form.
    std::vector<uint64_t> ContactKeys() const;

    // Queries over the current transforms, in registration order.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask, bool includeTriggers);
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, bool includeTriggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, bool includeTriggers);

    size_t ColliderCount() const { return m_colliders.size(); }
    size_t ContactCount() const { return m_contacts.size(); }
    // Callbacks sent so far (enter, stay, exit), for tests and benchmarks.
    struct Counters {
        uint64_t enters = 0, stays = 0, exits = 0;
    };
    const Counters& EventCounters() const { return m_counters; }
    // Whether stays are sent (on by default).
    void SetSendStay(bool send) { m_sendStay = send; }

private:
    struct Contact {
        uint64_t key;  // low serial << 32 | high serial
        Collider* a;
        Collider* b;
    };
    struct Entry {
        uint64_t cell;
        uint32_t index;
    };
    struct Facts {
        const Rigidbody* body;
        int32_t layer;
        bool trigger;
    };
    struct CellRange {
        int32_t x0, y0, z0, x1, y1, z1;
        bool large;
    };
    enum class Kind : uint8_t { Enter, Stay, Exit };

    void RefreshBodies();
    void GatherShapes();
    void FindPairs(std::vector<uint64_t>& keys, std::vector<Contact>* contacts);
    void TestPair(uint32_t i, uint32_t j, std::vector<uint64_t>& keys, std::vector<Contact>* contacts);
    bool CanMeet(uint32_t i, uint32_t j) const;
    void Deliver(const Contact& contact, Kind kind);
    void DeliverTo(Collider* self, Collider* other, Kind kind);
    bool Queryable(const Collider* c, LayerMask mask, bool includeTriggers) const;

    std::vector<Collider*> m_colliders;  // registration order
    std::vector<Rigidbody*> m_bodies;
    std::vector<Contact> m_contacts;     // of the last step, by key
    uint32_t m_nextSerial = 0;
    bool m_bodiesDirty = false;

    // Per step, by collider index.
    std::vector<ColliderShape> m_shapes;
    std::vector<uint8_t> m_hasBody;
    std::vector<Facts> m_facts;
    std::vector<uint32_t> m_seen;
    std::vector<CellRange> m_ranges;
    std::vector<Entry> m_entries;  // by bucket
    std::vector<uint32_t> m_bucketStart;
    std::vector<uint32_t> m_bucketFill;
    std::vector<uint32_t> m_large;        // bodies' colliders spanning too many cells
    std::vector<uint32_t> m_bodyIndices;  // colliders with a body
    uint32_t m_stamp = 0;

    std::array<uint32_t, LayerMask::c_LayerCount> m_layerMasks;  // bit j of [i]: i meets j
    float m_cellSize = 4.0f;
    Broadphase m_broadphase = Broadphase::SpatialHash;
    bool m_queriesHitTriggers = true;
    bool m_sendStay = true;
    Counters m_counters;
    Subscription m_hook;
};

}  // namespace engine
