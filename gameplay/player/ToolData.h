#pragma once

#include <vector>

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class CurrencyData;
class Tool;

// A grinding tool definition: the tool template a grinder takes and the resources it
// harvests. Every definition lives in the resources folder "Tools".
class ToolData : public engine::DataAsset {
public:
    engine::TemplateRef<Tool> m_ToolPrefab;
    std::vector<engine::Ref<CurrencyData>> m_Currencies;

    // The resource is one this tool harvests.
    bool IsUsable(const CurrencyData* _CurrencyData) const;

    void Fields(engine::FieldVisitor& _Visitor) override;
};
