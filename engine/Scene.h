#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A set of root objects (and their children). The runtime keeps one persistent scene for
// objects that survive single-mode loads, and the scenes loaded by content.
class Scene {
public:
    Scene(std::string name, int32_t handle, bool persistent)
        : m_name(std::move(name)), m_handle(handle), m_persistent(persistent) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }
    int32_t Handle() const { return m_handle; }
    bool IsLoaded() const { return m_loaded; }
    // The set of objects that survive single-mode loads.
    bool IsPersistent() const { return m_persistent; }
    // Root objects in sibling order (ones destroyed this frame skipped).
    std::vector<GameObject*> GetRootGameObjects() const;
    int32_t RootCount() const;

    // For the hierarchy code.
    const std::vector<Transform*>& Roots() const { return m_roots; }
    std::vector<Transform*>& MutableRoots() { return m_roots; }
    void AddRoot(Transform* root) { m_roots.push_back(root); }
    void RemoveRoot(Transform* root);
    void SetLoaded(bool loaded) { m_loaded = loaded; }

private:
    std::string m_name;
    int32_t m_handle;
    bool m_persistent;
    bool m_loaded = true;
    std::vector<Transform*> m_roots;
};

}  // namespace engine
