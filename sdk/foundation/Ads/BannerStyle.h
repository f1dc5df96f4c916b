#pragma once

#include <cstdint>

namespace Nuvio::Sdk::Ads {

enum class BannerPosition : int32_t { Top = 0, Bottom = 1 };

struct BannerColor {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const BannerColor&) const = default;
};

// How a banner is placed and painted.
class IReadOnlyBannerStyle {
public:
    virtual ~IReadOnlyBannerStyle() = default;
    virtual BannerPosition Position() const = 0;
    virtual BannerColor BackgroundColor() const = 0;
};

class BannerStyle final : public IReadOnlyBannerStyle {
public:
    BannerStyle() = default;
    BannerStyle(BannerPosition position, BannerColor backgroundColor)
        : m_Position(position), m_BackgroundColor(backgroundColor) {}
    BannerPosition Position() const override { return m_Position; }
    BannerColor BackgroundColor() const override { return m_BackgroundColor; }

private:
    BannerPosition m_Position = BannerPosition::Bottom;
    BannerColor m_BackgroundColor{};
};

// A banner's rectangle in screen pixels, origin at the bottom-left; all zero when no banner
// is shown.
struct AdRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool IsZero() const { return x == 0 && y == 0 && width == 0 && height == 0; }
    bool operator==(const AdRect&) const = default;
};

}  // namespace Nuvio::Sdk::Ads
