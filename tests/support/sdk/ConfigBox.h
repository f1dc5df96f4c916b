#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "sdk/telemetry/ConfigReader.h"

namespace Nuvio::Sdk::Testing {

// A configuration a test changes while an exporter reads it from its own threads.
template <class T>
class ConfigBox {
public:
    explicit ConfigBox(T _initial = {}) : m_Value(std::make_shared<const T>(std::move(_initial))) {}

    std::shared_ptr<const T> Get() const {
        std::lock_guard lock(m_Mutex);
        return m_Value;
    }
    // Changes a copy of the current value and publishes it.
    void Update(const std::function<void(T&)>& _change) {
        std::lock_guard lock(m_Mutex);
        T next = *m_Value;
        _change(next);
        m_Value = std::make_shared<const T>(std::move(next));
    }
    OpenTelemetry::ConfigReader<T> Reader() const {
        return [this] { return Get(); };
    }

private:
    mutable std::mutex m_Mutex;
    std::shared_ptr<const T> m_Value;
};

}  // namespace Nuvio::Sdk::Testing
