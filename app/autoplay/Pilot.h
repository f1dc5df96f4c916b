#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class ScriptedInput;
}
class Currency;
class GrindCurrency;
class GenerateCurrency;
class Level;
class NeedCurrency;

namespace outpost::autoplay {

// A test pilot that plays the game as a player would. It reads only what a player sees:
// the mission panel (its text, the resources it still asks for), the mission arrow over the
// target, the HUD's bag counts, the world's visible elements and their gauges and buttons, and
// the screens by name. It acts only through scripted touches on the engine's input: joystick
// drags on the HUD and taps on buttons. Its choices depend on nothing but what it sees and
// its seed, so a run is the same for the same seed.
//
// Call Frame() once after every runtime step. It stops (Done()) once it has seen the number of
// planets asked for take off, or when the game has not moved on for a bounded game time
// (Stuck(), with a message naming the mission).
class Pilot {
public:
    struct Options {
        int32_t planets = 1;
        // When above 0, the run also ends once the mission panel shows this mission number.
        int32_t untilMission = 0;
        uint32_t seed = 2024;
        // Game seconds without a mission done (or a phase change) before giving up.
        double stuckSeconds = 240.0;
        // Where the pilot's story goes (null: nowhere).
        std::FILE* out = stdout;
        // Also print every walk the pilot starts (what it goes for and where).
        bool trace = false;
        // Chance in percent that the pilot takes an offer the game shows it (an offer
        // pop-up or a purchase bonus); each offer is decided once by the seed's draw.
        int32_t buyPercent = 50;
    };

    Pilot(std::shared_ptr<engine::ScriptedInput> _Input, Options _Options);
    ~Pilot();
    Pilot(const Pilot&) = delete;
    Pilot& operator=(const Pilot&) = delete;

    void Frame();

    bool Done() const { return m_PlanetsFinished >= m_Options.planets || Stuck() || ReachedMission(); }
    bool ReachedMission() const { return m_Options.untilMission > 0 && m_MissionNumber >= m_Options.untilMission; }
    // The mission number the panel shows (0 before the first).
    int32_t MissionNumber() const { return m_MissionNumber; }
    bool Stuck() const { return !m_StuckMessage.empty(); }
    const std::string& StuckMessage() const { return m_StuckMessage; }
    int32_t PlanetsFinished() const { return m_PlanetsFinished; }
    int32_t VideosWatched() const { return m_Videos; }
    // Purchases the store confirmed since the pilot started.
    int32_t PurchasesMade() const { return m_Purchases; }

private:
    enum class Task { None, Walk, Harvest, Pay, Pickup };

    void Print(const std::string& _Line);
    void Decide();
    bool HandleScreens();
    bool HandleDesk(const std::string& _Panel);
    // A node that floated "NEED LVL…" over itself: the tool is bought at the desk, as a player would.
    void WatchToolLevel();
    bool GoUpgradeTool();
    // Asked to sell (a money goal, a full bag's hint): fill the bag at the nodes, sell it at the desk.
    bool EarnBySelling(const std::string& _Panel);
    bool WalkToDesk();
    int32_t SellableInBag() const;
    bool BuyToolAtDesk();
    bool PickFreeCard();
    // After the free card: one more for a ticket or a video, once per choice; then on.
    bool PickPaidCard();
    // The HUD's buttons its tutorial hints point at, and the zoom back once looked around.
    bool TapHudHints(const std::string& _Panel);
    // The shop: the HUD's shop button while its hint shows, then the hinted daily reward;
    // otherwise the shop is closed.
    bool TapShopHint();
    bool HandleShop();
    // Offers: the pop-up's pack or a purchase bonus's button, bought or declined by a draw.
    bool WantsToBuy();
    bool HandleOffer();
    bool TapPurchaseBonus();
    void WatchPurchases();
    bool TapWorldButtons();
    // A paid bubble's or repair's timer: its button cuts the wait for a video, then opens it.
    bool TapTimerButtons();
    // Asked to give a HUB worker a resource: a resource of its house's panel, one no other
    // worker has been given yet when there is one.
    bool AssignWorker();
    bool Tap(const std::string& _Path);
    void WalkTo(const engine::Vector3& _Point, float _Stop, Task _Task);
    void Steer();
    void Release();
    void WatchProgress();

    // What the panel asks for that the bag lacks: a resource's save key and how many.
    bool MissingResource(std::string& _Key, int32_t& _Count) const;
    bool FindSource(const std::string& _Key, engine::Vector3& _Where, float& _Stop);
    NeedCurrency* NeedNear(const engine::Vector3& _Target) const;
    bool ArrowTarget(engine::Vector3& _Target) const;
    // Asked to upgrade a machine: the price its world button shows, while the bag lacks it.
    bool UpgradePrice(std::string& _Key, int32_t& _Count) const;
    // Asked to upgrade a machine (not the astronaut at the desk).
    static bool UpgradeAsked(const std::string& _Panel);

    std::shared_ptr<engine::ScriptedInput> m_Input;
    Options m_Options;
    std::mt19937 m_Random;

    Task m_Task = Task::None;
    engine::Vector3 m_Destination;
    float m_Stop = 0.5f;
    double m_TaskStarted = 0.0;
    double m_LastDecision = -1.0;
    bool m_FingerDown = false;
    engine::Vector2 m_Stick;
    engine::Vector3 m_LastPosition;
    double m_LastMoved = 0.0;
    int32_t m_Detour = 0;
    double m_IdleSince = -1.0;  // since when the astronaut has stood at a node without its tool out

    std::string m_Mission;
    double m_MissionSince = 0.0;
    int32_t m_Phase = -1;
    int32_t m_PlanetsFinished = 0;
    int32_t m_MissionNumber = 0;
    int32_t m_Videos = 0;
    size_t m_ShowsSeen = 0;
    std::string m_StuckMessage;
    engine::Ref<Level> m_Level;
    std::set<std::string> m_Watched;  // video offers taken on this planet
    // The bag is full of what the mission does not ask for: sold at the desk to make room.
    mutable bool m_MakeRoom = false;
    // Nodes that showed the tool level they need over them, and items that did not come into
    // the bag when stood on: left alone on this planet.
    std::vector<engine::Vector3> m_TooHard;
    bool ShowsNeedLevel(const engine::Vector3& _Node) const;
    bool Unreachable(const engine::Vector3& _At) const;
    bool MakeRoom();
    // The resource whose nodes asked for a better tool ("" once bought), and those the wallet
    // could not yet pay the tool for (left alone until the mission changes).
    std::string m_ToolFor;
    std::set<std::string> m_ToolLocked;
    int32_t m_ToolTaps = 0;          // taps on the desk's tool row for this trip
    std::string m_ToolLevelBefore;   // the level the row read before the tap
    double m_AtDeskSince = -1.0;  // since when the astronaut has stood at the desk's spot
    bool m_Selling = false;
    double m_OnSpotSince = -1.0;  // since when the astronaut has stood at the arrow's spot
    std::string m_OnSpotPanel;    // what the panel said then
    std::string m_SteppedOutFor;  // the mission the astronaut last stepped out of its spot for
    int32_t m_Owed = 0;           // what the shown need gauges still ask for, summed, as last read
    std::string m_Timers;         // the countdowns shown, as they last read  // on the way to the desk with a bag to sell
    bool m_OfferAnswered = false;     // the offer pop-up on screen was decided
    std::set<std::string> m_Declined;  // purchase bonuses passed by on this planet
    std::string m_Buying;              // what the last tap bought, as its title showed it
    size_t m_PurchasesSeen = 0;
    int32_t m_Purchases = 0;
    bool m_PaidCardTaken = false;  // in the permanent bonus choice shown now
    std::set<const void*> m_Assigned;  // resource icons given to this planet's workers
};

}  // namespace outpost::autoplay
