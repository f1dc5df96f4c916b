/*
 * Runs thirteen kinds of transformation through the same three checks and then looks closer at
 * those driven by a curve. A table row pairs a builder with the readings expected after creation,
 * after an immediate play, right after an animated play and after its end. The builder sets up a
 * small scene and returns the transformation with a function that turns what it changes into text,
 * so one test body serves the whole table. The CurveAnimations cases build their own objects to
 * check post transformations, overshoot, replay, stopping and a duration of zero. Time moves in
 * steps of c_Frame, on which the expected fractions depend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ObjectRegistry.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "game/World/LivingAreaFixture.h"
#include "gameplay/world/Transformation_AtlasAnim.h"
#include "gameplay/world/Transformation_BlendShape.h"
#include "gameplay/world/Transformation_Color.h"
#include "gameplay/world/Transformation_ColorCutoff.h"
#include "gameplay/world/Transformation_DisableObjects.h"
#include "gameplay/world/Transformation_EnableObjects.h"
#include "gameplay/world/Transformation_FakeShadow.h"
#include "gameplay/world/Transformation_PlayAnimState.h"
#include "gameplay/world/Transformation_PlayAnimTrigger.h"
#include "gameplay/world/Transformation_Scale.h"
#include "gameplay/world/Transformation_ShaderParameter.h"
#include "gameplay/world/Transformation_SwapMat.h"
#include "gameplay/world/Transformation_SwapModel.h"
#include "support/engine/EngineFixture.h"

namespace {

// Frames of 0.25 s: an animation of 1 s with a linear curve shows 0.25, 0.5, 0.75, 1 and
// ends on the fifth frame.
constexpr double c_Frame = 0.25;

// The %g format drops trailing zeros and keeps six significant digits, so 1.0f reads "1" and small
// rounding errors do not reach the compared text.
std::string F(float _Value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(_Value));
    return text;
}

// What a test builds: materials it owns, and the transformation with a reading of what it
// changes.
struct Built {
    Transformation* transfo = nullptr;
    // Evaluated at the time of the call through captured pointers, so one reading function serves
    // before, during and after a play. It must not be called once the scene's objects are gone.
    std::function<std::string()> read;
};
// Holds what a builder needs for one case. The root has to be set before Add is used, because new
// objects are placed under it.
struct Scene {
    engine::GameObject* root = nullptr;
    std::vector<std::unique_ptr<engine::Material>> materials;
    engine::Material* Mat(const std::string& _Name) {
        // The vector holds pointers, so materials handed out earlier keep their address when it
        // grows. A second call with the same name makes a second material.
        materials.push_back(std::make_unique<engine::Material>());
        materials.back()->SetName(_Name);
        return materials.back().get();
    }
    template <class T>
    T* Add(const std::string& _Name) {
        // Puts the component on a child of its own, apart from the root that carries the
        // transformation.
        return engine::GameObject::Create(_Name, root->GetTransform())->AddComponent<T>();
    }
};

// One row of the table. The four readings are text in the form given by the builder's read
// function, so a change of that form has to be made in the row as well.
struct KindCase {
    const char* name;
    std::function<Built(Scene&)> build;  // runs inside an awake batch
    std::string start;      // after creation
    std::string immediate;  // after Play(true)
    std::string first;      // right after Play(false)
    std::string end;        // once the animated play is over
    // False for the kinds that still animate on Play(false) when m_AlwaysImmediate is set. For
    // them the expected reading stays the one in first.
    bool honoursAlwaysImmediate;
};

Built AtlasAnim(Scene& _S) {
    auto* renderer = _S.Add<engine::MeshRenderer>("Screen");
    auto* t = _S.root->AddComponent<Transformation_AtlasAnim>();
    t->m_Renderer = renderer;
    // Four frames a quarter of the texture wide, at offsets 0, 0.25, 0.5 and 0.75. An animated
    // play begins by showing frame 0, hence "0" in the table, and both ways of playing end on the
    // last frame at 0.75.
    for (int k = 0; k < 4; ++k) t->m_Frames.push_back({{0.25f, 1.0f}, {0.25f * static_cast<float>(k), 0.0f}});
    t->m_Duration = 1.0f;
    return {t, [renderer] { return F(renderer->GetMaterial()->MainTextureOffset().x); }};
}

Built BlendShape(Scene& _S) {
    auto* smr = _S.Add<engine::SkinnedMeshRenderer>("Body");
    // Starting at 10 rather than 0 shows that the animation leaves from the weight found: the
    // first quarter is 10 + 0.25 * 80 = 30.
    smr->SetBlendShapeWeight(2, 10.0f);
    auto* t = _S.root->AddComponent<Transformation_BlendShape>();
    t->m_SMRenderers = {smr};
    t->m_BlendShapeIndex = 2;
    t->m_BlendShapeValue = 90.0f;
    return {t, [smr] { return F(smr->GetBlendShapeWeight(2)); }};
}

Built Color(Scene& _S) {
    auto* renderer = _S.Add<engine::MeshRenderer>("Hull");
    engine::Material* mat = _S.Mat("Hull");
    // From black to white the red channel equals the progress, so 0.25 in the table is a quarter
    // of the way.
    mat->SetColor("_BaseColor", engine::Color(0, 0, 0, 1));
    renderer->SetSharedMaterial(mat);
    auto* t = _S.root->AddComponent<Transformation_Color>();
    t->m_Renderers = {renderer};
    // The empty list at the end is m_FromColors, the starting colours, which playing fills in.
    t->m_ColorSets.push_back({"_BaseColor", engine::Color(1, 1, 1, 1), {}});
    return {t, [renderer] { return F(renderer->GetMaterial()->GetColor("_BaseColor").r); }};
}

// Sets no target, as this kind runs its cutoff from 0 to 1 by itself.
Built ColorCutoff(Scene& _S) {
    auto* renderer = _S.Add<engine::MeshRenderer>("Leaves");
    auto* t = _S.root->AddComponent<Transformation_ColorCutoff>();
    t->m_Renderers = {renderer};
    return {t, [renderer] { return F(renderer->GetMaterial()->GetFloat("_ColorCutoff")); }};
}

Built DisableObjects(Scene& _S) {
    engine::GameObject* rubble = engine::GameObject::Create("Rubble", _S.root->GetTransform());
    auto* t = _S.root->AddComponent<Transformation_DisableObjects>();
    t->m_Objects = {rubble};
    return {t, [rubble] { return std::string(rubble->ActiveSelf() ? "on" : "off"); }};
}

Built EnableObjects(Scene& _S) {
    engine::GameObject* lamp = engine::GameObject::Create("Lamp", _S.root->GetTransform());
    // Switched off first, or enabling it would change nothing that the reading could show.
    lamp->SetActive(false);
    auto* t = _S.root->AddComponent<Transformation_EnableObjects>();
    t->m_NewObjects = {lamp};
    return {t, [lamp] { return std::string(lamp->ActiveSelf() ? "on" : "off"); }};
}

// Reads the material's name along with its factor, because this kind changes both. An animated
// play goes from Ground to an instance of Fade, so the factor is driven on a copy and not on the
// shared material, and finishes on Soft. An immediate play goes straight to Soft.
Built FakeShadow(Scene& _S) {
    auto* renderer = _S.Add<engine::MeshRenderer>("Shadow");
    renderer->SetSharedMaterial(_S.Mat("Ground"));
    auto* t = _S.root->AddComponent<Transformation_FakeShadow>();
    t->m_Renderer = renderer;
    t->m_TransitionMat = _S.Mat("Fade");
    t->m_EndMat = _S.Mat("Soft");
    t->m_FromValue = 0.0f;
    t->m_ToValue = 1.0f;
    return {t, [renderer] {
                const engine::Material* m = renderer->SharedMaterial();
                return m->Name() + ":" + F(m->GetFloat("_CutoutFactor"));
            }};
}

// Gives state and speed, and the position only for a halted animator, as the position of a running
// one would depend on the frames gone by. "Open:0:1" is Open halted at its end, "Open:1" is Open
// running at normal speed, and ":1" is a running animator with no state name.
std::string AnimatorReading(const engine::Animator* _Animator) {
    engine::AnimatorStateInfo info = _Animator->GetCurrentAnimatorStateInfo(0);
    std::string out = info.name + ":" + F(_Animator->Speed());
    if (_Animator->Speed() == 0.0f) out += ":" + F(info.normalizedTime);  // frozen: where
    return out;
}

Built PlayAnimState(Scene& _S) {
    auto* animator = _S.Add<engine::Animator>("Door");
    auto* t = _S.root->AddComponent<Transformation_PlayAnimState>();
    t->m_Animators = {animator};
    t->m_StateName = "Open";
    return {t, [animator] { return AnimatorReading(animator); }};
}

// Counts both triggers as transition/end. An animated play sends the first and stays at "1/0" even
// after its time is over, while an immediate play sends just the second, "0/1".
Built PlayAnimTrigger(Scene& _S) {
    auto* animator = _S.Add<engine::Animator>("Crane");
    auto* t = _S.root->AddComponent<Transformation_PlayAnimTrigger>();
    t->m_Animators = {animator};
    t->m_TransitionTrigger = "Build";
    t->m_EndTrigger = "Built";
    return {t, [animator] {
                return F(static_cast<float>(animator->TriggerCount("Build"))) + "/" +
                       F(static_cast<float>(animator->TriggerCount("Built")));
            }};
}

Built Scale(Scene& _S) {
    engine::Transform* sprout = engine::GameObject::Create("Sprout", _S.root->GetTransform())->GetTransform();
    auto* t = _S.root->AddComponent<Transformation_Scale>();
    t->m_Transforms = {sprout};
    // The sprout starts at scale 1, so a quarter of the way to 3 is 1 + 0.25 * 2 = 1.5.
    t->m_ToScale = engine::Vector3(3, 3, 3);
    return {t, [sprout] { return F(sprout->LocalScale().x); }};
}

Built ShaderParameter(Scene& _S) {
    auto* renderer = _S.Add<engine::MeshRenderer>("Crystal");
    // Two materials, so that the reading also proves the other slot is left alone: its value stays
    // 0 in all four columns.
    renderer->SetSharedMaterials({_S.Mat("Rock"), _S.Mat("Glow")});
    auto* t = _S.root->AddComponent<Transformation_ShaderParameter>();
    t->m_Renderers = {renderer};
    t->m_MaterialIndex = 1;
    t->m_ParameterName = "_Glow";
    // The old value is there before a play, as the start reading "0/0.25" shows. An animated play
    // then jumps to 0.75 in its first frame without values in between.
    t->m_OldValue = 0.25f;
    t->m_NewValue = 0.75f;
    return {t, [renderer] {
                return F(renderer->SharedMaterials()[0]->GetFloat("_Glow")) + "/" +
                       F(renderer->SharedMaterials()[1]->GetFloat("_Glow"));
            }};
}

Built SwapMat(Scene& _S) {
    auto* renderer = _S.Add<engine::MeshRenderer>("Wall");
    renderer->SetSharedMaterials({_S.Mat("Rock"), _S.Mat("Dust")});
    auto* t = _S.root->AddComponent<Transformation_SwapMat>();
    t->m_Renderers = {renderer};
    // A null entry leaves the material of that slot as it is, so Rock stays while Dust becomes
    // Moss.
    t->m_NewMats = {nullptr, _S.Mat("Moss")};
    return {t, [renderer] {
                std::string out;
                for (const engine::Material* m : renderer->SharedMaterials()) out += (out.empty() ? "" : ",") + m->Name();
                return out;
            }};
}

// Both models are created active, yet the start reads "old" alone, so the transformation has
// hidden the new model on waking. After a play the two have changed places and the new model's
// animator is in the given state.
Built SwapModel(Scene& _S) {
    engine::GameObject* broken = engine::GameObject::Create("Broken", _S.root->GetTransform());
    engine::GameObject* fixed = engine::GameObject::Create("Fixed", _S.root->GetTransform());
    auto* animator = fixed->AddComponent<engine::Animator>();
    auto* t = _S.root->AddComponent<Transformation_SwapModel>();
    t->m_OldModel = broken;
    t->m_NewModel = fixed;
    t->m_NewModelAnims = {animator};
    t->m_NewModelStateName = "Idle";
    return {t, [broken, fixed, animator] {
                return std::string(broken->ActiveSelf() ? "old" : "") + (fixed->ActiveSelf() ? "new" : "") + " " +
                       AnimatorReading(animator);
            }};
}

// Test names and failure messages show the kind, not the bytes of the row.
void PrintTo(const KindCase& _Case, std::ostream* _Out) { *_Out << _Case.name; }

// The columns are name, builder, start, immediate, first, end and whether m_AlwaysImmediate is
// honoured. The table is a local static, built on first use, so it does not depend on the order in
// which globals are set up.
const std::vector<KindCase>& Kinds() {
    static const std::vector<KindCase> kinds{
        {"AtlasAnim", AtlasAnim, "0", "0.75", "0", "0.75", false},
        {"BlendShape", BlendShape, "10", "90", "30", "90", true},
        {"Color", Color, "0", "1", "0.25", "1", true},
        {"ColorCutoff", ColorCutoff, "0", "1", "0.25", "1", true},
        {"DisableObjects", DisableObjects, "on", "off", "off", "off", true},
        {"EnableObjects", EnableObjects, "off", "on", "on", "on", true},
        {"FakeShadow", FakeShadow, "Ground:0", "Soft:0", "Fade (Instance):0.25", "Soft:0", false},
        {"PlayAnimState", PlayAnimState, ":1", "Open:0:1", "Open:1", "Open:1", true},
        {"PlayAnimTrigger", PlayAnimTrigger, "0/0", "0/1", "1/0", "1/0", true},
        {"Scale", Scale, "1", "3", "1.5", "3", true},
        {"ShaderParameter", ShaderParameter, "0/0.25", "0/0.75", "0/0.75", "0/0.75", true},
        {"SwapMat", SwapMat, "Rock,Dust", "Rock,Moss", "Rock,Moss", "Rock,Moss", true},
        {"SwapModel", SwapModel, "old :1", "new Idle:0:1", "new Idle:1", "new Idle:1", true},
    };
    return kinds;
}

class TransformationKinds : public enginetest::EngineTest, public ::testing::WithParamInterface<KindCase> {
protected:
    // Sets m_AlwaysImmediate inside the batch together with the builder's fields. The component
    // wakes as this returns, so the caller's first reading already includes what waking changed.
    Built Make(bool _AlwaysImmediate) {
        engine::AwakeBatch batch;
        m_Scene.root = engine::GameObject::Create(GetParam().name);
        Built built = GetParam().build(m_Scene);
        built.transfo->m_AlwaysImmediate = _AlwaysImmediate;
        return built;
    }
    // Owns the materials of the case, so the raw pointers given to renderers stay good while the
    // test body runs.
    Scene m_Scene;
};

}  // namespace

TEST_P(TransformationKinds, ImmediatePlayShowsTheEndAtOnce) {
    // Gives the current frame a length of 0.25 seconds before anything plays. An animation takes
    // its first stretch from this frame, so without the step the first readings would not be a
    // quarter of the way.
    Rt().Step(c_Frame);
    Built built = Make(false);
    EXPECT_EQ(built.read(), GetParam().start);
    built.transfo->Play(true);
    EXPECT_EQ(built.read(), GetParam().immediate);
    // Six steps are 1.5 seconds, longer than an animation of one second. The reading must not
    // move, which shows that an immediate play leaves nothing running behind it.
    for (int k = 0; k < 6; ++k) Rt().Step(c_Frame);
    EXPECT_EQ(built.read(), GetParam().immediate);
}

TEST_P(TransformationKinds, AnimatedPlayStartsInItsFrameAndEndsOnTheTarget) {
    Rt().Step(c_Frame);
    Built built = Make(false);
    built.transfo->Play(false);
    // No step lies between the play and this reading, so the first stretch has to be shown within
    // the call to Play itself.
    EXPECT_EQ(built.read(), GetParam().first);
    for (int k = 0; k < 6; ++k) Rt().Step(c_Frame);
    EXPECT_EQ(built.read(), GetParam().end);
}

TEST_P(TransformationKinds, AlwaysImmediateAppliesToTheKindsThatHonourIt) {
    Rt().Step(c_Frame);
    Built built = Make(true);
    built.transfo->Play(false);
    // Kinds that honour the flag must show the immediate result although Play(false) was called.
    // The others must show the first reading of a normal animation.
    EXPECT_EQ(built.read(), GetParam().honoursAlwaysImmediate ? GetParam().immediate : GetParam().first);
}

// The lambda uses the kind as the test's suffix, so names in the table must be unique and made of
// letters, digits or underscores as GoogleTest requires. The prefix states the number of rows and
// goes out of date when a kind is added.
INSTANTIATE_TEST_SUITE_P(Thirteen, TransformationKinds, ::testing::ValuesIn(Kinds()),
                         [](const ::testing::TestParamInfo<KindCase>& _Info) { return std::string(_Info.param.name); });

namespace {

class CurveAnimations : public enginetest::EngineTest {
protected:
    // Puts the case in a frame of 0.25 seconds, so an animated play shows a quarter of its way at
    // once.
    void SetUp() override { Rt().Step(c_Frame); }
    // Handed by address to the counting transformations, which add a line such as "Post.Play(0)"
    // with the immediate flag as a number.
    std::vector<std::string> m_Log;
};

}  // namespace

TEST_F(CurveAnimations, ScaleDrivesEveryTransformFromItsOwnScaleAndPlaysThePostOnesOnceAtTheEnd) {
    auto* root = engine::GameObject::Create("Tree");
    std::vector<engine::Ref<engine::Transform>> parts;
    // The scales lie on both sides of the target of 3, so two parts grow and one shrinks. A shared
    // starting value would give the wrong path for at least two of them.
    for (float s : {1.0f, 2.0f, 5.0f}) {
        engine::Transform* part = engine::GameObject::Create("Part", root->GetTransform())->GetTransform();
        part->SetLocalScale(engine::Vector3(s, s, s));
        parts.emplace_back(part);
    }
    auto* post = engine::GameObject::Create("Post", root->GetTransform());
    post->AddComponent<livingarea::CountingTransformation>(&m_Log);
    Transformation_Scale* scale = nullptr;
    {
        engine::AwakeBatch batch;  // the post container is read when it wakes
        scale = root->AddComponent<Transformation_Scale>();
        scale->m_Transforms = parts;
        scale->m_ToScale = engine::Vector3(3, 3, 3);
        scale->m_HasPostTransfos = true;
        scale->m_PostTransfosContainer = post;
    }

    scale->Play(false);
    std::vector<std::string> seen;
    // Reads before it steps, so the first entry is the state right after Play. A quarter of the
    // way gives 1.5, 2.25 and 4.5. The target is reached in the fourth entry with the log still
    // empty, and the post transformation plays one frame later, in the fifth.
    for (int k = 0; k < 6; ++k) {
        std::string frame;
        for (const auto& p : parts) frame += F(p->LocalScale().x) + " ";
        seen.push_back(frame + std::to_string(m_Log.size()));
        Rt().Step(c_Frame);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1.5 2.25 4.5 0", "2 2.5 4 0", "2.5 2.75 3.5 0", "3 3 3 0",
                                              "3 3 3 1", "3 3 3 1"}));
    // The post transformation is passed the same flag, here not immediate, and is not played again
    // in the frames that follow.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"Post.Play(0)"}));
}

TEST_F(CurveAnimations, EmptyListsPlayOnlyThePostTransformationsAndOnlyWhenImmediate) {
    auto* root = engine::GameObject::Create("Empty");
    auto* post = engine::GameObject::Create("Post", root->GetTransform());
    post->AddComponent<livingarea::CountingTransformation>(&m_Log);
    Transformation_BlendShape* blend = nullptr;
    {
        engine::AwakeBatch batch;
        blend = root->AddComponent<Transformation_BlendShape>();
        blend->m_HasPostTransfos = true;
        blend->m_PostTransfosContainer = post;
    }
    // With no renderers there is nothing to animate, and the animated play ends without reaching
    // the post transformations. The immediate play further down does reach them.
    blend->Play(false);
    for (int k = 0; k < 6; ++k) Rt().Step(c_Frame);
    EXPECT_TRUE(m_Log.empty());
    blend->Play(true);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"Post.Play(1)"}));
}

TEST_F(CurveAnimations, AnOvershootingCutoffCurveShowsAboveOneAndEndsOnOne) {
    auto* root = engine::GameObject::Create("Bush");
    engine::MeshRenderer* renderer = nullptr;
    Transformation_ColorCutoff* cutoff = nullptr;
    {
        engine::AwakeBatch batch;
        renderer = engine::GameObject::Create("Leaves", root->GetTransform())->AddComponent<engine::MeshRenderer>();
        cutoff = root->AddComponent<Transformation_ColorCutoff>();
        cutoff->m_Renderers = {renderer};
        // The curve climbs to 1.5 at half time and comes back to 1 at the end. The first two
        // readings fall at 0.25 and 0.5 seconds and give 0.75 and 1.5, so the peak is hit exactly,
        // and a cutoff clamped to 1 would fail the check.
        cutoff->m_AnimCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.5f);
        cutoff->m_AnimCurve.AddKey(engine::Keyframe(1.0f, 1.0f, -1.0f, -1.0f));
    }
    cutoff->Play(false);
    float highest = 0.0f;
    for (int k = 0; k < 6; ++k) {
        highest = std::max(highest, renderer->GetMaterial()->GetFloat("_ColorCutoff"));
        Rt().Step(c_Frame);
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_ColorCutoff"), 1.0f);
}

TEST_F(CurveAnimations, ColourPlaysStartAgainFromTheColoursOfTheFirstPlay) {
    auto* root = engine::GameObject::Create("Dome");
    engine::Material base;
    base.SetColor("_Tint", engine::Color(0, 0, 0, 1));
    engine::MeshRenderer* renderer = nullptr;
    Transformation_Color* color = nullptr;
    {
        engine::AwakeBatch batch;
        renderer = engine::GameObject::Create("Glass", root->GetTransform())->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(&base);
        color = root->AddComponent<Transformation_Color>();
        color->m_Renderers = {renderer};
        color->m_ColorSets.push_back({"_Tint", engine::Color(1, 1, 1, 1), {}});
    }
    // The immediate play leaves the glass white, which makes the next start telling: from white to
    // white the green channel would read 1, from the first black it reads 0.25.
    color->Play(true);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetColor("_Tint").g, 1.0f);
    color->Play(false);  // from the first play's black again, not from white
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetColor("_Tint").g, 0.25f);
    EXPECT_EQ(color->m_ColorSets[0].m_FromColors.size(), 2u);
}

TEST_F(CurveAnimations, StopEndsTheAnimationOfTheKindsThatStopAndNotOfTheOthers) {
    auto* root = engine::GameObject::Create("Pod");
    engine::Transform* part = engine::GameObject::Create("Part", root->GetTransform())->GetTransform();
    engine::MeshRenderer* renderer = nullptr;
    Transformation_Scale* scale = nullptr;
    Transformation_ColorCutoff* cutoff = nullptr;
    {
        engine::AwakeBatch batch;
        renderer = engine::GameObject::Create("Skin", root->GetTransform())->AddComponent<engine::MeshRenderer>();
        scale = root->AddComponent<Transformation_Scale>();
        scale->m_Transforms = {part};
        scale->m_ToScale = engine::Vector3(3, 3, 3);
        cutoff = root->AddComponent<Transformation_ColorCutoff>();
        cutoff->m_Renderers = {renderer};
    }
    scale->Play(false);
    cutoff->Play(false);
    // The second quarter: the scale is now at 1 + 0.5 * 2 = 2 and the cutoff halfway as well when
    // both are told to stop.
    Rt().Step(c_Frame);
    scale->Stop();
    cutoff->Stop();
    // Enough time for both to finish. The scale has to stay at 2, while the cutoff carries on to 1
    // because Stop does not end that kind's animation.
    for (int k = 0; k < 6; ++k) Rt().Step(c_Frame);
    EXPECT_FLOAT_EQ(part->LocalScale().x, 2.0f);  // where it stood
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_ColorCutoff"), 1.0f);  // ran on
}

TEST_F(CurveAnimations, AZeroDurationEndsOnTheTarget) {
    auto* root = engine::GameObject::Create("Flash");
    engine::Transform* part = engine::GameObject::Create("Part", root->GetTransform())->GetTransform();
    auto* scale = root->AddComponent<Transformation_Scale>();
    scale->m_Transforms = {part};
    scale->m_ToScale = engine::Vector3(2, 2, 2);
    scale->m_Duration = 0.0f;
    // With no elapsed time and no duration, a plain division for the progress would be 0 / 0,
    // which gives NaN. This frame sets up that case before the play starts.
    Rt().Step(0.0);  // a frame of no time
    scale->Play(false);
    Rt().Step(c_Frame);
    EXPECT_FLOAT_EQ(part->LocalScale().x, 2.0f);
    // Asks outright for a finite number on a second axis, so a NaN scale cannot slip through.
    EXPECT_TRUE(std::isfinite(part->LocalScale().y));
}
