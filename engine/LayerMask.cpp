/*
 * Translates between layer names and indices through one process-wide table, which renaming and
 * resetting change in place for all later lookups. Masks hold indices, so one built earlier keeps
 * its bits when a layer is renamed.
 */
#include "engine/LayerMask.h"

#include <array>

namespace engine {
namespace {

using Table = std::array<std::string, LayerMask::c_LayerCount>;

Table DefaultTable() {
    Table t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    t[6] = "Trigger";
    t[7] = "NeedCurrency";
    t[8] = "CollectCurrency";
    t[9] = "Grindable";
    t[10] = "Currency";
    t[11] = "Upgrade";
    t[12] = "Circle";
    return t;
}

// Built on first use, so lookups work even during static initialization.
Table& Names() {
    static Table table = DefaultTable();
    return table;
}

}  // namespace

int32_t LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings; without this check an empty name would match slot 3 of the
    // default table.
    if (name.empty()) return -1;
    const Table& t = Names();
    for (int32_t i = 0; i < c_LayerCount; ++i)
        if (t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int32_t layer) {
    if (layer < 0 || layer >= c_LayerCount) return "";
    return Names()[static_cast<size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto name : names) {
        int32_t layer = NameToLayer(name);
        // Layer n sets bit n: "Water" and "UI" give 16 + 32 = 48. The unsigned 1 keeps the shift
        // well defined for layer 31.
        if (layer >= 0) mask |= 1u << layer;
    }
    return LayerMask(static_cast<int32_t>(mask));
}

bool LayerMask::SetLayerName(int32_t layer, std::string name) {
    if (layer < 0 || layer >= c_LayerCount) return false;
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

void LayerMask::ResetLayerNames() { Names() = DefaultTable(); }

}  // namespace engine
