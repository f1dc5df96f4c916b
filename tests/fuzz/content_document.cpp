// Feeds arbitrary bytes to the content readers: a scene/template object node built into
// live objects, and the JSON utility filling a model with every field kind. Problems may
// be reported; nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Debug.h"
#include "engine/DocumentBuilder.h"
#include "engine/JsonUtility.h"
#include "engine/LayerMask.h"
#include "engine/ObjectRegistry.h"
#include "engine/Quaternion.h"
#include "engine/Rect.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/TypeRegistration.h"
#include "engine/Vector3.h"

namespace {

enum class Kind { One, Two };
OUTPOST_ENUM_NAMES(Kind, One, Two)

struct Row {
    // Pairs a narrow signed integer with a wide unsigned one, so a number such as 300 or -1 fits
    // one field but not the other, and puts a container inside an optional so that absent and
    // empty are separate cases.
    std::string key;
    int8_t small = 0;
    uint64_t big = 0;
    std::optional<std::vector<float>> values;
    void Fields(engine::FieldVisitor& v) {
        v.Field("key", key);
        v.Field("small", small);
        v.Field("big", big);
        v.Field("values", values);
    }
};

// Nests Row both in a list and in an optional, so a single input can reach the reader's handling
// of objects inside arrays and of objects that may be missing.
struct Model {
    bool flag = false;
    int32_t count = 0;
    double precise = 0;
    Kind kind = Kind::One;
    engine::Vector3 offset;
    engine::Quaternion turn;
    engine::Color tint;
    engine::Rect area;
    engine::AnimationCurve curve;
    engine::LayerMask mask;
    std::vector<Row> rows;
    std::optional<Row> extra;
    void Fields(engine::FieldVisitor& v) {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("precise", precise);
        v.Field("kind", kind);
        v.Field("offset", offset);
        v.Field("turn", turn);
        v.Field("tint", tint);
        v.Field("area", area);
        v.Field("curve", curve);
        v.Field("mask", mask);
        v.Field("rows", rows);
        v.Field("extra", extra);
    }
};

// Gives documents a component type they can name. Its references point at an engine type and at
// its own type, so a node can also refer to itself or form a cycle with others.
class FuzzProbe : public engine::Behaviour {
public:
    Model m_Model;
    engine::Ref<engine::Transform> m_Target;
    std::vector<engine::Ref<FuzzProbe>> m_Team;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("m_Model", m_Model);
        v.Field("m_Target", m_Target);
        v.Field("m_Team", m_Team);
    }
};

// The initialiser runs once per process and registers FuzzProbe before the Runtime exists. The
// runtime is held by a plain pointer and never deleted, so all inputs share it.
engine::Runtime& TheRuntime() {
    static engine::Runtime* runtime = [] {
        engine::Debug::SetConsoleEnabled(false);
        engine::ComponentRegistry::Register<FuzzProbe>("FuzzProbe");
        return new engine::Runtime();
    }();
    return *runtime;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Runtime& runtime = TheRuntime();
    std::string text(reinterpret_cast<const char*>(data), size);
    // Only the utility's own error type is accepted here; an exception of another type leaves the
    // function and ends the run.
    try {
        Model model = engine::JsonUtility::FromJson<Model>(text);
        (void)engine::JsonUtility::ToJson(model, true);
    } catch (const engine::JsonUtilityError&) {
    }
    // With exceptions switched off, bad syntax comes back as a discarded value instead of a throw,
    // and the last argument lets comments through. Nothing has been built yet, so returning early
    // needs no cleanup.
    engine::Json doc = engine::Json::parse(text, nullptr, false, true);
    if (doc.is_discarded()) return 0;
    {
        // Declared before the builder, so it is destroyed after it: the batch closes only once
        // Build and Finish have completed.
        engine::AwakeBatch batch;
        engine::DocumentBuilder builder("fuzz");
        builder.Build(doc, nullptr);
        builder.Finish();
    }
    // The scene outlives this call, so what was built is destroyed and then freed here; otherwise
    // objects would pile up from one input to the next.
    for (engine::GameObject* root : runtime.ActiveScene()->GetRootGameObjects()) engine::Object::Destroy(root);
    runtime.Objects().FreeDestroyed();
    return 0;
}
