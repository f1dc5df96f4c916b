// IAPManager: the timed offer pop-ups, the HUD prompts, No-Ads in place of an interstitial
// and the golden pack's window.
#include "engine/Debug.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/missions/StoryTellingManager.h"
#include "gameplay/missions/TrackerManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/Views/IAPPopUpView.h"
#include "ui/Views/ProgressionView.h"

namespace {

// Pads to two digits for the golden pack's timer: 7 gives "07" and 12 stays "12". A negative value
// gets no padding.
std::string TwoDigits(int32_t _Value) { return (_Value >= 0 && _Value < 10 ? "0" : "") + std::to_string(_Value); }

}  // namespace

// Tells whether an offer may show again, from the display count and last display time kept in the
// save. Without a save manager the answer is no, so an offer whose history can't be read stays
// hidden.
bool IAPManager::PassesCap(const std::string& _OfferName, int32_t _CountLimit, double _MinMinutes) {
    SaveManager* save = m_SaveManager.Get();
    if (!save) return false;
    // A limit of 4 lets counts 0 to 4 through: five displays.
    if (_CountLimit >= 1 && save->GetNbPopUpDisplayedNb(_OfferName) > _CountLimit) return false;
    // The comparison is strict: with a minimum of 1200 minutes (20 hours), a gap of exactly 1200
    // is still refused.
    return (platform::DateTime::Now() - save->GetLastPopUpDateTime(_OfferName)).TotalMinutes() > _MinMinutes;
}

// Writes the history that PassesCap reads. Both dates take the same instant: the one under
// c_AllPacks spaces out different offers, the one under the offer's name spaces out its own
// repeats.
void IAPManager::StampOffer(const std::string& _OfferName, bool _Count) {
    SaveManager* save = m_SaveManager.Get();
    if (!save) return;
    const platform::DateTime now = platform::DateTime::Now();
    if (_Count) save->IncreaseNbPopUpDisplayedNb(_OfferName);
    save->SetLastPopUpDateTime(now, c_AllPacks);
    save->SetLastPopUpDateTime(now, _OfferName);
}

// Starts at most one offer, in the order starter, VIP, HC; a pack that is owned, missing or capped
// passes the turn to the next. The limit of 0 for c_AllPacks switches off the count check, leaving
// just the gap of more than 15 minutes since the last stamped offer.
void IAPManager::SetPendingIAPPopUp(const std::string& _TriggerName) {
    if (!m_Initialized || !TutoDone() || !PassesCap(c_AllPacks, 0, 15.0)) return;
    IAPData_Single* starter = m_LevelStarterPack.Get();
    if (starter && !starter->IsIAPTaken() && PassesCap(c_StarterPack, 4, 1200.0)) {
        StartOffer(Offer::Starter, _TriggerName);
    } else if (m_SubscribePackData && !IsSubscribed() && PassesCap(c_VIPPack, 4, 1200.0)) {
        StartOffer(Offer::VIP, _TriggerName);
    } else if (PassesCap(c_HCPacks, 4, 1200.0)) {
        StartOffer(Offer::HC, _TriggerName);
    }
}

// Cancels an offer that is still waiting. It has not been stamped yet, so the cancelled offer uses
// up none of its displays.
void IAPManager::StopPendingOffer() {
    if (m_PendingPopUpSequence.IsRunning()) StopRoutine(m_PendingPopUpSequence);
    m_PendingPopUpSequence.Reset();
}

// Keeps a single offer pending: the newest request replaces the one still waiting.
void IAPManager::StartOffer(Offer _Offer, const std::string& _TriggerName) {
    StopPendingOffer();
    m_PendingPopUpSequence = StartRoutine(OfferSequence(_Offer, _TriggerName));
}

// A missing level or story manager counts as calm, so its absence can't hold an offer back
// forever.
bool IAPManager::IsCalmMoment() const {
    Level* level = SingletonMB<Level>::Instance();
    if (level && level->HasPendingTransition()) return false;
    StoryTellingManager* story = m_StoryManager ? m_StoryManager.Get() : SingletonMB<StoryTellingManager>::Instance();
    return !(story && story->IsInStoryTelling());
}

// The trigger name is taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first wait.
engine::Routine IAPManager::OfferSequence(Offer _Offer, std::string _TriggerName) {
    co_await engine::WaitForSeconds(0.5f);
    while (!IsCalmMoment()) co_await engine::NextFrame();
    co_await engine::WaitForSeconds(m_DelayToShowStarterPackPopUp);
    // Ownership is tested again here since the player may have bought the pack during the waits.
    // The stamp comes at this point, not when the offer is queued, so caps count displays rather
    // than requests.
    switch (_Offer) {
        case Offer::Starter:
            // Taken meanwhile (through the HUD button): nothing shows, nothing is held.
            if (m_LevelStarterPack && !m_LevelStarterPack->IsIAPTaken()) {
                m_IsDisplayingPopUp = true;
                StampOffer(c_StarterPack, true);
                Prompt(Offer::Starter, _TriggerName);
            }
            break;
        case Offer::VIP:
            if (m_SubscribePackData && !IsSubscribed()) {
                m_IsDisplayingPopUp = true;
                StampOffer(c_VIPPack, true);
                Prompt(Offer::VIP, _TriggerName);
            }
            break;
        case Offer::HC:
            m_IsDisplayingPopUp = true;
            StampOffer(c_HCPacks, true);
            Prompt(Offer::HC, _TriggerName);
            break;
        case Offer::Golden:
            m_IsDisplayingPopUp = true;
            // This stamp also starts the pack's window, as GetGoldenPackRemainingTime counts from
            // it. It must come before the flag and the prompt, or the timer would run from an
            // older date. The display count is left alone because no count limit is applied to
            // this offer.
            StampOffer(c_GoldenPackName, false);
            m_GoldenOfferAvalaible = true;
            Prompt(Offer::Golden, _TriggerName);
            break;
        // No-Ads has its own route through TryToDisplayNoAdsPopup and is not prompted from this
        // sequence.
        case Offer::NoAds:
            break;
    }
    m_PendingPopUpSequence.Reset();
}

// Common end of both the timed offers and the direct Prompt calls. It checks no cap and writes no
// stamp, so those belong to the caller. ClosePopUp undoes the block set here.
void IAPManager::Prompt(Offer _Offer, const std::string& _TriggerName) {
    SetBlocked(true);
    m_PendingPopUpTrigger = _TriggerName;
    IAPPopUpView* popUp = m_IAPPopUpView.Get();
    IAPData* pack = nullptr;
    std::string name;
    switch (_Offer) {
        case Offer::Starter:
            if (popUp) popUp->DisplayStarterPackPopUp();
            pack = m_LevelStarterPack.Get();
            break;
        case Offer::VIP:
            if (popUp) popUp->DisplayVIPPopUp();
            pack = m_SubscribePackData.Get();
            break;
        case Offer::NoAds:
            if (popUp) popUp->DisplayNoAdsPopUp();
            pack = m_LevelNoAdsPack.Get();
            break;
        case Offer::Golden:
            if (popUp) popUp->DisplayGoldenPackPopUp();
            pack = m_GoldenPack.Get();
            if (ProgressionView* hud = m_ProgressionView.Get()) hud->ChangeGoldenPackVisibleState(true);
            break;
        case Offer::HC:
            if (popUp) popUp->DisplayHCPopup();
            // This pop-up is not tied to one pack, so it reports a fixed name. For the others, a
            // missing pack leaves the name empty and no event is sent.
            name = "HCPopup";
            break;
    }
    if (pack) name = pack->m_IAPNameForTracker;
    if (TrackerManager* tracker = m_Tracker.Get(); tracker && !name.empty())
        tracker->SendIAPPopupPromptEvent(name, _TriggerName);
}

void IAPManager::PromptStarterPackPopup(const std::string& _TriggerName) { Prompt(Offer::Starter, _TriggerName); }
void IAPManager::PromptVIPPopup(const std::string& _TriggerName) { Prompt(Offer::VIP, _TriggerName); }
void IAPManager::PromptNoAdsPopup(const std::string& _TriggerName) { Prompt(Offer::NoAds, _TriggerName); }
void IAPManager::PromptGoldenPopup(const std::string& _TriggerName) { Prompt(Offer::Golden, _TriggerName); }
void IAPManager::PromptHCPopup(const std::string& _TriggerName) { Prompt(Offer::HC, _TriggerName); }

void IAPManager::ClosePopUp() {
    SetBlocked(false);
    m_IsDisplayingPopUp = false;
    if (m_PendingPopUpTrigger == "Interstitial" && m_OnNoAdsPopupClosedCallback) {
        // The callback is moved out and the member cleared before the call, so it runs once and a
        // new callback stored during the call is not wiped.
        std::function<void()> callback = std::move(m_OnNoAdsPopupClosedCallback);
        m_OnNoAdsPopupClosedCallback = nullptr;
        callback();
    }
    m_PendingPopUpTrigger = "None";
}

// True means the pop-up is open and, for the "Interstitial" trigger, the callback will run on
// closing. False means the callback was not kept, so the caller must carry on by itself, even when
// the pop-up is merely postponed until after a story.
bool IAPManager::TryToDisplayNoAdsPopup(const std::string& _TriggerName, std::function<void()> _OnPopupClosed) {
    if (!m_Initialized || !m_LevelNoAdsPack || IsNoAdsBought()) return false;
    if (m_StoryManager && m_StoryManager->IsInStoryTelling()) {
        StartRoutine(NoAdsAfterStory(_TriggerName));
        return false;
    }
    m_OnNoAdsPopupClosedCallback = std::move(_OnPopupClosed);
    Prompt(Offer::NoAds, _TriggerName);
    return true;
}

// Runs outside m_PendingPopUpSequence, so StopPendingOffer does not cancel it.
engine::Routine IAPManager::NoAdsAfterStory(std::string _TriggerName) {
    while (m_StoryManager && m_StoryManager->IsInStoryTelling()) co_await engine::NextFrame();
    m_IsDisplayingPopUp = true;
    Prompt(Offer::NoAds, _TriggerName);
}

// The window is the last stamp plus m_Duration minutes: stamped at 10:00 with 30, it has 18
// minutes left at 10:12. Without a save or pack it returns minus one second, which UpdateGolden
// treats as expired.
platform::TimeSpan IAPManager::GetGoldenPackRemainingTime() {
    SaveManager* save = m_SaveManager.Get();
    IAPData_Single* golden = m_GoldenPack.Get();
    if (!save || !golden) return platform::TimeSpan::Zero() - platform::TimeSpan::FromSeconds(1);
    return save->GetLastPopUpDateTime(c_GoldenPackName).AddMinutes(golden->m_Duration) - platform::DateTime::Now();
}

void IAPManager::TryToDisplayGoldenPopUp(const std::string& _FromGoal) {
    IAPData_Single* golden = m_GoldenPack.Get();
    if (!m_Initialized || !golden || IsReportedPurchased(golden)) return;
    // Written as a negated test so that a NaN duration is refused along with zero and negative
    // ones.
    if (!(golden->m_Duration > 0.0f)) {
        engine::Debug::LogError("[IAPManager] " + golden->Name() + ": the golden pack's offer needs a duration");
        return;
    }
    // While the window is open, another trigger only restarts the countdown; no second pop-up
    // opens.
    if (m_GoldenOfferAvalaible) {
        if (SaveManager* save = m_SaveManager.Get()) save->SetLastPopUpDateTime(platform::DateTime::Now(), c_GoldenPackName);
        return;
    }
    StartOffer(Offer::Golden, _FromGoal);
}

// Once the flag is down, the next trigger goes through the full offer sequence again instead of
// just moving the date.
void IAPManager::EndGoldenOffer() { m_GoldenOfferAvalaible = false; }

void IAPManager::UpdateGolden() {
    const platform::TimeSpan remaining = GetGoldenPackRemainingTime();
    ProgressionView* hud = m_ProgressionView.Get();
    if (remaining < platform::TimeSpan::Zero()) {
        if (hud) hud->ChangeGoldenPackVisibleState(false);
        EndGoldenOffer();
    }
    // After expiry both parts are held at 0, so the HUD and the pop-up read "00:00" rather than a
    // negative time.
    const int32_t minutes = remaining < platform::TimeSpan::Zero() ? 0 : remaining.Minutes();
    const int32_t seconds = remaining < platform::TimeSpan::Zero() ? 0 : remaining.Seconds();
    const std::string text = TwoDigits(minutes) + ":" + TwoDigits(seconds);
    if (hud) hud->SetGoldenPackTimer(text);
    if (IAPPopUpView* popUp = m_IAPPopUpView.Get()) popUp->UpdateGoldenPackTimer(text);
}
