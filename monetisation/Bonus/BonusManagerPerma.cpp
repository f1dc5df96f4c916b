// The permanent-bonus choice after each repair step of the spaceship: a few cards drawn at
// random from those that can still apply; the first pick is free, the next ones cost a
// ticket or a rewarded video; the lose-it button (shown 2 s after the free pick) or the
// last card closes it and runs the caller's callback once.
#include <algorithm>
#include <string>

#include "engine/Routine.h"
#include "framework/CustomPackages/ExtensionMethodsList.h"
#include "gameplay/player/Player.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Bonus/PermaBonusData.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/Views/PermaBonusView.h"

namespace {
bool Contains(const std::vector<engine::Ref<PermaBonusData>>& _List, const PermaBonusData* _Data) {
    return std::any_of(_List.begin(), _List.end(),
                       [_Data](const engine::Ref<PermaBonusData>& _R) { return _R.Get() == _Data; });
}
}  // namespace

// Fewer than two cards never leave the spaceship waiting: with none the choice closes at
// once (callback run, astronaut free); with one the card is offered alone and its pick
// closes the choice.
void BonusManager::StartPermaBonusChoice(int32_t _SpaceshipLevel,
                                         const std::vector<engine::Ref<PermaBonusData>>& _Excluded,
                                         std::function<void()> _Callback) {
    if (m_PermaChoiceOpen) EndPermaBonusChoice();
    m_PermaChoiceCallback = std::move(_Callback);
    m_PermaChoiceOpen = true;
    if (Player* player = m_Player.Get()) player->SetBlocked(true, false, c_BlockOwner);

    std::vector<engine::Ref<PermaBonusData>> candidates;
    for (const engine::Ref<PermaBonusData>& data : m_PermaBonuses)
        if (data && !Contains(_Excluded, data.Get()) && data->CanAppear()) candidates.push_back(data);
    m_IsPermaChoiceDone = false;
    m_ChosenPermaBonuses.clear();
    m_PermaChoices.clear();
    m_PendingPermaBonusData = nullptr;
    PermaBonusView* view = PermaBonusView::Instance();
    if (candidates.empty() || !view) {
        EndPermaBonusChoice();
        return;
    }
    CustomPackages::ExtensionMethodsList::Shuffle(&candidates);
    const auto count = static_cast<size_t>(std::max(1, m_PermaChoiceCount));
    m_PermaChoices.assign(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(std::min(count, candidates.size())));
    view->ClearButtons();
    for (const engine::Ref<PermaBonusData>& data : m_PermaChoices) view->AddButton(data.Get());
    RefreshPermaButtons();
    view->EnableLoseItButton(false);
    view->SetTitleText("Spaceship LVL " + std::to_string(_SpaceshipLevel));
    view->SetSubtitleText(m_PermaChoiceText);
    view->Show();
}

// After the free pick a card is available for a held ticket, else for a video while one is
// ready and the day's video limit is not reached (as every other video offer of the game).
void BonusManager::RefreshPermaButtons() {
    PermaBonusView* view = PermaBonusView::Instance();
    if (!view || !m_PermaChoiceOpen) return;
    const bool ticket = IAPManager::HasRVTicket();
    AdManager* ads = AdManager::Instance();
    const bool video = m_IsRVAvailable && !(ads && ads->IsDailyRVLimitReached());
    for (const engine::Ref<PermaBonusData>& ref : m_PermaChoices) {
        PermaBonusData* data = ref.Get();
        if (!data) continue;
        if (Contains(m_ChosenPermaBonuses, data))
            view->RefreshButton(data, false, true, false, false);
        else if (!m_IsPermaChoiceDone)
            view->RefreshButton(data, true, false, false, false);
        else if (ticket)
            view->RefreshButton(data, true, false, false, true);
        else
            view->RefreshButton(data, video, false, true, false);
    }
}

void BonusManager::OnPermaChoiceButton(PermaBonusData* _Data) {
    if (!m_PermaChoiceOpen || !_Data || !Contains(m_PermaChoices, _Data) || Contains(m_ChosenPermaBonuses, _Data))
        return;
    if (!m_IsPermaChoiceDone) {
        m_IsPermaChoiceDone = true;
        ApplyPermaBonus(_Data);
        if (m_PermaChoiceOpen) m_LoseItRoutine = StartRoutine(LoseItButtonRoutine());
        return;
    }
    const std::string placement = "PermaChoice_" + _Data->m_BonusKey;
    if (IAPManager::HasRVTicket()) {
        IAPManager::UseRVTicket(placement);
        ApplyPermaBonus(_Data);
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads || !m_IsRVAvailable || ads->IsDailyRVLimitReached()) return;
    m_PendingPermaBonusData = _Data;
    ads->ShowRV(placement, RVCallback(this, &BonusManager::OnPermaRVGranted), nullptr);
}

void BonusManager::OnPermaRVGranted() {
    PermaBonusData* data = m_PendingPermaBonusData.Get();
    m_PendingPermaBonusData = nullptr;
    if (data && m_PermaChoiceOpen && !Contains(m_ChosenPermaBonuses, data)) ApplyPermaBonus(data);
}

void BonusManager::ApplyPermaBonus(PermaBonusData* _Data) {
    if (PermaBonusView* view = PermaBonusView::Instance()) view->SetSubtitleText(m_PermaChoiceMoreText);
    m_ChosenPermaBonuses.emplace_back(_Data);
    _Data->Apply();
    onPermaBonusActivated.Invoke(_Data);
    if (m_ChosenPermaBonuses.size() < m_PermaChoices.size())
        RefreshPermaButtons();
    else
        EndPermaBonusChoice();
}

engine::Routine BonusManager::LoseItButtonRoutine() {
    co_await engine::WaitForSeconds(2.0f);
    if (PermaBonusView* view = PermaBonusView::Instance(); view && m_PermaChoiceOpen) view->EnableLoseItButton(true);
}

void BonusManager::EndPermaBonusChoice() {
    if (!m_PermaChoiceOpen) return;
    m_PermaChoiceOpen = false;
    if (m_LoseItRoutine.IsRunning()) StopRoutine(m_LoseItRoutine);
    PermaBonusView* view = PermaBonusView::Instance();
    if (view) {
        view->Hide();
        view->EnableLoseItButton(false);
    }
    if (Player* player = m_Player.Get()) {
        player->SetBlocked(false, false, c_BlockOwner);
        std::vector<std::string> texts;
        for (const engine::Ref<PermaBonusData>& data : m_ChosenPermaBonuses)
            if (data) texts.push_back(data->m_PlayerChoosenText);
        if (!texts.empty()) player->PlayPermaUpgradeFX(texts);
    }
    m_PermaChoices.clear();
    m_PendingPermaBonusData = nullptr;
    if (view) view->ClearButtons();
    std::function<void()> callback = std::move(m_PermaChoiceCallback);
    m_PermaChoiceCallback = nullptr;
    if (callback) callback();
}
