#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "gameplay/world/GenerateCurrency.h"

class BonusData;
class PermaBonusData;
class SaveManager;

// The bonus steps the producing machines (extractors and converters) share: the speed-bonus
// button's state, and reading the permanent bonuses and the machine-capacity pack from the
// save. Where the machines' rules differ (which taps may show a video, what a bonus speeds
// up) each keeps its own code.
namespace MachineBonus {

// While the bonus runs: its fill and its remaining whole seconds ("12s"). Otherwise the offer:
// whether a ticket is held and a video is available.
void RefreshButton(GenerateCurrency::BonusButtonState& _State, bool _IsActive, float _RemainingTime, float _Duration,
                   bool _IsRVAvailable);

// The offer's title and duration texts, localised; "%v" in the duration text is the duration in
// whole seconds.
void SetTexts(GenerateCurrency::BonusButtonState& _State, const std::string& _TitleKey, const std::string& _DurationKey,
              float _Duration);

// A machine's world button (upgrade or speed bonus) made under the machine, at its origin,
// following the camera at the given place. Null without a prefab.
template <class Button>
Button* PlaceButton(const engine::TemplateRef<Button>& _Prefab, engine::Transform* _Machine, engine::Vector3 _LocalPos,
                    engine::Vector2 _Offsets, const std::string& _RVName, bool _LogRVSuggested) {
    if (!_Prefab) return nullptr;
    Button* button = engine::Instantiate(_Prefab, _Machine);
    if (!button) return nullptr;
    button->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    button->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    button->Init(_LocalPos, _Offsets);
    if (_LogRVSuggested) button->shouldLogRvSuggested = true;
    button->rvName = _RVName;
    return button;
}

// A machine kind's two permanent bonuses: the bonus keys and the saved values they set.
struct PermaBonusKeys {
    const char* m_SpeedKey;
    float (SaveManager::*m_Speed)();
    const char* m_CapacityKey;
    int32_t (SaveManager::*m_Capacity)();
};
// Follows the shop's bought packs and the permanent bonuses activated, when those managers
// exist (a subscription stays empty otherwise).
void Listen(engine::Subscription& _PackListener, std::function<void(const std::string&, bool)> _OnPackBought,
            engine::Subscription& _PermaBonusListener, std::function<void(const PermaBonusData*)> _OnPermaBonusActivated);

// A permanent bonus was activated: the speed factor or capacity offset its key names is read
// again from the save. False (nothing read) for another machine kind's bonus or without a save.
bool ReadPermaBonus(const PermaBonusData* _Data, const PermaBonusKeys& _Keys, float& _SpeedFactor, int32_t& _CapacityOffset);

// A pack was bought: a machine-capacity pack reads the saved offset again. False for any other
// pack (nothing read).
bool ReadMachineCapacity(bool _IsMachineCapacity, int32_t& _Offset);

// A tap on the speed-bonus button spends a held ticket under the placement name first: true
// when one was spent (the bonus starts at once).
bool SpendTicket(const std::string& _RVName);

}  // namespace MachineBonus
