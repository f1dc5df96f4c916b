/*
 * Stores resources up to a capacity, hands them out one unit at a time, lends standing spots to
 * workers and sells its own upgrade. GiveCurrency books and saves an amount at once, then sends
 * the item flying; OnCurrencyMoved brings the display up to date when it lands. PickCurrency takes
 * units back out, going round the held resources. m_CurrenciesHolded and
 * m_TotalCurrencyAmountHolded must change together, since the count shown comes from the total and
 * the lines from the entries. Changes to the display end in onUIChanged, which redraws the upgrade
 * button.
 */
#include "gameplay/world/HUB.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/Level.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"
#include "ui/World/HUBCountUI.h"
#include "ui/World/TextEffect.h"
#include "ui/World/WorldHUBCurrencyUI.h"
#include "ui/World/WorldUpgradeUI.h"

OUTPOST_REGISTER_COMPONENT(HUB)

namespace {
// Gives each resource its own save entry, built from the shared prefix and the resource's key; the
// calls that use it also pass the HUB's game object.
std::string SaveKeyOf(const CurrencyData* _Data) { return std::string(HUB::c_SaveKey) + "_" + _Data->m_SaveKey; }

template <class T>
T PlacementAt(const std::vector<T>& _Values, int32_t _Index) {
    if (_Values.empty()) return T();
    // An index past the end gets the last entry: with 3 values, index 5 gives the value at 2. An
    // empty list gives a default value.
    return _Values[static_cast<size_t>(std::clamp(_Index, 0, static_cast<int32_t>(_Values.size()) - 1))];
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Life cycle

void HUB::Awake() {
    m_CurrenciesHolded.clear();
    if (WorldHUBCurrencyUI* lines = m_CurrencyUI.Get()) {
        lines->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
        lines->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
        m_CurrencyPerLine = lines->m_LimitBeforeNextLine;
    }
    // Must follow the reading of m_LimitBeforeNextLine and precede LoadCurrency: it raises a line
    // length below 1 to 1, and SetUIPos, called while loading, divides by it.
    ValidatePlacement();
    // One lock per spot, in the same order, because LockWorkerTarget uses one index for both
    // lists.
    m_WorkerTargetLocks.assign(m_WorkerTargets.size(), false);
    LoadCurrency();
    // Comes after LoadCurrency, which sets m_UIRows; the new button is placed by that row count.
    CreateUpgradeButton();
    m_UpgradeWatch.WatchResources([this] { RefreshUpgrade(); });
}

void HUB::Start() {
    m_UpgradeWatch.WatchResources([this] { RefreshUpgrade(); });
    AdManager* ads = AdManager::Instance();
    m_IsRVAvailable = ads && ads->IsRVAvailable();
    RefreshUpgrade();
    m_UpgradeWatch.WatchRV([this](bool _Available) { OnRVAvailable(_Available); });
}

// The upgrade button is drawn from m_UpgradeUI whenever it changes.
void HUB::CreateUpgradeButton() {
    if (m_UpgradeUIPrefab) {
        if (WorldUpgradeUI* button = engine::Instantiate(m_UpgradeUIPrefab, GetTransform())) {
            button->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
            button->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
            button->Init(PlacementAt(m_UpgradeUILocalPos, m_UIRows), PlacementAt(m_UpgradeUIOffsets, m_UIRows));
            button->rvName = c_UpgradeRVName;
            m_UpgradeButton = button;
            m_UpgradeButtonListener = button->onButton.Subscribe([this] { OnUpgradeButton(); });
        }
    }
    // The RefreshCount inside LoadCurrency ran before this subscription, so the button gets its
    // first drawing at the latest from RefreshUpgrade in Start.
    m_UIListener = onUIChanged.Subscribe([this] { ApplyUpgradeButton(); });
}

void HUB::ApplyUpgradeButton() {
    WorldUpgradeUI* button = m_UpgradeButton.Get();
    if (!button) return;
    // The button follows the rows of resource lines.
    if (button->m_LocalPos != m_UpgradeUIPos || button->m_UIOffsets != m_UpgradeUIOffset) button->Init(m_UpgradeUIPos, m_UpgradeUIOffset);
    button->Apply(m_UpgradeUI);
}

void HUB::OnDestroy() {
    // The callbacks registered in Awake and Start capture this HUB, so they are ended before it
    // goes.
    m_UpgradeWatch.Stop();
    m_UIListener.Unsubscribe();
    m_UpgradeButtonListener.Unsubscribe();
    SingletonMB<HUB>::OnDestroy();
}

void HUB::ValidatePlacement() {
    const std::string name = GetGameObject()->Name();
    if (m_CurrencyPerLine < 1) {
        engine::Debug::LogError("[HUB] " + name + " needs at least one resource line per row; using 1");
        m_CurrencyPerLine = 1;
    }
    Level* level = Level::Instance();
    int32_t types = level ? static_cast<int32_t>(level->m_LevelCurrencies.size()) : 0;
    // One entry per possible row count, including 0 rows. With 5 resources and 2 per line there
    // can be 0 to 3 rows: (5 - 1) / 2 + 2 = 4 entries.
    size_t needed = static_cast<size_t>(types == 0 ? 1 : (types - 1) / m_CurrencyPerLine + 2);
    if (m_UpgradeUILocalPos.size() < needed || m_UpgradeUIOffsets.size() < needed || m_CurrencyUILocalPos.size() < needed ||
        m_CurrencyUIOffsets.size() < needed)
        engine::Debug::LogError("[HUB] " + name + " placement lists need " + std::to_string(needed) +
                                " entries (one per row count); the last entry serves the missing ones");
}

// ---------------------------------------------------------------------------------------
// Store

void HUB::LoadCurrency() {
    m_TotalCurrencyAmountHolded = 0;
    SaveManager* save = SaveManager::Instance();
    Level* level = Level::Instance();
    if (save && level) {
        for (const engine::Ref<CurrencyData>& ref : level->m_LevelCurrencies) {
            CurrencyData* data = ref.Get();
            if (!data) continue;
            int32_t amount = save->GetObjectCurrencyQuantity(SaveKeyOf(data), GetGameObject(), false);
            // A resource with nothing saved gets no entry and no line, so the row count covers
            // held resources alone.
            if (amount <= 0) continue;
            // Registration comes before RefreshLine, which skips a resource that has no line.
            RegisterCurrency(data, amount);
            m_TotalCurrencyAmountHolded += amount;
            RefreshLine(data, amount);
        }
    }
    SetBackground(m_CurrenciesHolded.size() >= 2);
    SetUIPos();
    RefreshCount();
}

void HUB::SaveCurrency(const CurrencyData* _Data, int32_t _Amount) {
    if (SaveManager* save = SaveManager::Instance())
        save->SaveObjectCurrencyQuantity(SaveKeyOf(_Data), GetGameObject(), _Amount, false);
}

HUB::CurrencyInfo& HUB::RegisterCurrency(CurrencyData* _Data, int32_t _Amount) {
    // Adds the entry and its line but leaves the total and the save to the caller. The reference
    // returned holds until the list next grows or loses an entry.
    m_CurrenciesHolded.push_back(CurrencyInfo{_Data, _Amount});
    if (WorldHUBCurrencyUI* lines = m_CurrencyUI.Get()) lines->RegisterCurrency(_Data);
    return m_CurrenciesHolded.back();
}

void HUB::RefreshLine(const CurrencyData* _Data, int32_t _Amount) {
    WorldHUBCurrencyUI* lines = m_CurrencyUI.Get();
    if (!lines || !_Data) return;
    // A line dropped earlier (its amount reached 0) is not brought back by a late value.
    if (!lines->GetLine(_Data->Name())) return;
    lines->SetCurrency(_Data->Name(), std::max(_Amount, 0));
}

void HUB::SetBackground(bool _NotEmpty) {
    // Callers pass whether at least two resources are held, so with a single one the
    // m_HubEmptyBackGround sprite is shown.
    m_IsNotEmptyBackground = _NotEmpty;
    if (HUBCountUI* count = m_UI.Get())
        count->SetBackGroundSprite(_NotEmpty ? m_HubNotEmptyBackGround.Get() : m_HubEmptyBackGround.Get());
}

HUB::CurrencyInfo* HUB::GetCurrencyInfo(const CurrencyData* _Data) {
    for (CurrencyInfo& info : m_CurrenciesHolded)
        if (info.m_Data.Get() == _Data) return &info;
    return nullptr;
}

int32_t HUB::GetCurrencyAmount(const CurrencyData* _Data) const {
    for (const CurrencyInfo& info : m_CurrenciesHolded)
        if (info.m_Data.Get() == _Data) return info.m_Amount;
    return 0;
}

void HUB::SetUIPos() {
    const int32_t count = static_cast<int32_t>(m_CurrenciesHolded.size());
    // Rounds up to full rows: with 3 per line, 3 resources give 2 / 3 + 1 = 1 row and 4 give 3 / 3
    // + 1 = 2. The placement lists are indexed by this count, entry 0 being the empty store.
    m_UIRows = count == 0 ? 0 : (count - 1) / m_CurrencyPerLine + 1;
    m_CurrencyUIPos = PlacementAt(m_CurrencyUILocalPos, m_UIRows);
    m_CurrencyUIOffset = PlacementAt(m_CurrencyUIOffsets, m_UIRows);
    m_UpgradeUIPos = PlacementAt(m_UpgradeUILocalPos, m_UIRows);
    m_UpgradeUIOffset = PlacementAt(m_UpgradeUIOffsets, m_UIRows);
    // The resource lines move at once; the upgrade button takes its new place at the next
    // onUIChanged, so a RefreshCount has to follow.
    if (WorldHUBCurrencyUI* lines = m_CurrencyUI.Get()) lines->Init(m_CurrencyUIPos, m_CurrencyUIOffset);
}

void HUB::RefreshCount() {
    m_CountText = std::to_string(m_TotalCurrencyAmountHolded) + "/" + std::to_string(m_StorageCapacity);
    if (HUBCountUI* count = m_UI.Get()) count->SetCount(m_TotalCurrencyAmountHolded, m_StorageCapacity);
    onUIChanged.Invoke();
}

int32_t HUB::GiveCurrency(Currency* _Item, int32_t _Amount) {
    CurrencyData* data = _Item ? _Item->m_CurrencyData.Get() : nullptr;
    // With 3 units of space left, an _Amount of 5 is cut to 3; a negative amount or space gives 0.
    // The caller learns from the returned value how much was taken.
    const int32_t accepted = std::clamp(_Amount, 0, std::max(GetStorageSpaceLeft(), 0));
    if (!data || accepted == 0) {
        // A refused item is destroyed here, so the caller must not use it after this call,
        // whatever the answer.
        if (_Item) _Item->Destroy();
        return 0;
    }
    CurrencyInfo* info = GetCurrencyInfo(data);
    if (info) {
        info->m_Amount += accepted;
    } else {
        // The pointer stays good down to the save below, as SetUIPos does not touch the list.
        info = &RegisterCurrency(data, accepted);
        SetUIPos();
    }
    // Booked before the flight: units still in the air already take up space, and the saved amount
    // does not depend on the landing.
    m_TotalCurrencyAmountHolded += accepted;
    SaveCurrency(data, info->m_Amount);
    // The HUB can be destroyed while the item flies, so the callback holds a Ref and tests it.
    // Without a HUB the item is just destroyed; its amount was saved at the start.
    engine::Ref<HUB> self(this);
    _Item->MoveTo(GetTransform()->Position(), [self](Currency* _Landed) {
        if (HUB* hub = self.Get()) hub->OnCurrencyMoved(_Landed);
        else if (_Landed) _Landed->Destroy();
    });
    return accepted;
}

void HUB::OnCurrencyMoved(Currency* _Item) {
    if (!_Item) {
        engine::Debug::LogError("[HUB] OnCurrencyMoved - Currency is null, break here");
        return;
    }
    CurrencyData* data = _Item->m_CurrencyData.Get();
    if (!SaveManager::Instance() || !data) {
        engine::Debug::LogError(std::string("[HUB] info.m_Data is null here, just skip the case ") +
                                (SaveManager::Instance() ? "SaveManager" : "null") + " | " + _Item->GetGameObject()->Name() +
                                " | " + (data ? data->Name() : std::string("null")));
        _Item->Destroy();
        return;
    }
    // The landed amount is not added again. The entry can be missing when PickCurrency handed out
    // the last unit during the flight; there is then no line to refresh. An entry found shows its
    // current amount, including units of other items still on their way.
    if (CurrencyInfo* info = GetCurrencyInfo(data)) {
        SaveCurrency(data, info->m_Amount);
        RefreshLine(data, info->m_Amount);
    }
    if (m_CurrenciesHolded.size() >= 2) SetBackground(true);
    RefreshCount();
    _Item->Destroy();
}

Currency* HUB::PickCurrency() {
    if (m_TotalCurrencyAmountHolded <= 0 || m_CurrenciesHolded.empty()) return nullptr;
    // Keeps the cursor inside the list before it is used as an index.
    m_CurrCurrencyReturned = std::clamp(m_CurrCurrencyReturned, 0, static_cast<int32_t>(m_CurrenciesHolded.size()) - 1);
    CurrencyInfo& info = m_CurrenciesHolded[static_cast<size_t>(m_CurrCurrencyReturned)];
    if (info.m_Amount < 0) return nullptr;
    CurrencyData* data = info.m_Data.Get();
    info.m_Amount -= 1;
    Currency* item = nullptr;
    if (data && data->m_Prefab) {
        item = engine::Instantiate(data->m_Prefab, GetTransform()->Position(), engine::Quaternion::Identity());
        if (item) item->SetPassive();
    }
    // The save and the line are updated before the erase below, because info refers into the list
    // and is invalid afterwards. A last unit writes 0, which LoadCurrency later skips.
    if (data) SaveCurrency(data, info.m_Amount);
    RefreshLine(data, info.m_Amount);
    m_TotalCurrencyAmountHolded -= 1;
    if (info.m_Amount <= 0) {
        m_CurrenciesHolded.erase(m_CurrenciesHolded.begin() + m_CurrCurrencyReturned);
        SetUIPos();
    }
    if (m_CurrenciesHolded.size() <= 1) SetBackground(false);
    if (!m_CurrenciesHolded.empty())
        m_CurrCurrencyReturned = (m_CurrCurrencyReturned + 1) % static_cast<int32_t>(m_CurrenciesHolded.size());
    RefreshCount();
    // Raised once the store, the save and the display agree, so listeners can read the new state.
    onCurrencyCollected.Invoke();
    if (!item) engine::Debug::LogError("[HUB] " + GetName() + " has no item template for the resource it hands out");
    return item;
}

// ---------------------------------------------------------------------------------------
// Worker spots

int32_t HUB::LockWorkerTarget(engine::Vector3& _Position) {
    // Takes the first free spot in list order. The caller keeps the index and gives it back
    // through FreeWorkerTarget; until then the spot stays taken.
    for (size_t i = 0; i < m_WorkerTargetLocks.size(); ++i) {
        if (m_WorkerTargetLocks[i]) continue;
        m_WorkerTargetLocks[i] = true;
        engine::Transform* spot = m_WorkerTargets[i].Get();
        // A spot whose transform is gone can still be locked; the worker is then sent to the HUB
        // itself.
        _Position = spot ? spot->Position() : GetTransform()->Position();
        return static_cast<int32_t>(i);
    }
    // With every spot taken the position is a mere filler, so the index has to be tested first.
    // FreeWorkerTarget ignores the -1.
    _Position = engine::Vector3::Zero();
    return -1;
}

void HUB::FreeWorkerTarget(int32_t _Index) {
    if (_Index >= 0 && _Index < static_cast<int32_t>(m_WorkerTargetLocks.size()))
        m_WorkerTargetLocks[static_cast<size_t>(_Index)] = false;
}

// ---------------------------------------------------------------------------------------
// Zone and upgrade

std::string HUB::GetName() { return GetGameObject()->Name(); }

bool HUB::IsActive(int32_t) { return GetGameObject()->ActiveInHierarchy(); }

void HUB::OnEnter(int32_t) {
    m_IsInUITrigger = true;
    RefreshUpgrade();
}

void HUB::OnExit(int32_t) {
    m_IsInUITrigger = false;
    // Hides the button directly, without working out the upgrade again. The cleared flag keeps it
    // hidden when RefreshUpgrade runs later while the player is outside.
    m_UpgradeUI.m_Visible = false;
    onUIChanged.Invoke();
}

void HUB::RefreshUpgrade() {
    LevelUpgradeData* data = m_UpgradeData.Get();
    // Runs before the visibility is worked out, which reads m_IsMax from the same m_UpgradeUI.
    MachineUpgrade::Refresh(m_UpgradeUI, data, GetGameObject(), m_IsRVAvailable);
    // A locked progression shows no button: nothing could be bought with it.
    m_UpgradeUI.m_Visible = m_IsInUITrigger && !m_UpgradeUI.m_IsMax && data && data->IsUnlocked(GetGameObject());
    // The capacity is reread on each refresh, so a bought level takes effect here; without upgrade
    // data it is 0.
    m_StorageCapacity = data ? engine::Mathf::RoundToInt(data->GetValue(LevelUpgrade::HUB_CAPACITY, GetGameObject())) : 0;
    // Shows the new capacity and, through onUIChanged, redraws the button with the state just set.
    RefreshCount();
}

void HUB::OnRVAvailable(bool _Available) {
    m_IsRVAvailable = _Available;
    RefreshUpgrade();
}

void HUB::OnUpgradeButton() {
    MachineUpgrade::Payment payment = MachineUpgrade::Pay(m_UpgradeData.Get(), GetGameObject(), c_UpgradeRVName,
                                                          m_IsRVAvailable, RVCallback(this, &HUB::OnRewardGranted),
                                                          RVCallback(this, &HUB::OnRVFailed));
    // Upgrades at once only when the payment's outcome allows it; the result of a rewarded ad
    // comes back through the two callbacks given to Pay.
    if (MachineUpgrade::UpgradesNow(payment)) Upgrade();
}

void HUB::Upgrade() {
    const UpgradeTexts texts{m_UpgradeTextEffect, m_UpgradeLocaKeys, true};
    // RefreshUpgrade is handed over as a callback to bring capacity and button up to the new
    // level. onUpgrade is raised only when Apply reports success.
    if (MachineUpgrade::Apply(*this, m_UpgradeData.Get(), texts, [this] { RefreshUpgrade(); })) onUpgrade.Invoke();
}

void HUB::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_UpgradeData", m_UpgradeData);
    _Visitor.Field("m_WorkerTargets", m_WorkerTargets);
    _Visitor.Field("m_UpgradeTextEffect", m_UpgradeTextEffect);
    _Visitor.Field("m_UpgradeUIPrefab", m_UpgradeUIPrefab);
    _Visitor.Field("m_UpgradeUILocalPos", m_UpgradeUILocalPos);
    _Visitor.Field("m_UpgradeUIOffsets", m_UpgradeUIOffsets);
    _Visitor.Field("m_CurrencyUILocalPos", m_CurrencyUILocalPos);
    _Visitor.Field("m_CurrencyUIOffsets", m_CurrencyUIOffsets);
    _Visitor.Field("m_HubEmptyBackGround", m_HubEmptyBackGround);
    _Visitor.Field("m_HubNotEmptyBackGround", m_HubNotEmptyBackGround);
    _Visitor.Field("m_CurrencyUI", m_CurrencyUI);
    _Visitor.Field("m_UI", m_UI);
    // Serves a HUB without m_CurrencyUI; otherwise Awake replaces it with the limit of the line
    // display.
    _Visitor.Field("m_CurrencyPerLine", m_CurrencyPerLine);
    _Visitor.Field("m_UpgradeLocaKeys", m_UpgradeLocaKeys);
}
