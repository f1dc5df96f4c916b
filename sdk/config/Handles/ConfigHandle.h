#pragma once

#include <atomic>
#include <exception>
#include <memory>

#include "engine/Debug.h"
#include "sdk/config/AtomicSharedPtr.h"
#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/Handles/IConfigHandle.h"
#include "sdk/config/Handles/INotifyConfigChanged.h"

namespace Nuvio::Sdk::Configuration {

// The handle the handle source gives out. Delivered, adopted and raised on the main
// thread; its values are readable from any thread.
template <class T>
class ConfigHandle final : public IConfigHandle<T>, public INotifyConfigChanged {
public:
    explicit ConfigHandle(std::shared_ptr<const T> config) : _config(config), _latestConfig(std::move(config)) {}

    engine::Event<>& UpdateAvailable() override { return _updateAvailable; }
    std::shared_ptr<const T> Config() const override { return _config.Load(); }
    bool IsUpToDate() const override { return _isUpToDate.load(std::memory_order_acquire); }
    std::shared_ptr<const T> LatestConfig() const { return _latestConfig.Load(); }

    void UpdateConfig() override {
        _config.Store(_latestConfig.Load());
        _isUpToDate.store(true, std::memory_order_release);
    }

    // Keeps the new object as the pending one and raises UpdateAvailable. An object of
    // another type is refused with the warning "Failed to notify config change.\n<error>".
    // A throwing listener is logged to the engine log; the other listeners still run.
    void NotifyConfigChange(const ConfigObject& newConfig) override {
        std::shared_ptr<const T> value;
        try {
            value = ConfigObjectCast<T>(newConfig);
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(std::string("Failed to notify config change.\n") + e.what());
            return;
        }
        _latestConfig.Store(std::move(value));
        _isUpToDate.store(false, std::memory_order_release);
        _updateAvailable.InvokeEach([](const auto& handler) {
            try {
                handler();
            } catch (...) {
                engine::Debug::LogError(ExceptionFullText(std::current_exception()));
            }
        });
    }

private:
    engine::Event<> _updateAvailable;
    AtomicSharedPtr<const T> _config;
    std::atomic<bool> _isUpToDate{true};
    AtomicSharedPtr<const T> _latestConfig;
};

}  // namespace Nuvio::Sdk::Configuration
