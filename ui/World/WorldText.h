#pragma once

#include <string>
#include <string_view>

// Text helpers of the world widgets.
namespace WorldText {
// The localised text of a key (the key itself without a localisation manager).
std::string Localised(const std::string& _Key);
// Every occurrence of _What replaced by _With.
std::string ReplaceAll(std::string _Text, std::string_view _What, std::string_view _With);
// A float in its default text form in the current culture ("2", "1.5", "0,25").
std::string FloatText(float _Value);
}  // namespace WorldText
