/*
 * Drives sliders, toggles and scrollbars with scripted touches and checks their values, change
 * events and the anchors of their moving parts. The fixture makes a canvas, and helpers build the
 * control hierarchies under it. A test queues touches on the script, and RunScript then plays them
 * through the UI. Listeners collect the announced values, so both the final state and the number
 * of events can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/UI/Image.h"
#include "engine/UI/Scrollbar.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"
#include "engine/UI/UIInspector.h"
#include "support/engine/UIFixture.h"

using engine::Vector2;
using engine::UI::Canvas;
using engine::UI::Image;
using engine::UI::RectTransform;
using engine::UI::Scrollbar;
using engine::UI::Slider;
using engine::UI::Toggle;

namespace {

class ControlsTest : public enginetest::UITest {
protected:
    // The canvas name is the first part of the paths that scripted taps use, as in HUD/Sound.
    ControlsTest() { canvas = MakeCanvas("HUD"); }

    // A 400 x 40 slider centred on the screen: track from x 300 to 700, a fill area and a
    // handle area the size of the track.
    Slider* MakeSlider(std::vector<float>* values) {
        Image* track = MakeImage(canvas, "Slider", {0, 0}, {400, 40});
        auto* slider = track->GetGameObject()->AddComponent<Slider>();
        auto* fillArea = Stretched("Fill Area", track->GetTransform());
        auto* fill = Stretched("Fill", fillArea->GetTransform());
        fill->GetGameObject()->AddComponent<Image>();
        auto* handleArea = Stretched("Handle Area", track->GetTransform());
        auto* handle = RectTransform::Create("Handle", handleArea->GetTransform());
        // The handle has a fixed width of 20, while the slider moves it by its anchors.
        handle->SetSizeDelta({20, 0});
        handle->GetGameObject()->AddComponent<Image>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->SetTargetGraphic(track);
        // The listener comes last, so nothing announced during the setup is recorded. It keeps the
        // pointer, so the vector must outlive the events. Null means that the caller does not want
        // them.
        if (values) slider->OnValueChanged().AddListener([values](float v) { values->push_back(v); });
        return slider;
    }
    // Anchors at opposite corners with no extra size make the rect exactly as large as its parent.
    RectTransform* Stretched(const std::string& name, engine::Transform* parent) {
        auto* rt = RectTransform::Create(name, parent);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        return rt;
    }
    Canvas* canvas;
};

TEST_F(ControlsTest, PressingAndDraggingASliderSetsItsValue) {
    std::vector<float> values;
    Slider* slider = MakeSlider(&values);
    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    ASSERT_EQ(slider->Value(), 10);
    // Drops whatever the range changes announced, leaving only the values caused by touches.
    values.clear();

    // The track runs from x 300 to 700, so pressing at 600 gives 10 + 10 * 300 / 400 = 17.5. The
    // two drag steps pass 500 and 400, and 900 is clamped to the maximum.
    script->TouchDown({600, 1000}).DragTo({400, 1000}, 2).DragTo({900, 1000}, 1).TouchUp();
    RunScript();
    // Pressed at 3/4 of the track, dragged to 1/4 in two steps, then past the end.
    EXPECT_EQ(values, (std::vector<float>{17.5f, 15.0f, 12.5f, 20.0f}));
    EXPECT_EQ(slider->NormalizedValue(), 1.0f);
    EXPECT_EQ(slider->FillRect()->AnchorMax().x, 1.0f);
    EXPECT_EQ(slider->HandleRect()->AnchorMin().x, 1.0f);

    slider->SetWholeNumbers(true);
    // Rounded to 13, which lies at (13 - 10) / 10 = 0.3 of the range, so the anchors follow the
    // rounded value.
    slider->SetValue(13.4f);
    EXPECT_EQ(slider->Value(), 13.0f);
    EXPECT_NEAR(slider->HandleRect()->AnchorMin().x, 0.3f, 1e-5f);
    EXPECT_NEAR(slider->FillRect()->AnchorMax().x, 0.3f, 1e-5f);
    values.clear();
    slider->SetValueWithoutNotify(15);
    // The silent call has already set 15, so this one changes nothing and must not announce
    // anything.
    slider->SetValue(15);
    EXPECT_TRUE(values.empty());
}

TEST_F(ControlsTest, GrabbingTheHandleDoesNotMoveItAndANonInteractableSliderIgnoresTheFinger) {
    std::vector<float> values;
    Slider* slider = MakeSlider(&values);
    slider->SetValue(0.5f);
    values.clear();
    // The handle is 20 wide at the middle (x 490..510); grab it off-centre and move 40 px.
    script->TouchDown({505, 1000}).DragTo({545, 1000}, 1).TouchUp();
    RunScript();
    // The move of 40 px over a 400 px track adds 0.1. If the handle jumped to the finger, the
    // press would announce 0.5125 and the drag would end at 0.6125.
    EXPECT_EQ(values, (std::vector<float>{0.6f}));

    slider->SetInteractable(false);
    // On an active slider this drag would end at 350 / 400 = 0.875, so an unchanged 0.6 shows that
    // it was ignored.
    script->TouchDown({350, 1000}).DragTo({650, 1000}, 1).TouchUp();
    RunScript();
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-6f);
}

TEST_F(ControlsTest, AFilledFillImageShowsTheValueAsItsFillAmount) {
    Slider* slider = MakeSlider(nullptr);
    auto* image = slider->FillRect()->GetGameObject()->GetComponent<Image>();
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    slider->SetDirection(Slider::Direction::RightToLeft);
    slider->SetValue(0.25f);
    // A filled image takes the value itself as its amount, while the handle's anchor is mirrored
    // by the direction: 1 - 0.25 = 0.75.
    EXPECT_EQ(image->FillAmount(), 0.25f);
    EXPECT_EQ(slider->HandleRect()->AnchorMin().x, 0.75f);
}

TEST_F(ControlsTest, ATapFlipsAToggle) {
    Image* box = MakeImage(canvas, "Sound", {0, 0}, {100, 100});
    auto* toggle = box->GetGameObject()->AddComponent<Toggle>();
    Image* check = MakeImage(box, "Check", {0, 0}, {50, 50});
    // The check mark lies on top of the box and would otherwise be hit in its place.
    check->SetRaycastTarget(false);
    toggle->SetGraphic(check);
    std::vector<bool> values;
    toggle->OnValueChanged().AddListener([&](bool on) { values.push_back(on); });
    ASSERT_TRUE(toggle->IsOn());
    ASSERT_TRUE(script->Tap("HUD/Sound"));
    RunScript();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled());
    ASSERT_TRUE(script->Tap("HUD/Sound"));
    RunScript();
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    EXPECT_TRUE(check->Enabled());
    // The silent setter skips the listeners but still has to update the check mark.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_FALSE(check->Enabled());
}

TEST_F(ControlsTest, AScrollbarFollowsItsHandleAndStepsTowardsAPressOnTheTrack) {
    // A vertical bar 40 x 400 centred on the screen (y 800..1200), handle a quarter of it.
    Image* track = MakeImage(canvas, "Scrollbar", {0, 0}, {40, 400});
    auto* bar = track->GetGameObject()->AddComponent<Scrollbar>();
    auto* area = Stretched("Sliding Area", track->GetTransform());
    auto* handle = Stretched("Handle", area->GetTransform());
    handle->GetGameObject()->AddComponent<Image>();
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    // A size of 0.25 makes the handle 100 high on the 400 track, which leaves 300 for it to
    // travel.
    bar->SetSize(0.25f);
    bar->SetHandleRect(handle);
    std::vector<float> values;
    bar->OnValueChanged().AddListener([&](float v) { values.push_back(v); });

    EXPECT_EQ(handle->AnchorMin().y, 0.0f);
    EXPECT_EQ(handle->AnchorMax().y, 0.25f);
    // The handle spans y 800..900; drag it up by 150 of the 300 it can travel.
    script->TouchDown({500, 850}).DragTo({500, 1000}, 1).TouchUp();
    RunScript();
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), 0.5f, 1e-4f);
    // The lower anchor is the value times the free part of the track: 0.5 * (1 - 0.25) = 0.375.
    EXPECT_NEAR(handle->AnchorMin().y, 0.375f, 1e-4f);

    values.clear();
    script->TapAt({500, 1190});  // above the handle: one handle size up
    RunScript();
    // The handle covers y 950 to 1050 after the drag, so the press is above it and adds its size:
    // 0.5 + 0.25 = 0.75.
    EXPECT_EQ(values, (std::vector<float>{0.75f}));

    bar->SetNumberOfSteps(3);
    // Three steps allow 0, 0.5 and 1, and 0.3 is nearest to 0.5.
    bar->SetValue(0.3f);
    EXPECT_EQ(bar->Value(), 0.5f);
    bar->SetValue(7);
    EXPECT_EQ(bar->Value(), 1.0f);
}

TEST_F(ControlsTest, FillAmountsAreClampedAndTextsAreKeptAsGiven) {
    engine::Sprite icon;
    icon.SetName("Icon_Gem");
    Image* gauge = MakeImage(canvas, "Gauge", {0, 0}, {100, 20});
    gauge->SetSprite(&icon);
    gauge->SetType(Image::Type::Filled);
    gauge->SetFillAmount(0.35f);
    EXPECT_EQ(gauge->FillAmount(), 0.35f);
    gauge->SetFillAmount(1.5f);
    EXPECT_EQ(gauge->FillAmount(), 1.0f);
    gauge->SetFillAmount(-2.0f);
    EXPECT_EQ(gauge->FillAmount(), 0.0f);
    // Restores a fraction inside the range, which the dump below must report.
    gauge->SetFillAmount(0.35f);
    gauge->SetPixelsPerUnitMultiplier(0);
    // Zero is raised to a small positive minimum.
    EXPECT_EQ(gauge->PixelsPerUnitMultiplier(), 0.01f);

    // Markup, a line break and a non-ASCII letter are mixed to show that the text is neither
    // parsed nor altered when it is stored or dumped.
    const std::string rich = "Collect <color=#FFCC00>12</color> <sprite name=\"Metal\"> to repair\nthe <b>bridge</b> é";
    auto* label = RectTransform::Create("Label", canvas->GetTransform())->GetGameObject()->AddComponent<engine::UI::Text>();
    label->SetText(rich);
    label->SetSpriteAsset("MissionIcons");
    EXPECT_EQ(label->GetText(), rich);

    auto dump = engine::UI::UIInspector::Dump();
    const auto& children = dump["canvases"][0]["children"];
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]["sprite"], "Icon_Gem");
    EXPECT_FLOAT_EQ(children[0]["fill"].get<float>(), 0.35f);
    EXPECT_EQ(children[0]["imageType"], "Filled");
    EXPECT_EQ(children[1]["text"], rich);
}

}  // namespace
