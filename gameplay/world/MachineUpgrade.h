#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "monetisation/Ads/AdManager.h"

namespace engine {
class GameObject;
}
class LevelUpgradeData;

// What a machine's world upgrade button shows. The machines keep it up to date and raise
// their onUpgradeUIChanged; the world widgets read it.
struct WorldUpgradeState {
    bool m_Visible = false;        // shown (the astronaut stands in the zone, not at the last level)
    bool m_IsMax = false;          // last level reached: the button stays hidden
    int32_t m_Level = 0;           // the level the next upgrade reaches (current + 1)
    engine::Ref<engine::Sprite> m_Icon;
    int32_t m_Price = 0;
    bool m_IsBuyable = false;      // the astronaut carries the price
    bool m_IsRVAvailable = false;
    bool m_HasRVTicket = false;
};

// The payment of a machine's upgrade, shared by the extractor, the HUB and the food depot:
// resources when the astronaut carries them, else one rewarded-video ticket, else a
// rewarded video under the upgrade's placement name.
namespace MachineUpgrade {

enum class Payment {
    None,    // nothing taken: locked or maxed progression, or no way to pay
    Paid,    // the resources were taken: upgrade now
    Ticket,  // a ticket was spent: upgrade now
    Video,   // a rewarded video shows: the reward callback upgrades
};

// Fills the button state from the progression at the object's level.
void Refresh(WorldUpgradeState& _State, const LevelUpgradeData* _Data, const engine::GameObject* _Object,
             bool _IsRVAvailable);
// A tap on the upgrade button. A locked or maxed progression takes nothing.
Payment Pay(const LevelUpgradeData* _Data, const engine::GameObject* _Object, const std::string& _RVName,
            bool _IsRVAvailable, RVCallback _OnReward, RVCallback _OnFailed);
// A rewarded-video ticket is held.
bool HasRVTicket();

}  // namespace MachineUpgrade
