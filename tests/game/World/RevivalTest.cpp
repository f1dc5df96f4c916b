/*
 * Drives circles and revivable elements through a shared manager and compares which elements
 * change state, and in what order. Loading initialises the elements once; in play a circle's
 * change marks the manager, and the next Frame walks the elements. Ordinary circles revive for
 * good, while the astronaut's circle revives elements marked temporary for as long as it covers
 * them. TakeRevived and TakeTransfos return what was logged and empty the log, so a check sees
 * what happened since the last take; a line such as "Near(1,0)" means revived, not immediate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "game/World/LivingAreaFixture.h"

using livingarea::LivingAreaTest;
using Lines = std::vector<std::string>;

namespace {
// Adds no state; it gives these tests their own suite name on top of the shared fixture.
class Revival : public LivingAreaTest {};
}  // namespace

TEST_F(Revival, LevelLoadInitialisesEachElementOnceByTheNonPassiveCircles) {
    Circle* bubble = AddCircle(0, 0, 5);
    bubble->SetActive(false);  // inactive circles count at load
    AddCircle(20, 0, 3, /*passive*/ true);
    Revivable* inside = AddElement("Inside", 1, 0);
    // At a radius of 5 the distance 4.999 is inside and exactly 5 is outside, so the comparison is
    // strict.
    Revivable* hair = AddElement("Hair", 4.999f, 0);
    Revivable* edge = AddElement("Edge", 5, 0);
    Revivable* passive = AddElement("UnderPassive", 20, 0);
    Revivable* outside = AddElement("Outside", 10, 0);
    // Drops whatever the elements logged while being added, so the later comparison holds only the
    // changes made by the load.
    TakeTransfos();

    LevelReady();
    EXPECT_EQ(TakeRevived(), (Lines{"Inside(1,1)", "Hair(1,1)"}));
    EXPECT_EQ(TakeTransfos(), (Lines{"InsideDead.Stop", "InsideAlive.Play(1)", "HairDead.Stop", "HairAlive.Play(1)"}));
    EXPECT_TRUE(inside->IsRevived());
    EXPECT_TRUE(hair->IsRevived());
    EXPECT_FALSE(edge->IsRevived());
    EXPECT_FALSE(passive->IsRevived());
    EXPECT_FALSE(outside->IsRevived());

    // Play goes on: the frames that follow revive nobody a second time.
    Frame();
    Frame();
    EXPECT_TRUE(TakeRevived().empty());
}

TEST_F(Revival, OnlyTheChangeFromLoadingToTheTransitionOrToPlayInitialises) {
    struct Row {
        GamePhase from, to;
        bool inits;
    };
    AddCircle(0, 0, 5);
    // The circle stays in place for all rows and no Frame runs inside the loop, so the phase pair
    // alone decides whether the element is revived.
    for (const Row& row : {Row{GamePhase::LOADING, GamePhase::START_TRANSITION, true},
                           Row{GamePhase::LOADING, GamePhase::GAME, true},
                           Row{GamePhase::START_TRANSITION, GamePhase::GAME, false},
                           Row{GamePhase::INITIALIZE, GamePhase::LOADING, false},
                           Row{GamePhase::GAME, GamePhase::META_VIEW, false}}) {
        m_Manager->InitRevivables();  // nothing registered yet: a no-op
        Revivable* element = AddElement("E", 1, 0);
        FSMManager::onGamePhaseChanged.Invoke(row.from, row.to);
        EXPECT_EQ(element->IsRevived(), row.inits) << ToString(row.from) << " -> " << ToString(row.to);
        // Removes the element so the next row starts with a fresh one; a revived leftover would
        // hide whether that row initialises.
        engine::Object::Destroy(element->GetGameObject());
        TakeRevived();
    }
}

TEST_F(Revival, AGrowingCircleRevivesEachElementOnceAnimatedAsItsEdgePasses) {
    Revivable* near = AddElement("Near", 2, 0);
    Revivable* far = AddElement("Far", 0, -4);
    Revivable* beyond = AddElement("Beyond", 30, 0);
    // Small enough to cover nothing at load, which leaves the revivals to the growing steps below.
    Circle* bubble = AddCircle(0, 0, 0.1f);
    LevelReady();
    TakeRevived();
    TakeTransfos();

    std::vector<std::string> seen;
    for (float r = 1.0f; r <= 6.0f; r += 1.0f) {
        bubble->Refresh(r);
        Frame();
        for (const std::string& line : TakeRevived()) seen.push_back(std::to_string(static_cast<int>(r)) + ":" + line);
    }
    // The edge itself is out, so the element at distance 2 revives at radius 3 rather than 2, and
    // the one at distance 4 at radius 5. Neither is reported again as the circle grows on.
    EXPECT_EQ(seen, (Lines{"3:Near(1,0)", "5:Far(1,0)"}));
    EXPECT_EQ(TakeTransfos(), (Lines{"NearDead.Stop", "NearAlive.Play(0)", "FarDead.Stop", "FarAlive.Play(0)"}));
    EXPECT_TRUE(near->IsRevived());
    EXPECT_TRUE(far->IsRevived());
    EXPECT_FALSE(beyond->IsRevived());
}

TEST_F(Revival, NoRevivalWalkRunsInAFrameWithoutAChange) {
    Circle* bubble = AddCircle(0, 0, 1);
    Frame();  // the change of the Refresh above
    AddElement("Late", 0.5f, 0);
    Frame();
    Frame();
    EXPECT_TRUE(TakeRevived().empty());  // nothing changed since it registered
    // An element registered after the load gets no Init; the next change of a circle
    // that covers it revives it.
    bubble->Refresh(1);
    Frame();
    // The radius given to Refresh was the old one, 1: the call itself counts as the change, not a
    // different size.
    EXPECT_EQ(TakeRevived(), (Lines{"Late(1,0)"}));
}

TEST_F(Revival, InactiveAndPassiveCirclesDoNotReviveInPlay) {
    Circle* off = AddCircle(0, 0, 5);
    off->SetActive(false);
    AddCircle(10, 0, 5, /*passive*/ true);
    Revivable* a = AddElement("UnderInactive", 1, 0);
    Revivable* b = AddElement("UnderPassive", 10, 0);
    // Forces a walk, so the elements stay dead because of the circles' state and not because the
    // walk was skipped.
    m_Manager->SetDirty();
    Frame();
    EXPECT_FALSE(a->IsRevived());
    EXPECT_FALSE(b->IsRevived());
    off->SetActive(true);
    // Switching the circle on is enough to mark a change; nothing else is called before this
    // frame.
    Frame();
    EXPECT_TRUE(a->IsRevived());
}

TEST_F(Revival, ACircleDoesNotCountBeforeItsFirstRefresh) {
    // The new circle's template sits at the origin with some radius until its owner places it.
    auto* go = engine::GameObject::Create("Bubble");
    auto* pending = go->AddComponent<Circle>();
    // Set directly, without Refresh, so the circle would cover the origin if its radius alone
    // counted.
    pending->m_Radius = 4.0f;
    pending->Init(false, false);
    Revivable* origin = AddElement("AtOrigin", 0, 0);
    AddCircle(50, 0, 1);  // another circle changes: the walk runs
    Frame();
    EXPECT_FALSE(origin->IsRevived());
    EXPECT_FALSE(m_Manager->IsPositionInside(engine::Vector3(0, 0, 0), 0.0f));
    ASSERT_EQ(m_Manager->ArcGroups().size(), 1u);  // the placed circle only

    go->GetTransform()->SetPosition(engine::Vector3(30, 0, 0));
    // Comes after the move, so the circle first counts at x = 30: it covers the point at 31, and
    // the origin stays dead.
    pending->Refresh(2);
    Frame();
    EXPECT_FALSE(origin->IsRevived());
    EXPECT_TRUE(m_Manager->IsPositionInside(engine::Vector3(31, 0, 0), 0.0f));
    EXPECT_EQ(m_Manager->ArcGroups().size(), 2u);
}

TEST_F(Revival, PointTestsCoverEveryRegisteredCircleButTheAstronauts) {
    EXPECT_FALSE(m_Manager->IsPositionInside(engine::Vector3(0, 0, 0), 0.0f));  // empty registry
    AddCircle(0, 0, 2, /*passive*/ true);
    Circle* off = AddCircle(10, 0, 2);
    off->SetActive(false);
    AddCircle(-10, 0, 2, false, /*player*/ true);
    struct Row {
        engine::Vector3 p;
        float range;
        bool inside;
    };
    // The first point is 5 up but still inside, so height is ignored. The range widens the circle:
    // 2.5 is less than 2 + 0.6. The point at 11 lies under the switched-off circle, which still
    // counts here, while the one at -10 lies under the astronaut's circle alone.
    for (const Row& row : {Row{{1.9f, 5, 0}, 0, true}, Row{{2, 0, 0}, 0, false}, Row{{2.5f, 0, 0}, 0.6f, true},
                           Row{{11, 0, 0}, 0, true}, Row{{-10, 0, 0}, 0, false}, Row{{5, 0, 0}, 0, false}}) {
        EXPECT_EQ(m_Manager->IsPositionInside(row.p, row.range), row.inside) << row.p.x << " range " << row.range;
    }
    m_Manager->Clear();
    EXPECT_FALSE(m_Manager->IsPositionInside(engine::Vector3(0, 0, 0), 0.0f));
    EXPECT_FALSE(m_Manager->IsPositionInside(engine::Vector3(11, 0, 0), 0.0f));
    EXPECT_NE(m_Manager->PlayerCircle(), nullptr);  // the astronaut's circle stays
}

TEST_F(Revival, TheAstronautsCircleRevivesTemporarilyWhileItCovers) {
    Revivable* temp = AddElement("Temp", 0, 0, /*temporary*/ true);
    Revivable* plain = AddElement("Plain", 1, 0);
    Circle* player = AddCircle(20, 0, 3, false, /*player*/ true);
    Frame();
    EXPECT_TRUE(TakeRevived().empty());
    TakeTransfos();

    Move(player, 1, 0);
    Frame();
    EXPECT_EQ(TakeRevived(), (Lines{"Temp(1,0)"}));
    EXPECT_EQ(TakeTransfos(), (Lines{"TempDead.Stop", "TempAlive.Play(0)"}));
    EXPECT_TRUE(temp->IsTemporaryRevived());
    EXPECT_FALSE(temp->IsRevived());
    EXPECT_FALSE(plain->IsRevived());  // the astronaut's circle never revives for good

    Move(player, 2, 0);  // still covered: nothing again
    Frame();
    EXPECT_TRUE(TakeRevived().empty());

    Move(player, 3, 0);  // the edge (distance = radius) is out
    Frame();
    EXPECT_EQ(TakeRevived(), (Lines{"Temp(0,0)"}));
    // Mirrors the revival: the look that was showing stops first, then the other one plays.
    EXPECT_EQ(TakeTransfos(), (Lines{"TempAlive.Stop", "TempDead.Play(0)"}));
    EXPECT_FALSE(temp->IsTemporaryRevived());
}

TEST_F(Revival, SwitchingTheAstronautsCircleOffEndsTemporaryRevivalsOnly) {
    Revivable* temp = AddElement("Temp", 0, 0, true);
    Revivable* kept = AddElement("Kept", 0.5f, 0, true);
    // Revived for good beforehand, so the astronaut's circle leaving must not take it back even
    // though the element is marked temporary.
    kept->Revive(true);
    Circle* player = AddCircle(0, 0, 3, false, true);
    Frame();
    ASSERT_TRUE(temp->IsTemporaryRevived());
    TakeRevived();
    player->SetActive(false);
    Frame();
    EXPECT_EQ(TakeRevived(), (Lines{"Temp(0,0)"}));
    EXPECT_TRUE(kept->IsRevived());
}

TEST_F(Revival, ABubbleOverATemporarilyRevivedElementKeepsItsLook) {
    Revivable* temp = AddElement("Temp", 0, 0, true);
    AddCircle(0, 0, 3, false, true);
    Frame();
    TakeRevived();
    TakeTransfos();
    AddCircle(0, 1, 2);
    Frame();
    // The change from temporary to lasting revival is reported as a revival, without an end line
    // such as "Temp(0,0)" in between.
    EXPECT_EQ(TakeRevived(), (Lines{"Temp(1,0)"}));
    EXPECT_TRUE(TakeTransfos().empty());  // already showing the revive look
    EXPECT_TRUE(temp->IsRevived());
    EXPECT_FALSE(temp->IsTemporaryRevived());
}

TEST_F(Revival, WithoutAnAstronautCircleBubblesStillReviveAndTemporaryOnesWait) {
    Revivable* temp = AddElement("Temp", 0, 0, true);
    Revivable* other = AddElement("Other", 10, 0);
    // Marks a walk for the astronaut's circle while none is registered; the frame must get through
    // it and still handle the bubble.
    m_Manager->SetPlayerDirty();  // nothing to walk with
    AddCircle(10, 0, 2);
    Frame();
    EXPECT_EQ(TakeRevived(), (Lines{"Other(1,0)"}));
    EXPECT_FALSE(temp->IsTemporaryRevived());
    EXPECT_TRUE(other->IsRevived());

    // The astronaut lands later and registers its circle.
    Circle* player = AddCircle(0, 0, 3, false, true);
    Frame();
    EXPECT_EQ(TakeRevived(), (Lines{"Temp(1,0)"}));
    // Its circle goes with its object: the next walks have no astronaut circle again.
    engine::Object::Destroy(player->GetGameObject());
    m_Manager->SetPlayerDirty();
    Frame();
    // Temp was temporarily revived when the circle went with its object, and no end of that
    // revival is reported either.
    EXPECT_TRUE(TakeRevived().empty());
}

TEST_F(Revival, ADestroyedCircleLeavesTheRegistryAndItsDisc) {
    Circle* a = AddCircle(0, 0, 5);
    Circle* b = AddCircle(20, 0, 5);
    // Clears the change marked by adding the circles, so the last check of this test speaks only
    // of the unregistering.
    Frame();
    // Fetched while the circle still exists, since the lookup takes the circle itself.
    engine::GameObject* disc = m_Manager->DiscOf(a).m_Go.Get();
    ASSERT_NE(disc, nullptr);
    engine::Object::Destroy(a->GetGameObject());
    EXPECT_TRUE(disc->IsDestroyed());
    ASSERT_EQ(m_Manager->Circles().size(), 1u);
    EXPECT_EQ(m_Manager->Circles()[0].Get(), b);
    EXPECT_FALSE(m_Manager->IsDirty());  // unregistering marks nothing
}

TEST_F(Revival, ADestroyedElementIsSkipped) {
    Revivable* gone = AddElement("Gone", 0, 0);
    Revivable* stays = AddElement("Stays", 1, 0);
    engine::Object::Destroy(gone->GetGameObject());
    AddCircle(0, 0, 3);
    LevelReady();
    Frame();
    // The load reports the surviving element once, and the frame after it adds no second line.
    EXPECT_EQ(TakeRevived(), (Lines{"Stays(1,1)"}));
    EXPECT_TRUE(stays->IsRevived());
}

TEST_F(Revival, ElementsRecordWhereTheyStoodWhenTheyRegistered) {
    Revivable* moved = AddElement("Moved", 0, 0);
    moved->GetTransform()->SetPosition(engine::Vector3(40, 0, 0));
    AddCircle(40, 0, 2);
    Frame();
    // The element now stands under the circle at 40 but was registered at the origin, and the
    // recorded position decides. The circle placed at the origin afterwards therefore revives it,
    // although it is no longer there.
    EXPECT_FALSE(moved->IsRevived());
    AddCircle(0, 0, 1);
    Frame();
    EXPECT_TRUE(moved->IsRevived());
}
