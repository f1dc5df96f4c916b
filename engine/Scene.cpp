/*
 * Reads the scene's root list for callers, leaving out destroyed transforms, so both results can
 * be smaller than Roots(), which still holds such entries until they are erased.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (Transform* t : m_roots)
        if (!t->IsDestroyed()) out.push_back(t->GetGameObject());
    return out;
}

int32_t Scene::RootCount() const {
    return static_cast<int32_t>(
        std::count_if(m_roots.begin(), m_roots.end(), [](Transform* t) { return !t->IsDestroyed(); }));
}

void Scene::RemoveRoot(Transform* root) { m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), root), m_roots.end()); }

}  // namespace engine
