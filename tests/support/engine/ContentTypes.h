#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/AudioClip.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "engine/LayerMask.h"
#include "engine/Quaternion.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector2Int.h"
#include "engine/Vector3.h"

// Component and data-asset types the content fixtures of the engine tests name.
namespace contenttest {

enum class Mood { Calm = 0, Alert = 1, Angry = 5 };
OUTPOST_ENUM_NAMES(Mood, Calm, Alert, Angry)
enum class Numbered : uint8_t { A, B, C };  // no names: by number only

// Every lifecycle call of the probes, "<object>.<call>", shared by the tests.
std::vector<std::string>& Events();

struct Row {
    std::string key;
    int32_t amount = 0;
    engine::Ref<engine::AudioClip> clip;
    void Fields(engine::FieldVisitor& v) {
        v.Field("key", key);
        v.Field("amount", amount);
        v.Field("clip", clip);
    }
};

class IPingable {
public:
    virtual ~IPingable() = default;
    virtual std::string Ping() const = 0;
};

class TestLevelData : public engine::DataAsset {
public:
    int32_t m_Goals = 0;
    std::string m_Path;
    engine::Ref<engine::Sprite> m_Icon;
    engine::Ref<TestLevelData> m_Next;
    std::vector<Row> m_Rows;
    int32_t m_Enabled = 0;  // not a field: OnEnable calls

    void Fields(engine::FieldVisitor& v) override {
        v.Field("m_Goals", m_Goals);
        v.Field("m_Path", m_Path);
        v.Field("m_Icon", m_Icon);
        v.Field("m_Next", m_Next);
        v.Field("m_Rows", m_Rows);
    }
    void OnEnable() override { ++m_Enabled; }
};

class OtherData : public engine::DataAsset {};

class Probe : public engine::Behaviour {
public:
    bool m_Flag = false;
    int32_t m_Count = 0;
    uint8_t m_Small = 0;
    int64_t m_Big = 0;
    float m_Speed = 1.0f;
    double m_Precise = 0.0;
    std::string m_Label = "default";
    Mood m_Mood = Mood::Calm;
    Numbered m_Numbered = Numbered::A;
    engine::Vector3 m_Offset;
    engine::Vector2 m_Size;
    engine::Vector2Int m_Cell;
    engine::Quaternion m_Turn;
    engine::Color m_Tint = engine::Color(1, 1, 1, 1);
    engine::Rect m_Area;
    engine::AnimationCurve m_Curve;
    engine::LayerMask m_Mask;
    std::vector<int32_t> m_Numbers;
    std::vector<Row> m_Rows;
    std::optional<Row> m_Extra;
    engine::Ref<engine::Transform> m_Target;
    engine::Ref<Probe> m_Buddy;
    engine::Ref<engine::GameObject> m_Object;
    std::vector<engine::Ref<Probe>> m_Team;
    engine::Ref<IPingable> m_Pingable;
    engine::Ref<TestLevelData> m_Level;
    std::vector<engine::Ref<TestLevelData>> m_Levels;
    engine::TemplateRef<Probe> m_Prefab;
    engine::Ref<engine::Sprite> m_Icon;

    // What Awake saw of the references (they must be resolved before any Awake).
    std::string m_BuddyAtAwake;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

class Pinger : public engine::Behaviour, public IPingable {
public:
    std::string m_Reply = "pong";
    void Fields(engine::FieldVisitor& v) override { v.Field("m_Reply", m_Reply); }
    std::string Ping() const override { return m_Reply; }
};

// Keeps itself across scene loads when m_Persist is set; counts its frames.
class Keeper : public engine::Behaviour {
public:
    bool m_Persist = true;
    int32_t m_Frames = 0;
    static inline int32_t s_Created = 0;  // static state survives scene loads
    void Fields(engine::FieldVisitor& v) override { v.Field("m_Persist", m_Persist); }
    void Awake() override;
    void Update() override { ++m_Frames; }
    void OnDestroy() override;
};

}  // namespace contenttest
