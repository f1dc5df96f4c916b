#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "monetisation/Ads/AdManager.h"

namespace engine {
class Behaviour;
class GameObject;
class Transform;
}  // namespace engine
class LevelUpgradeData;
class SoundManager;
class TextEffect;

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

// Keeps a machine's upgrade button current: the price may become affordable as the
// astronaut's resources change, and rewarded videos come and go.
class UpgradeWatch {
public:
    // Follows the astronaut's hard resources and every change of what it carries (a price in
    // stone or gold becomes payable when those are picked up) once the astronaut and its stack exist:
    // a call before does nothing, a call once it follows them does nothing more.
    void WatchResources(const std::function<void()>& _OnChanged);
    // The same, with one callback for a change of what the astronaut carries and another for
    // a change of its hard resources.
    void WatchResources(const std::function<void()>& _OnCarried, const std::function<void()>& _OnHard);
    // Follows the rewarded-video availability, when there is an ad manager.
    void WatchRV(const std::function<void(bool)>& _OnChanged);
    void Stop();

private:
    engine::Subscription m_HardListener;
    engine::Subscription m_CarriedListener;
    engine::Subscription m_RVListener;
};

// The texts an upgrade floats over its machine, one every 0.5 s.
struct UpgradeTexts {
    engine::TemplateRef<TextEffect> m_Effect;
    std::vector<std::string> m_Texts;
    // The texts are localisation keys (else they are shown as they are).
    bool m_AreLocaKeys = false;
};

// A machine's upgrade, shared by the machines that have one. The payment: resources when
// the astronaut carries them, else one rewarded-video ticket, else a rewarded video under
// the upgrade's placement name. Then the upgrade itself, once paid.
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
// The payment upgrades at once (a video upgrades later, from its reward callback).
inline bool UpgradesNow(Payment _Payment) { return _Payment == Payment::Paid || _Payment == Payment::Ticket; }
// A rewarded-video ticket is held.
bool HasRVTicket();

// Whether a machine brings itself up to its new level before or after its texts start
// floating (the first text shows at once).
enum class RefreshAt {
    AfterTexts,
    BeforeTexts,
};

// The paid upgrade of `_Machine`. A missing or locked progression is left as it is (false).
// Otherwise the progression rises one level at the machine, its texts start floating over
// it, `_Refresh` brings the machine up to the new level, and the level-up sound plays.
bool Apply(engine::Behaviour& _Machine, LevelUpgradeData* _Data, const UpgradeTexts& _Texts,
           const std::function<void()>& _Refresh);
// The same, with `_Refresh` at `_At` and the sound played on `_Sound` (none when null).
bool Apply(engine::Behaviour& _Machine, LevelUpgradeData* _Data, const UpgradeTexts& _Texts,
           const std::function<void()>& _Refresh, RefreshAt _At, SoundManager* _Sound);
// The routine that floats the texts over `_At`, one after the other, 0.5 s apart.
engine::Routine FloatTexts(engine::Ref<engine::Transform> _At, UpgradeTexts _Texts);

}  // namespace MachineUpgrade
