/*
 * Compares a template instance placed by a scene with a clone changed by hand, and checks the
 * messages for faulty placements. TreeWriter turns an object tree into JSON in which a reference
 * is a path, so two separate trees can be equal although their pointers differ. The first test
 * builds the expected tree from a plain clone, drops the one child that the scene added, and
 * compares the rest. The second holds the whole error list to an exact order and then checks that
 * the usable parts still loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/FieldJson.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Template.h"
#include "support/engine/ContentFixture.h"
#include "support/engine/ContentTypes.h"

using contenttest::Probe;
using engine::GameObject;
using engine::Json;

namespace {

// An object tree as JSON, with references written as paths of names from the tree's root,
// so that two builds of the same template compare equal.
class TreeWriter final : public engine::FieldWriter {
public:
    explicit TreeWriter(const GameObject* root) : m_Root(root) {}

    // Recurses through the children in their order, so the order of children and components counts
    // in a comparison.
    Json Describe(GameObject* go) {
        Json node = Json::object();
        node["name"] = go->Name();
        node["active"] = go->ActiveSelf();
        node["layer"] = go->Layer();
        node["tag"] = go->Tag();
        engine::Transform* t = go->GetTransform();
        node["position"] = WriteValue(engine::FieldTypeOf<engine::Vector3>(), &t->LocalPosition());
        node["scale"] = WriteValue(engine::FieldTypeOf<engine::Vector3>(), &t->LocalScale());
        engine::Quaternion q = t->LocalRotation();
        node["rotation"] = Json::array({q.x, q.y, q.z, q.w});
        Json components = Json::array();
        for (int32_t i = 0; i < go->ComponentCount(); ++i) {
            engine::Component* c = go->ComponentAt(i);
            // The transform's values are already written above, and its place in the tree shows in
            // the nesting.
            if (c == t) continue;
            engine::FieldCollector fields;
            c->Fields(fields);
            // The text of a typeid name differs between compilers, which does not matter here
            // because both trees are described in the same run.
            components.push_back({{"type", typeid(*c).name()}, {"fields", WriteObject(fields)}});
        }
        node["components"] = std::move(components);
        Json children = Json::array();
        for (engine::Transform* child : t->Children()) children.push_back(Describe(child->GetGameObject()));
        node["children"] = std::move(children);
        return node;
    }

protected:
    // Null becomes JSON null, an object its path, and a component the path of its object with #
    // and its type name added. Whatever is not a GameObject is treated as a component.
    Json WriteObjectRef(const engine::Object* object) override {
        if (!object) return nullptr;
        auto* go = dynamic_cast<const GameObject*>(object);
        std::string suffix;
        if (!go) {
            auto* c = const_cast<engine::Component*>(dynamic_cast<const engine::Component*>(object));
            go = c->GetGameObject();
            suffix = std::string("#") + typeid(*c).name();
        }
        std::string path = go->Name();
        // Builds the path from the object upwards. For the cockpit below Ship it starts as
        // Cockpit, becomes Ship/Cockpit, and the loop stops at m_Root. A walk that first reaches
        // an object without a parent has left the tree, and the result is marked with outside:.
        // For the root itself the loop does not run.
        for (const GameObject* at = go; at != m_Root; at = at->ParentObject()) {
            if (!at->ParentObject()) return "outside:" + path + suffix;
            path = at->ParentObject()->Name() + "/" + path;
        }
        return path + suffix;
    }

private:
    const GameObject* m_Root;
};

Json Describe(GameObject* root) { return TreeWriter(root).Describe(root); }

class TemplateInstances : public enginetest::ContentTest {
protected:
    static GameObject* Object(const std::string& _Name) {
        // The placed Ship is inactive once its overrides are applied and must be found all the
        // same. Children with the same name are passed over.
        for (GameObject* go : engine::Object::FindObjectsOfType<GameObject>(true))
            if (go->Name() == _Name && !go->ParentObject()) return go;
        return nullptr;
    }
};

TEST_F(TemplateInstances, APlacedTemplateIsTheTemplateWithItsOverridesApplied) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Placed"));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    // Looked up before the clone is made, because from then on two root objects are called Ship.
    GameObject* placed = Object("Ship");
    ASSERT_NE(placed, nullptr);

    // What the scene asked for, done by hand on a plain clone.
    GameObject* clone = engine::Instantiate(engine::Resources::Load<engine::Template>("Templates/Ship"));
    ASSERT_NE(clone, nullptr);
    clone->GetTransform()->SetLocalPosition({7, 0, 0});
    auto* cockpit = clone->ChildObjectAt(0)->GetComponent<Probe>();
    cockpit->m_Count = 9;
    cockpit->m_Label = "placed";
    clone->SetActive(false);

    Json actual = Describe(placed);
    ASSERT_EQ(actual["children"].size(), 2u);
    EXPECT_EQ(actual["children"][1]["name"], "Extra");  // the scene's own child, after the template's
    // The clone has just the template's own child, so Extra has to go before the two trees can
    // match.
    actual["children"].erase(1);
    EXPECT_EQ(actual, Describe(clone));

    // The scene's objects reach into the instance by path; the instance's own references
    // point inside it.
    GameObject* placedCockpit = placed->ChildObjectAt(0);
    EXPECT_EQ(placed->ChildObjectAt(1)->GetComponent<Probe>()->m_Buddy.Get(), placedCockpit->GetComponent<Probe>());
    auto* watcher = Object("Watcher")->GetComponent<Probe>();
    EXPECT_EQ(watcher->m_Target.Get(), placedCockpit->GetTransform());
    EXPECT_EQ(watcher->m_Buddy.Get(), placed->GetComponent<Probe>());
    EXPECT_EQ(placed->GetComponent<Probe>()->m_Buddy.Get(), placedCockpit->GetComponent<Probe>());
    // The template itself is untouched by the overrides.
    GameObject* fresh = engine::Instantiate(engine::Resources::Load<engine::Template>("Templates/Ship"));
    EXPECT_EQ(fresh->ChildObjectAt(0)->GetComponent<Probe>()->m_Count, 0);
    EXPECT_TRUE(fresh->ActiveSelf());
}

TEST_F(TemplateInstances, BadPlacementsAreReportedAndTheRestLoads) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("BadPlacements"));
    const std::string scene = "Content error in Scenes/BadPlacements.json: ";
    // Errors in override values carry the template in their prefix, and name the object and field
    // instead of the override's number.
    const std::string inShip = "Content error in Scenes/BadPlacements.json, template \"Templates/Ship\": ";
    const std::string ship = "template instance \"Templates/Ship\"";
    std::vector<std::string> expected = {
        scene + "template instance \"Templates/Nowhere\": no template at \"Templates/Nowhere\"",
        scene + "template instance: \"template\" should be a resource path, got a number (5)",
        "Content error in Scenes/BadPlacements.json, template \"Broken/Loop\": template instance \"Broken/Loop\" "
        "under object \"Loop/Inner\": the template places itself",
        scene + ship + ": unknown key \"name\"",
        scene + ship + ", override 0: the template has no object at \"Ship/Wing\"",
        scene + ship + ", override 1: the object \"Ship/Cockpit\" has no \"Keeper\" component",
        scene + ship + ", override 3: needs an \"object\" path of names",
        inShip + "object \"Ship/Cockpit\", component \"Probe\", field \"m_Count\": expected a whole number, got a "
                 "text (\"many\")",
        inShip + "object \"Ship/Cockpit\", component \"Probe\", field \"m_Nope\": no such field",
    };
    EXPECT_EQ(Errors(), expected);

    GameObject* loop = Object("Loop");
    ASSERT_NE(loop, nullptr);
    // The inner placement that would repeat the template is left out, so the nesting ends at
    // Loop/Inner.
    EXPECT_EQ(loop->ChildObjectAt(0)->ChildObjectCount(), 0);
    GameObject* placed = Object("Ship");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetComponent<Probe>()->m_Count, 4);  // the good override still applies
    EXPECT_EQ(Object("After")->GetComponent<Probe>()->m_Buddy.Get(), placed->ChildObjectAt(0)->GetComponent<Probe>());
}

}  // namespace
