/*
 * Forwards name, tag and transform requests to the owning GameObject. Without one, the transform
 * is null, the name empty, the tag "Untagged", and renaming does nothing.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"

namespace engine {

Transform* Component::GetTransform() const { return m_gameObject ? m_gameObject->GetTransform() : nullptr; }

const std::string& Component::Name() const {
    // Static because a reference to it is returned.
    static const std::string empty;
    return m_gameObject ? m_gameObject->Name() : empty;
}

void Component::SetName(std::string name) {
    if (m_gameObject) m_gameObject->SetName(std::move(name));
}

const std::string& Component::Tag() const {
    static const std::string untagged = "Untagged";
    return m_gameObject ? m_gameObject->Tag() : untagged;
}

// Without an object this is false for every tag, "Untagged" included.
bool Component::CompareTag(std::string_view tag) const { return m_gameObject && m_gameObject->CompareTag(tag); }

void Component::Fields(FieldVisitor&) {}

}  // namespace engine
