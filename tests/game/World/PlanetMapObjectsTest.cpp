/*
 * Drives the planets, labels, links and ships of the planet map with frames of fixed length and
 * reads back their transforms, materials and active flags. The objects are built in code with
 * linear curves and round sizes, so expected values can be worked out by hand. An animation takes
 * its first step inside the call that starts it, using the length of the frame before. That is why
 * several tests run one frame before the call, and why a check straight after it already sees a
 * quarter second of progress.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/ObjectRegistry.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/UI/Text.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/ParticleSystem.h"
#include "framework/CustomPackages/LineRendererPlus.h"
#include "gameplay/world/Meta/MetaPlanet.h"
#include "gameplay/world/Meta/MetaPlanetInfos.h"
#include "gameplay/world/Meta/MetaPlanetLink.h"
#include "gameplay/world/Meta/MetaSpaceShip.h"
#include "support/engine/EngineFixture.h"

namespace {

using engine::Color;
using engine::Vector3;

// Frames of a quarter second, exact in binary.
constexpr double c_Frame = 0.25;

void ExpectNear(const Vector3& _Actual, const Vector3& _Expected, float _Tolerance = 1e-4f) {
    EXPECT_NEAR(_Actual.x, _Expected.x, _Tolerance);
    EXPECT_NEAR(_Actual.y, _Expected.y, _Tolerance);
    EXPECT_NEAR(_Actual.z, _Expected.z, _Tolerance);
}

class PlanetMapObjectsTest : public enginetest::EngineTest {
protected:
    // A planet with a body and `_Props` decorations; prop k's forms are "Off<k>" and "On<k>",
    // of scale 2, the inactive one shown. `_WithInactive` false leaves out every inactive form.
    MetaPlanet* MakePlanet(int32_t _Props, bool _WithInactive = true) {
        // The batch is opened before the first object and closes on return, so the renderer,
        // textures, curve and props are assigned while it is still open.
        engine::AwakeBatch batch;
        engine::GameObject* go = engine::GameObject::Create("Planet");
        auto* planet = go->AddComponent<MetaPlanet>();
        engine::GameObject* body = engine::GameObject::Create("Body", go->GetTransform());
        planet->m_PlanetRenderer = body->AddComponent<engine::MeshRenderer>();
        planet->m_InactiveTexture = Record<engine::Texture>("Off");
        planet->m_ActiveTexture = Record<engine::Texture>("On");
        planet->m_InactiveColor = Color(0.2f, 0.2f, 0.2f, 1.0f);
        planet->m_ActiveColor = Color(1.0f, 0.8f, 0.6f, 1.0f);
        planet->m_PropActivationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        for (int32_t k = 0; k < _Props; ++k) {
            MetaPlanet::MetaProp prop;
            if (_WithInactive) prop.m_InactiveProp = Form("Off" + std::to_string(k), go, true);
            prop.m_ActiveProp = Form("On" + std::to_string(k), go, false);
            planet->m_Props.push_back(prop);
        }
        return planet;
    }
    static engine::Transform* Form(const std::string& _Name, engine::GameObject* _Parent, bool _Shown) {
        engine::GameObject* go = engine::GameObject::Create(_Name, _Parent->GetTransform());
        // A scale other than 1 lets the tests tell a form that got its own size back from one that
        // was merely set to unit scale.
        go->GetTransform()->SetLocalScale(Vector3(2, 2, 2));
        go->SetActive(_Shown);
        return go->GetTransform();
    }
    template <class T>
    T* Record(const std::string& _Name) {
        // m_Records owns the object and the caller gets a bare pointer, valid until the fixture is
        // destroyed. Growing the vector moves only the owning pointers, so pointers handed out
        // earlier stay valid.
        m_Records.push_back(std::make_unique<T>());
        m_Records.back()->SetName(_Name);
        return static_cast<T*>(m_Records.back().get());
    }
    static engine::Material* Mat(MetaPlanet* _Planet) { return _Planet->m_PlanetRenderer->GetMaterial(); }
    // Spells out which forms are active, in prop order and with the inactive form first. Two props
    // at rest in the active look give "on on "; a prop showing both forms gives "off on ". An
    // absent form adds nothing, and expected strings need the trailing space.
    static std::string Shown(MetaPlanet* _Planet) {
        std::string out;
        for (const MetaPlanet::MetaProp& prop : _Planet->m_Props) {
            if (prop.m_InactiveProp && prop.m_InactiveProp->GetGameObject()->ActiveSelf()) out += "off ";
            if (prop.m_ActiveProp && prop.m_ActiveProp->GetGameObject()->ActiveSelf()) out += "on ";
        }
        return out;
    }
    void Frames(int32_t _Count) {
        for (int32_t k = 0; k < _Count; ++k) Rt().Step(c_Frame);
    }

    std::vector<std::unique_ptr<engine::Object>> m_Records;
};

TEST_F(PlanetMapObjectsTest, AnImmediateLookSetsTexturesColourBlendAndPropFormsAtOnce) {
    MetaPlanet* planet = MakePlanet(2);
    planet->SetActive(true, true);
    EXPECT_EQ(Mat(planet)->GetTexture("_InactiveTex"), planet->m_InactiveTexture.Get());
    EXPECT_EQ(Mat(planet)->GetTexture("_ActiveTex"), planet->m_ActiveTexture.Get());
    EXPECT_EQ(Mat(planet)->GetFloat("_TexLerp"), 1.0f);
    EXPECT_EQ(Mat(planet)->GetMainColor(), planet->m_ActiveColor);
    EXPECT_EQ(Shown(planet), "on on ");
    EXPECT_FALSE(planet->IsActivating());

    // Leaving the reached look is always immediate, even when asked to animate.
    planet->SetActive(false, false);
    EXPECT_FALSE(planet->IsActivating());
    EXPECT_EQ(Mat(planet)->GetFloat("_TexLerp"), 0.0f);
    EXPECT_EQ(Mat(planet)->GetMainColor(), planet->m_InactiveColor);
    EXPECT_EQ(Shown(planet), "off off ");

    // A planet without decorations still takes its look.
    MetaPlanet* bare = MakePlanet(0);
    bare->SetActive(true, true);
    EXPECT_EQ(Mat(bare)->GetFloat("_TexLerp"), 1.0f);
    EXPECT_EQ(Mat(bare)->GetMainColor(), bare->m_ActiveColor);
}

// Four swaps share the two second activation, so they start 2.0 / 4 = 0.5 s apart, at 0, 0.5, 1
// and 1.5. With quarter second frames each count holds for two samples.
TEST_F(PlanetMapObjectsTest, FourPropsOverTwoSecondsStartTheirSwapsHalfASecondApart) {
    MetaPlanet* planet = MakePlanet(4);
    planet->m_ActivationDuration = 2.0f;
    planet->m_PropActivationDuration = 0.25f;
    // Sets a known starting look without animation, so that the next call is a real change.
    planet->SetActive(false, true);
    planet->SetActive(true, false);
    // Prop 0's swap starts with the call; the active form of a prop shows when its swap starts.
    std::vector<int32_t> started;
    auto count = [&] {
        int32_t n = 0;
        for (const MetaPlanet::MetaProp& prop : planet->m_Props) n += prop.m_ActiveProp->GetGameObject()->ActiveSelf();
        return n;
    };
    started.push_back(count());
    for (int32_t k = 0; k < 7; ++k) {
        Frames(1);
        started.push_back(count());
    }
    //                              t = 0  .25  .5  .75  1  1.25  1.5  1.75
    EXPECT_EQ(started, (std::vector<int32_t>{1, 1, 2, 2, 3, 3, 4, 4}));
    // Time goes from 1.75 to 2.75 s, past the last swap, which starts at 1.5 and lasts 0.25, and
    // past the end of the activation at 2.
    Frames(4);
    EXPECT_EQ(Shown(planet), "on on on on ");
    for (const MetaPlanet::MetaProp& prop : planet->m_Props) {
        ExpectNear(prop.m_ActiveProp->LocalScale(), Vector3(2, 2, 2));
        // The inactive form shrank towards 1% before it was hidden.
        EXPECT_LT(prop.m_InactiveProp->LocalScale().x, 0.05f);
    }
    EXPECT_FALSE(planet->IsActivating());
}

// With 0.25 s frames and a 0.3 s duration, progress is 0.25 / 0.3 = 0.833 on the call and 0.5 /
// 0.3 = 1.667 one frame later. The blend takes that number as it is, while the colour stops at the
// active colour.
TEST_F(PlanetMapObjectsTest, TheTextureBlendRunsPastOneUnclampedWhileTheColourEndsOnTheActiveOne) {
    MetaPlanet* planet = MakePlanet(0);
    planet->m_ActivationDuration = 0.3f;
    planet->SetActive(false, true);
    Frames(1);  // a frame of known length before the call
    planet->SetActive(true, false);
    const float first = 0.25f / 0.3f;
    EXPECT_NEAR(Mat(planet)->GetFloat("_TexLerp"), first, 1e-5f);
    const Color mid = Color::Lerp(planet->m_InactiveColor, planet->m_ActiveColor, first);
    EXPECT_NEAR(Mat(planet)->GetMainColor().r, mid.r, 1e-5f);
    Frames(1);
    EXPECT_NEAR(Mat(planet)->GetFloat("_TexLerp"), 2.0f * first, 1e-5f);
    EXPECT_EQ(Mat(planet)->GetMainColor(), planet->m_ActiveColor);
    // The activation ends here, and the blend stays at 1.667; it is not brought back to 1.
    Frames(1);
    EXPECT_FALSE(planet->IsActivating());
    EXPECT_NEAR(Mat(planet)->GetFloat("_TexLerp"), 2.0f * first, 1e-5f);
    EXPECT_EQ(Mat(planet)->GetMainColor(), planet->m_ActiveColor);
}

TEST_F(PlanetMapObjectsTest, APropWithOnlyAnActiveFormGrowsFromOnePercent) {
    MetaPlanet* planet = MakePlanet(1, false);
    planet->m_ActivationDuration = 1.0f;
    planet->m_PropActivationDuration = 1.0f;
    planet->SetActive(false, true);
    Frames(1);
    planet->SetActive(true, false);
    engine::Transform* form = planet->m_Props[0].m_ActiveProp.Get();
    EXPECT_TRUE(form->GetGameObject()->ActiveSelf());
    // Size runs from 1% to 100% of the form's own scale. At 0.25 the factor is 0.01 + 0.99 * 0.25
    // = 0.2575, which turns 2 into 0.515; at 0.75 it is 0.7525, which gives 1.505.
    ExpectNear(form->LocalScale(), Vector3(2, 2, 2) * (0.01f + 0.99f * 0.25f));
    Frames(2);
    ExpectNear(form->LocalScale(), Vector3(2, 2, 2) * (0.01f + 0.99f * 0.75f));
    Frames(2);
    ExpectNear(form->LocalScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(planet->IsActivating());
}

TEST_F(PlanetMapObjectsTest, AnImmediateLookStopsARunningActivationAndGivesPropsBackTheirSize) {
    MetaPlanet* planet = MakePlanet(2);
    planet->m_ActivationDuration = 2.0f;
    planet->m_PropActivationDuration = 2.0f;
    planet->SetActive(true, false);
    // Two frames leave prop 0's two second swap unfinished, so its forms are away from full size
    // when the stop comes.
    Frames(2);
    planet->SetActive(false, true);
    EXPECT_FALSE(planet->IsActivating());
    EXPECT_EQ(Shown(planet), "off off ");
    ExpectNear(planet->m_Props[0].m_InactiveProp->LocalScale(), Vector3(2, 2, 2));
    ExpectNear(planet->m_Props[0].m_ActiveProp->LocalScale(), Vector3(2, 2, 2));
    // Two seconds is the full length of the activation. Had it kept running, it would have raised
    // the blend above 0 in these frames.
    Frames(8);
    EXPECT_EQ(Mat(planet)->GetFloat("_TexLerp"), 0.0f);
}

TEST_F(PlanetMapObjectsTest, ThePulseScalesByItsCurveAndStartsOverWithoutEnd) {
    MetaPlanet* planet = MakePlanet(0);
    planet->GetTransform()->SetLocalScale(Vector3(2, 2, 2));
    planet->m_PulseDuration = 1.0f;
    planet->m_PulseScaleFactor = 1.5f;
    planet->m_PulseCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);  // held to 1 from t = 0.5
    Frames(1);
    planet->PlayPulse();
    // The factor goes from 1 to 1.5 by the curve's value, held to at most 1. At t = 0.25 the curve
    // gives 0.5, so the scale is 2 * 1.25 = 2.5; at t = 0.5 it gives 1, so the scale is 2 * 1.5 =
    // 3.
    ExpectNear(planet->GetTransform()->LocalScale(), Vector3(2, 2, 2) * 1.25f);
    Frames(1);
    ExpectNear(planet->GetTransform()->LocalScale(), Vector3(2, 2, 2) * 1.5f);
    Frames(2);  // t reaches 1, then starts over
    Frames(1);
    ExpectNear(planet->GetTransform()->LocalScale(), Vector3(2, 2, 2) * 1.25f);
    planet->PlayPulse();  // already pulsing: the remembered scale stays the first one
    // Ten seconds, or ten rounds of the pulse. If the second call had taken the current 2.5 as its
    // base, the peak would reach 2.5 * 1.5 = 3.75 and break the limit of 3.
    Frames(40);
    EXPECT_TRUE(planet->IsPulsing());
    EXPECT_LE(planet->GetTransform()->LocalScale().x, 3.0f + 1e-4f);
}

TEST_F(PlanetMapObjectsTest, TheLabelReadsIndexDotNameAndFacesTheCamera) {
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    camera->GetTransform()->SetPosition(Vector3(0, 40, -20));
    engine::GameObject* go = engine::GameObject::Create("Label");
    auto* label = go->AddComponent<MetaPlanetInfos>();
    label->m_PlanetNameText = engine::GameObject::Create("Name", go->GetTransform())->AddComponent<engine::UI::Text>();
    label->m_TargetTr = camera->GetTransform();
    label->SetName(3, "X");
    EXPECT_EQ(label->m_PlanetNameText->GetText(), "3.X");

    go->GetTransform()->SetPosition(Vector3(0, 0, 20));
    Rt().Step(0.02);
    // From label to camera is (0, 40, -40), about (0, 0.707, -0.707) when normalised. The expected
    // forward, (0, 0.707, 0.707), is at a right angle to it, so it is the label's up axis that
    // points at the camera, while its right axis stays on world x.
    const Vector3 d = (Vector3(0, 40, -20) - Vector3(0, 0, 20)).Normalized();
    ExpectNear(go->GetTransform()->Forward(), Vector3(0, -d.z, d.y).Normalized());
    ExpectNear(go->GetTransform()->Right(), Vector3(1, 0, 0));
}

TEST_F(PlanetMapObjectsTest, ALinkDrawsItsRibbonInItsOwnSpaceAndShowsTravelledOnesOpaqueWithTheirEffect) {
    struct Case {
        bool active;
        float opacity;
    };
    for (const Case& c : {Case{true, 1.0f}, Case{false, 0.2f}}) {
        const Vector3 from(-4, 0, 12);
        const Vector3 to(4, 0, 24);
        engine::GameObject* go = engine::GameObject::Create("Link");
        go->GetTransform()->SetPosition(from);
        auto* ribbon = go->AddComponent<CustomPackages::LineRendererPlus>();
        ribbon->m_Thickness = 0.25f;
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        // An alpha of 0.7 matches neither expected opacity, so both cases show that Init writes
        // it, while green at 0.9 must come through unchanged.
        renderer->GetMaterial()->SetMainColor(Color(0.5f, 0.9f, 1.0f, 0.7f));
        auto* link = go->AddComponent<MetaPlanetLink>();
        link->m_LinkRenderer = ribbon;
        link->m_LinkMeshRenderer = renderer;
        engine::GameObject* effect = engine::GameObject::Create("Effect", go->GetTransform());
        link->m_LinkEffect = effect->AddComponent<engine::ParticleSystem>();
        // Starts in the opposite state, so the later check passes only if Init switches it.
        effect->SetActive(!c.active);

        link->Init(from, to, c.active);
        ASSERT_EQ(ribbon->m_Positions.size(), 2u);
        ExpectNear(ribbon->m_Positions[0], Vector3(0, 0, 0));
        // The object stands at `from` without being turned, so in its own space the ribbon runs
        // from the origin to to - from = (8, 0, 12).
        ExpectNear(ribbon->m_Positions[1], to - from);
        ASSERT_NE(ribbon->GetMesh(), nullptr);
        EXPECT_EQ(ribbon->GetMesh()->VertexCount(), 4);
        const Color color = renderer->GetMaterial()->GetMainColor();
        EXPECT_FLOAT_EQ(color.a, c.opacity);
        EXPECT_FLOAT_EQ(color.g, 0.9f);
        EXPECT_EQ(effect->ActiveSelf(), c.active);
        ExpectNear(effect->GetTransform()->Position(), from);
        ExpectNear(effect->GetTransform()->Forward(), (to - from).Normalized());
    }
}

class MetaSpaceShipTest : public PlanetMapObjectsTest {
protected:
    MetaSpaceShip* MakeShip() {
        engine::GameObject* go = engine::GameObject::Create("Ship");
        go->GetTransform()->SetLocalScale(Vector3(2, 2, 2));
        auto* ship = go->AddComponent<MetaSpaceShip>();
        ship->m_Duration = 1.0f;
        ship->m_MoveCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        ship->m_RotationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        ship->m_ScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        ship->m_LandingFX = m_Fx.get();
        return ship;
    }
    void SetUp() override {
        // A name is all the template needs, since the tests look for its instance by that name.
        // The fixture owns it and MakeShip hands out a bare pointer, so it has to exist before a
        // ship is made.
        m_Fx = std::make_unique<engine::Template>(
            "Tests/LandingFX", std::make_shared<const nlohmann::ordered_json>(
                                   nlohmann::ordered_json::parse(R"({"name": "LandingFX"})")));
    }
    std::unique_ptr<engine::Template> m_Fx;
};

TEST_F(MetaSpaceShipTest, TheShipGrowsFliesAndTurnsThenLandsTellsItsCallerLeavesItsEffectAndGoes) {
    MetaPlanet* target = MakePlanet(0);
    MetaSpaceShip* ship = MakeShip();
    // The ship is gone by the end of the test, so its survival is read through this Ref and not
    // through the bare pointer.
    engine::Ref<MetaSpaceShip> alive(ship);
    const Vector3 from(0, 0, 0);
    const Vector3 to(0, 0, 8);
    const Vector3 fromDir(1, 0, 0);
    const Vector3 toDir(0, 0, 1);
    std::vector<std::string> events;
    Frames(1);
    // The callback runs in a later frame and uses the test's locals by reference, which works
    // because the test body steps those frames itself. Its checks fix the landing order: the
    // callback comes first, then the effect and the target's pulse.
    ship->Play(target, from, to, fromDir, toDir, [&] {
        // Already on the planet, at 1%, before the landing effect exists.
        events.push_back("ended");
        ExpectNear(ship->GetTransform()->Position(), to);
        ExpectNear(ship->GetTransform()->LocalScale(), Vector3(0.02f, 0.02f, 0.02f));
        EXPECT_EQ(engine::GameObject::Find("LandingFX"), nullptr);
        EXPECT_FALSE(target->IsPulsing());
    });
    // The first step has already shrunk the ship to 0.515, so the full size must have been stored
    // before it.
    EXPECT_EQ(ship->m_StartScale, Vector3(2, 2, 2));
    // The first step runs with the call: a quarter of the way.
    ExpectNear(ship->GetTransform()->Position(), Vector3(0, 0, 2));
    ExpectNear(ship->GetTransform()->LocalScale(), Vector3(2, 2, 2) * (0.01f + 0.99f * 0.25f));
    ExpectNear(ship->GetTransform()->Forward(), Vector3::LerpUnclamped(fromDir, toDir, 0.25f).Normalized());
    Frames(1);
    ExpectNear(ship->GetTransform()->Position(), Vector3(0, 0, 4));
    EXPECT_TRUE(events.empty());
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"ended"}));
    EXPECT_FALSE(alive);
    EXPECT_TRUE(target->IsPulsing());
    engine::GameObject* fx = engine::GameObject::Find("LandingFX");
    ASSERT_NE(fx, nullptr);
    ExpectNear(fx->GetTransform()->Position(), to);
}

TEST_F(MetaSpaceShipTest, ACallerThatDestroysTheShipLeavesNoEffectBehind) {
    MetaPlanet* target = MakePlanet(0);
    MetaSpaceShip* ship = MakeShip();
    ship->Play(target, Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(0, 0, 1),
               [ship] { engine::Object::Destroy(ship->GetGameObject()); });
    // Six frames are 1.5 s, beyond the one second flight. Once the callback has destroyed the
    // ship, neither the effect nor the pulse that would follow it takes place.
    Frames(6);
    EXPECT_EQ(engine::GameObject::Find("LandingFX"), nullptr);
    EXPECT_FALSE(target->IsPulsing());
}

}  // namespace
