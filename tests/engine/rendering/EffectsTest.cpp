/*
 * Checks sounds, particle systems and trails against time moved on by hand. Tests start an effect,
 * advance the runtime in steps of 0.05 seconds and then look at counts and playing flags. The
 * waits are chosen around the expected ends, so a check falls shortly before or after one.
 */
#include <gtest/gtest.h>

#include "engine/AudioClip.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/TrailRenderer.h"
#include "support/engine/EngineFixture.h"

using namespace engine;

namespace {
class Effects : public enginetest::EngineTest {
protected:
    void Run(double seconds) {
        // Rounded to the nearest step, so a quotient a hair under a whole number does not lose its
        // last step.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.05)); ++i) Rt().Step(0.05);
    }
};
}  // namespace

TEST_F(Effects, ASoundPlaysForItsClipsLengthOrUntilStopped) {
    AudioClip pop;
    pop.SetName("Pop");
    pop.m_Length = 1.0f;
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(&pop);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Run(0.5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.5f, 1e-4f);
    Run(0.6);
    EXPECT_FALSE(source->IsPlaying());
    // Twice the pitch, half the time; the game clock being paused changes nothing.
    Time::SetTimeScale(0);
    // The 1 second clip now lasts 0.5: still sounding at 0.45, over at 0.55.
    source->SetPitch(2);
    source->Play();
    Run(0.45);
    EXPECT_TRUE(source->IsPlaying());
    Run(0.1);
    EXPECT_FALSE(source->IsPlaying());
    Time::SetTimeScale(1);
    // Looping goes on; a clip known by name only plays until stopped.
    source->SetPitch(1);
    source->SetLoop(true);
    source->Play();
    Run(3);
    EXPECT_TRUE(source->IsPlaying());
    AudioClip walk;
    source->SetLoop(false);
    source->SetClip(&walk);
    source->Play();
    Run(3);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Four calls to Play; the repeats of the looping clip do not count.
    EXPECT_EQ(source->PlayCount(), 4);
}

TEST_F(Effects, OneShotsSoundOverThePlayingClip) {
    AudioClip shot;
    shot.m_Length = 0.2f;
    auto* source = GameObject::Create("Gun")->AddComponent<AudioSource>();
    source->SetVolume(3);
    EXPECT_EQ(source->Volume(), 1.0f);
    source->PlayOneShot(&shot, 0.5f);
    source->PlayOneShot(&shot);
    ASSERT_EQ(source->OneShots().size(), 2u);
    EXPECT_EQ(source->OneShots()[0].volumeScale, 0.5f);
    Run(0.25);
    EXPECT_TRUE(source->OneShots().empty());
    // The list empties as the shots end, but this count keeps the total.
    EXPECT_EQ(source->OneShotCount(), 2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Effects, ParticlesEmitForTheirDurationAndLiveTheirLifetime) {
    GameObject* fx = GameObject::Create("Smoke");
    auto* ps = fx->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->IsPlaying());  // plays on awake
    // Cleared before it is set up, so particles from the automatic start do not enter the counts
    // below.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->Main().m_Loop = false;
    ps->Main().m_Duration = 1.0f;
    ps->Main().m_StartLifetime = 0.5f;
    ps->Emission().m_RateOverTime = 20;
    ps->Emission().m_Bursts.push_back({0.0f, 5});
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 5);  // the burst at 0
    Run(0.8);
    EXPECT_TRUE(ps->IsEmitting());
    // The burst died at 0.5, leaving 20 per second times a lifetime of 0.5, give or take one at
    // the step edges.
    EXPECT_NEAR(ps->ParticleCount(), 10, 1);  // half a second's worth
    Run(0.3);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());  // the last ones still fade
    // Emission ended at 1.0, so the last particles are gone by 1.5; this run takes the clock to
    // 1.6.
    Run(0.5);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);

    // Stop ends emission at once; Clear removes what is left; children follow the parent.
    auto* child = GameObject::Create("Sparks", fx->GetTransform())->AddComponent<ParticleSystem>();
    // A new system plays by itself, so it has to be stopped for the check below to show that the
    // parent's Play starts it.
    child->Stop();
    ps->Main().m_Loop = true;
    ps->Play();
    EXPECT_TRUE(child->IsPlaying());
    Run(0.3);
    ps->Stop();
    // Unlike a system that runs out, a stopped one reports not playing at once, even with
    // particles left.
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_GT(ps->ParticleCount(), 0);
    ps->Clear(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_GT(child->ParticleCount(), 0);
    // Emission off: playing, nothing new.
    ps->Emission().m_Enabled = false;
    ps->Play(false);
    Run(0.5);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Effects, TrailsFollowTheirObjectWhileEmitting) {
    GameObject* board = GameObject::Create("Hoverboard");
    auto* trail = board->AddComponent<TrailRenderer>();
    trail->SetTrailTime(0.5f);
    for (int i = 0; i < 6; ++i) {
        board->GetTransform()->SetPosition({static_cast<float>(i), 0, 0});
        Rt().Step(0.05);
    }
    EXPECT_EQ(trail->PositionCount(), 6);
    EXPECT_EQ(trail->GetPosition(5), Vector3(5, 0, 0));
    trail->SetEmitting(false);
    Run(0.1);
    // No points are added now, and the oldest is about 0.35 seconds old, still within the 0.5
    // allowed.
    EXPECT_EQ(trail->PositionCount(), 6);
    Run(0.5);
    EXPECT_EQ(trail->PositionCount(), 0);  // older than half a second
}
