/*
 * Turns designer-set counts into saved requirements, books payments against them and keeps the
 * floating widget in step. InitNeeds picks one multiplier for the spot, lets each Need load or
 * compute its counts, and builds the widget when something is still owed. GiveCurrency books and
 * saves a payment while the item is still flying; the widget and onChanged follow when it lands.
 * InitNeeds has to run before anything is given, because it hands each Need the index and save
 * object its save entries are written under.
 */
#include "gameplay/player/NeedCurrency.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/player/Currency.h"
#include "gameplay/player/CurrencyData.h"

OUTPOST_REGISTER_COMPONENT(NeedCurrency)

namespace {

// A float with at most seven significant digits ("1.4", "0.8").
std::string FloatText(float _Value) {
    // The longest result, such as -1.234568e-38, has 13 characters, so the buffer cannot truncate
    // it.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(_Value));
    return buffer;
}

// Ties a world object's name to its tunable. The tunable is held as a function pointer, so its
// value is read when a spot looks it up and not when the table is built.
struct PlanetOneMultiplier {
    const char* objectName;
    double (*tunable)();
    const char* key;
};

// The key is used twice, as the accessor and as text, so the name printed in a warning cannot
// drift from the tunable that was read.
#define OUTPOST_NEED_MULTIPLIER(name, key) {name, &DVR::key, #key}
// Names are compared exactly, case included. An object whose name is not listed here gets the
// general multiplier without any message, so renaming one in a scene means changing its row too.
const PlanetOneMultiplier c_PlanetOneMultipliers[] = {
    OUTPOST_NEED_MULTIPLIER("CenterBubble", W1_RESSOURCE_NEED_MUTLIPLIER_CENTERBUBBLE),
    OUTPOST_NEED_MULTIPLIER("NorthCloseBubble", W1_RESSOURCE_NEED_MUTLIPLIER_NORTHCLOSEBUBBLE),
    OUTPOST_NEED_MULTIPLIER("NorthFarBubble", W1_RESSOURCE_NEED_MUTLIPLIER_NORTHFARBUBBLE),
    OUTPOST_NEED_MULTIPLIER("NorthEastBubble", W1_RESSOURCE_NEED_MUTLIPLIER_NORTHEASTBUBBLE),
    OUTPOST_NEED_MULTIPLIER("NorthWestBubble", W1_RESSOURCE_NEED_MUTLIPLIER_NORTHWESTBUBBLE),
    OUTPOST_NEED_MULTIPLIER("SouthCloseBubble", W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHCLOSEBUBBLE),
    OUTPOST_NEED_MULTIPLIER("SouthFarBubble", W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHFARBUBBLE),
    OUTPOST_NEED_MULTIPLIER("SouthEastBubble", W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHEASTBUBBLE),
    OUTPOST_NEED_MULTIPLIER("SouthWestBubble", W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHWESTBUBBLE),
    OUTPOST_NEED_MULTIPLIER("EastCloseBubble", W1_RESSOURCE_NEED_MUTLIPLIER_EASTCLOSEBUBBLE),
    OUTPOST_NEED_MULTIPLIER("EastFarBubble", W1_RESSOURCE_NEED_MUTLIPLIER_EASTFARBUBBLE),
    OUTPOST_NEED_MULTIPLIER("WestCloseBubble", W1_RESSOURCE_NEED_MUTLIPLIER_WESTCLOSEBUBBLE),
    OUTPOST_NEED_MULTIPLIER("WestFarBubble", W1_RESSOURCE_NEED_MUTLIPLIER_WESTFARBUBBLE),
    OUTPOST_NEED_MULTIPLIER("NorthCloseBridge", W1_RESSOURCE_NEED_MUTLIPLIER_NORTHCLOSEBRIDGE),
    OUTPOST_NEED_MULTIPLIER("NorthEastBridge", W1_RESSOURCE_NEED_MUTLIPLIER_NORTHEASTBRIDGE),
    OUTPOST_NEED_MULTIPLIER("FarNorthBridge", W1_RESSOURCE_NEED_MUTLIPLIER_FARNORTHBRIDGE),
    OUTPOST_NEED_MULTIPLIER("FarWestBridge", W1_RESSOURCE_NEED_MUTLIPLIER_FARWESTBRIDGE),
    OUTPOST_NEED_MULTIPLIER("WestCloseBridge", W1_RESSOURCE_NEED_MUTLIPLIER_WESTCLOSEBRIDGE),
    OUTPOST_NEED_MULTIPLIER("SouthBridge", W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHBRIDGE),
    OUTPOST_NEED_MULTIPLIER("EastBridge", W1_RESSOURCE_NEED_MUTLIPLIER_EASTBRIDGE),
    OUTPOST_NEED_MULTIPLIER("SouthBarricade", W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHBARRICADE),
    OUTPOST_NEED_MULTIPLIER("SouthEastBarricade", W1_RESSOURCE_NEED_MUTLIPLIER_SOUTHEASTBARRICADE),
    OUTPOST_NEED_MULTIPLIER("SpaceShip_Level_1", W1_RESSOURCE_NEED_MUTLIPLIER_SPACESHIP),
};
#undef OUTPOST_NEED_MULTIPLIER

// Compares identity, not names. A null resource matches nothing, not even a need whose own data is
// unset.
bool SameResource(const engine::Ref<CurrencyData>& _A, const CurrencyData* _B) { return _B && _A.Get() == _B; }

}  // namespace

// ---- Need ----

std::string NeedCurrency::Need::CountFamily() const { return "NeedCurrency_" + std::to_string(m_Index) + "_Count"; }
// The need at position 2 saves what was given under NeedCurrency_2 and what is required under
// NeedCurrency_2_Count. The index is the position in m_Needs, so reordering that list attaches
// saved progress to a different need.
std::string NeedCurrency::Need::GivenFamily() const { return "NeedCurrency_" + std::to_string(m_Index); }

// Without a SaveManager the counts are still computed, with nothing given, so the spot stays
// usable for the session.
void NeedCurrency::Need::Init(int32_t _Index, float _Multiplier, engine::GameObject* _SaveObject, bool _SaveWithParent) {
    m_Index = _Index;
    m_SaveObject = _SaveObject;
    m_SaveWithParent = _SaveWithParent;
    SaveManager* save = SaveManager::Instance();
    if (!save) engine::Debug::LogError("[NeedCurrency] No SaveManager: the counts of this need are not kept");

    // A saved count wins over the multiplier: later changes to the tunables or to the number of
    // videos watched do not move a requirement that was already fixed.
    if (save && save->HasObjectState(CountFamily(), _SaveObject, _SaveWithParent)) {
        m_RCount = save->GetObjectState(CountFamily(), _SaveObject, _SaveWithParent);
    } else {
        // Scaling applies to bag resources alone. Other resources, and needs without data, keep
        // the designer's count exactly, with no rounding to steps of 5.
        if (m_Data && m_Data->m_IsInBag) {
            float multiplier = _Multiplier;
            if (DVR::ADAPTATIVE_MONET_ENABLED()) {
                int32_t maxCount = DVR::ADAPTATIVE_MONET_MAX_RV_COUNT();
                // The limit is brought into range first because it becomes the upper bound of the
                // clamp on the video count below, which must not be under 0.
                if (maxCount < 0 || maxCount > c_MaxAdaptiveRVCount) {
                    int32_t clamped = engine::Mathf::Clamp(maxCount, 0, c_MaxAdaptiveRVCount);
                    engine::Debug::LogWarning("[NeedCurrency] ADAPTATIVE_MONET_MAX_RV_COUNT " + std::to_string(maxCount) +
                                              " is out of range, using " + std::to_string(clamped));
                    maxCount = clamped;
                }
                float increment = static_cast<float>(DVR::ADAPTATIVE_MONET_INCREMENT());
                // Written as a negated range test so that NaN is caught too: it fails both
                // comparisons, then fails the test for being too large, and ends up as 0.
                if (!(increment >= 0.0f && increment <= c_MaxAdaptiveIncrement)) {
                    float clamped = increment > c_MaxAdaptiveIncrement ? c_MaxAdaptiveIncrement : 0.0f;
                    engine::Debug::LogWarning("[NeedCurrency] ADAPTATIVE_MONET_INCREMENT " + FloatText(increment) +
                                              " is out of range, using " + FloatText(clamped));
                    increment = clamped;
                }
                const int32_t rvCount = engine::Mathf::Clamp(save ? save->GetRVTakenCount() : 0, 0, maxCount);
                // The bonus is added to the spot's multiplier, not multiplied with it. With an
                // increment of 0.1, 3 videos and a multiplier of 1.0 the result is 1.3.
                multiplier = ClampMultiplier(increment * static_cast<float>(rvCount) + multiplier, "adaptive multiplier");
                engine::Debug::Log("[NeedCurrency] Compute multiplier => rvCount : " + std::to_string(rvCount) +
                                   ", multiplier : " + FloatText(multiplier));
            }
            // Rounds to whole steps of 5, so the 5.0f here has to agree with c_CountStep. A count
            // of 20 at 1.3 gives 26 / 5 = 5.2, so 5 steps and a requirement of 25. A count of 4 at
            // 0.1 rounds to 0 steps and is raised to 5. The multiplication back is done in 64 bits
            // so that the clamp sees the true value before it is narrowed.
            const int64_t steps = engine::Mathf::RoundToInt(multiplier * static_cast<float>(m_Count) / 5.0f);
            m_RCount = static_cast<int32_t>(std::clamp<int64_t>(c_CountStep * steps, c_CountStep, INT32_MAX));
        } else {
            m_RCount = m_Count;
        }
        // Saved as soon as it is computed, which is what makes the next Init take the branch that
        // reads it back.
        if (save) save->SetObjectState(CountFamily(), _SaveObject, m_RCount, _SaveWithParent);
    }
    m_GivenCount = save ? save->GetObjectState(GivenFamily(), _SaveObject, _SaveWithParent) : 0;
}

// Takes the new total, not an amount to add. The count in memory changes even when it cannot be
// saved, so the running game stays consistent.
void NeedCurrency::Need::SetGivenCount(int32_t _Count) {
    m_GivenCount = _Count;
    if (SaveManager* save = SaveManager::Instance()) {
        save->SetObjectState(GivenFamily(), m_SaveObject.Get(), m_GivenCount, m_SaveWithParent);
    } else {
        engine::Debug::LogError("[NeedCurrency] No SaveManager: given count not saved");
    }
}

// ---- NeedCurrency ----

void NeedCurrency::Fields(engine::FieldVisitor& _Visitor) {
    // Visits the designer-set members alone; the validation flag and the widget are rebuilt by
    // InitNeeds.
    _Visitor.Field("m_CurrencyUIPrefab", m_CurrencyUIPrefab);
    _Visitor.Field("m_Needs", m_Needs);
    _Visitor.Field("m_SaveWithParent", m_SaveWithParent);
    _Visitor.Field("m_UILocalPos", m_UILocalPos);
    _Visitor.Field("m_UIOffsets", m_UIOffsets);
    _Visitor.Field("m_IsEnabled", m_IsEnabled);
}

float NeedCurrency::ClampMultiplier(float _Multiplier, const std::string& _What) {
    // NaN fails this test and the one below, so it ends as c_MinMultiplier.
    if (_Multiplier >= c_MinMultiplier && _Multiplier <= c_MaxMultiplier) return _Multiplier;
    const float clamped = _Multiplier > c_MaxMultiplier ? c_MaxMultiplier : c_MinMultiplier;
    engine::Debug::LogWarning("[NeedCurrency] " + _What + " " + FloatText(_Multiplier) + " is out of range, using " +
                              FloatText(clamped));
    return clamped;
}

float NeedCurrency::GetDVRMultiplier() const {
    SaveManager* save = SaveManager::Instance();
    if (save && save->GetLevel() == 1) {
        const engine::GameObject* named = GetGameObject();
        // When the state is saved with the parent, the parent's name is the one looked up in the
        // table; a spot without a parent falls back on its own name.
        if (m_SaveWithParent && named->ParentObject()) named = named->ParentObject();
        for (const PlanetOneMultiplier& entry : c_PlanetOneMultipliers) {
            if (named->Name() == entry.objectName) {
                return ClampMultiplier(static_cast<float>(entry.tunable()), entry.key);
            }
        }
    }
    return ClampMultiplier(static_cast<float>(DVR::RESSOURCE_NEED_MULTIPLIER_ROUNDED()),
                           "RESSOURCE_NEED_MULTIPLIER_ROUNDED");
}

// Starts from validated and lets one unmet need clear the flag, so an empty list counts as
// complete. A spot found complete gets no widget and raises no onValidated here; IsValidated is
// how its owner can tell.
void NeedCurrency::InitNeeds() {
    const float multiplier = GetDVRMultiplier();
    m_IsValidated = true;
    for (size_t i = 0; i < m_Needs.size(); ++i) {
        Need& need = m_Needs[i];
        need.Init(static_cast<int32_t>(i), multiplier, GetGameObject(), m_SaveWithParent);
        if (need.GetGivenCount() < need.GetTotalCount()) m_IsValidated = false;
    }
    if (m_IsValidated) return;
    CreateUI();
}

void NeedCurrency::CreateUI() {
    // Drops the widget of an earlier call first, so initialising again does not leave two on the
    // spot.
    if (m_CurrencyUIObject) engine::Object::Destroy(m_CurrencyUIObject.Get());
    m_CurrencyUIObject = nullptr;
    m_CurrencyUI = nullptr;
    if (!m_CurrencyUIPrefab) {
        engine::Debug::LogWarning("[NeedCurrency] " + Name() + " has no widget template: its needs are not shown");
        return;
    }
    engine::GameObject* widget = engine::Instantiate(m_CurrencyUIPrefab.Get(), GetTransform());
    if (!widget) return;
    widget->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    m_CurrencyUIObject = widget;
    IWorldCurrencyUI* ui = widget->GetComponent<IWorldCurrencyUI>();
    if (!ui) ui = widget->GetComponentInChildren<IWorldCurrencyUI>(true);
    if (!ui) {
        engine::Debug::LogError("[NeedCurrency] The widget template " + m_CurrencyUIPrefab.Name() + " of " + Name() +
                                " has no resource lines");
    } else {
        m_CurrencyUI = ui;
        ui->Init(m_UILocalPos, m_UIOffsets);
        // Two needs for the same resource share one line, so each resource is registered once.
        // RefreshUI skips repeats in the same way.
        std::vector<const CurrencyData*> registered;
        for (const Need& need : m_Needs) {
            const CurrencyData* data = need.m_Data.Get();
            if (!data || std::find(registered.begin(), registered.end(), data) != registered.end()) continue;
            registered.push_back(data);
            ui->RegisterCurrency(data);
        }
        RefreshUI();
    }
    // Applied last and even when no lines were found, so a spot disabled before its widget existed
    // starts hidden.
    widget->SetActive(m_IsEnabled);
}

// Shows the sum per resource: with needs of 10 and 15 for one resource and the first paid, its
// line reads 15. Does nothing while there is no widget.
void NeedCurrency::RefreshUI() {
    IWorldCurrencyUI* ui = m_CurrencyUI.Get();
    if (!ui) return;
    std::vector<const CurrencyData*> written;
    for (const Need& need : m_Needs) {
        const CurrencyData* data = need.m_Data.Get();
        if (!data || std::find(written.begin(), written.end(), data) != written.end()) continue;
        written.push_back(data);
        const int32_t remaining = GetCurrencyNeededAmount(data);
        ui->SetCurrency(data->Name(), remaining);
        ui->EnableCurrency(data->Name(), remaining > 0);
    }
}

bool NeedCurrency::CanGiveCurrency() {
    if (!m_IsEnabled) return false;
    return std::any_of(m_Needs.begin(), m_Needs.end(), [](const Need& _Need) { return !_Need.IsValidated(); });
}

bool NeedCurrency::CanGiveCurrency(const CurrencyData* _CurrencyData) {
    if (!m_IsEnabled) return false;
    return std::any_of(m_Needs.begin(), m_Needs.end(), [_CurrencyData](const Need& _Need) {
        return SameResource(_Need.m_Data, _CurrencyData) && !_Need.IsValidated();
    });
}

bool NeedCurrency::CanGiveCurrency(const CurrencyData* _CurrencyData, int32_t _Amount) {
    // The whole amount must fit. An amount of 0 or less passes as long as one need for the
    // resource is open.
    return CanGiveCurrency(_CurrencyData) && GetCurrencyNeededAmount(_CurrencyData) >= _Amount;
}

int32_t NeedCurrency::GetCurrencyNeededAmount(const CurrencyData* _CurrencyData) {
    int32_t needed = 0;
    for (const Need& need : m_Needs) {
        // Each remainder is floored at 0, so a need given more than it requires cannot hide what
        // another one still lacks.
        if (SameResource(need.m_Data, _CurrencyData)) needed += std::max(0, need.GetRemCount());
    }
    return needed;
}

// Fills needs in list order. With 10 and 15 open for the resource, an amount of 12 puts 10 in the
// first and 2 in the second and returns 12; an amount of 30 returns 25 and logs a warning for the
// 5 left over.
int32_t NeedCurrency::GiveCurrency(Currency* _Currency, int32_t _Amount) {
    if (!_Currency) {
        engine::Debug::LogError("[NeedCurrency] " + Name() + " was given no item");
        return 0;
    }
    const CurrencyData* data = _Currency->m_CurrencyData.Get();
    // A negative amount is treated as 0, here and in the result below.
    int32_t left = std::max(0, _Amount);
    for (Need& need : m_Needs) {
        if (left == 0) break;
        if (!SameResource(need.m_Data, data)) continue;
        const int32_t take = std::min(left, std::max(0, need.GetRemCount()));
        if (take == 0) continue;
        need.SetGivenCount(need.GetGivenCount() + take);
        left -= take;
    }
    const int32_t taken = std::max(0, _Amount) - left;
    if (left > 0) {
        engine::Debug::LogWarning("[NeedCurrency] " + Name() + " took " + std::to_string(taken) + " of " +
                                  std::to_string(_Amount) + " " + (data ? data->m_SaveKey : std::string("(none)")));
    }

    // The flight can outlast the spot, so the callback holds a Ref instead of a bare this. If the
    // spot is gone on arrival, the callback destroys the item itself.
    engine::Ref<NeedCurrency> self(this);
    _Currency->MoveTo(GetTransform()->Position(), [self](Currency* _Landed) {
        if (NeedCurrency* spot = self.Get()) {
            spot->OnCurrencyLanded(_Landed);
        } else {
            _Landed->Destroy();
        }
    });

    // Completion follows from the booked counts, without waiting for the item to land. The flag is
    // set and the spot disabled before the event, so listeners find it validated and closed, and
    // the flag keeps a later call from raising it again.
    if (!m_IsValidated && AreAllNeedsMet()) {
        m_IsValidated = true;
        SetEnabled(false);
        onValidated.Invoke();
    }
    return taken;
}

// The counts were booked in GiveCurrency; landing brings the display up to date, removes the item
// and then tells listeners.
void NeedCurrency::OnCurrencyLanded(Currency* _Currency) {
    RefreshUI();
    if (_Currency) _Currency->Destroy();
    onChanged.Invoke();
}

bool NeedCurrency::AreAllNeedsMet() const {
    return std::all_of(m_Needs.begin(), m_Needs.end(), [](const Need& _Need) { return _Need.IsValidated(); });
}

void NeedCurrency::SetEnabled(bool _Enabled) {
    m_IsEnabled = _Enabled;
    // The flag is kept even without a widget, and CreateUI applies it when it makes one.
    if (m_CurrencyUIObject) m_CurrencyUIObject->SetActive(_Enabled);
}

bool NeedCurrency::HasCurrencyCount(const CurrencyData* _CurrencyData, int32_t _Count) const {
    // Looks at needs one by one and does not add them up: with 10 and 5 given to two needs of the
    // resource, asking for 12 answers false.
    return std::any_of(m_Needs.begin(), m_Needs.end(), [_CurrencyData, _Count](const Need& _Need) {
        return SameResource(_Need.m_Data, _CurrencyData) && _Need.GetGivenCount() >= _Count;
    });
}

// Pools the units of all resources: 12 given of 25 required is 0.48. A validated spot answers 1
// straight away, which also covers one with no needs; otherwise a total of 0, as before InitNeeds,
// answers 0 instead of dividing by it.
float NeedCurrency::GetProgression() const {
    if (m_IsValidated) return 1.0f;
    int32_t given = 0;
    int32_t required = 0;
    for (const Need& need : m_Needs) {
        given += need.GetGivenCount();
        required += need.GetTotalCount();
    }
    if (required <= 0) return 0.0f;
    return static_cast<float>(given) / static_cast<float>(required);
}
