#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The two full-screen advert formats of the ad-mediation plugin.
enum class MediationFormat { Rewarded, Interstitial };
const char* ToString(MediationFormat format);

// Where the plugin docks a banner.
enum class MediationBannerPosition { TopCenter, BottomCenter };
const char* ToString(MediationBannerPosition position);

enum class MediationAdLoadState { AdLoadNotAttempted, AdLoaded, FailedToLoad };
const char* ToString(MediationAdLoadState state);

struct MediatedNetworkInfo {
    std::optional<std::string> Name;
};

// One network's answer inside a waterfall.
struct MediationNetworkResponse {
    std::optional<MediatedNetworkInfo> MediatedNetwork;
    std::optional<MediationAdLoadState> AdLoadState;
    int64_t LatencyMillis = 0;
    std::optional<std::string> Error;
};

struct MediationWaterfallInfo {
    std::optional<std::string> Name;
    std::optional<std::string> TestName;
    int64_t LatencyMillis = 0;
    // An absent entry stands for a response the plugin left out.
    std::vector<std::optional<MediationNetworkResponse>> NetworkResponses;
};

// What the plugin tells about one advert.
struct MediationAdInfo {
    std::string AdUnitIdentifier;
    std::optional<std::string> Placement;
    std::string NetworkName;
    double Revenue = 0;  // -1 when the plugin could not tell
    std::string RevenuePrecision;
    std::optional<MediationWaterfallInfo> WaterfallInfo;
};

struct MediationErrorInfo {
    int64_t Code = 0;
    std::optional<std::string> Message;
    std::optional<MediationWaterfallInfo> WaterfallInfo;
};

struct MediationReward {
    std::string Label;
    int32_t Amount = 0;
};

// A banner's layout in density-independent points, y measured down from the top edge.
struct MediationRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct MediationColor {
    float r = 0, g = 0, b = 0, a = 0;
};

// A list of callbacks that may be raised from any thread. Add returns a token for Remove.
template <class... Args>
class PluginCallback {
public:
    using Handler = std::function<void(Args...)>;
    uint64_t Add(Handler handler) {
        std::lock_guard lock(m_mutex);
        m_handlers.emplace(++m_next, std::move(handler));
        return m_next;
    }
    void Remove(uint64_t token) {
        std::lock_guard lock(m_mutex);
        m_handlers.erase(token);
    }
    size_t Count() const {
        std::lock_guard lock(m_mutex);
        return m_handlers.size();
    }
    void Raise(Args... args) const {
        std::vector<Handler> snapshot;
        {
            std::lock_guard lock(m_mutex);
            for (auto& [token, handler] : m_handlers) snapshot.push_back(handler);
        }
        for (auto& handler : snapshot) handler(args...);
    }

private:
    mutable std::mutex m_mutex;
    uint64_t m_next = 0;
    std::map<uint64_t, Handler> m_handlers;
};

// The callbacks of one full-screen format; each carries the ad unit id first.
struct MediationFullScreenCallbacks {
    PluginCallback<const std::string&, const MediationAdInfo&> Loaded;
    PluginCallback<const std::string&, const MediationErrorInfo&> LoadFailed;
    PluginCallback<const std::string&, const MediationAdInfo&> Displayed;
    PluginCallback<const std::string&, const MediationErrorInfo&, const MediationAdInfo&> DisplayFailed;
    PluginCallback<const std::string&, const MediationAdInfo&> Clicked;
    PluginCallback<const std::string&, const MediationAdInfo&> Hidden;
    PluginCallback<const std::string&, const MediationAdInfo&> RevenuePaid;
    // Rewarded format only.
    PluginCallback<const std::string&, const MediationReward&, const MediationAdInfo&> RewardReceived;
};

struct MediationBannerCallbacks {
    PluginCallback<const std::string&, const MediationAdInfo&> Loaded;
    PluginCallback<const std::string&, const MediationErrorInfo&> LoadFailed;
    PluginCallback<const std::string&, const MediationAdInfo&> Clicked;
    // The revenue of a banner impression.
    PluginCallback<const std::string&, const MediationAdInfo&> RevenuePaid;
};

// The ad-mediation plugin: start-up, full-screen adverts by format, banners by ad unit.
// Callbacks may arrive on any thread.
class MediationPlugin {
public:
    virtual ~MediationPlugin() = default;

    // The installed plugin (a ScriptableMediationPlugin unless replaced).
    static std::shared_ptr<MediationPlugin> Instance();
    static void SetInstance(std::shared_ptr<MediationPlugin> plugin);

    // Start-up.
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
    virtual void Initialize(const std::vector<std::string>& adUnitIds, std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;

    // Full-screen adverts.
    virtual MediationFullScreenCallbacks& Callbacks(MediationFormat format) = 0;
    virtual void SetExtraParameter(MediationFormat format, const std::string& adUnitId, const std::string& key,
                                   const std::string& value) = 0;
    virtual void SetLocalExtraParameter(MediationFormat format, const std::string& adUnitId, const std::string& key,
                                        const std::string& value) = 0;
    virtual void Load(MediationFormat format, const std::string& adUnitId) = 0;
    virtual bool IsReady(MediationFormat format, const std::string& adUnitId) = 0;
    virtual void Show(MediationFormat format, const std::string& adUnitId, const std::string& placement,
                      const std::string& customData) = 0;

    // Banners.
    virtual MediationBannerCallbacks& BannerCallbacks() = 0;
    virtual void CreateBanner(const std::string& adUnitId, MediationBannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                              const std::string& value) = 0;
    virtual void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) = 0;
    virtual void SetBannerCustomData(const std::string& adUnitId, const std::string& customData) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, MediationColor color) = 0;
    virtual void UpdateBannerPosition(const std::string& adUnitId, MediationBannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    virtual MediationRect GetBannerLayout(const std::string& adUnitId) = 0;
    // Pixels per point.
    virtual float GetScreenDensity() = 0;
};

}  // namespace platform
