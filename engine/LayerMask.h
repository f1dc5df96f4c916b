#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 named layers and masks of them. The default table holds "Default" (0),
// "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4), "UI" (5) and the game's own:
// "Trigger" (6), "NeedCurrency" (7), "CollectCurrency" (8), "Grindable" (9), "Currency" (10),
// "Upgrade" (11), "Circle" (12). Content may rename or add layers.
class LayerMask {
public:
    static constexpr int32_t c_LayerCount = 32;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(int32_t value) : m_value(value) {}
    constexpr int32_t Value() const { return m_value; }
    constexpr bool Contains(int32_t layer) const {
        return layer >= 0 && layer < c_LayerCount && (static_cast<uint32_t>(m_value) >> layer) & 1u;
    }
    static constexpr LayerMask Everything() { return LayerMask(-1); }

    // The layer index of a name, or -1.
    static int32_t NameToLayer(std::string_view name);
    // The name of a layer, or "" for an unnamed or invalid one.
    static std::string LayerToName(int32_t layer);
    // Mask of the named layers; unknown names are left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Names a layer (an empty name clears it). Returns false for an invalid index.
    static bool SetLayerName(int32_t layer, std::string name);
    // Back to the default table.
    static void ResetLayerNames();

private:
    int32_t m_value = 0;
};

}  // namespace engine
