/*
 * Wraps a parsed object tree as an asset, taking its name from the root's "name" when that is a
 * string and counting its objects once, at construction.
 */
#include "engine/Template.h"

#include "engine/FieldJson.h"

namespace engine {
namespace {

int32_t CountObjects(const Json& node) {
    // Starts at 1 for the node itself: a root with two childless children gives 3.
    int32_t count = 1;
    auto children = node.find("children");
    if (children != node.end() && children->is_array())
        for (const auto& child : *children)
            if (child.is_object()) count += CountObjects(child);
    return count;
}

}  // namespace

Template::Template(std::string path, std::shared_ptr<const Json> root) : m_root(std::move(root)) {
    auto name = m_root->find("name");
    if (name != m_root->end() && name->is_string()) SetName(name->get<std::string>());
    SetPath(std::move(path));
    m_objectCount = CountObjects(*m_root);
}

Template::~Template() = default;

}  // namespace engine
