/*
 * Turns parsed JSON nodes into live GameObjects in two passes. Build creates an object and works
 * down through its settings, components and children, while references to other objects are only
 * queued; Finish then resolves the queue, when every target exists. The queue holds pointers into
 * the JSON and into the components, so the document given to Build has to stay alive until Finish
 * has run. A template instance is a patched copy of the template's JSON, built and finished by a
 * nested builder with its own ids. The current object path and component type are shared state
 * that gives each problem message its location.
 */
#include "engine/DocumentBuilder.h"

#include <algorithm>
#include <array>

#include "engine/Asset.h"
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"
#include "engine/Content.h"
#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

namespace engine {
namespace {

// These lists serve only the unknown-key reports. A new key needs an entry here as well as the
// code that reads it, or documents that use it are reported.
constexpr std::array<std::string_view, 8> c_ObjectKeys = {"name",      "id",         "active",    "layer",
                                                          "tag",       "transform",  "components", "children"};
constexpr std::array<std::string_view, 4> c_ComponentKeys = {"type", "id", "enabled", "fields"};
constexpr std::array<std::string_view, 3> c_TransformKeys = {"position", "rotation", "scale"};
constexpr std::array<std::string_view, 5> c_InstanceKeys = {"template", "active", "transform", "overrides", "children"};
constexpr std::array<std::string_view, 4> c_OverrideKeys = {"object", "active", "component", "fields"};

template <size_t N>
bool Known(const std::array<std::string_view, N>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Null means the key is absent. A key written with a JSON null still gives a pointer, so the
// callers' type checks report it as a wrong type. The pointer refers into the node and lives no
// longer than it.
const Json* Member(const Json& node, std::string_view key) {
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

// The key's presence alone decides. BuildInstance checks that its value is a text.
bool IsInstance(const Json& node) { return node.is_object() && node.contains("template"); }

// The object node at a path of names from `root` (the root's own name first), or null.
Json* FindNode(Json& root, std::string_view path) {
    // For "Screens/DeskView" the slash is at 7, so the root must be named "Screens"; removing 8
    // characters then leaves "DeskView" to look for among the children. Without a slash, find
    // gives npos, substr takes the whole text and the loop is skipped.
    size_t slash = path.find('/');
    if (root.value("name", std::string()) != path.substr(0, slash)) return nullptr;
    Json* node = &root;
    while (slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        auto children = node->find("children");
        if (children == node->end() || !children->is_array()) return nullptr;
        // The first child with the name is taken, with no return to a later sibling of the same
        // name if the rest of the path fails. Only nodes written in this JSON are seen: objects
        // that a nested template would bring do not exist yet.
        Json* next = nullptr;
        for (Json& child : *children) {
            if (child.is_object() && child.value("name", std::string()) == name) {
                next = &child;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

// Templates being placed, innermost last: a template that places itself is refused.
thread_local std::vector<std::string> t_PlacingTemplates;

}  // namespace

// Field reading with the document's references: object references wait for Finish.
class DocumentBuilder::Reader final : public FieldReader {
public:
    explicit Reader(DocumentBuilder& builder) : m_builder(builder) { SetReportUnknown(true); }

protected:
    // Field problems pass through the builder's Report, so they are counted and obey the quiet
    // setting like the rest. The location comes from the builder's current path, which is right
    // only while that object is being built.
    void Problem(const FieldPath* path, const std::string& message) override {
        m_builder.Report(m_builder.ObjectWhere() + FieldWhere(path), message);
    }

    // Accepts a path, an integer id or an object with an integer "instanceID", the same three
    // forms that Resolve tells apart. The location text is made now because the object path will
    // have moved on by the time Finish runs.
    void ReadObjectRef(const FieldType& type, void* value, const Json& json, const FieldPath& path) override {
        if (json.is_string() || json.is_number_integer() || InstanceId(json)) {
            m_builder.m_pending.push_back({&type, value, &json, m_builder.ObjectWhere() + FieldWhere(&path)});
            return;
        }
        Expected(path, "a path of object names or an id", json);
    }

    // A value with an integer "instanceID" is settled by the builder's map, even if it is unknown
    // there; the base reader gets the other forms.
    void ReadAssetRef(const FieldType& type, void* value, const Json& json, const FieldPath& path) override {
        if (!ReadMappedInstance(type, value, json, path)) FieldReader::ReadAssetRef(type, value, json, path);
    }

    void ReadTemplateRef(const FieldType& type, void* value, const Json& json, const FieldPath& path) override {
        if (!ReadMappedInstance(type, value, json, path)) FieldReader::ReadTemplateRef(type, value, json, path);
    }

private:
    // Gives the id's JSON value, or null for anything that is not an object with an integer
    // "instanceID".
    static const Json* InstanceId(const Json& json) {
        if (!json.is_object()) return nullptr;
        auto it = json.find("instanceID");
        return it != json.end() && it->is_number_integer() ? &*it : nullptr;
    }

    // Clones refer to the originals' assets by instance id.
    bool ReadMappedInstance(const FieldType& type, void* value, const Json& json, const FieldPath& path) {
        // The result says whether the value was an instance reference, not whether it was
        // assigned. A failed lookup returns true after its report, which keeps the base reader
        // from reading the same value again.
        const Json* id = InstanceId(json);
        if (!id) return false;
        auto it = m_builder.m_instances.find(id->get<int64_t>());
        if (it == m_builder.m_instances.end() || !type.assign(value, it->second))
            Problem(&path, "unknown asset instance " + id->dump());
        return true;
    }

    static std::string FieldWhere(const FieldPath* path) {
        return path ? ", field \"" + path->ToString() + "\"" : std::string();
    }

    // The builder owns this reader and cannot be copied, so the reference stays valid for the
    // reader's whole life.
    DocumentBuilder& m_builder;
};

// The reader gets a builder still under construction and just keeps the reference. m_reader is the
// last member declared, so the others are already set up at that point.
DocumentBuilder::DocumentBuilder(std::string source, bool quiet)
    : m_source(std::move(source)), m_quiet(quiet), m_reader(std::make_unique<Reader>(*this)) {}

// Defined here because destroying the unique_ptr needs the complete Reader type, which the header
// only declares.
DocumentBuilder::~DocumentBuilder() = default;

// Counts before the quiet check, so Problems() is right for a quiet builder too. A message reads
// like: Content error in Scenes/Game.json: object "Level/Player": unknown key "x".
void DocumentBuilder::Report(const std::string& where, const std::string& message) {
    ++m_problems;
    if (m_quiet) return;
    ContentLog::Error("Content error in " + m_source + ": " + where + (where.empty() ? "" : ": ") + message);
}

// Gives, for instance, object "Level/Player", component "Spawner". The component part appears only
// while m_componentType is set, so whoever sets it must clear it again.
std::string DocumentBuilder::ObjectWhere() const {
    std::string path;
    for (std::string_view name : m_objectPath) {
        if (!path.empty()) path += '/';
        path += name;
    }
    std::string where = "object \"" + path + "\"";
    if (!m_componentType.empty()) where += ", component \"" + std::string(m_componentType) + "\"";
    return where;
}

// This is static and has no builder, so its errors go straight to the log and are not part of any
// Problems() count.
std::optional<Json> DocumentBuilder::ReadDocument(std::string_view relativePath, bool reportMissing) {
    std::string rel(relativePath);
    auto text = Content::ReadText(rel);
    if (!text) {
        if (reportMissing) ContentLog::Error("Content file not found: " + rel + " (content root " + Content::Root() + ")");
        return std::nullopt;
    }
    try {
        // The last two arguments turn on exceptions, which the catch below depends on, and let the
        // document contain comments.
        return Json::parse(*text, nullptr, true, true);
    } catch (const Json::exception& e) {
        ContentLog::Error("Content error in " + rel + ": malformed JSON: " + e.what());
        return std::nullopt;
    }
}

GameObject* DocumentBuilder::Build(const Json& node, Transform* parent, std::string_view defaultName) {
    if (!node.is_object()) {
        Report("", "expected an object node, got " + DescribeJson(node));
        return nullptr;
    }
    if (IsInstance(node)) {
        // Paths in messages start at the top-level object, so the current path is set aside and
        // restored afterwards. A moved-from vector has no promised content, hence the clear. With
        // the path empty, BuildInstance also leaves the "under" part out of its messages.
        auto saved = std::move(m_objectPath);
        m_objectPath.clear();
        GameObject* root = BuildInstance(node, parent);
        m_objectPath = std::move(saved);
        // Makes the instance's root a starting point for FindByPath, as is done for plain objects
        // below.
        if (root) m_roots.push_back(root);
        return root;
    }
    // A name of the wrong type is reported and the default is used, so the object and its subtree
    // still get built.
    std::string name(defaultName);
    if (const Json* n = Member(node, "name")) {
        if (n->is_string()) {
            name = n->get<std::string>();
        } else {
            Report("object \"" + name + "\"", "\"name\" should be a text, got " + DescribeJson(*n));
        }
    }
    GameObject* go = GameObject::Create(std::move(name), parent);
    m_roots.push_back(go);
    auto saved = std::move(m_objectPath);
    m_objectPath.clear();
    // The path keeps a view of the name, not a copy, so the name must stay alive and unchanged
    // until the saved path is put back.
    m_objectPath.push_back(go->Name());
    BuildInto(go, node);
    m_objectPath = std::move(saved);
    return go;
}

void DocumentBuilder::BuildInto(GameObject* go, const Json& node) {
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!Known(c_ObjectKeys, it.key())) Report(ObjectWhere(), "unknown key \"" + it.key() + "\"");

    // Only false leads to a call; true leaves the object as it was created.
    if (const Json* active = Member(node, "active")) {
        if (!active->is_boolean()) {
            Report(ObjectWhere(), "\"active\" should be true or false, got " + DescribeJson(*active));
        } else if (!active->get<bool>()) {
            go->SetActive(false);
        }
    }
    if (const Json* layer = Member(node, "layer")) {
        // A negative index stands for every kind of bad layer: an unknown name, a number out of
        // range or another JSON type. The range is tested on the 64-bit value before the cast,
        // since 4294967296 cut to 32 bits would pass as layer 0.
        int32_t index = -1;
        if (layer->is_string()) {
            index = LayerMask::NameToLayer(layer->get_ref<const std::string&>());
        } else if (layer->is_number_integer()) {
            int64_t n = layer->get<int64_t>();
            index = n >= 0 && n < LayerMask::c_LayerCount ? static_cast<int32_t>(n) : -1;
        }
        if (index < 0) {
            Report(ObjectWhere(), "unknown layer " + DescribeJson(*layer));
        } else {
            go->SetLayer(index);
        }
    }
    if (const Json* tag = Member(node, "tag")) {
        if (tag->is_string()) {
            go->SetTag(tag->get<std::string>());
        } else {
            Report(ObjectWhere(), "\"tag\" should be a text, got " + DescribeJson(*tag));
        }
    }
    if (const Json* id = Member(node, "id")) RegisterId(*id, go, ObjectWhere());
    if (const Json* transform = Member(node, "transform")) ReadTransform(go, *transform);
    // Components are attached after the object's active state, layer, tag and transform have been
    // applied, and before its children are created.
    if (const Json* components = Member(node, "components")) {
        if (!components->is_array()) {
            Report(ObjectWhere(), "\"components\" should be a list, got " + DescribeJson(*components));
        } else {
            for (size_t i = 0; i < components->size(); ++i) BuildComponent(go, (*components)[i], i);
        }
    }
    if (const Json* children = Member(node, "children")) BuildChildren(go, *children);
}

// Serves both ordinary objects and the extra children of a template instance. The caller must have
// the parent's name at the end of m_objectPath. A bad child is reported and skipped, and its
// siblings still load.
void DocumentBuilder::BuildChildren(GameObject* go, const Json& children) {
    if (!children.is_array()) {
        Report(ObjectWhere(), "\"children\" should be a list, got " + DescribeJson(children));
        return;
    }
    for (const Json& child : children) {
        if (!child.is_object()) {
            Report(ObjectWhere(), "a child should be an object node, got " + DescribeJson(child));
            continue;
        }
        // This instance is not added to m_roots: a path reaches it through its parent. A null
        // result needs no handling, since BuildInstance has already reported the reason.
        if (IsInstance(child)) {
            BuildInstance(child, go->GetTransform());
            continue;
        }
        std::string name = "GameObject";
        if (const Json* n = Member(child, "name")) {
            if (n->is_string()) {
                name = n->get<std::string>();
            } else {
                // The child is not on the path yet, so the message names its parent.
                Report(ObjectWhere(), "a child's \"name\" should be a text, got " + DescribeJson(*n));
            }
        }
        GameObject* childObject = GameObject::Create(std::move(name), go->GetTransform());
        // The push and pop must stay paired around the subtree, or later siblings would be
        // reported under this child's path.
        m_objectPath.push_back(childObject->Name());
        BuildInto(childObject, child);
        m_objectPath.pop_back();
    }
}

// A template instance node places a template by reference:
//   { "template": "Templates/UI/GameScreens",            // resource path of the template
//     "active": false,                                    // optional, for the instance's root
//     "transform": { "position": [0, 1, 0] },             // optional, per key, for the root
//     "overrides": [ { "object": "Screens/DeskView",      // names from the template's root
//                      "active": true,                    // optional
//                      "component": "DeskView",           // the object's first of that type
//                      "fields": { "m_FadeInDuration": 0.5 } } ],
//     "children": [ ... ] }                               // this document's objects, added
//                                                         // under the root after the template's
// The instance is built exactly as Instantiate builds the template: the same objects and
// components, its references resolved inside it, its own ids. The root keeps the
// template's name (save keys come from names). An override's field replaces the
// template's value of that field whole; fields it does not name keep the template's. The
// document reaches into an instance by path ("Screens/DeskView/ShopPanel"), never by the
// template's ids.
GameObject* DocumentBuilder::BuildInstance(const Json& node, Transform* parent) {
    std::string under = m_objectPath.empty() ? std::string() : " under " + ObjectWhere();
    // Indexing a const node requires the key to exist. Both callers have checked that with
    // IsInstance.
    const Json& path = node["template"];
    if (!path.is_string()) {
        Report("template instance" + under, "\"template\" should be a resource path, got " + DescribeJson(path));
        return nullptr;
    }
    const std::string& templatePath = path.get_ref<const std::string&>();
    std::string where = "template instance \"" + templatePath + "\"" + under;
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!Known(c_InstanceKeys, it.key())) Report(where, "unknown key \"" + it.key() + "\"");
    auto* original = Resources::Load<Template>(templatePath);
    if (!original) {
        Report(where, "no template at \"" + templatePath + "\"");
        return nullptr;
    }
    // The list spans nested builders on this thread, so loops through other templates are caught
    // too: if A places B and B places A, the list holds A and B when A turns up again. Placing one
    // template twice side by side is fine, because its path is removed after each build.
    if (std::find(t_PlacingTemplates.begin(), t_PlacingTemplates.end(), templatePath) != t_PlacingTemplates.end()) {
        Report(where, "the template places itself");
        return nullptr;
    }

    // The edits below go into this copy, so the loaded template stays as it was for its next use.
    // Values are copied in unchecked; wrong types are reported when the nested builder reads them.
    Json document = original->Root();
    if (const Json* active = Member(node, "active")) document["active"] = *active;
    if (const Json* transform = Member(node, "transform")) {
        if (!transform->is_object()) {
            Report(where, "\"transform\" should be an object, got " + DescribeJson(*transform));
        } else {
            // Merges key by key. A template with position [0, 0, 0] and scale [2, 2, 2], placed
            // with position [0, 1, 0], gets the new position and keeps its scale. Indexing creates
            // a null value if the template has no transform, which the next line makes an object.
            Json& target = document["transform"];
            if (!target.is_object()) target = Json::object();
            for (auto it = transform->begin(); it != transform->end(); ++it) target[it.key()] = it.value();
        }
    }
    if (const Json* overrides = Member(node, "overrides")) {
        if (!overrides->is_array()) {
            Report(where, "\"overrides\" should be a list, got " + DescribeJson(*overrides));
        } else {
            // Overrides apply in list order, so a later one wins where two set the same field.
            for (size_t i = 0; i < overrides->size(); ++i)
                ApplyOverride(document, (*overrides)[i], where + ", override " + std::to_string(i));
        }
    }

    GameObject* root = nullptr;
    t_PlacingTemplates.push_back(templatePath);
    {
        // A separate builder keeps the template's ids and paths apart from this document's, so
        // both may use id 3 without a clash. Its messages name the document and the template
        // together.
        DocumentBuilder inner(m_source + ", template \"" + templatePath + "\"", m_quiet);
        root = inner.Build(document, parent, original->Name());
        // Has to run before the patched copy goes out of scope, because the queued references
        // point into it.
        inner.Finish();
        m_problems += inner.Problems();
    }
    t_PlacingTemplates.pop_back();
    if (!root) return nullptr;
    // These children belong to this builder, not the nested one. Their ids and references
    // therefore count as this document's and wait for its own Finish.
    if (const Json* children = Member(node, "children")) {
        m_objectPath.push_back(root->Name());
        BuildChildren(root, *children);
        m_objectPath.pop_back();
    }
    return root;
}

// Patches the template's JSON before anything is built from it, so overridden values take the same
// reading and checking as the template's own.
void DocumentBuilder::ApplyOverride(Json& root, const Json& entry, const std::string& where) {
    if (!entry.is_object()) return Report(where, "expected an object, got " + DescribeJson(entry));
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (!Known(c_OverrideKeys, it.key())) Report(where, "unknown key \"" + it.key() + "\"");
    const Json* object = Member(entry, "object");
    if (!object || !object->is_string()) return Report(where, "needs an \"object\" path of names");
    Json* target = FindNode(root, object->get_ref<const std::string&>());
    if (!target) return Report(where, "the template has no object at \"" + object->get<std::string>() + "\"");
    // Written before the component checks, so it takes effect even if the rest of the entry is
    // then refused.
    if (const Json* active = Member(entry, "active")) (*target)["active"] = *active;
    const Json* component = Member(entry, "component");
    const Json* fields = Member(entry, "fields");
    // An entry that only sets "active" is complete here. From this point "component" and "fields"
    // are needed together.
    if (!component && !fields) return;
    if (!component || !component->is_string()) return Report(where, "\"fields\" need a \"component\" type");
    if (!fields || !fields->is_object()) return Report(where, "needs \"fields\" as an object");
    auto components = target->find("components");
    if (components != target->end() && components->is_array()) {
        for (Json& c : *components) {
            if (!c.is_object() || c.value("type", std::string()) != component->get_ref<const std::string&>()) continue;
            Json& values = c["fields"];
            if (!values.is_object()) values = Json::object();
            // Replaces whole values: with m_Count 3 and m_Speed 2 in the template, an override of
            // m_Count to 5 leaves m_Speed at 2. A list or nested object is not merged with the old
            // one. The return leaves later components of the same type untouched.
            for (auto it = fields->begin(); it != fields->end(); ++it) values[it.key()] = it.value();
            return;
        }
    }
    Report(where, "the object \"" + object->get<std::string>() + "\" has no \"" + component->get<std::string>() +
                      "\" component");
}

void DocumentBuilder::ReadTransform(GameObject* go, const Json& transform) {
    // Makes messages name the transform like a component. Both ways out clear it again, or later
    // problems of this object would be blamed on the transform.
    m_componentType = "Transform";
    if (!transform.is_object()) {
        Report(ObjectWhere(), "expected an object, got " + DescribeJson(transform));
        m_componentType = {};
        return;
    }
    Transform* t = go->GetTransform();
    for (auto it = transform.begin(); it != transform.end(); ++it) {
        FieldPath path{nullptr, it.key()};
        if (!Known(c_TransformKeys, it.key())) {
            Report(ObjectWhere() + ", field \"" + it.key() + "\"", "no such field");
            continue;
        }
        if (it.key() == "rotation") {
            // Starting from the current rotation means that a value the reader leaves unset writes
            // the old one back. Position and scale below work the same way.
            Quaternion q = t->LocalRotation();
            m_reader->ReadValue(FieldTypeOf<Quaternion>(), &q, it.value(), path);
            t->SetLocalRotation(q);
        } else {
            Vector3 v = it.key() == "position" ? t->LocalPosition() : t->LocalScale();
            m_reader->ReadValue(FieldTypeOf<Vector3>(), &v, it.value(), path);
            if (it.key() == "position") {
                t->SetLocalPosition(v);
            } else {
                t->SetLocalScale(v);
            }
        }
    }
    m_componentType = {};
}

void DocumentBuilder::BuildComponent(GameObject* go, const Json& entry, size_t index) {
    if (!entry.is_object()) {
        Report(ObjectWhere(), "component " + std::to_string(index) + " should be an object, got " + DescribeJson(entry));
        return;
    }
    const Json* type = Member(entry, "type");
    if (!type || !type->is_string()) {
        Report(ObjectWhere(), "component " + std::to_string(index) + " has no \"type\" text");
        return;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    // An unknown type costs only this component; the object and its other components still load.
    std::unique_ptr<Component> component = ComponentRegistry::Create(typeName);
    if (!component) {
        Report(ObjectWhere(), "unknown component type \"" + typeName + "\"");
        return;
    }
    m_componentType = typeName;
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (!Known(c_ComponentKeys, it.key())) Report(ObjectWhere(), "unknown key \"" + it.key() + "\"");
    if (const Json* fields = Member(entry, "fields")) {
        if (!fields->is_object()) {
            Report(ObjectWhere(), "\"fields\" should be an object, got " + DescribeJson(*fields));
        } else {
            // The component lists its fields into the collector and the reader fills them from the
            // JSON. This happens before the component is attached, so AddComponent receives it
            // with its plain values already read; object references follow in Finish.
            FieldCollector collector;
            component->Fields(collector);
            m_reader->ReadObject(collector, *fields, nullptr);
        }
    }
    // Moving the unique_ptr hands over ownership without moving the component itself, so field
    // addresses queued by ReadObjectRef stay valid.
    Component* attached = go->AddComponent(std::move(component));
    if (attached) {
        if (const Json* id = Member(entry, "id")) RegisterId(*id, attached, ObjectWhere());
        if (const Json* enabled = Member(entry, "enabled")) {
            if (!enabled->is_boolean()) {
                Report(ObjectWhere(), "\"enabled\" should be true or false, got " + DescribeJson(*enabled));
            } else if (auto* behaviour = dynamic_cast<Behaviour*>(attached); behaviour && !enabled->get<bool>()) {
                behaviour->SetEnabled(false);
            }
        }
    }
    m_componentType = {};
}

void DocumentBuilder::RegisterId(const Json& id, Object* object, const std::string& where) {
    if (!id.is_number_integer()) {
        Report(where, "\"id\" should be a whole number, got " + DescribeJson(id));
        return;
    }
    // Objects and components share one id space, so an object and a component both numbered 3
    // clash. emplace keeps the first owner, and references go to that one.
    if (!m_ids.emplace(id.get<int64_t>(), object).second) Report(where, "duplicate id " + id.dump());
}

// A later call for the same id replaces the earlier object. Asset and template references look
// here while fields are read, so their mappings must be in place before Build; object references
// need theirs only by Finish.
void DocumentBuilder::MapInstance(int64_t instanceId, Object* object) { m_instances[instanceId] = object; }

GameObject* DocumentBuilder::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // Top-level names may repeat. If the first "Level" has no "Player", the search for
    // "Level/Player" goes on to the next root named "Level". Roots destroyed since they were built
    // are passed over.
    for (GameObject* root : m_roots) {
        if (root->IsDestroyed() || root->Name() != first) continue;
        if (slash == std::string_view::npos) return root;
        Transform* found = root->GetTransform()->Find(path.substr(slash + 1));
        if (found) return found->GetGameObject();
    }
    return nullptr;
}

// Tries the object itself, then the GameObject it belongs to, then that object's other components
// in order, until the field's type accepts one. A path to an object can so fill a component field,
// and a component's id can fill a GameObject field.
bool DocumentBuilder::AssignCandidate(const FieldType& type, void* slot, Object* candidate) {
    if (type.assign(slot, candidate)) return true;
    GameObject* go = dynamic_cast<GameObject*>(candidate);
    if (!go) {
        if (auto* component = dynamic_cast<Component*>(candidate)) go = component->GetGameObject();
    }
    // An object that is neither a GameObject nor a component has nothing further to try.
    if (!go) return false;
    if (go != candidate && type.assign(slot, go)) return true;
    for (int32_t i = 0; i < go->ComponentCount(); ++i) {
        Component* c = go->ComponentAt(i);
        if (c != candidate && !c->IsDestroyed() && type.assign(slot, c)) return true;
    }
    return false;
}

void DocumentBuilder::Resolve(const PendingRef& ref) {
    const Json& j = *ref.value;
    Object* target = nullptr;
    std::string named;
    if (j.is_string()) {
        named = "\"" + j.get<std::string>() + "\"";
        target = FindByPath(j.get_ref<const std::string&>());
        if (!target) return Report(ref.where, "no object at " + named + " in this document");
    } else if (j.is_number_integer()) {
        named = "id " + j.dump();
        auto it = m_ids.find(j.get<int64_t>());
        if (it == m_ids.end()) return Report(ref.where, "no object or component with " + named + " in this document");
        target = it->second;
    } else {
        // ReadObjectRef queues only three forms, so what remains is an object with an integer
        // "instanceID".
        int64_t id = j["instanceID"].get<int64_t>();
        named = "instance " + std::to_string(id);
        auto it = m_instances.find(id);
        // Mapped objects come first, so references within a cloned group lead to the clones. An id
        // outside the group falls back to the live object that has it.
        target = it != m_instances.end() ? it->second : FindLiveObjectByInstanceId(id);
        if (!target) return Report(ref.where, "the referenced object no longer exists");
    }
    if (!AssignCandidate(*ref.type, ref.slot, target))
        Report(ref.where, "the object at " + named + " has no component of the field's type");
}

void DocumentBuilder::Finish() {
    // Taking the queue out first means a second Finish handles only references met since this one.
    // The JSON they point to must still be alive here.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (const auto& ref : pending) Resolve(ref);
}

}  // namespace engine
