/*
 * Makes copies of templates and of live object trees, both through DocumentBuilder. A template
 * already has a document node to build from; a live object is first written to such a node by
 * CloneWriter, with references stored as instance ids. MapCopies then pairs originals with copies,
 * so ids from inside the tree can be pointed at the new objects before the builder finishes. Both
 * paths place the root while the AwakeBatch is still open.
 */
#include "engine/Instantiate.h"

#include <unordered_map>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Debug.h"
#include "engine/DocumentBuilder.h"
#include "engine/FieldJson.h"
#include "engine/ObjectRegistry.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"

namespace engine {
namespace {

// Parenting comes first, so that it cannot disturb the requested position and rotation. A root
// already built under its parent is not parented again, and without params.placed its pose is left
// alone.
void Place(GameObject* root, const InstantiateParams& params, bool builtUnderParent) {
    Transform* t = root->GetTransform();
    if (params.parent && !builtUnderParent) t->SetParent(params.parent, true);
    if (params.placed) {
        t->SetPosition(params.position);
        t->SetRotation(params.rotation);
    }
}

// Writes live objects as an object node; every reference is kept by instance id.
class CloneWriter final : public FieldWriter {
public:
    std::unordered_map<int64_t, Object*> m_Referenced;

    // Recurses depth first. Destroyed children and components and unregistered component types are
    // left out, and MapCopies must skip exactly the same ones or its pairs shift.
    Json WriteNode(GameObject* go) {
        Json node = Json::object();
        node["name"] = go->Name();
        if (!go->ActiveSelf()) node["active"] = false;
        node["layer"] = go->Layer();
        node["tag"] = go->Tag();
        Transform* t = go->GetTransform();
        Quaternion q = t->LocalRotation();
        node["transform"] = Json{{"position", WriteValue(FieldTypeOf<Vector3>(), &t->LocalPosition())},
                                 {"rotation", Json::array({q.x, q.y, q.z, q.w})},
                                 {"scale", WriteValue(FieldTypeOf<Vector3>(), &t->LocalScale())}};
        Json components = Json::array();
        for (int32_t i = 0; i < go->ComponentCount(); ++i) {
            Component* c = go->ComponentAt(i);
            // The Transform is skipped here because its values are already in the node's
            // "transform" entry.
            if (c->IsDestroyed() || c == t) continue;
            std::string type = ComponentRegistry::NameOf(*c);
            if (type.empty()) {
                Debug::LogWarning("Instantiate: a component of '" + go->Name() +
                                  "' has no registered type and is not copied");
                continue;
            }
            FieldCollector fields;
            c->Fields(fields);
            Json entry{{"type", type}, {"fields", WriteObject(fields)}};
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->Enabled()) entry["enabled"] = false;
            components.push_back(std::move(entry));
        }
        node["components"] = std::move(components);
        Json children = Json::array();
        for (Transform* child : t->Children())
            if (!child->IsDestroyed()) children.push_back(WriteNode(child->GetGameObject()));
        node["children"] = std::move(children);
        return node;
    }

protected:
    Json WriteObjectRef(const Object* object) override { return Keep(object); }
    Json WriteAssetRef(const Asset* asset) override { return Keep(asset); }

private:
    Json Keep(const Object* object) {
        if (!object) return nullptr;
        // Remembers the live object behind each id, so CloneLive can give the builder a target
        // even for objects outside the copied tree. A null reference is written as JSON null and
        // not recorded.
        m_Referenced[object->GetInstanceID()] = const_cast<Object*>(object);
        return Json{{"instanceID", object->GetInstanceID()}};
    }
};

// Pairs each original with its copy (same walk order as CloneWriter::WriteNode).
void MapCopies(GameObject* original, GameObject* copy, DocumentBuilder& builder,
               std::unordered_map<const Object*, Object*>& copies) {
    auto pair = [&](Object* from, Object* to) {
        builder.MapInstance(from->GetInstanceID(), to);
        copies[from] = to;
    };
    pair(original, copy);
    pair(original->GetTransform(), copy->GetTransform());
    int32_t next = 1;  // component 0 is the Transform on both
    for (int32_t i = 1; i < original->ComponentCount(); ++i) {
        Component* c = original->ComponentAt(i);
        // Advances on the original alone. With Transform, A, an unregistered type and B on the
        // original, the copy has Transform, A and B, so A pairs with index 1 and B with index 2.
        if (c->IsDestroyed() || ComponentRegistry::NameOf(*c).empty()) continue;
        if (next < copy->ComponentCount()) pair(c, copy->ComponentAt(next++));
    }
    const auto& children = copy->GetTransform()->Children();
    size_t k = 0;
    for (Transform* child : original->GetTransform()->Children()) {
        if (child->IsDestroyed()) continue;
        if (k < children.size()) MapCopies(child->GetGameObject(), children[k++]->GetGameObject(), builder, copies);
    }
}

}  // namespace

namespace detail {

void ReportNoMatchingComponent(const GameObject* clone) {
    Debug::LogError("Instantiate: the copy of '" + clone->Name() + "' has no component of the requested type");
}

GameObject* InstantiateTemplate(const Template* original, const InstantiateParams& params) {
    if (!original || original->IsDestroyed()) {
        Debug::LogError("Instantiate: the template is missing (null)");
        return nullptr;
    }
    Runtime::Current();  // throws when no engine runs
    // With a parent and no worldSpace, the node's local transform applies directly under that
    // parent. Otherwise the copy is built without a parent and Place attaches it afterwards.
    bool buildUnderParent = params.parent && !params.worldSpace;
    GameObject* root = nullptr;
    {
        AwakeBatch batch;  // every clone object is complete before the first Awake
        DocumentBuilder builder("Resources/" + original->Path() + ".json", original->ProblemsReported());
        root = builder.Build(original->Root(), buildUnderParent ? params.parent : nullptr, original->Name());
        builder.Finish();
        // Handed to the builder on the next copy of this template, which then knows that its
        // problems were already reported.
        original->SetProblemsReported();
        // Done inside the batch's scope, so the first Awake sees the final parent and pose.
        if (root) Place(root, params, buildUnderParent);
    }
    return root;
}

Object* CloneLive(GameObject* original, Object* want, const InstantiateParams& params) {
    if (!original || original->IsDestroyed()) {
        Debug::LogError("Instantiate: the original is missing (null or destroyed)");
        return nullptr;
    }
    Runtime::Current();
    bool buildUnderParent = params.parent && !params.worldSpace;
    CloneWriter writer;
    Json node = writer.WriteNode(original);
    std::unordered_map<const Object*, Object*> copies;
    GameObject* root = nullptr;
    {
        AwakeBatch batch;
        DocumentBuilder builder("a copy of '" + original->Name() + "'");
        // The originals are mapped first, and MapCopies then maps ids inside the tree to their
        // copies. References leading out of the tree keep the original object. Both steps must
        // come before Finish.
        for (const auto& [id, object] : writer.m_Referenced) builder.MapInstance(id, object);
        root = builder.Build(node, buildUnderParent ? params.parent : nullptr, original->Name());
        if (root) {
            MapCopies(original, root, builder, copies);
            // The node holds local values: a child at x 1 under an unrotated, unscaled parent at x
            // 10 would land at x 1 without this step, not at 11.
            if (!params.placed && !buildUnderParent) {
                // A copy of a child object starts where the original is in the world.
                root->GetTransform()->SetPositionAndRotation(original->GetTransform()->Position(),
                                                             original->GetTransform()->Rotation());
            }
        }
        builder.Finish();
        if (root) Place(root, params, buildUnderParent);
    }
    // Finds the counterpart of the object asked for, which may be a component rather than the
    // root. The result is null if that object was not copied, even though the new tree exists.
    auto it = copies.find(want);
    return it == copies.end() ? nullptr : it->second;
}

}  // namespace detail
}  // namespace engine
