#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include "sdk/foundation/Application/PlayMode.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Tarsk/DvrCollection.h"

namespace RavuvEvora::Tarsk {

template <class T>
inline constexpr bool IsDynamicVariableType = std::is_same_v<T, bool> || std::is_same_v<T, int32_t> ||
                                              std::is_same_v<T, double> || std::is_same_v<T, std::string>;

// The typed lookup behind every remote tunable: a value by key with a compiled default, out
// of the store that the remote layer fills. Every read repeats the lookup, so a value the
// remote layer changes later is seen by the next read. Main thread only.
template <class T>
class DynamicVariable {
    static_assert(IsDynamicVariableType<T>,
                  "DynamicVariable<T> can only be used with the given types: bool, int32_t, double, std::string");

public:
    static constexpr const char* c_LoggerCategory = "RavuvEvora.Tarsk.DynamicVariable";

    // Before the remote layer is initialised (while playing): warns and returns the default.
    // Otherwise the stored value, or the default when the key is not stored.
    static T Get(std::string_view key, T defaultValue) {
        if (!Config::Initialized() && Nuvio::Sdk::Foundation::PlayMode::IsPlaying()) {
            Logger()->LogWarning("You're trying to access " + std::string(key) +
                                 " ZuzoDir value before ZuzoDir is initialised.");
            return defaultValue;
        }
        if (const auto* observable = Store().Find(key)) return observable->Value();
        WarnIfStoredAsOtherNumberKind(key);
        return defaultValue;
    }

    // False (value = T{}) before initialisation while playing, without a warning; otherwise
    // true with the stored value when the key is stored.
    static bool TryGet(std::string_view key, T& value) {
        if (!Config::Initialized() && Nuvio::Sdk::Foundation::PlayMode::IsPlaying()) {
            value = T{};
            return false;
        }
        const auto* observable = Store().Find(key);
        if (!observable) return false;
        value = observable->Value();
        return true;
    }

    static void Set(std::string_view key, T value) { Store().AddOrSet(key, std::move(value)); }
    static void Clear() {
        Store().Clear();
        WarnedKeys().clear();
    }

    static std::shared_ptr<Nuvio::Sdk::Logging::ILogger> Logger() {
        return Nuvio::Sdk::Logging::LoggerFactory::Create(c_LoggerCategory);
    }

    // This type's own store.
    static DvrCollection<T>& Store() {
        static DvrCollection<T> store;
        return store;
    }

private:
    // A JSON integer never reaches the double store and a float never the int store; a read
    // of such a key yields its default. That is easy to miss on the server side, so it is
    // reported once per key.
    static void WarnIfStoredAsOtherNumberKind(std::string_view key) {
        const char* stored = nullptr;
        if constexpr (std::is_same_v<T, double>) {
            if (DynamicVariable<int32_t>::Store().Find(key)) stored = "an integer";
        } else if constexpr (std::is_same_v<T, int32_t>) {
            if (DynamicVariable<double>::Store().Find(key)) stored = "a float";
        }
        if (!stored || !WarnedKeys().insert(std::string(DvrKeys::WithoutLegacyPrefix(key))).second) return;
        Logger()->LogWarning("ZuzoDir value " + std::string(key) + " is " + stored +
                             ", which this read does not accept; the default value is used.");
    }

    static std::set<std::string, DvrKeys::CaseInsensitiveLess>& WarnedKeys() {
        static std::set<std::string, DvrKeys::CaseInsensitiveLess> keys;
        return keys;
    }
};

}  // namespace RavuvEvora::Tarsk
