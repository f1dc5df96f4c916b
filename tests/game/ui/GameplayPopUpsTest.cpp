/*
 * Drives two in-game screens, the oxygen gauge and the story dialog, frame by frame and checks
 * their animations part way and at the end. The fixture builds a screen inactive on a bare canvas,
 * the test fills in its fields, and Init and then Show follow in that order. Frames are a fixed
 * sixtieth of a second, so the expected scales and alphas can be worked out from the durations set
 * in the test.
 */
#include <gtest/gtest.h>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/GraphicRaycaster.h"
#include "engine/UI/Image.h"
#include "support/engine/UIFixture.h"
#include "ui/Views/OxygenView.h"
#include "ui/Views/StoryTellingView.h"

namespace {

// Builds the screens in code instead of from templates, so the durations, colours and curves in a
// test are the ones it sets itself.
class GameplayPopUpsTest : public enginetest::UITest {
protected:
    template <class S>
    S* MakeScreen(const std::string& _Name) {
        engine::GameObject* root = engine::GameObject::Create(_Name);
        root->AddComponent<engine::UI::Canvas>();
        root->AddComponent<engine::UI::CanvasGroup>();
        root->AddComponent<engine::UI::GraphicRaycaster>();
        // Switched off before the screen component is added, so the component does not wake until
        // the test has set its fields and shows it.
        root->SetActive(false);
        return root->AddComponent<S>();
    }
    engine::UI::Image* Image(engine::GameObject* _Parent, const std::string& _Name) {
        return engine::GameObject::Create(_Name, _Parent->GetTransform())->AddComponent<engine::UI::Image>();
    }
    // Sixty frames make one second; 30 frames are 0.5 s and 15 are 0.25 s.
    void Frames(int _Count) {
        for (int i = 0; i < _Count; ++i) Rt().Step(1.0 / 60.0);
    }
};

TEST_F(GameplayPopUpsTest, TheOxygenGaugePulsesBelowItsThresholdAndGetsItsLookBackAtIt) {
    OxygenView* gauge = MakeScreen<OxygenView>("OxygenView");
    engine::GameObject* container = engine::GameObject::Create("Container", gauge->GetTransform());
    // A base scale other than 1 shows that the pulse multiplies the designer's scale and later
    // returns to it, not to 1.
    container->GetTransform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    gauge->m_ContainerTr = container->GetTransform();
    gauge->m_FillImage = Image(container, "Fill");
    gauge->m_BarImage = Image(container, "Bar");
    gauge->m_BgImage = Image(container, "Bg");
    gauge->m_PulseDuration = 1.0f;
    gauge->m_PulseFactor = 1.5f;
    gauge->m_PulseThreshold = 0.3f;
    gauge->m_PulseCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    gauge->m_NormalColor = engine::Color::White();
    gauge->m_PulseColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    gauge->Init();
    gauge->Show();
    Frames(1);

    // 0.5 is above the threshold of 0.3, so no pulse may start.
    gauge->SetFillAmount(0.5f);
    EXPECT_FALSE(gauge->m_IsPulsing);
    gauge->SetFillAmount(0.2f);
    EXPECT_FLOAT_EQ(gauge->m_FillImage->FillAmount(), 0.2f);
    EXPECT_TRUE(gauge->m_IsPulsing);
    Frames(30);  // half way through one pulse
    // After 30 frames the linear curve gives 0.5, so the factor is 1 + 0.5 x (1.5 - 1) = 1.25 and
    // the scale 2.5. Green has gone half way from white's 1 to red's 0, about 0.5.
    EXPECT_NEAR(container->GetTransform()->LocalScale().x, 2.0f * 1.25f, 0.05f);
    EXPECT_LT(gauge->m_BarImage->GetColor().g, 0.6f);
    gauge->SetFillAmount(0.1f);  // a pulse that runs is not started again
    Frames(1);
    // 31 frames into the pulse the scale is about 2.52. A pulse started afresh by the second call
    // would be near 2.02 and fail this.
    EXPECT_GT(container->GetTransform()->LocalScale().x, 2.4f);

    gauge->SetFillAmount(0.3f);  // back at the threshold: the base look at once
    EXPECT_FALSE(gauge->m_IsPulsing);
    EXPECT_FLOAT_EQ(container->GetTransform()->LocalScale().x, 2.0f);
    EXPECT_EQ(gauge->m_BgImage->GetColor(), engine::Color::White());
    // Ten more frames show that no pulse is left running that would move the scale again.
    Frames(10);
    EXPECT_FLOAT_EQ(container->GetTransform()->LocalScale().x, 2.0f);
}

TEST_F(GameplayPopUpsTest, TheDialogPortraitsCrossFadeAndTheFirstOneEndsOnTheNewPose) {
    StoryTellingView* dialog = MakeScreen<StoryTellingView>("StoryTellingView");
    dialog->m_Character_First = Image(dialog->GetGameObject(), "First");
    dialog->m_Character_Last = Image(dialog->GetGameObject(), "Last");
    dialog->m_CrossFadeDuration = 0.5f;
    dialog->Init();
    dialog->Show();
    Frames(1);
    engine::Sprite* from = engine::Resources::Load<engine::Sprite>("Stances/From");
    engine::Sprite* to = engine::Resources::Load<engine::Sprite>("Stances/To");
    dialog->CrossFadeStances(from, to);
    // 15 frames are 0.25 s, half of the 0.5 s fade, so both portraits are near alpha 0.5: the
    // first still holds the old pose, the last the new one.
    Frames(15);
    EXPECT_EQ(dialog->m_Character_First->GetSprite(), from);
    EXPECT_EQ(dialog->m_Character_Last->GetSprite(), to);
    EXPECT_NEAR(dialog->m_Character_First->GetColor().a, 0.5f, 0.05f);
    EXPECT_NEAR(dialog->m_Character_Last->GetColor().a, 0.5f, 0.05f);
    // A line shown meanwhile leaves the portraits to the fade.
    dialog->DisplayDialog("Hello", nullptr);
    // 35 frames in all, about 0.58 s, are past the end of the fade. The first portrait then takes
    // over the new pose at full alpha and the last one goes clear, ready for another fade.
    Frames(20);
    EXPECT_FALSE(dialog->IsCrossFading());
    EXPECT_EQ(dialog->m_Character_First->GetSprite(), to);
    EXPECT_FLOAT_EQ(dialog->m_Character_First->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(dialog->m_Character_Last->GetColor().a, 0.0f);

    // Fading to no pose leaves the first portrait transparent; the next line's pose shows.
    dialog->CrossFadeStances(to, nullptr);
    // 40 frames are about 0.67 s, again longer than the fade.
    Frames(40);
    EXPECT_FLOAT_EQ(dialog->m_Character_First->GetColor().a, 0.0f);
    // The running line is stopped first, so the next one starts from a clean state and its pose
    // must bring the first portrait back from alpha 0 to 1.
    dialog->StopDisplayingLine();
    dialog->DisplayDialog("Next", from);
    EXPECT_EQ(dialog->m_Character_First->GetSprite(), from);
    EXPECT_FLOAT_EQ(dialog->m_Character_First->GetColor().a, 1.0f);
}

}  // namespace
