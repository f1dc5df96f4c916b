#pragma once

#include <memory>
#include <mutex>

namespace Nuvio::Sdk::Foundation {
class ContentDownloader;
}

namespace Nuvio::Sdk::Configuration {

// Hands the extern-value downloader to every extern value. Empty until the configuration
// service has built the extern-value cache at the end of its initialisation. One
// provider is shared by the service, the serializer settings and every extern value.
class ExpandableDownloaderProvider {
public:
    std::shared_ptr<Foundation::ContentDownloader> Value() const {
        std::lock_guard lock(_mutex);
        return _value;
    }
    void SetValue(std::shared_ptr<Foundation::ContentDownloader> value) {
        std::lock_guard lock(_mutex);
        _value = std::move(value);
    }

private:
    mutable std::mutex _mutex;
    std::shared_ptr<Foundation::ContentDownloader> _value;
};

}  // namespace Nuvio::Sdk::Configuration
