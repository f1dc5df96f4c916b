/*
 * Brings the designer templates of the game's screens to life and drives them with scripted taps,
 * then checks what reached the save, the phase machine, the sound sources, the haptics and the
 * screens themselves. State that a screen reads when it starts is written first, then the
 * templates are spawned, a screen is opened by Show or by a phase change, and half a second runs
 * so that its fade ends before it is tapped or inspected. Because taps pass through the real
 * template wiring, a failure here can come from content as well as from code.
 */
#include "framework/Localisation/UILoca.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "game/ui/ScreensFixture.h"
#include "ui/Input/VisualJoystick.h"

namespace {

using uitest::Change;
class GameScreensContentTest : public uitest::ScreensTest {};

// The log capture opens before the first spawn, so messages logged while the templates load and
// wake are caught too. ErrorCount can be compared with zero because the fixture resets it in
// SetUp.
TEST_F(GameScreensContentTest, EveryScreenLoadsHiddenWithoutAContentError) {
    engine::LogCapture log;
    SpawnScreens();
    ASSERT_NE(Spawn("Templates/UI/LoadingView"), nullptr);
    EXPECT_EQ(engine::ContentLog::ErrorCount(), 0);
    EXPECT_EQ(log.Lines(engine::LogType::Warning), std::vector<std::string>{});
    EXPECT_EQ(log.Lines(engine::LogType::Error), std::vector<std::string>{});

    UIBinding* binding = UIBinding::Instance();
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->m_Views.size(), 12u);  // the reward layer stays out of the arbitration
    // The list runs from the lowest layer to the highest; neighbours may share a layer, hence
    // less-or-equal.
    for (size_t i = 1; i < binding->m_Views.size(); ++i)
        EXPECT_LE(binding->m_Views[i - 1]->GetLayerIndex(), binding->m_Views[i]->GetLayerIndex());
    for (IView* view : binding->m_Views) EXPECT_FALSE(view->IsVisible());
    EXPECT_NE(LoadingView::Instance(), nullptr);
    // A layer of -1 keeps a screen out of the binding's list, so the loading view is not one of
    // the views counted above.
    EXPECT_EQ(LoadingView::Instance()->GetLayerIndex(), -1);
    EXPECT_FALSE(LoadingView::Instance()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(TutorialJoystickView::Instance()->IsIgnoredForMovements());
    // Localised labels read their keys.
    EXPECT_EQ(engine::UI::UIInspector::Find("Screens/RatePopUpView/Panel/SendButton/Label")
                  ->GetComponent<engine::UI::Text>()->GetText(),
              "Rate");
}

TEST_F(GameScreensContentTest, TheMainMenuShowsItsLevelAndItsPlayButtonStartsTheTransition) {
    SpawnScreens();
    // Two advances from a fresh save must read as level 3 on the label, so a fresh save reads as
    // level 1.
    m_Save->GoToNextLevel();
    m_Save->GoToNextLevel();
    // The menu is opened by the phase change alone; nothing here calls Show on it.
    m_Fsm->ChangePhase(GamePhase::LOADING);
    m_Fsm->ChangePhase(GamePhase::MAIN_MENU);
    MainMenuView* menu = MainMenuView::Instance();
    EXPECT_TRUE(menu->IsVisible());
    Rt().RunFor(0.5);
    EXPECT_EQ(menu->m_LevelText->GetText(), "LEVEL 3");
    EXPECT_TRUE(menu->m_PlayButton->GetGameObject()->ActiveSelf());
    Rt().RunFor(3.0);  // the default tunable waits for the button
    EXPECT_EQ(m_Fsm->CurrentPhase(), GamePhase::MAIN_MENU);

    Tap("PlayButton");
    // The fixture appends phase changes as they arrive, so the last entry is the one the tap
    // caused.
    EXPECT_EQ(m_Changes.back(), Change(GamePhase::MAIN_MENU, GamePhase::START_TRANSITION));
    EXPECT_FALSE(menu->IsVisible());  // leaving the main menu hides it
}

TEST_F(GameScreensContentTest, TheSettingsTogglesReachTheSaveTheSoundAndTheHaptics) {
    // The sound manager of the scene, with its three sources.
    SoundManager* sound = nullptr;
    std::vector<engine::AudioSource*> sources;
    {
        // The batch holds back waking until the block ends. Without it the sound manager would
        // wake on AddComponent, before its three source fields are set.
        engine::AwakeBatch batch;
        for (const char* name : {"Music", "SFXLoop", "SFX"}) {
            auto* source = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
            source->SetPlayOnAwake(false);
            sources.push_back(source);
        }
        sound = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        sound->m_MusicSource = sources[0];
        sound->m_SFXLoopSource = sources[1];
        sound->m_SFXSource = sources[2];
    }
    // The screens come after the batch has closed, so the sound manager is already awake with its
    // sources.
    SpawnScreens();
    SettingsView* settings = SettingsView::Instance();
    settings->Show();
    Rt().RunFor(0.5);
    EXPECT_EQ(SpriteName("Screens/SettingsView/Panel/SoundToggle/Icon"), "SoundOn");
    // Both buttons depend on state the fixture leaves off: the save names no protected region and
    // the build is not a debug one.
    EXPECT_FALSE(engine::UI::UIInspector::Find("Screens/SettingsView/Panel/GDPRButton")->ActiveSelf());
    EXPECT_FALSE(engine::UI::UIInspector::Find("Screens/SettingsView/Panel/SkipLevelButton")->ActiveSelf());

    Tap("SoundToggle");
    EXPECT_FALSE(m_Save->IsSoundEnabled());
    // One tap has to reach the save, the mute flag of the three sources and the icon, so each is
    // checked separately.
    for (auto* source : sources) EXPECT_TRUE(source->Mute());
    EXPECT_EQ(SpriteName("Screens/SettingsView/Panel/SoundToggle/Icon"), "SoundOff");

    Tap("VibrationToggle");
    EXPECT_FALSE(m_Save->IsVibrationEnabled());
    // The fixture set this flag to true, so a false here can be put down to the tap.
    EXPECT_FALSE(m_Haptics->m_CanPlayHaptic);
    EXPECT_EQ(SpriteName("Screens/SettingsView/Panel/VibrationToggle/Icon"), "VibrationOff");

    // A second tap on the same toggle has to undo the first, on the save and on the sources alike.
    Tap("SoundToggle");
    EXPECT_TRUE(m_Save->IsSoundEnabled());
    for (auto* source : sources) EXPECT_FALSE(source->Mute());

    // The full path is given because the debug screen has a CloseButton under its own panel as
    // well.
    Tap("Screens/SettingsView/Panel/CloseButton");
    // The visible state drops as soon as Hide is called, while the object is switched off by the
    // end of the fade-out; hence the wait before ActiveSelf is read.
    EXPECT_FALSE(settings->IsVisible());
    Rt().RunFor(0.5);
    EXPECT_FALSE(settings->GetGameObject()->ActiveSelf());
}

TEST_F(GameScreensContentTest, TheSettingsScreenStartsFromTheSavedChoices) {
    // Both choices go into the save before the spawn, since the point is what the screen picks up
    // by itself. No toggle is tapped, so the Off icons can come from the saved values alone.
    m_Save->SetSoundEnabled(false);
    m_Save->SetVibrationEnabled(false);
    SpawnScreens();
    SettingsView::Instance()->Show();
    Rt().RunFor(0.5);
    auto* soundToggle = engine::UI::UIInspector::Find("Screens/SettingsView/Panel/SoundToggle")->GetComponent<engine::UI::Toggle>();
    EXPECT_FALSE(soundToggle->IsOn());
    EXPECT_EQ(SpriteName("Screens/SettingsView/Panel/SoundToggle/Icon"), "SoundOff");
    EXPECT_EQ(SpriteName("Screens/SettingsView/Panel/VibrationToggle/Icon"), "VibrationOff");
}

TEST_F(GameScreensContentTest, DebugBuildsShowTheSkipLevelAndCheatButtons) {
    // Set before the spawn so that the screens start in a debug build. It is global state, which
    // the fixture's TearDown puts back to false.
    engine::Application::SetIsDebugBuild(true);
    SpawnScreens();
    // An astronaut carrying wood and money: the cheat gives it 100 wood, no money.
    CurrencyData wood, money;
    wood.m_SaveKey = "Wood";
    money.m_SaveKey = "Money";
    money.m_IsSoftCurrency = true;
    PlayerStack* stack = nullptr;
    {
        // Player and stack wake together when the block ends, so the player already has its stack
        // by then.
        engine::AwakeBatch batch;
        auto* player = engine::GameObject::Create("Astronaut")->AddComponent<Player>();
        stack = engine::GameObject::Create("Stack", player->GetTransform())->AddComponent<PlayerStack>();
        player->m_Stack = stack;
    }
    // The two lists are parallel: index 0 is wood with 3, index 1 is money with 10.
    stack->m_CurrencyTypes = {&wood, &money};
    stack->m_CurrencyAmount = {3, 10};
    m_Fsm->ChangePhase(GamePhase::GAME);
    SettingsView::Instance()->Show();
    Rt().RunFor(0.5);
    Tap("AddCurrencyButton");
    // 3 + 100 = 103 for wood, while money, the one marked as soft currency, keeps its 10.
    EXPECT_EQ(stack->GetCurrencyCount(&wood), 103);
    EXPECT_EQ(stack->GetCurrencyCount(&money), 10);
    Tap("SkipLevelButton");
    EXPECT_EQ(m_Changes.back(), Change(GamePhase::GAME, GamePhase::WAITING_TO_LAUNCH));
}

// Walks through four screens in turn, each closed before the next is shown, and checks the one
// effect that leaves the screen: an event, an opened URL or the profiler state.
TEST_F(GameScreensContentTest, ThePopUpsButtonsDoWhatTheySay) {
    SpawnScreens();
    int retries = 0;
    auto retry = NoInternetView::onRetry.Subscribe([&] { ++retries; });
    NoInternetView::Instance()->Show();
    Rt().RunFor(0.5);
    Tap("RetryButton");
    EXPECT_EQ(retries, 1);
    EXPECT_TRUE(NoInternetView::Instance()->IsVisible());  // the game manager hides it
    // Closed by hand, because the retry button raises its event and leaves the screen up.
    NoInternetView::Instance()->Hide();

    // The list of opened URLs is shared application state, and the expectation of exactly one
    // entry needs it to start empty.
    engine::Application::ResetSettings();
    SurveyPopup::Instance()->Show();
    Rt().RunFor(0.5);
    Tap("SurveyButton");
    ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::OpenedUrls()[0], SurveyPopup::Instance()->m_SurveyUrl);
    EXPECT_FALSE(SurveyPopup::Instance()->IsVisible());

    RatePopUpView::Instance()->Show();
    Rt().RunFor(0.5);
    Tap("NotNowButton");
    EXPECT_FALSE(RatePopUpView::Instance()->IsVisible());

    DebugView::Instance()->Show();
    Rt().RunFor(0.5);
    Tap("ProfilerStartButton");
    EXPECT_TRUE(DebugView::ProfilerState().enabled);
    EXPECT_TRUE(DebugView::ProfilerState().enableBinaryLog);
    // 268435456 is 256 x 1024 x 1024.
    EXPECT_EQ(DebugView::ProfilerState().maxUsedMemory, 268435456);
    EXPECT_EQ(DebugView::ProfilerState().logFile, engine::Application::TemporaryCachePath() + "/mylog");
    // Ending must clear the enabled flag that the start button set.
    Tap("ProfilerEndButton");
    EXPECT_FALSE(DebugView::ProfilerState().enabled);
    Tap("Screens/DebugView/Panel/CloseButton");
    EXPECT_FALSE(DebugView::Instance()->IsVisible());
}

TEST_F(GameScreensContentTest, InAGDPRRegionTheSettingsShowThePrivacyButton) {
    // Two flags are stored, the region itself and the fact that its value is known, and both are
    // in the player file before the screens spawn.
    Store().Save("c_GdprProtectedRegion", true, SaveManager::c_PlayerFile);
    Store().Save("c_GdprProtectedRegionValueStored", true, SaveManager::c_PlayerFile);
    SpawnScreens();
    SettingsView::Instance()->Show();
    Rt().RunFor(0.5);
    EXPECT_TRUE(engine::UI::UIInspector::Find("Screens/SettingsView/Panel/GDPRButton")->ActiveSelf());
    Tap("GDPRButton");  // the privacy service is not up here: the request ends at once
    EXPECT_TRUE(SettingsView::Instance()->IsVisible());
}

TEST_F(GameScreensContentTest, AMissingTextKeyOrSpriteShowsItsFallback) {
    Spawn("Templates/LocaManager");
    // SpawnScreens is not used here because it also runs a frame. The key and the sprite are
    // replaced before the first step, so the screens meet them when they are first shown.
    engine::GameObject* screens = Spawn("Templates/UI/GameScreens");
    ASSERT_NE(screens, nullptr);
    auto* title = engine::UI::UIInspector::Find("Screens/RatePopUpView/Panel/Title");
    title->GetComponent<UILoca>()->m_LocaKey = "NO_SUCH_KEY";
    SettingsView* settings = SettingsView::Instance();
    settings->m_SoundOffSprite = nullptr;
    RatePopUpView::Instance()->Show();
    Rt().RunFor(0.5);
    EXPECT_EQ(title->GetComponent<engine::UI::Text>()->GetText(), "Undefined");
    RatePopUpView::Instance()->Hide();
    settings->Show();
    Rt().RunFor(0.5);
    Tap("SoundToggle");
    EXPECT_FALSE(m_Save->IsSoundEnabled());
    // The toggle still reaches the save without its sprite; the image is left with no sprite, for
    // which SpriteName returns this text.
    EXPECT_EQ(SpriteName("Screens/SettingsView/Panel/SoundToggle/Icon"), "(none)");
}

TEST_F(GameScreensContentTest, APressOverAScreenNeverSteersTheJoystick) {
    SpawnScreens();
    auto* joystick = Spawn("Templates/VisualJoystick")->GetComponent<CustomPackages::VisualJoystick>();
    ASSERT_NE(joystick, nullptr);
    SettingsView::Instance()->Show();
    Rt().RunFor(0.5);
    // The middle of the 1080 x 1920 screen that the fixture sets: 1080 / 2 = 540 and 1920 / 2 =
    // 960.
    const engine::Vector2 centre(540.0f, 960.0f);  // over the settings panel
    m_Script->TouchDown(centre).DragTo(centre + engine::Vector2(300.0f, 0.0f), 4);
    for (int i = 0; i < 5; ++i) Rt().Step();
    // The finger is still down and has moved 300 pixels, so a zero position shows that the press
    // was refused, not that it ended.
    EXPECT_FALSE(joystick->IsTouching());
    EXPECT_EQ(joystick->GetJoystickPosition().Magnitude(), 0.0f);
    // The finger has to be lifted before the second half, which needs a press of its own that
    // begins with the screen gone.
    m_Script->TouchUp();
    Rt().Step();

    // The same press with the screen gone steers.
    SettingsView::Instance()->Hide();
    Rt().RunFor(0.5);
    m_Script->TouchDown(centre).DragTo(centre + engine::Vector2(300.0f, 0.0f), 4);
    for (int i = 0; i < 5; ++i) Rt().Step();
    EXPECT_TRUE(joystick->IsTouching());
    EXPECT_GT(joystick->GetJoystickPosition().x, 0.5f);
    m_Script->TouchUp();
    Rt().Step();
}

}  // namespace
