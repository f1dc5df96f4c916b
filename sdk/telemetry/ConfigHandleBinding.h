#pragma once

#include <memory>

#include "engine/Event.h"
#include "sdk/config/Handles/IConfigHandle.h"
#include "sdk/telemetry/ConfigReader.h"

namespace Nuvio::Sdk::OpenTelemetry {

// Binds a live configuration handle's UpdateAvailable to the handle's own UpdateConfig,
// so that every new configuration is adopted at once and read by the exporter's next
// cycle or batch; the binding ends with this object.
template <class T>
class ConfigHandleBinding {
public:
    ConfigHandleBinding() = default;
    explicit ConfigHandleBinding(std::shared_ptr<Configuration::IConfigHandle<T>> _handle)
        : m_Handle(std::move(_handle)) {
        if (!m_Handle) return;
        std::weak_ptr<Configuration::IConfigHandle<T>> weak = m_Handle;
        m_Subscription = m_Handle->UpdateAvailable().Subscribe([weak] {
            if (auto handle = weak.lock()) handle->UpdateConfig();
        });
    }

    const std::shared_ptr<Configuration::IConfigHandle<T>>& Handle() const { return m_Handle; }
    // Reads the handle's adopted configuration (any thread).
    ConfigReader<T> Reader() const {
        return [handle = m_Handle]() -> std::shared_ptr<const T> { return handle ? handle->Config() : nullptr; };
    }

private:
    std::shared_ptr<Configuration::IConfigHandle<T>> m_Handle;
    engine::Subscription m_Subscription;
};

}  // namespace Nuvio::Sdk::OpenTelemetry
