/*
 * Runs a machine's upgrade from watching the price to floating its texts. UpgradeWatch calls the
 * machine back when resources or videos change, and Refresh then recomputes what the button shows.
 * On a tap, Pay settles how the level is paid for, and Apply raises it, either at once for
 * resources or a ticket, or later from the video's reward callback. Pay never raises the level and
 * Apply never takes payment, so the caller must keep them in that order.
 */
#include "gameplay/world/MachineUpgrade.h"

#include "engine/Behaviour.h"
#include "engine/Instantiate.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Sound/SoundManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/LevelUpgradeData.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerStack.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/World/TextEffect.h"

void UpgradeWatch::WatchResources(const std::function<void()>& _OnChanged) { WatchResources(_OnChanged, _OnChanged); }

void UpgradeWatch::WatchResources(const std::function<void()>& _OnCarried, const std::function<void()>& _OnHard) {
    // The hard listener stands for both, as they are subscribed together; this lets a machine
    // repeat the call until the player and its stack exist without subscribing twice.
    if (m_HardListener.Active()) return;
    if (Player* player = Player::Instance(); player && player->m_Stack) {
        m_HardListener = player->m_Stack->onHardCurrencyChanged.Subscribe(_OnHard);
        m_CarriedListener = player->m_Stack->onCurrencyChanged.Subscribe(_OnCarried);
    }
}

void UpgradeWatch::WatchRV(const std::function<void(bool)>& _OnChanged) {
    if (AdManager* ads = AdManager::Instance()) m_RVListener = ads->onRewardedVideoAvailable.Subscribe(_OnChanged);
}

void UpgradeWatch::Stop() {
    m_HardListener.Unsubscribe();
    m_CarriedListener.Unsubscribe();
    m_RVListener.Unsubscribe();
}

namespace MachineUpgrade {

bool HasRVTicket() { return IAPManager::HasRVTicket(); }

void Refresh(WorldUpgradeState& _State, const LevelUpgradeData* _Data, const engine::GameObject* _Object,
             bool _IsRVAvailable) {
    _State.m_IsRVAvailable = _IsRVAvailable;
    _State.m_HasRVTicket = HasRVTicket();
    // Without a progression the state counts as maxed, and level, icon and price keep their
    // previous values.
    if (!_Data) {
        _State.m_IsMax = true;
        return;
    }
    _State.m_IsMax = _Data->IsMax(_Object);
    _State.m_Level = _Data->GetLevel(_Object) + 1;
    LevelUpgradeData::CurrencyNeed need = _Data->GetNextNeed(_Object);
    _State.m_Icon = need.m_Data ? need.m_Data->m_Icon : engine::Ref<engine::Sprite>();
    _State.m_Price = need.m_Amount;
    _State.m_IsBuyable = _Data->CanUpgrade(_Object);
}

Payment Pay(const LevelUpgradeData* _Data, const engine::GameObject* _Object, const std::string& _RVName,
            bool _IsRVAvailable, RVCallback _OnReward, RVCallback _OnFailed) {
    // Checked before anything is taken: the upgrade itself would do nothing.
    if (!_Data || !_Data->IsUnlocked(_Object) || _Data->IsMax(_Object)) return Payment::None;
    // Resources come first. If they suffice but the spending fails, the tap ends here and does not
    // fall back on a ticket or a video.
    if (_Data->CanUpgrade(_Object)) return _Data->SpendCurrencyNeeds(_Object) ? Payment::Paid : Payment::None;
    if (IAPManager::HasRVTicket()) {
        IAPManager::UseRVTicket(_RVName);
        return Payment::Ticket;
    }
    AdManager* ads = AdManager::Instance();
    // The daily limit and the availability bind only the video; a held ticket has already been
    // used above.
    if (!ads || !_IsRVAvailable || ads->IsDailyRVLimitReached()) return Payment::None;
    // The callbacks are handed over only on this path; for every other result they are dropped
    // uncalled.
    ads->ShowRV(_RVName, std::move(_OnReward), std::move(_OnFailed));
    return Payment::Video;
}

bool Apply(engine::Behaviour& _Machine, LevelUpgradeData* _Data, const UpgradeTexts& _Texts,
           const std::function<void()>& _Refresh) {
    return Apply(_Machine, _Data, _Texts, _Refresh, RefreshAt::AfterTexts, SoundManager::Instance());
}

bool Apply(engine::Behaviour& _Machine, LevelUpgradeData* _Data, const UpgradeTexts& _Texts,
           const std::function<void()>& _Refresh, RefreshAt _At, SoundManager* _Sound) {
    const engine::GameObject* object = _Machine.GetGameObject();
    if (!_Data || !_Data->IsUnlocked(object)) return false;
    // The level rises before _Refresh runs in either order, so the machine refreshes against the
    // new level.
    _Data->Upgrade(object);
    if (_At == RefreshAt::BeforeTexts && _Refresh) _Refresh();
    _Machine.StartRoutine(FloatTexts(_Machine.GetTransform(), _Texts));
    if (_At == RefreshAt::AfterTexts && _Refresh) _Refresh();
    if (_Sound) _Sound->PlaySFX("LevelUpgrade", 1.0f);
    return true;
}

// Both parameters are taken by value because the routine outlives the call that started it;
// references could dangle after the first wait.
engine::Routine FloatTexts(engine::Ref<engine::Transform> _At, UpgradeTexts _Texts) {
    for (const std::string& text : _Texts.m_Texts) {
        // Fetched again for each text, since the machine may be gone after a wait; the remaining
        // texts are then skipped.
        engine::Transform* at = _At.Get();
        if (!at) co_return;
        if (_Texts.m_Effect) {
            if (TextEffect* effect = engine::Instantiate(_Texts.m_Effect, at->Position(), engine::Quaternion::Identity())) {
                LocaManager* loca = _Texts.m_AreLocaKeys ? LocaManager::Instance() : nullptr;
                effect->Play(loca ? loca->GetText(text) : text);
            }
        }
        // Three texts appear at 0, 0.5 and 1 s. The wait also follows a text that had no effect to
        // show it.
        co_await engine::WaitForSeconds(0.5f);
    }
}

}  // namespace MachineUpgrade
