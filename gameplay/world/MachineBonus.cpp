/*
 * Supplies the stateless bonus steps that machines call with their own state. Texts and button
 * values are written into the caller's BonusButtonState, and subscriptions into the caller's
 * listeners. When a bonus or pack event arrives, the machine passes it to ReadPermaBonus or
 * ReadMachineCapacity, whose result tells it whether the event concerned it. Managers are looked
 * up at each call, and a missing one leaves the related output untouched.
 */
#include "gameplay/world/MachineBonus.h"

#include <algorithm>
#include <utility>

#include "engine/Mathf.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/world/MachineUpgrade.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Bonus/PermaBonusData.h"
#include "monetisation/Shop/IAPManager.h"

namespace MachineBonus {
namespace {

std::string Localised(const std::string& _Key) {
    LocaManager* loca = LocaManager::Instance();
    // Without a localisation manager the key itself is shown.
    return loca ? loca->GetText(_Key) : _Key;
}

std::string ReplaceValue(std::string _Text, const std::string& _Value) {
    // The search resumes after the inserted value, so a value that itself contains "%v" is not
    // replaced again and cannot loop forever.
    for (size_t at = _Text.find("%v"); at != std::string::npos; at = _Text.find("%v", at + _Value.size()))
        _Text.replace(at, 2, _Value);
    return _Text;
}

}  // namespace

void SetTexts(GenerateCurrency::BonusButtonState& _State, const std::string& _TitleKey, const std::string& _DurationKey,
              float _Duration) {
    _State.m_Title = Localised(_TitleKey);
    _State.m_DurationText = ReplaceValue(Localised(_DurationKey), std::to_string(engine::Mathf::RoundToInt(_Duration)));
}

void RefreshButton(GenerateCurrency::BonusButtonState& _State, bool _IsActive, float _RemainingTime, float _Duration,
                   bool _IsRVAvailable) {
    // Only the fields of the current mode are written; those of the other mode keep their last
    // values.
    if (_IsActive) {
        // With 3 s left of 12 the fill is 0.25; a duration of zero or less gives an empty fill
        // instead of a division by zero.
        _State.m_Fill = _Duration > 0.0f ? _RemainingTime / _Duration : 0.0f;
        // Rounding up shows 11.2 s as "12s" and keeps "1s" until the time is really over; a
        // negative rest shows "0s".
        _State.m_RemainingText = std::to_string(std::max(engine::Mathf::CeilToInt(_RemainingTime), 0)) + "s";
    } else {
        _State.m_HasRVTicket = MachineUpgrade::HasRVTicket();
        _State.m_IsRVAvailable = _IsRVAvailable;
    }
}

void Listen(engine::Subscription& _PackListener, std::function<void(const std::string&, bool)> _OnPackBought,
            engine::Subscription& _PermaBonusListener, std::function<void(const PermaBonusData*)> _OnPermaBonusActivated) {
    if (IAPManager* shop = IAPManager::Instance())
        _PackListener = shop->onPackBought.Subscribe([_OnPackBought = std::move(_OnPackBought)](IAPData* _Pack) {
            // A null pack is reported as an empty ID and as no capacity pack, since dynamic_cast
            // of null yields null.
            _OnPackBought(_Pack ? _Pack->m_BundleID : std::string(),
                          dynamic_cast<IAPData_Bonus_MachineCapacity*>(_Pack) != nullptr);
        });
    if (BonusManager* bonus = BonusManager::Instance())
        _PermaBonusListener = bonus->onPermaBonusActivated.Subscribe(std::move(_OnPermaBonusActivated));
}

bool ReadPermaBonus(const PermaBonusData* _Data, const PermaBonusKeys& _Keys, float& _SpeedFactor, int32_t& _CapacityOffset) {
    if (!_Data) return false;
    SaveManager* save = SaveManager::Instance();
    if (!save) return false;
    if (_Data->m_BonusKey == _Keys.m_SpeedKey) {
        // The getter comes from the machine kind's key table through a member pointer, so one
        // function serves every kind. Only the matching output is written.
        _SpeedFactor = (save->*_Keys.m_Speed)();
    } else if (_Data->m_BonusKey == _Keys.m_CapacityKey) {
        _CapacityOffset = (save->*_Keys.m_Capacity)();
    } else {
        return false;
    }
    return true;
}

bool ReadMachineCapacity(bool _IsMachineCapacity, int32_t& _Offset) {
    if (!_IsMachineCapacity) return false;
    // Without a save the offset stays as it was, yet the pack still counts as recognised.
    if (SaveManager* save = SaveManager::Instance()) _Offset = save->GetMachineCapacityOffset();
    return true;
}

bool SpendTicket(const std::string& _RVName) {
    if (!IAPManager::HasRVTicket()) return false;
    IAPManager::UseRVTicket(_RVName);
    return true;
}

}  // namespace MachineBonus
