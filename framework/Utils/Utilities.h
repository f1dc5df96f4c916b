#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/JsonUtility.h"

namespace Utils {

class Utilities {
public:
    // A newly made T when the text is empty, otherwise the engine JSON utility's parse of the
    // text into a newly made T. Remote text is outside input: a malformed payload (or one that
    // is not a JSON object) is logged as an error naming `_key` (the tunable it came from) and
    // yields a newly made T, so no reader is left stuck.
    template <class T>
    static T DeserializeOrNew(std::string_view _json, std::string_view _key = {}) {
        if (_json.empty()) return T{};
        try {
            return engine::JsonUtility::FromJson<T>(_json);
        } catch (const std::exception& e) {
            LogMalformedPayload(_key, e.what());
            return T{};
        }
    }

    static void LogMalformedPayload(std::string_view _key, std::string_view _reason);
};

}  // namespace Utils
