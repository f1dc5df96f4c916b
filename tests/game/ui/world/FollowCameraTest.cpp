/*
 * Checks the widgets that hang on game elements in the world: how they face and follow the camera,
 * rescale with its zoom, write amounts, arrange lines in rows and play timed effects. Most tests
 * make an element, spawn a widget from its template under it, call the widget, then let frames or
 * seconds pass before reading its transform, text or active state. Placement is mostly compared in
 * screen space through the fixture's camera. The last two tests check static helpers and need no
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Mathf.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/ui/world/WorldWidgetFixture.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/NeedCurrency.h"
#include "ui/CurrencyStr.h"
#include "ui/World/BagCounter.h"
#include "ui/World/Effects/ChangeShadowOrientation.h"
#include "ui/World/Extensions.h"
#include "ui/World/GenerateCurrencyUI.h"
#include "ui/World/HUBCountUI.h"
#include "ui/World/HUBCurrencyUI.h"
#include "ui/World/HUBWorkerMoodIndicator.h"
#include "ui/World/LifeBar.h"
#include "ui/World/RendererVisibilityNotifier.h"
#include "ui/World/StatUpgradeUI.h"
#include "ui/World/TextEffect.h"
#include "ui/World/WorldBuildingInfoBuble.h"
#include "ui/World/WorldCurrencyUI.h"
#include "ui/World/WorldHUBCurrencyUI.h"

using engine::Vector3;
using playertest::ExpectNear;

namespace {

class FollowCameraTest : public worldui::WorldWidgetTest {
protected:
    engine::Camera* Lens() const { return m_Camera->m_Camera.Get(); }
    // Comparing projected points lets a test speak of right and up on screen without knowing the
    // camera's angle.
    Vector3 Screen(const Vector3& _World) const { return Lens()->WorldToScreenPoint(_World); }
};

TEST_F(FollowCameraTest, AWidgetFacesTheCameraAndItsOffsetsRunAlongTheScreenAxes) {
    engine::GameObject* machine = Element("Extractor", {4.0f, 0.0f, 3.0f});
    auto* gauge = Spawn<GenerateCurrencyUI>("GenerateCurrencyUI", machine->GetTransform());
    ASSERT_NE(gauge, nullptr);
    // The widget's anchor is its element's position plus the first argument of Init; the second
    // argument is the offset from there.
    const Vector3 anchor = machine->GetTransform()->Position() + Vector3{0.0f, 2.0f, 0.0f};

    // Offsets are in the widget's own units (its world scale is 0.01): 50 is half a unit.
    gauge->Init({0.0f, 2.0f, 0.0f}, {50.0f, 0.0f});
    const Vector3 right = Screen(gauge->GetTransform()->Position()) - Screen(anchor);
    EXPECT_GT(right.x, 1.0f);
    EXPECT_NEAR(right.y, 0.0f, 1e-2f);
    EXPECT_NEAR(Vector3::Distance(gauge->GetTransform()->Position(), anchor), 0.5f, 1e-4f);

    // A second Init replaces the earlier offset instead of adding to it, so the sideways shift
    // must be gone.
    gauge->Init({0.0f, 2.0f, 0.0f}, {0.0f, 30.0f});
    const Vector3 up = Screen(gauge->GetTransform()->Position()) - Screen(anchor);
    EXPECT_NEAR(up.x, 0.0f, 1e-2f);
    EXPECT_GT(up.y, 1.0f);

    // Facing the camera: the widget looks the way the camera looks.
    ExpectNear(gauge->GetTransform()->Forward(), m_Camera->GetTransform()->Forward());
}

TEST_F(FollowCameraTest, AWidgetKeepsItsPlaceOnScreenAsTheCameraFollowsAndLeavesTheScreenWithItsElement) {
    engine::GameObject* machine = Element("Extractor", {2.0f, 0.0f, 4.0f});
    engine::GameObject* model = engine::GameObject::Create("Model", machine->GetTransform());
    model->AddComponent<engine::MeshRenderer>();
    auto* notifier = model->AddComponent<RendererVisibilityNotifier>();
    // Declared before the subscription, so the list outlives it and the callback's reference stays
    // valid.
    std::vector<bool> seen;
    engine::Subscription s = notifier->onVisibilityChanged.Subscribe([&](bool _V) { seen.push_back(_V); });
    auto* gauge = Spawn<GenerateCurrencyUI>("GenerateCurrencyUI", machine->GetTransform());
    ASSERT_NE(gauge, nullptr);
    gauge->Init({0.0f, 2.5f, 0.0f}, {40.0f, 20.0f});
    Frames(1);
    EXPECT_TRUE(notifier->IsVisible());

    // The camera slides sideways with the astronaut: the widget keeps its offset from its
    // anchor on screen and moves across the screen with its element.
    const Vector3 anchor = machine->GetTransform()->Position() + Vector3{0.0f, 2.5f, 0.0f};
    const Vector3 before = Screen(gauge->GetTransform()->Position()) - Screen(anchor);
    const Vector3 widgetBefore = Screen(gauge->GetTransform()->Position());
    // Moving the player is enough, since the camera follows it. The camera goes left, so the
    // widget must move right on screen.
    m_Player->GetTransform()->SetPosition(m_Player->GetTransform()->Position() + Vector3{-3.5f, 0.0f, 0.0f});
    Frames(1);
    const Vector3 after = Screen(gauge->GetTransform()->Position()) - Screen(anchor);
    EXPECT_NEAR(after.x, before.x, 0.5f);
    EXPECT_NEAR(after.y, before.y, 0.5f);
    EXPECT_GT(Screen(gauge->GetTransform()->Position()).x - widgetBefore.x, 50.0f);

    // Far away the element and its widget are off screen; the model reports it.
    m_Player->GetTransform()->SetPosition({80.0f, 0.0f, 0.0f});
    Frames(1);
    const Vector3 viewport = Lens()->WorldToViewportPoint(gauge->GetTransform()->Position());
    EXPECT_TRUE(viewport.x < 0.0f || viewport.x > 1.0f);
    EXPECT_FALSE(notifier->IsVisible());
    // One entry per change, not one per frame: visible once, then hidden once.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(FollowCameraTest, ZoomRescalesAndReplacesTheWidgetsThatFollowIt) {
    engine::GameObject* machine = Element("Extractor", {0.0f, 0.0f, 4.0f});
    auto* gauge = Spawn<GenerateCurrencyUI>("GenerateCurrencyUI", machine->GetTransform());
    auto* food = Spawn<HUBCurrencyUI>("HUBCurrencyUI", machine->GetTransform());
    auto* bar = Spawn<LifeBar>("LifeBar", machine->GetTransform());
    // The pointers are used without further checks below, so the test stops here if a template did
    // not load.
    ASSERT_TRUE(gauge && food && bar);
    gauge->Init({0.0f, 2.0f, 0.0f}, {0.0f, 100.0f});
    food->m_EnableRescale = false;
    // Both scales are read before the zoom, as the later checks are relative to them.
    const Vector3 base = gauge->GetTransform()->LocalScale();
    const float barScale = bar->GetTransform()->LocalScale().x;

    m_Camera->ZoomOut(nullptr);
    // Gives the zoom time to finish; its final factor here is 3.
    Seconds(1.1);
    ExpectNear(gauge->GetTransform()->LocalScale(), base * 3.0f);
    // Re-placed with the grown scale: the up offset is now three times as long.
    EXPECT_NEAR(Vector3::Distance(gauge->GetTransform()->Position(), {0.0f, 2.0f, 4.0f}), 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(food->GetTransform()->LocalScale().x, 0.01f);  // rescaling switched off
    EXPECT_FLOAT_EQ(bar->GetTransform()->LocalScale().x, barScale);  // life bars never rescale

    // Destroyed widgets stop listening; the next zoom reaches the others only.
    engine::Object::Destroy(gauge->GetGameObject());
    m_Camera->ZoomIn(nullptr);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(food->GetTransform()->LocalScale().x, 0.01f);
}

TEST_F(FollowCameraTest, CountersWriteTheirAmountsPlainOrAbbreviated) {
    engine::GameObject* depot = Element("FoodDepot", {0.0f, 0.0f, 3.0f});
    auto* gauge = Spawn<GenerateCurrencyUI>("GenerateCurrencyUI", depot->GetTransform());
    auto* food = Spawn<HUBCurrencyUI>("HUBCurrencyUI", depot->GetTransform());
    auto* bag = Spawn<BagCounter>("BagCounter", depot->GetTransform());
    auto* storage = Spawn<HUBCountUI>("HUBCountUI", depot->GetTransform());
    ASSERT_TRUE(gauge && food && bag && storage);

    // Nearly the same amounts go to all four, so the difference lies in the format alone: only
    // HUBCurrencyUI abbreviates.
    gauge->SetCurrency(1500, 2000);
    food->SetCount(1500, 2000);
    bag->SetCounter(1500, 2000);
    storage->SetCount(12500, 20000);
    EXPECT_EQ(gauge->m_CurrencyAmount->GetText(), "1500/2000");
    EXPECT_EQ(food->m_CountTmp->GetText(), "1.5K/2K");
    EXPECT_EQ(bag->m_CounterText->GetText(), "1500/2000");
    EXPECT_EQ(storage->m_Count->GetText(), "12500/20000");
    food->SetCount(12345);
    // 12345 / 1000 is 12.345, written with one decimal; above, 2000 became 2K with no decimal at
    // all.
    EXPECT_EQ(food->m_CountTmp->GetText(), "12.3K");

    struct Case {
        bool full, golden;
        engine::Color expected;
    };
    // The first case sets both flags and expects the full colour, so full wins over golden.
    for (const Case& c : {Case{true, true, gauge->m_FillFullColor}, Case{false, true, gauge->m_FillGoldenColor},
                          Case{false, false, gauge->m_FillNormalColor}}) {
        gauge->RefreshFillColor(c.full, c.golden);
        EXPECT_EQ(gauge->m_FillImage->GetColor(), c.expected) << c.full << c.golden;
    }
    gauge->SetEnabled(false);
    EXPECT_FALSE(gauge->m_Container->ActiveSelf());
}

TEST_F(FollowCameraTest, ResourcePanelsWriteAndHideLinesByResourceName) {
    auto wood = playertest::MakeCurrency("Wood");
    engine::GameObject* spot = Element("NeedSpot", {0.0f, 0.0f, 3.0f});
    auto* panel = Spawn<WorldCurrencyUI>("WorldCurrencyUI", spot->GetTransform());
    ASSERT_NE(panel, nullptr);
    IWorldCurrencyUI* ui = spot->GetComponentInChildren<IWorldCurrencyUI>(true);
    ASSERT_EQ(ui, panel);  // what need spots look for

    ui->RegisterCurrency(wood.get());
    // Lines are found by resource name, so the resource has to be registered before its amount is
    // set.
    ui->SetCurrency("Wood", 1234);
    ASSERT_NE(panel->GetLine("Wood"), nullptr);
    EXPECT_EQ(panel->GetLine("Wood")->m_CountText->GetText(), "1.2K");
    // Text is written as given, while the number 1234 above was shortened to 1.2K.
    panel->SetCurrency("Wood", std::string("3/5"));
    EXPECT_EQ(panel->GetLine("Wood")->m_CountText->GetText(), "3/5");
    // The line is only hidden: GetLine still finds it afterwards.
    ui->EnableCurrency("Wood", false);
    EXPECT_FALSE(panel->GetLine("Wood")->GetGameObject()->ActiveSelf());

    // A missing resource is logged and ignored; an unknown name changes nothing.
    ui->RegisterCurrency(nullptr);
    ui->SetCurrency("Stone", 3);
    // Neither the null resource nor the unknown name has created a line.
    EXPECT_EQ(panel->LineCount(), 1);
}

TEST_F(FollowCameraTest, ANeedSpotShowsWhatItStillNeedsOnTheGamesPanel) {
    auto wood = playertest::MakeCurrency("Wood");
    auto gold = playertest::MakeCurrency("Gold");
    engine::GameObject* spot = Element("NeedSpot", {0.0f, 0.0f, 3.0f});
    auto* need = spot->AddComponent<NeedCurrency>();
    need->m_Needs = {NeedCurrency::Need(wood.get(), 2000), NeedCurrency::Need(gold.get(), 3)};
    need->m_CurrencyUIPrefab = engine::Resources::Load<engine::Template>("Templates/World/WorldCurrencyUI");
    need->m_UILocalPos = {0.0f, 2.5f, 0.0f};
    need->m_UIOffsets = {0.0f, 40.0f};
    // The needs, the panel's template and its placement are all set before the spot is enabled and
    // InitNeeds is called; the panel is looked up only after that.
    need->SetEnabled(true);
    need->InitNeeds();
    auto* panel = spot->GetComponentInChildren<WorldCurrencyUI>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->LineCount(), 2);
    const std::string woodLeft = panel->GetLine("Wood")->m_CountText->GetText();
    // Compared with what the spot itself says is still needed, so the test does not repeat that
    // amount as a fixed text.
    EXPECT_EQ(woodLeft, CurrencyStr::Format(need->GetCurrencyNeededAmount(wood.get())));
    EXPECT_NE(woodLeft.find('K'), std::string::npos);  // thousands are abbreviated

    auto* item = engine::GameObject::Create("Item")->AddComponent<Currency>();
    item->m_CurrencyData = gold.get();
    item->m_MoveDuration = 0.1f;
    item->SetPassive();
    // One item pays the whole remaining gold, which brings that need to zero and leaves wood
    // untouched.
    need->GiveCurrency(item, need->GetCurrencyNeededAmount(gold.get()));
    // Longer than the item's move of 0.1 s, so the payment has arrived.
    Seconds(0.2);
    EXPECT_FALSE(panel->GetLine("Gold")->GetGameObject()->ActiveSelf());  // paid: its line goes
    EXPECT_TRUE(panel->GetLine("Wood")->GetGameObject()->ActiveSelf());
    // The panel's anchor offset comes from the spot's m_UILocalPos.
    ExpectNear(panel->m_LocalPos, {0.0f, 2.5f, 0.0f});
}

TEST_F(FollowCameraTest, TheHUBPanelWrapsLinesIntoRowsAndReflowsWhenAStockRunsOut) {
    engine::GameObject* hub = Element("HUB", {0.0f, 0.0f, 5.0f});
    auto* panel = Spawn<WorldHUBCurrencyUI>("WorldHUBCurrencyUI", hub->GetTransform());
    ASSERT_NE(panel, nullptr);
    // Set before any line is registered, so all rows are laid out with two lines each.
    panel->m_LimitBeforeNextLine = 2;
    EXPECT_FALSE(panel->m_BackgroundGo->ActiveSelf());  // no lines yet

    // Owns the resources while the panel is given bare pointers. Growing the vector moves the
    // owners, not the data they point to.
    std::vector<std::unique_ptr<CurrencyData>> types;
    for (const char* name : {"Wood", "Stone", "Metal", "Gold", "Food"}) {
        types.push_back(playertest::MakeCurrency(name));
        panel->RegisterCurrency(types.back().get());
        panel->SetCurrency(name, 10);
    }
    // Asks the panel again at each call, so it can be compared before and after a reflow.
    auto rows = [&] {
        std::vector<int32_t> out;
        for (const char* name : {"Wood", "Stone", "Metal", "Gold", "Food"}) out.push_back(panel->RowOf(name));
        return out;
    };
    // With two lines per row, the line at place i goes to row i / 2: 0, 0, 1, 1, 2.
    EXPECT_EQ(rows(), (std::vector<int32_t>{0, 0, 1, 1, 2}));
    EXPECT_TRUE(panel->m_BackgroundGo->ActiveSelf());

    panel->SetCurrency("Stone", 0);
    // An empty stock has row -1 and takes no place. Wood, Metal, Gold and Food close up to places
    // 0 to 3, which gives rows 0, 0, 1, 1.
    EXPECT_EQ(rows(), (std::vector<int32_t>{0, -1, 0, 1, 1}));
    // The third row has lost its only line, so it is hidden too.
    EXPECT_FALSE(panel->m_Lines[2]->GetGameObject()->ActiveSelf());
    for (const char* name : {"Wood", "Metal", "Gold", "Food"}) panel->SetCurrency(name, 0);
    // Lines at zero are not counted, although all five resources were registered.
    EXPECT_EQ(panel->LineCount(), 0);
    EXPECT_FALSE(panel->m_BackgroundGo->ActiveSelf());
}

TEST_F(FollowCameraTest, AFloatingTextRisesFadesAndGoesKeepingTheZoomOfItsStart) {
    engine::GameObject* machine = Element("Extractor", {0.0f, 0.0f, 4.0f});
    // The zoom is finished before the effect is spawned, so Play must pick up a factor of 3.
    m_Camera->ZoomOut(nullptr);
    Seconds(1.1);
    auto* effect = Spawn<TextEffect>("UpgradeTextEffect", machine->GetTransform());
    ASSERT_NE(effect, nullptr);
    // The reference turns false once the object is destroyed, which a bare pointer could not show;
    // the effect must not be used after that.
    engine::Ref<engine::GameObject> go = effect->GetGameObject();
    const Vector3 base = effect->GetTransform()->LocalScale();
    effect->Play("+1", engine::Color::Red());
    EXPECT_EQ(effect->m_Text->GetText(), "+1");
    EXPECT_FLOAT_EQ(effect->m_CameraZoomFactor, 3.0f);
    const float startY = effect->GetTransform()->Position().y;
    // Halfway through its 1.2 s: the text must still exist and have risen.
    Seconds(0.6);
    ASSERT_TRUE(go);
    EXPECT_GT(effect->GetTransform()->Position().y, startY + 0.3f);  // rising
    EXPECT_NEAR(effect->GetTransform()->LocalScale().x, base.x * 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(effect->m_Text->GetColor().r, 1.0f);
    // 0.6 + 0.7 = 1.3 s in total, just past the end.
    Seconds(0.7);
    EXPECT_FALSE(go);  // gone at the end of its 1.2 s
}

TEST_F(FollowCameraTest, StatLinesRiseOneAfterTheOtherAndTheTemplateIsUsedUp) {
    engine::GameObject* machine = Element("Extractor", {0.0f, 0.0f, 4.0f});
    auto* stats = Spawn<StatUpgradeUI>("StatUpgradeUI", machine->GetTransform());
    ASSERT_NE(stats, nullptr);
    stats->InitText({"+10% speed", "+5 capacity"});
    ASSERT_EQ(stats->m_TextRect.size(), 2u);
    // The reference to the template text is empty after the lines are made, which is why a second
    // InitText adds nothing.
    EXPECT_FALSE(stats->m_UpgradeTMPro);
    stats->InitText({"again"});  // the template is gone: nothing more
    EXPECT_EQ(stats->m_TextRect.size(), 2u);

    stats->PlayUpgrade();
    Frames(1);
    EXPECT_TRUE(stats->m_TextRect[0]->GetGameObject()->ActiveSelf());
    // The second line stays inactive until its turn.
    EXPECT_FALSE(stats->m_TextRect[1]->GetGameObject()->ActiveSelf());
    Seconds(1.1);  // the first has risen; the pause before the second
    EXPECT_FALSE(stats->m_TextRect[0]->GetGameObject()->ActiveSelf());
    // About 1.5 s after the start the pause is over and the second line is showing.
    Seconds(0.4);
    EXPECT_TRUE(stats->m_TextRect[1]->GetGameObject()->ActiveSelf());
}

TEST_F(FollowCameraTest, InfoBubblesFadeFromTheirEndValueAndMoodBubblesStartHidden) {
    engine::GameObject* house = Element("WorkerHouse", {0.0f, 0.0f, 4.0f});
    auto* info = Spawn<WorldBuildingInfoBuble>("WorldBuildingInfoBubble", house->GetTransform());
    auto* mood = Spawn<HUBWorkerMoodIndicator>("HUBWorkerMoodIndicator", house->GetTransform());
    ASSERT_TRUE(info && mood);
    EXPECT_FLOAT_EQ(info->m_Group->Alpha(), 0.0f);
    info->Show();
    Seconds(0.1);
    // 0.1 s is about half of the fade, hence an alpha near 0.5 with some room for frame steps.
    EXPECT_NEAR(info->m_Group->Alpha(), 0.5f, 0.1f);
    info->Hide();  // from 1, whatever the alpha reached
    Frames(1);
    // Had the fade out started from the current alpha, it would be below about 0.6 here; above 0.8
    // shows that it started from 1.
    EXPECT_GT(info->m_Group->Alpha(), 0.8f);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(info->m_Group->Alpha(), 0.0f);

    Frames(1);
    EXPECT_FALSE(mood->IsMoodShown());
    // The second argument may be null: the bubble still opens with its text.
    mood->SetMood("Hungry", nullptr);
    EXPECT_TRUE(mood->IsMoodShown());
    EXPECT_EQ(mood->m_MoodText->GetText(), "Hungry");
    mood->HideMood();
    EXPECT_FALSE(mood->IsMoodShown());
}

TEST(ShadowOrientationTest, TheParentsAnglesAreTakenOffTheWantedOnes) {
    // Each expected angle is the wanted one minus the parent's, axis by axis. For a parent turned
    // 270 about y, 0 - 270 = -270, which is the same turn as 90.
    struct Case {
        Vector3 parent, wanted, expected;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}},
        {{0.0f, 90.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, {90.0f, -90.0f, 0.0f}},
        {{0.0f, 270.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, {90.0f, 90.0f, 0.0f}},
        {{0.0f, 0.0f, 30.0f}, {90.0f, 10.0f, 0.0f}, {90.0f, 10.0f, -30.0f}},
    };
    for (const Case& c : cases) {
        // The parent's angles pass through a quaternion and back, so the comparison allows a small
        // rounding error.
        const Vector3 got = ChangeShadowOrientation::Orientation(c.wanted, engine::Quaternion::Euler(c.parent));
        ExpectNear(got, c.expected, 1e-2f);
    }
}

TEST(ExtensionsTest, OnlyALiveEngineObjectIsNotNull) {
    // Not an engine object, so IsNull must answer true although the pointer to it is valid.
    struct Plain {
        int value = 0;
    };
    Plain plain;
    EXPECT_TRUE(Extensions::IsNull(&plain));
    // The cast gives the null pointer an engine type, so this checks a null object of the right
    // kind rather than a foreign one.
    EXPECT_TRUE(Extensions::IsNull(static_cast<const engine::GameObject*>(nullptr)));
}

}  // namespace
