/*
 * Brings up a playable world scene for widget tests on top of the astronaut fixture. SetUp lays
 * down the screen, the input script, the event system and the services first, then gives the
 * player a currency stack, and only then moves the phase machine into the game and runs one frame.
 * Tests spawn a widget from its template, look up its children by path, change the ticket count
 * and tap, with the scripted touches played out over real frames.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ContentLog.h"
#include "engine/GameObject.h"
#include "engine/Input/ScriptedInput.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/UIInspector.h"
#include "engine/rendering/Screen.h"
#include "flow/Services/ServicesRegistration.h"
#include "game/player/AstronautFixture.h"
#include "game/player/PlayerTestSupport.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/PlayerStack.h"
#include "sdk/foundation/Orbix/Analytics.h"
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsCore.h"

namespace worldui {

// The astronaut and the game camera in play (camera 10 up and 6 behind the astronaut,
// looking 50 degrees down), a 1080 x 1920 screen with an event system and scripted touches,
// the tracker, and a stack holding the save's 5 tickets. Widgets come from the game's own
// templates under "Templates/World/".
class WorldWidgetTest : public playertest::AstronautTest {
protected:
    // The base SetUp has to run first: m_Camera, m_Player and m_Fsm are used below and are not
    // created here.
    void SetUp() override {
        AstronautTest::SetUp();
        engine::Screen::SetResolution(1080, 1920);
        m_Camera->m_Camera->GetGameObject()->SetTag("MainCamera");
        m_Script = engine::ScriptedInput::Install();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::UI::EventSystem>();
        m_Tracker = engine::GameObject::Create("TrackerManager")->AddComponent<TrackerManager>();
        RegisterLocalisationSoundAndDeviceServices();
        engine::Instantiate(engine::Resources::Load<engine::Template>("Templates/LocaManager"));
        m_Money = playertest::MakeCurrency("Money", false);
        m_Money->m_IsSoftCurrency = true;
        m_Tickets = playertest::MakeCurrency("RVTicket", false);
        m_Tickets->m_IsHardCurrency = true;
        {
            // The batch's scope covers both the AddComponent and the two currency assignments, so
            // keep those assignments inside the braces. It closes before the player is handed the
            // stack.
            engine::AwakeBatch batch;
            m_Stack = m_Player->GetGameObject()->AddComponent<PlayerStack>();
            m_Stack->m_MoneyData = m_Money.get();
            m_Stack->m_RVTicketData = m_Tickets.get();
        }
        m_Player->m_Stack = m_Stack;
        // The phases change only once the player has its stack, so code that reacts to entering
        // GAME finds it in place.
        m_Fsm->ChangePhase(GamePhase::LOADING);
        m_Fsm->ChangePhase(GamePhase::GAME);
        Frames(1);
        // Cleared after the first frame, so that events and content errors from the setup itself
        // do not count in a test.
        RavuvEvora::Orbix::Analytics::Core()->ClearEvents();
        engine::ContentLog::ResetErrorCount();
    }
    void TearDown() override {
        engine::Screen::ResetSettings();
        AstronautTest::TearDown();
    }

    // A clone of a game template under _Parent, as an element makes its widget.
    template <class T>
    T* Spawn(const std::string& _Template, engine::Transform* _Parent) {
        // A missing template fails the test under its name and yields null. EXPECT is used because
        // the ASSERT macros need a function that returns void, so callers may get null back.
        auto* original = engine::Resources::Load<engine::Template>("Templates/World/" + _Template);
        EXPECT_NE(original, nullptr) << _Template;
        if (!original) return nullptr;
        engine::GameObject* go = engine::Instantiate(original, _Parent);
        T* widget = go ? go->GetComponentInChildren<T>(true) : nullptr;
        EXPECT_NE(widget, nullptr) << _Template;
        return widget;
    }
    engine::GameObject* Element(const std::string& _Name, engine::Vector3 _Position) {
        engine::GameObject* go = engine::GameObject::Create(_Name);
        go->GetTransform()->SetPosition(_Position);
        return go;
    }
    void SetTickets(int32_t _Count) {
        // Goes through giving and spending by the difference: from 5 tickets, a target of 8 gives
        // 3, a target of 2 spends 3, and 5 does nothing.
        const int32_t now = m_Stack->GetCurrencyCount(m_Tickets.get());
        if (_Count > now) m_Stack->GiveCurrency(m_Tickets.get(), _Count - now);
        if (_Count < now) m_Stack->SpendCurrency(m_Tickets.get(), now - _Count);
    }
    static int32_t Suggested(const std::string& _Name) {
        return RavuvEvora::Orbix::Analytics::Core()->RewardedAdSuggestedCount(_Name);
    }
    static engine::GameObject* Find(engine::Component* _Root, const std::string& _Path) {
        engine::Transform* tr = _Root->GetTransform()->Find(_Path);
        EXPECT_NE(tr, nullptr) << _Path;
        return tr ? tr->GetGameObject() : nullptr;
    }
    // A path that does not exist also fails the test inside Find, so use this for hidden objects,
    // not for absent ones.
    static bool Shown(engine::Component* _Root, const std::string& _Path) {
        engine::GameObject* go = Find(_Root, _Path);
        return go && go->ActiveInHierarchy();
    }
    // Finger down and up on a UI object, then the frames the touch needs.
    bool Tap(const std::string& _Path) {
        if (!m_Script->Tap(_Path)) return false;
        // Waits at most 10 frames for the script to go idle, then runs one more. The result says
        // that the tap was accepted, not what it led to.
        for (int i = 0; i < 10 && !m_Script->Idle(); ++i) Frames(1);
        Frames(1);
        return true;
    }

    std::shared_ptr<engine::ScriptedInput> m_Script;
    TrackerManager* m_Tracker = nullptr;
    PlayerStack* m_Stack = nullptr;
    // The fixture owns the currencies and the stack gets raw pointers to them, so they must
    // outlive its use.
    std::unique_ptr<CurrencyData> m_Money, m_Tickets;
};

}  // namespace worldui
