#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "engine/Asset.h"
#include "engine/Ref.h"

namespace engine {

class GameObject;

// A template (prefab): a tree of objects with their components and fields, kept as its
// document under content/Resources and built anew by each Instantiate. Its name is the
// root object's name, which every clone keeps.
class Template final : public Asset {
public:
    // `root` is the document's root object node.
    Template(std::string path, std::shared_ptr<const nlohmann::ordered_json> root);
    ~Template() override;

    const nlohmann::ordered_json& Root() const { return *m_root; }
    // Number of objects in the tree, root included.
    int32_t ObjectCount() const { return m_objectCount; }
    // Content problems are logged at the first instantiation only (not once per clone).
    bool ProblemsReported() const { return m_problemsReported; }
    void SetProblemsReported() const { m_problemsReported = true; }

private:
    std::shared_ptr<const nlohmann::ordered_json> m_root;
    int32_t m_objectCount = 0;
    mutable bool m_problemsReported = false;
};

// A field holding a template whose root carries a T (GameObject for any template):
//   engine::TemplateRef<MetaPlanet> m_MetaPlanetPrefab;     // content: "Templates/MetaPlanet"
//   MetaPlanet* planet = engine::Instantiate(m_MetaPlanetPrefab, position, rotation);
template <class T = GameObject>
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(Template* original) : m_template(original) {}  // NOLINT(google-explicit-constructor)

    Template* Get() const { return m_template.Get(); }
    explicit operator bool() const { return static_cast<bool>(m_template); }
    // The template's name ("" when none).
    std::string Name() const { return m_template ? m_template->Name() : std::string(); }

    // For the field visitor.
    const Object* GetTemplateObject() const { return m_template.Identity(); }
    bool AssignTemplateObject(Object* candidate) {
        if (!candidate) {
            m_template = nullptr;
            return true;
        }
        auto* t = dynamic_cast<Template*>(candidate);
        if (!t) return false;
        m_template = t;
        return true;
    }

private:
    Ref<Template> m_template;
};

}  // namespace engine
