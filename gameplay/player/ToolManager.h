#pragma once

#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "framework/Singleton/SingletonMB.h"

class CurrencyData;
class ToolData;

// The scene's tool definitions, loaded from the resources folder "Tools": which tool a
// grinder takes for a resource.
class ToolManager : public SingletonMB<ToolManager> {
public:
    static constexpr const char* c_ToolsFolder = "Tools";

    std::vector<engine::Ref<ToolData>> m_Tools;

    void Awake() override;

    // The first definition, in load order, that harvests the resource; null when none does.
    ToolData* GetTool(const CurrencyData* _CurrencyData) const;

    void Fields(engine::FieldVisitor&) override {}
};
