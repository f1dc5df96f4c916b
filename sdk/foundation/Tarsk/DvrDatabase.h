#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/foundation/Tarsk/DvrCollection.h"

namespace RavuvEvora::Tarsk {

// Deep equality of JSON tokens that also compares their types: 2 and 2.0 differ (integer
// against float), as do "1" and 1. Signed and unsigned integers are one kind.
struct JsonTokenEquals {
    bool operator()(const nlohmann::json& a, const nlohmann::json& b) const;
};

// The remote-variable database: the typed stores and the raw tokens, filled by the remote
// layer on every configuration update (main thread).
class DvrDatabase {
public:
    static constexpr const char* c_LoggerCategory = "RavuvEvora.Tarsk.DvrDatabase";

    // Which typed store a JSON token goes to.
    enum class StoreKind { None, Boolean, Int, Double, String };
    static StoreKind KindOf(const nlohmann::json& token);
    // The token type's name, as used in the unknown-type warning.
    static std::string TypeName(const nlohmann::json& token);

    DvrCollection<bool> Booleans;
    DvrCollection<int32_t> Ints;
    DvrCollection<double> Doubles;
    DvrCollection<std::string> Strings;
    DvrCollection<nlohmann::json, JsonTokenEquals> Raw;

    // One update's (key, value) pairs of the general group, keys as the server sends them.
    // A pair whose raw token equals the stored one is skipped. Otherwise the token's type
    // picks the store: object or array -> string store as JSON text; integer (32-bit) -> int
    // store; float -> double store; string; boolean; anything else is warned about and not
    // stored. The typed value goes into this database under the key as received and into
    // DynamicVariable<T> under the key upper-cased. A key whose value changes type leaves
    // the store of its old type, so no stale value of the old type stays readable.
    void Update(const std::vector<std::pair<std::string, nlohmann::json>>& variables);
    // The members of a JSON object, as above.
    void Update(const nlohmann::json& variables);

    void Clear();

private:
    void UpdateOne(const std::string& key, const nlohmann::json& value);
    void RemoveTyped(StoreKind kind, const std::string& key);
};

}  // namespace RavuvEvora::Tarsk
