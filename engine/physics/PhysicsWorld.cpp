/*
 * Keeps the registered colliders and bodies of a runtime and turns their overlaps into trigger
 * callbacks. Step moves the bodies, GatherShapes copies the colliders' state into arrays by index,
 * FindPairs fills a list of contacts sorted by key, and Step merges that list with the one of the
 * last step into exits, enters and stays. Serials tie this together: a collider gets a new one at
 * each registration, a contact key is built from two of them, and Deliver compares them to drop
 * contacts whose collider has left. Queries skip the arrays and read the colliders directly.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// A collider spanning more cells than this is tested against every body instead.
constexpr int64_t c_MaxCellsPerCollider = 64;
// Keeps v + (1 << 20) in CellKey between 48576 and 2048576, inside the 21 bits (below 2097152)
// that an axis has, and keeps the float in range for the cast to int32_t.
constexpr float c_MaxCellCoordinate = 1.0e6f;

int32_t CellOf(float v, float inverseSize) {
    float c = std::floor(v * inverseSize);
    return static_cast<int32_t>(Mathf::Clamp(c, -c_MaxCellCoordinate, c_MaxCellCoordinate));
}

// Shifts each coordinate to be non-negative and packs the three side by side in 63 bits, so
// different cells within the clamp have different keys.
uint64_t CellKey(int32_t x, int32_t y, int32_t z) {
    auto pack = [](int32_t v) { return static_cast<uint64_t>(static_cast<uint32_t>(v + (1 << 20)) & 0x1FFFFFu); };
    return pack(x) << 42 | pack(y) << 21 | pack(z);
}

// Buckets come from the low bits of the key, where z sits; without the mixing, cells that differ
// only in x or y could share one bucket.
uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
}

// Puts the lower serial in the high half, so both orders give one key: serials 7 and 3 give 3 <<
// 32 | 7.
uint64_t PairKey(uint32_t s1, uint32_t s2) {
    return s1 < s2 ? (static_cast<uint64_t>(s1) << 32 | s2) : (static_cast<uint64_t>(s2) << 32 | s1);
}

bool LayerValid(int32_t layer) { return layer >= 0 && layer < LayerMask::c_LayerCount; }

const char* KindName(int kind) {
    static const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    return names[kind];
}

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime) {
    ResetLayerCollisions();
    if (auto* settings = Resources::Load<PhysicsSettings>(PhysicsSettings::c_ResourcePath)) settings->ApplyTo(*this);
    m_hook = runtime.AddHook(FrameStage::AfterFixedStep, [this] { Step(Time::FixedDeltaTime()); });
}

// Every collider and body has left by now: the runtime destroys its objects first.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? &runtime->GetSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld* PhysicsWorld::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindSystem<PhysicsWorld>() : nullptr;
}

// ---- registration ----

void PhysicsWorld::Register(Collider* collider) {
    if (collider->m_serial != 0) return;
    // Serials start at 1, since 0 marks a collider that is not registered. They rise with each
    // push_back, so m_colliders stays in serial order.
    collider->m_serial = ++m_nextSerial;
    collider->m_body = collider->AttachedRigidbody();
    m_colliders.push_back(collider);
}

void PhysicsWorld::Unregister(Collider* collider) {
    if (collider->m_serial == 0) return;
    auto it = std::find(m_colliders.begin(), m_colliders.end(), collider);
    if (it != m_colliders.end()) m_colliders.erase(it);
    // Its contacts end without an exit.
    std::erase_if(m_contacts, [collider](const Contact& c) { return c.a == collider || c.b == collider; });
    // Zero also cancels callbacks still pending in Step's own lists, which the erase above does
    // not reach.
    collider->m_serial = 0;
    collider->m_body = nullptr;
}

void PhysicsWorld::Register(Rigidbody* body) {
    if (body->m_inWorld) return;
    body->m_inWorld = true;
    m_bodies.push_back(body);
    m_bodiesDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody* body) {
    if (!body->m_inWorld) return;
    body->m_inWorld = false;
    std::erase(m_bodies, body);
    // Cleared at once because DeliverTo may read m_body before the next refresh; the dirty flag
    // then makes the colliders look for a body again.
    for (Collider* c : m_colliders)
        if (c->m_body == body) c->m_body = nullptr;
    m_bodiesDirty = true;
}

void PhysicsWorld::RefreshBodies() {
    if (!m_bodiesDirty) return;
    m_bodiesDirty = false;
    for (Collider* c : m_colliders) c->m_body = c->AttachedRigidbody();
}

// ---- layers ----

void PhysicsWorld::IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore) {
    if (!LayerValid(layer1) || !LayerValid(layer2)) {
        Debug::LogError("Layer collision " + std::to_string(layer1) + "/" + std::to_string(layer2) +
                        " is outside 0..31");
        return;
    }
    // Writes one direction; the two calls below keep the matrix symmetric. Ignoring 3 and 5 clears
    // bit 5 of mask 3 and bit 3 of mask 5.
    auto set = [&](int32_t a, int32_t b) {
        uint32_t bit = 1u << b;
        auto& mask = m_layerMasks[static_cast<size_t>(a)];
        mask = ignore ? (mask & ~bit) : (mask | bit);
    };
    set(layer1, layer2);
    set(layer2, layer1);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const {
    return LayerValid(layer1) && LayerValid(layer2) && !LayersMeet(layer1, layer2);
}

bool PhysicsWorld::LayersMeet(int32_t layer1, int32_t layer2) const {
    return (m_layerMasks[static_cast<size_t>(layer1 & 31)] >> (layer2 & 31)) & 1u;
}

void PhysicsWorld::ResetLayerCollisions() { m_layerMasks.fill(0xFFFFFFFFu); }

void PhysicsWorld::SetCellSize(float size) {
    // Written as a negated comparison so that NaN is refused too. FindPairs divides by the size; a
    // refused value leaves the old one in place.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Debug::LogError("Physics cell size must be positive");
        return;
    }
    m_cellSize = size;
}

// ---- the step ----

void PhysicsWorld::GatherShapes() {
    // Bodies must be current before m_body is copied below. FindPairs relies on entry i of each
    // array describing m_colliders[i], so it needs this call first.
    RefreshBodies();
    const size_t n = m_colliders.size();
    m_shapes.resize(n);
    m_hasBody.resize(n);
    m_facts.resize(n);
    m_seen.assign(n, 0);
    m_stamp = 0;
    for (size_t i = 0; i < n; ++i) {
        Collider* c = m_colliders[i];
        m_shapes[i] = c->WorldShape();
        m_hasBody[i] = c->m_body != nullptr;
        m_facts[i] = {c->m_body, c->GetGameObject()->Layer(), c->m_isTrigger};
    }
}

bool PhysicsWorld::CanMeet(uint32_t i, uint32_t j) const {
    const Facts& a = m_facts[i];
    const Facts& b = m_facts[j];
    if (!a.trigger && !b.trigger) return false;
    if (a.body && a.body == b.body) return false;
    return LayersMeet(a.layer, b.layer);
}

void PhysicsWorld::TestPair(uint32_t i, uint32_t j, std::vector<uint64_t>& keys, std::vector<Contact>* contacts) {
    // i has a body; a pair of two bodies is tested from the lower index only.
    if (j == i || (m_hasBody[j] && j < i)) return;
    if (!m_shapes[i].bounds.Intersects(m_shapes[j].bounds)) return;
    if (!CanMeet(i, j) || !shapes::Overlap(m_shapes[i], m_shapes[j])) return;
    Collider* a = m_colliders[i];
    Collider* b = m_colliders[j];
    // Needed when the collider with the body is the newer one: i with serial 7 and j with serial 3
    // become a = 3 and b = 7, matching the halves of the key, as Deliver expects.
    if (a->m_serial > b->m_serial) std::swap(a, b);
    uint64_t key = PairKey(a->m_serial, b->m_serial);
    keys.push_back(key);
    if (contacts) contacts->push_back({key, a, b});
}

void PhysicsWorld::FindPairs(std::vector<uint64_t>& keys, std::vector<Contact>* contacts) {
    keys.clear();
    if (contacts) contacts->clear();
    const auto n = static_cast<uint32_t>(m_colliders.size());
    if (m_broadphase == Broadphase::BruteForce) {
        for (uint32_t i = 0; i < n; ++i) {
            if (!m_hasBody[i]) continue;
            for (uint32_t j = 0; j < n; ++j) TestPair(i, j, keys, contacts);
        }
    } else {
        // Spatial hash of the colliders that have a body, rebuilt each step (a counting
        // sort into buckets); then every collider looks in the cells its box covers.
        const float inv = 1.0f / m_cellSize;
        m_ranges.resize(n);
        m_large.clear();
        size_t entries = 0;
        for (uint32_t i = 0; i < n; ++i) {
            Vector3 mn = m_shapes[i].bounds.Min(), mx = m_shapes[i].bounds.Max();
            CellRange& r = m_ranges[i];
            r = {CellOf(mn.x, inv), CellOf(mn.y, inv), CellOf(mn.z, inv), CellOf(mx.x, inv), CellOf(mx.y, inv),
                 CellOf(mx.z, inv), false};
            // Widened first so that the product is 64-bit: even 2000001 cells on each axis fit.
            // With cell size 4, a box from -1 to 5 covers cells -1 to 1, three per axis, so 27 for
            // a cube.
            int64_t cells = static_cast<int64_t>(r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) * (r.z1 - r.z0 + 1);
            r.large = cells > c_MaxCellsPerCollider;
            if (!m_hasBody[i]) continue;
            if (r.large) {
                m_large.push_back(i);
            } else {
                entries += static_cast<size_t>(cells);
            }
        }
        // A power of two, so that a mask can pick the bucket, and at least twice the entries: 27
        // entries give 64 buckets.
        size_t buckets = 16;
        while (buckets < entries * 2) buckets <<= 1;
        const uint64_t bucketMask = buckets - 1;
        m_bucketStart.assign(buckets + 1, 0);
        m_entries.resize(entries);
        auto forCells = [](const CellRange& r, auto&& f) {
            for (int32_t x = r.x0; x <= r.x1; ++x)
                for (int32_t y = r.y0; y <= r.y1; ++y)
                    for (int32_t z = r.z0; z <= r.z1; ++z) f(CellKey(x, y, z));
        };
        m_bodyIndices.clear();
        for (uint32_t i = 0; i < n; ++i) {
            if (!m_hasBody[i]) continue;
            m_bodyIndices.push_back(i);
            if (!m_ranges[i].large)
                forCells(m_ranges[i], [&](uint64_t key) { ++m_bucketStart[(Mix(key) & bucketMask) + 1]; });
        }
        // Counts were stored one slot late, so the running sum makes bucket b run from
        // m_bucketStart[b] up to m_bucketStart[b + 1]: counts 2, 0, 3 become 0, 2, 2, 5.
        for (size_t b = 0; b < buckets; ++b) m_bucketStart[b + 1] += m_bucketStart[b];
        // A separate write position per bucket, because the lookups below still need the starts.
        m_bucketFill.assign(m_bucketStart.begin(), m_bucketStart.end() - 1);
        for (uint32_t i : m_bodyIndices)
            if (!m_ranges[i].large)
                forCells(m_ranges[i], [&](uint64_t key) { m_entries[m_bucketFill[Mix(key) & bucketMask]++] = {key, i}; });
        if (m_bodyIndices.empty()) return;

        // i has a body; j is the collider looking.
        auto visit = [&](uint32_t i, uint32_t j) {
            // Two colliders can share several cells; the stamp, new for each j, lets the pair
            // through once.
            if (m_seen[i] == m_stamp) return;
            m_seen[i] = m_stamp;
            TestPair(i, j, keys, contacts);
        };
        for (uint32_t j = 0; j < n; ++j) {
            ++m_stamp;
            if (m_ranges[j].large) {
                for (uint32_t i : m_bodyIndices) visit(i, j);
                continue;
            }
            if (entries > 0) {
                forCells(m_ranges[j], [&](uint64_t key) {
                    uint64_t b = Mix(key) & bucketMask;
                    // Different cells can fall into one bucket, so the full key is compared as
                    // well.
                    for (uint32_t e = m_bucketStart[b], end = m_bucketStart[b + 1]; e < end; ++e)
                        if (m_entries[e].cell == key) visit(m_entries[e].index, j);
                });
            }
            // Large colliders were left out of the table, so each looking collider must meet them
            // here.
            for (uint32_t i : m_large) visit(i, j);
        }
    }
    // Step's merge needs ascending keys, and sorting also removes the order in which a broadphase
    // found the pairs.
    if (contacts) {
        std::sort(contacts->begin(), contacts->end(), [](const Contact& a, const Contact& b) { return a.key < b.key; });
        keys.clear();
        for (const Contact& c : *contacts) keys.push_back(c.key);
    } else {
        std::sort(keys.begin(), keys.end());
    }
}

std::vector<uint64_t> PhysicsWorld::ContactKeys() const {
    std::vector<uint64_t> keys;
    keys.reserve(m_contacts.size());
    for (const Contact& c : m_contacts) keys.push_back(c.key);
    return keys;
}

std::vector<uint64_t> PhysicsWorld::ComputeContacts() {
    GatherShapes();
    std::vector<uint64_t> keys;
    FindPairs(keys, nullptr);
    return keys;
}

void PhysicsWorld::Step(float deltaTime) {
    {
        auto bodies = m_bodies;
        for (Rigidbody* body : bodies)
            if (body->m_inWorld) body->Integrate(deltaTime);
    }
    GatherShapes();
    std::vector<uint64_t> keys;
    std::vector<Contact> current;
    FindPairs(keys, &current);

    // Compare with the last step (both sorted by key).
    std::vector<Contact> exits, enters, stays;
    size_t i = 0, j = 0;
    // Old keys 10, 20 against new keys 20, 30: 10 is an exit, 20 a stay and 30 an enter.
    while (i < m_contacts.size() || j < current.size()) {
        if (j == current.size() || (i < m_contacts.size() && m_contacts[i].key < current[j].key)) {
            exits.push_back(m_contacts[i++]);
        } else if (i == m_contacts.size() || current[j].key < m_contacts[i].key) {
            enters.push_back(current[j++]);
        } else {
            if (m_sendStay) stays.push_back(current[j]);
            ++i, ++j;
        }
    }
    // Stored before any callback runs, so an Unregister made by a callback edits the new list.
    m_contacts = std::move(current);

    for (const Contact& c : exits) Deliver(c, Kind::Exit);
    for (const Contact& c : enters) Deliver(c, Kind::Enter);
    for (const Contact& c : stays) Deliver(c, Kind::Stay);
}

void PhysicsWorld::Deliver(const Contact& contact, Kind kind) {
    // A serial that no longer matches its half of the key means the collider has left, even if it
    // has since registered again.
    auto alive = [&] {
        return contact.a->m_serial == (contact.key >> 32) && contact.b->m_serial == (contact.key & 0xFFFFFFFFu);
    };
    if (!alive()) return;
    switch (kind) {
        case Kind::Enter: ++m_counters.enters; break;
        case Kind::Stay: ++m_counters.stays; break;
        case Kind::Exit: ++m_counters.exits; break;
    }
    DeliverTo(contact.a, contact.b, kind);
    if (alive()) DeliverTo(contact.b, contact.a, kind);
}

void PhysicsWorld::DeliverTo(Collider* self, Collider* other, Kind kind) {
    const uint32_t selfSerial = self->m_serial, otherSerial = other->m_serial;
    GameObject* targets[2] = {self->GetGameObject(), nullptr};
    // A collider on another object than its body also reports to the body's object; when both are
    // the same object, it is told once.
    if (self->m_body && self->m_body->GetGameObject() != targets[0]) targets[1] = self->m_body->GetGameObject();
    for (GameObject* go : targets) {
        if (!go) continue;
        for (int32_t k = 0; k < go->ComponentCount(); ++k) {
            // Losing either collider ends the whole delivery, while the break below only moves on
            // to the next object.
            if (self->m_serial != selfSerial || other->m_serial != otherSerial) return;
            if (go->IsDestroyed() || !go->ActiveInHierarchy()) break;
            auto* b = dynamic_cast<Behaviour*>(go->ComponentAt(k));
            if (!b || b->IsDestroyed()) continue;
            // Caught per behaviour, so one that throws does not keep the others from being told or
            // stop the step.
            try {
                switch (kind) {
                    case Kind::Enter: b->OnTriggerEnter(other); break;
                    case Kind::Stay: b->OnTriggerStay(other); break;
                    case Kind::Exit: b->OnTriggerExit(other); break;
                }
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Exception in ") + KindName(static_cast<int>(kind)) + " of '" +
                                b->Name() + "': " + e.what());
            } catch (...) {
                Debug::LogError(std::string("Exception in ") + KindName(static_cast<int>(kind)) + " of '" +
                                b->Name() + "'");
            }
        }
    }
}

// ---- queries ----

bool PhysicsWorld::Queryable(const Collider* c, LayerMask mask, bool includeTriggers) const {
    return mask.Contains(c->GetGameObject()->Layer()) && (includeTriggers || !c->m_isTrigger);
}

// Tests every registered collider with a fresh shape, so moves made since the last step count.
std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                   bool includeTriggers) {
    std::vector<Collider*> out;
    ColliderShape probe = ColliderShape::Sphere(center, radius);
    for (Collider* c : m_colliders)
        if (Queryable(c, mask, includeTriggers) && shapes::Overlap(probe, c->WorldShape())) out.push_back(c);
    return out;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                                 bool includeTriggers) {
    std::vector<RaycastHit> out;
    for (Collider* c : m_colliders) {
        if (!Queryable(c, mask, includeTriggers)) continue;
        RaycastHit hit;
        if (c->Raycast(ray, hit, maxDistance)) out.push_back(hit);
    }
    return out;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, bool includeTriggers) {
    bool any = false;
    for (const RaycastHit& h : RaycastAll(ray, maxDistance, mask, includeTriggers)) {
        // The first hit is taken whatever distance the caller left in hit. The strict comparison
        // gives a tie to the collider registered first, and hit is untouched when nothing is
        // struck.
        if (!any || h.distance < hit.distance) hit = h;
        any = true;
    }
    return any;
}

}  // namespace engine
