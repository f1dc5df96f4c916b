/*
 * Loads the tool definitions once in Awake, then answers each lookup with a linear search over
 * them.
 */
#include "gameplay/player/ToolManager.h"

#include "engine/Resources.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/ToolData.h"

OUTPOST_REGISTER_COMPONENT(ToolManager)

void ToolManager::Awake() {
    m_Tools.clear();
    for (ToolData* data : engine::Resources::LoadAll<ToolData>(c_ToolsFolder)) m_Tools.emplace_back(data);
}

ToolData* ToolManager::GetTool(const CurrencyData* _CurrencyData) const {
    // References that no longer resolve are skipped, not treated as a match.
    for (const engine::Ref<ToolData>& ref : m_Tools)
        if (ToolData* data = ref.Get(); data && data->IsUsable(_CurrencyData)) return data;
    return nullptr;
}
