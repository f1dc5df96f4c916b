#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "gameplay/player/INeedCurrency.h"
#include "gameplay/player/IWorldCurrencyUI.h"

class Currency;
class CurrencyData;

// A need spot: where the astronaut pays resources to unlock or repair a world element (a
// bubble level, a repairable, a bridge, an extractor, a spaceship...). Its owner enables it
// and calls InitNeeds when the spot becomes current. Each requirement's count is fixed once
// per planet (scaled by the remote multipliers and the rewarded videos watched) and saved
// with what was given, so a reload finds the spot as it was left. Given items fly into the
// spot; onValidated is raised once, in the call that meets the last requirement, and
// onChanged each time an item lands.
class NeedCurrency : public engine::Behaviour, public INeedCurrency {
public:
    // Bounds of a remote need multiplier; values outside are clamped with a warning.
    static constexpr float c_MinMultiplier = 0.1f;
    static constexpr float c_MaxMultiplier = 10.0f;
    // Bounds of the adaptive increment per rewarded video and of its video count.
    static constexpr float c_MaxAdaptiveIncrement = 1.0f;
    static constexpr int32_t c_MaxAdaptiveRVCount = 1000;
    // Required counts are multiples of this, and never below it (resources of the bag).
    static constexpr int32_t c_CountStep = 5;

    struct Need {
        // Designer-set, or given by the owner.
        engine::Ref<CurrencyData> m_Data;
        int32_t m_Count = 0;
        // Set by Init.
        int32_t m_Index = 0;
        engine::Ref<engine::GameObject> m_SaveObject;
        bool m_SaveWithParent = false;
        int32_t m_RCount = 0;
        int32_t m_GivenCount = 0;

        Need() = default;
        Need(CurrencyData* _CurrencyData, int32_t _Amount) : m_Data(_CurrencyData), m_Count(_Amount) {}

        // Fixes the required count (read back when already saved on this planet) and loads
        // the given count.
        void Init(int32_t _Index, float _Multiplier, engine::GameObject* _SaveObject, bool _SaveWithParent);
        bool IsValidated() const { return m_GivenCount >= m_RCount; }
        int32_t GetRemCount() const { return m_RCount - m_GivenCount; }
        int32_t GetGivenCount() const { return m_GivenCount; }
        int32_t GetTotalCount() const { return m_RCount; }
        // Stores and saves the given count.
        void SetGivenCount(int32_t _Count);

        std::string CountFamily() const;
        std::string GivenFamily() const;

        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_Data", m_Data);
            _Visitor.Field("m_Count", m_Count);
        }
    };

    // Designer-set.
    engine::TemplateRef<engine::GameObject> m_CurrencyUIPrefab;
    std::vector<Need> m_Needs;
    bool m_SaveWithParent = false;
    engine::Vector3 m_UILocalPos;
    engine::Vector2 m_UIOffsets;
    bool m_IsEnabled = true;

    // Run time.
    bool m_IsValidated = false;
    engine::Ref<IWorldCurrencyUI> m_CurrencyUI;
    engine::Ref<engine::GameObject> m_CurrencyUIObject;

    engine::Event<> onChanged;
    engine::Event<> onValidated;

    void Fields(engine::FieldVisitor& _Visitor) override;

    // Fixes and loads every requirement and creates the widget (none when already complete).
    void InitNeeds();
    // The multiplier of this spot: on planet 1 the tunable of the spot's (or its parent's)
    // name, otherwise RESSOURCE_NEED_MULTIPLIER_ROUNDED; clamped to a sane range.
    float GetDVRMultiplier() const;

    bool CanGiveCurrency() override;
    bool CanGiveCurrency(const CurrencyData* _CurrencyData) override;
    bool CanGiveCurrency(const CurrencyData* _CurrencyData, int32_t _Amount) override;
    // What is still needed of that resource, over every requirement that asks for it.
    int32_t GetCurrencyNeededAmount(const CurrencyData* _CurrencyData) override;
    // Counts the amount into the requirements of the item's resource, in list order and
    // never beyond what they still need, flies the item in and checks validation. Answers
    // what was counted; the giver keeps the rest.
    int32_t GiveCurrency(Currency* _Currency, int32_t _Amount) override;

    void SetEnabled(bool _Enabled);
    bool IsEnabled() const { return m_IsEnabled; }
    bool IsValidated() const { return m_IsValidated; }
    bool HasCurrencyCount(const CurrencyData* _CurrencyData, int32_t _Count) const;
    float GetProgression() const;
    // Shows each resource's line while some of it is still needed, with what is needed.
    void RefreshUI();

    // Clamps a remote multiplier into c_MinMultiplier .. c_MaxMultiplier (with a warning).
    static float ClampMultiplier(float _Multiplier, const std::string& _What);

private:
    void OnCurrencyLanded(Currency* _Currency);
    bool AreAllNeedsMet() const;
    void CreateUI();
};
