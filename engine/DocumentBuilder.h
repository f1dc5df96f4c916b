#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/FieldJson.h"

namespace engine {

class GameObject;
class Object;
class Transform;

// Builds objects from a scene or template document. An object node:
//   { "name": "Spawner", "id": 3, "active": true, "layer": "Default", "tag": "Untagged",
//     "transform": { "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1] },
//     "components": [ { "type": "Spawner", "id": 4, "enabled": true,
//                       "fields": { "m_Count": 3, "m_Target": "Level/Player" } } ],
//     "children": [ ... ] }
// Every key but "name" is optional. "rotation" is Euler angles in degrees, or a
// quaternion [x, y, z, w]. "layer" is a layer name or number. References to objects or
// components of the same document are a path of object names from a top-level object
// ("Level/Player") or the "id" of an object or component; a component reference picks
// the first component of the field's type on the object named. They are resolved once
// every object exists (Finish), so they may point forward.
//
// A node with "template" places an instance of a template instead (see BuildInstance).
//
// Problems are logged through ContentLog with the file, object, component and field, and
// the rest of the document still loads. Use inside an AwakeBatch so that every object is
// complete before the first Awake.
class DocumentBuilder {
public:
    // `source` names the document in messages ("Scenes/Game.json"). A quiet builder
    // counts problems without logging them.
    explicit DocumentBuilder(std::string source, bool quiet = false);
    ~DocumentBuilder();
    DocumentBuilder(const DocumentBuilder&) = delete;
    DocumentBuilder& operator=(const DocumentBuilder&) = delete;

    // Builds one object node with its subtree, under `parent` (null: a root of the
    // active scene), and makes it a top-level object of the document. `defaultName` is
    // used when the node has no name. Null when the node is not an object.
    GameObject* Build(const Json& node, Transform* parent, std::string_view defaultName = "GameObject");
    // Resolves the references met so far.
    void Finish();

    // Cloning live objects: {"instanceID": n} values resolve to these objects.
    void MapInstance(int64_t instanceId, Object* object);

    int32_t Problems() const { return m_problems; }
    const std::vector<GameObject*>& TopLevelObjects() const { return m_roots; }
    // The object at a path of names from a top-level object, or null.
    GameObject* FindByPath(std::string_view path) const;

    // Reads and parses a document under the content root; none (with the error logged)
    // when it is missing (logged only when reportMissing), unreadable or malformed.
    static std::optional<Json> ReadDocument(std::string_view relativePath, bool reportMissing);

private:
    class Reader;
    friend class Reader;
    struct PendingRef {
        const FieldType* type;
        void* slot;
        const Json* value;
        std::string where;  // object, component and field, for messages
    };

    void Report(const std::string& where, const std::string& message);
    std::string ObjectWhere() const;
    void BuildInto(GameObject* go, const Json& node);
    void BuildChildren(GameObject* go, const Json& children);
    GameObject* BuildInstance(const Json& node, Transform* parent);
    void ApplyOverride(Json& root, const Json& entry, const std::string& where);
    void BuildComponent(GameObject* go, const Json& entry, size_t index);
    void ReadTransform(GameObject* go, const Json& transform);
    void RegisterId(const Json& id, Object* object, const std::string& where);
    void Resolve(const PendingRef& ref);
    bool AssignCandidate(const FieldType& type, void* slot, Object* candidate);

    std::string m_source;
    bool m_quiet;
    int32_t m_problems = 0;
    std::vector<GameObject*> m_roots;
    std::vector<std::string_view> m_objectPath;  // names while building
    std::string_view m_componentType;
    std::unordered_map<int64_t, Object*> m_ids;
    std::unordered_map<int64_t, Object*> m_instances;
    std::vector<PendingRef> m_pending;
    std::unique_ptr<Reader> m_reader;
};

}  // namespace engine
