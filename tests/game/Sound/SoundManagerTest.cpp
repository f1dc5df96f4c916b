/*
 * Checks that the sound manager turns keys into clips on three sources: music, looping effect and
 * one-shot effects. Its table and sources are set before it wakes, then each test calls it and
 * reads the sources' counters, clips and volumes. Two outside states steer it: the remote
 * SFX_IMPLEMENTATION switch, which gates effects but not music, and the saved sound setting, which
 * mutes all three sources. The last test puts the game's own template through the same calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AudioClip.h"
#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/ObjectRegistry.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/WorldTypes.h"
#include "engine/audio/AudioSource.h"
#include "framework/Save/SaveManager.h"
#include "flow/Services/ServicesRegistration.h"
#include "framework/Sound/SoundManager.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "support/game/GameTestFixture.h"

using engine::AudioClip;
using engine::AudioSource;
using RavuvEvora::Tarsk::RemoteLayerDriver;

namespace {

// Builds a save manager for each test and, on request, a sound manager with its sources. The sound
// manager takes its mute state from the save manager, so the save manager has to come first.
class SoundManagerTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::UnloadAll();
        m_Save = CreateSaveManager();
    }
    // Clips are unloaded after the base teardown, not before it, because sources made by the test
    // may still refer to them.
    void TearDown() override {
        GameTest::TearDown();
        engine::Resources::UnloadAll();
    }

    // Loading the same name again gives the same clip, so tests can compare pointers.
    static AudioClip* Clip(const std::string& name) { return engine::Resources::Load<AudioClip>("Audio/" + name); }
    static AudioSource* Source(const char* name) {
        // Holds back waking until the end of the scope, so play-on-awake is off before the source
        // wakes. Otherwise a source could start by itself and upset the play counts.
        engine::AwakeBatch batch;
        auto* source = engine::GameObject::Create(name)->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        return source;
    }
    // A manager with its three sources and a small table, awake as when its scene loads.
    SoundManager* CreateSoundManager() {
        // Each source has its own batch inside Source(), so all three are awake before the manager
        // is created.
        m_Music = Source("Music");
        m_Loop = Source("SFXLoop");
        m_SFX = Source("SFX");
        // The manager must not wake before its table and sources are set; it wakes when this batch
        // ends on return.
        engine::AwakeBatch batch;
        auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        sound->m_Sounds = {{"MainLoop_1", Clip("MainLoop_1"), 0.6f},
                           {"Walk", Clip("Walk"), 0.5f},
                           {"LaserShot", Clip("LaserShot"), 0.9f},
                           {"Sell", Clip("Sell"), 0.8f}};
        sound->m_MusicSource = m_Music;
        sound->m_SFXLoopSource = m_Loop;
        sound->m_SFXSource = m_SFX;
        return sound;
    }
    // May be called again within a test: the later answer replaces the earlier one, which is how a
    // switch turned off mid-game is played out.
    static void EffectsSwitch(bool on) { RemoteLayerDriver::CompleteFirstUpdate(nlohmann::json{{"SFX_IMPLEMENTATION", on}}); }
    // In the order music, effect loop, one-shots.
    std::vector<bool> Muted() const { return {m_Music->Mute(), m_Loop->Mute(), m_SFX->Mute()}; }

    SaveManager* m_Save = nullptr;
    // Null until CreateSoundManager runs; a test that builds its own manager sets just the ones it
    // uses.
    AudioSource* m_Music = nullptr;
    AudioSource* m_Loop = nullptr;
    AudioSource* m_SFX = nullptr;
};

}  // namespace

TEST_F(SoundManagerTest, WithEffectsOffOnlyMusicPlays) {
    SoundManager* sound = CreateSoundManager();  // SFX_IMPLEMENTATION: off by default
    sound->PlaySFX("Sell", 1.0f);
    sound->PlaySFXLoop("Walk");
    sound->PlayMusicLoop("MainLoop_1");
    EXPECT_EQ(m_SFX->OneShotCount(), 0);
    EXPECT_EQ(m_Loop->PlayCount(), 0);
    EXPECT_EQ(m_Music->Clip(), Clip("MainLoop_1"));
    EXPECT_TRUE(m_Music->Loop());
    // The volume comes from the key's row in the table.
    EXPECT_FLOAT_EQ(m_Music->Volume(), 0.6f);
    EXPECT_TRUE(m_Music->IsPlaying());
    sound->StopMusicLoop();
    EXPECT_FALSE(m_Music->IsPlaying());
}

TEST_F(SoundManagerTest, EffectsPlayByKeyAtTheClipsVolume) {
    EffectsSwitch(true);
    SoundManager* sound = CreateSoundManager();
    sound->PlaySFX("Sell", 0.5f);
    ASSERT_EQ(m_SFX->OneShots().size(), 1u);
    EXPECT_EQ(m_SFX->OneShots()[0].clip.Get(), Clip("Sell"));
    // The row's volume times the caller's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(m_SFX->OneShots()[0].volumeScale, 0.4f);

    sound->PlaySFXLoop("Walk");
    sound->PlaySFXLoop("LaserShot");  // replaces the loop
    EXPECT_EQ(m_Loop->Clip(), Clip("LaserShot"));
    EXPECT_TRUE(m_Loop->Loop());
    // The volume changes along with the clip: 0.9 from the LaserShot row, not 0.5 from Walk.
    EXPECT_FLOAT_EQ(m_Loop->Volume(), 0.9f);
    EXPECT_TRUE(m_Loop->IsPlaying());
    sound->StopSFXLoop();
    EXPECT_FALSE(m_Loop->IsPlaying());

    // Turned off remotely later: effects stop being played, the loop is no longer stopped.
    sound->PlaySFXLoop("Walk");
    EffectsSwitch(false);
    // Stopping sits behind the same switch as playing, so Walk goes on.
    sound->StopSFXLoop();
    sound->PlaySFX("Sell", 1.0f);
    EXPECT_TRUE(m_Loop->IsPlaying());
    // Still the one shot from the start of the test.
    EXPECT_EQ(m_SFX->OneShotCount(), 1);
}

TEST_F(SoundManagerTest, AKeyMissingFromTheTablePlaysNothingAndIsToldOncePerKeyAndScene) {
    EffectsSwitch(true);
    SoundManager* sound = CreateSoundManager();
    // Drops whatever setup logged, so the exact list below holds just the missing keys.
    m_Log.Clear();
    // Twelve calls give two lines. "Nope" is asked for nine times through three methods and told
    // once, so the methods share one record of keys already told.
    for (int frame = 0; frame < 3; ++frame) {  // asked every frame: told once
        sound->PlaySFX("Nope", 1.0f);
        sound->PlaySFXLoop("Nope");
        sound->PlayMusicLoop("Nope");
        sound->PlaySFX("Other", 1.0f);
    }
    // Counts cannot be negative, so a sum of zero means that none of the three played.
    EXPECT_EQ(m_SFX->OneShotCount() + m_Loop->PlayCount() + m_Music->PlayCount(), 0);
    EXPECT_EQ(m_Log.Lines(engine::LogType::Warning),
              (std::vector<std::string>{"[SoundManager] No sound for the key \"Nope\" in the sound table: it plays nothing",
                                        "[SoundManager] No sound for the key \"Other\" in the sound table: it plays nothing"}));

    // No table at all: every key asked for is missing. A manager of a new scene tells again.
    m_Log.Clear();
    // Made without a batch, so it wakes at once with an empty table and no sources; the sources
    // are added afterwards.
    auto* empty = engine::GameObject::Create("Empty")->AddComponent<SoundManager>();
    empty->m_SFXSource = m_SFX;
    empty->m_MusicSource = m_Music;
    empty->PlaySFX("Sell", 1.0f);
    empty->PlayMusicLoop("MainLoop_1");
    empty->PlaySFX("Nope", 1.0f);
    EXPECT_EQ(m_SFX->OneShotCount() + m_Music->PlayCount(), 0);
    // "Nope" is told again although the first manager already reported it: the record belongs to
    // the manager. Three keys, three lines.
    EXPECT_EQ(m_Log.Count(engine::LogType::Warning, "[SoundManager] No sound for the key"), 3u);
}

TEST_F(SoundManagerTest, SoundSettingMutesAllThreeSources) {
    // Set before the manager exists, so this covers the state taken on waking; the later changes
    // cover the notification.
    m_Save->SetSoundEnabled(false);
    SoundManager* sound = CreateSoundManager();
    EXPECT_EQ(Muted(), (std::vector<bool>{true, true, true}));
    m_Save->SetSoundEnabled(true);  // the settings screen
    EXPECT_EQ(Muted(), (std::vector<bool>{false, false, false}));
    m_Save->SetSoundEnabled(false);
    EXPECT_EQ(Muted(), (std::vector<bool>{true, true, true}));

    // Gone with its scene: it no longer listens.
    engine::Object::Destroy(sound->GetGameObject());
    // One frame lets the destruction finish before the setting changes. The sources sit on objects
    // of their own and outlive the manager, so they keep the last mute state.
    Rt().Step(1.0 / 60.0);
    m_Save->SetSoundEnabled(true);
    EXPECT_EQ(Muted(), (std::vector<bool>{true, true, true}));
}

TEST_F(SoundManagerTest, RepeatedKeyKeepsTheFirstRow) {
    EffectsSwitch(true);
    // CreateSoundManager would wake with its own table, so this test builds a manager by hand with
    // one source.
    m_SFX = Source("SFX");
    SoundManager* sound = nullptr;
    {
        // The inner braces end the batch, and so wake the manager, before the first sound is asked
        // for.
        engine::AwakeBatch batch;
        sound = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        sound->m_Sounds = {{"Pop", Clip("PopA"), 1.0f}, {"Pop", Clip("PopB"), 1.0f}};
        sound->m_SFXSource = m_SFX;
    }
    sound->PlaySFX("Pop", 1.0f);
    ASSERT_EQ(m_SFX->OneShots().size(), 1u);
    EXPECT_EQ(m_SFX->OneShots()[0].clip.Get(), Clip("PopA"));
    // The warning comes from reading the table, not from playing, and the log was not cleared, so
    // setup must add no warning of its own.
    EXPECT_EQ(m_Log.Lines(engine::LogType::Warning),
              std::vector<std::string>{"[SoundManager] The sound key \"Pop\" is in the table twice; the first row is kept"});
}

TEST_F(SoundManagerTest, TheGamesTemplateHasEveryKeyTheGameAsksFor) {
    // Types and services are registered before the template is loaded and instantiated.
    engine::RegisterWorldTypes();
    RegisterLocalisationSoundAndDeviceServices();
    EffectsSwitch(true);
    auto* original = engine::Resources::Load<engine::Template>("Templates/SoundManager");
    ASSERT_NE(original, nullptr);
    auto* sound = engine::Instantiate(original)->GetComponent<SoundManager>();
    ASSERT_NE(sound, nullptr);
    // A fatal check, because the loops below go through all three references.
    ASSERT_TRUE(sound->m_SFXSource && sound->m_SFXLoopSource && sound->m_MusicSource);
    for (const char* key : {"MainLoop_1", "MainLoop_2"}) {
        sound->PlayMusicLoop(key);
        // In the game's table a music key is also the clip's name under Audio/.
        EXPECT_EQ(sound->m_MusicSource->Clip()->Path(), std::string("Audio/") + key);
    }
    int32_t shots = 0;
    for (const char* key : {"LaserShot", "Pop", "BubbleInflate", "LevelUpgrade", "PlayerUpgrade", "Sell"}) {
        sound->PlaySFX(key, 1.0f);
        // Each key must add exactly one shot. A missing one leaves the count behind, and its name
        // is printed with the failure.
        EXPECT_EQ(sound->m_SFXSource->OneShotCount(), ++shots) << key;
    }
    sound->PlaySFXLoop("Walk");
    EXPECT_TRUE(sound->m_SFXLoopSource->IsPlaying());
    // Covers the whole run: a key missing from the template's table or listed twice would have
    // left a warning here.
    EXPECT_TRUE(m_Log.Lines(engine::LogType::Warning).empty());
    EXPECT_TRUE(m_Log.Lines(engine::LogType::Error).empty());
}
