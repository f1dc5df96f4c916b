#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "ui/World/WorldCurrencyUI.h"

// The HUB's resource panel: lines wrap into rows of m_LimitBeforeNextLine; a resource whose
// stock falls to 0 leaves the panel and the rest flow up, and an empty panel hides its
// background.
class WorldHUBCurrencyUI : public WorldCurrencyUI {
public:
    int32_t m_LimitBeforeNextLine = 3;
    std::vector<engine::Ref<engine::Transform>> m_Lines;

    void RegisterCurrency(const CurrencyData* _CurrencyData) override;
    // 0 drops the line.
    void SetCurrency(const std::string& _Name, int32_t _Value) override;
    using WorldCurrencyUI::SetCurrency;

    // The row a resource's line sits in, or -1.
    int32_t RowOf(const std::string& _Name) const;

    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Transform* Row(int32_t _Index) const;
    void HideRows();
    void Reflow();
};
