/*
 * Replaces shared materials on a list of renderers. For each one, Play takes the slot list into a
 * local vector, overwrites the entries that have a new material and hands the whole list back.
 */
#include "gameplay/world/Transformation_SwapMat.h"

#include "engine/Debug.h"
#include "engine/TypeRegistration.h"

void Transformation_SwapMat::Fields(engine::FieldVisitor& _Visitor) {
    Transformation::Fields(_Visitor);
    _Visitor.Field("m_Renderers", m_Renderers);
    _Visitor.Field("m_NewMats", m_NewMats);
}

void Transformation_SwapMat::Play(bool _Immediate) {
    (void)_Immediate;
    for (const auto& ref : m_Renderers) {
        engine::Renderer* renderer = ref.Get();
        if (!renderer) continue;
        std::vector<engine::Material*> slots = renderer->SharedMaterials();
        // Only reports the mismatch; the loop below stops at the shorter list, so 3 new materials
        // on 2 slots still apply the first two.
        if (m_NewMats.size() > slots.size()) {
            engine::Debug::LogError("[Transformation_SwapMat] " + Name() + ": renderer " + renderer->Name() + " has " +
                                    std::to_string(slots.size()) + " material slots for " +
                                    std::to_string(m_NewMats.size()) + " new materials; the extra ones are left out");
        }
        for (size_t i = 0; i < m_NewMats.size() && i < slots.size(); ++i)
            if (engine::Material* material = m_NewMats[i].Get()) slots[i] = material;
        // The edits above touch only the local vector, so the renderer needs this call to receive
        // them.
        renderer->SetSharedMaterials(slots);
    }
}

OUTPOST_REGISTER_COMPONENT(Transformation_SwapMat)
