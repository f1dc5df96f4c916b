#pragma once

#include <memory>
#include <optional>

#include "sdk/config/Expandable/ExpandableDownloaderProvider.h"
#include "sdk/config/Expandable/ExpandableJsonConverter.h"
#include "sdk/config/Expandable/Expansion.h"
#include "sdk/config/Serialization/JsonSerializer.h"

namespace Nuvio::Sdk::Configuration {

// A config value that may point to content held outside the catalogue ("$extern").
// Config members hold it as std::shared_ptr<Expandable<T>>; only the extern-value
// converter creates one.
//
// Either a plain value (read at once), or an expansion (its sources) with the inline
// content that came with it; the inline content can be read as T at any time. The
// sources' content is meant to be fetched through the provider's downloader, which has
// no operations yet in this system, so no extern content is fetched.
template <class T>
class Expandable {
public:
    bool HasExpansion() const { return _expansion.has_value(); }
    const std::optional<Configuration::Expansion>& GetExpansion() const { return _expansion; }
    const Json& InlineContent() const { return _inlineContent; }
    const std::shared_ptr<ExpandableDownloaderProvider>& DownloaderProvider() const {
        return _expandableDownloaderProvider;
    }

    // The plain value, or the inline content read as T (bad values skipped by the
    // catalogue's rules).
    T Value() const {
        if (_plainValue) return *_plainValue;
        return _serializer ? _serializer->template Deserialize<T>(_inlineContent) : T{};
    }

private:
    friend class ExpandableJsonConverter;

    Expandable(Configuration::Expansion expansion, std::shared_ptr<ExpandableDownloaderProvider> provider,
               Json inlineContent, std::shared_ptr<const JsonSerializer> serializer,
               std::shared_ptr<Logging::ILogger> logger)
        : _expansion(std::move(expansion)),
          _inlineContent(std::move(inlineContent)),
          _serializer(std::move(serializer)),
          _expandableDownloaderProvider(std::move(provider)),
          _logger(std::move(logger)) {}
    explicit Expandable(T value) : _plainValue(std::move(value)) {}

    std::optional<Configuration::Expansion> _expansion;
    Json _inlineContent;
    std::shared_ptr<const JsonSerializer> _serializer;
    std::shared_ptr<ExpandableDownloaderProvider> _expandableDownloaderProvider;
    std::shared_ptr<Logging::ILogger> _logger;
    std::optional<T> _plainValue;
};

template <class T>
std::shared_ptr<Expandable<T>> ExpandableJsonConverter::ReadJson(const Json& reader,
                                                                 const JsonSerializer& serializer) const {
    auto make = [&](const Json& externToken, Json inlineContent) {
        return std::shared_ptr<Expandable<T>>(new Expandable<T>(ParseExpansion(externToken), _expandableDownloaderProvider,
                                                                std::move(inlineContent),
                                                                std::make_shared<JsonSerializer>(serializer), _logger));
    };
    if (const Json* externToken = FindExtern(reader)) {
        Json inlineContent = Json::object();
        for (auto it = reader.begin(); it != reader.end(); ++it) {
            if (it.key() != "$extern") inlineContent[it.key()] = it.value();
        }
        return make(*externToken, std::move(inlineContent));
    }
    if (reader.is_array()) {
        for (size_t i = 0; i < reader.size(); ++i) {
            if (const Json* externToken = FindExtern(reader[i])) {
                Json inlineContent = Json::array();
                for (size_t j = 0; j < reader.size(); ++j) {
                    if (j != i) inlineContent.push_back(reader[j]);
                }
                return make(*externToken, std::move(inlineContent));
            }
        }
    }
    return std::shared_ptr<Expandable<T>>(new Expandable<T>(serializer.Deserialize<T>(reader)));
}

template <class T>
struct ConfigTypeTraits<std::shared_ptr<Expandable<T>>> {
    static constexpr TypeTraits Value = TypeTraits::Expandable;
};
template <class T>
struct ConfigTypeTraits<Expandable<T>> {
    static constexpr TypeTraits Value = TypeTraits::Expandable;
};

// Extern-value members are read by the serializer's ExpandableJsonConverter.
template <class T>
struct ConfigValue<std::shared_ptr<Expandable<T>>> {
    static constexpr bool Known = true;
    static void Read(const Json& json, std::shared_ptr<Expandable<T>>& value, SerializationState& state) {
        const auto* converter = state.Serializer.template FindConverterOfKind<ExpandableJsonConverter>();
        if (!converter) {
            throw JsonSerializationException("No extern-value converter to read '" +
                                             Type::Of<std::shared_ptr<Expandable<T>>>().FullName() + "'.");
        }
        value = converter->template ReadJson<T>(json, state.Serializer);
    }
    static Json Write(const std::shared_ptr<Expandable<T>>&, SerializationState&) { ExpandableJsonConverter::WriteJson(); }
};

}  // namespace Nuvio::Sdk::Configuration
