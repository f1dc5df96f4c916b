/*
 * Looks up, edits and formats display strings without keeping any state.
 */
#include "ui/World/WorldText.h"

#include "framework/Localisation/LocaManager.h"
#include "framework/Singleton/SingletonMB.h"
#include "platform/culture/Number.h"

namespace WorldText {

std::string Localised(const std::string& _Key) {
    if (_Key.empty()) return std::string();  // no text asked for
    if (LocaManager* loca = SingletonMB<LocaManager>::Instance()) return loca->GetText(_Key);
    return _Key;
}

std::string ReplaceAll(std::string _Text, std::string_view _What, std::string_view _With) {
    // An empty pattern matches at every position, so the loop below would not end.
    if (_What.empty()) return _Text;
    size_t at = 0;
    while ((at = _Text.find(_What, at)) != std::string::npos) {
        _Text.replace(at, _What.size(), _With);
        // Steps past the inserted text, so replacing "a" with "aa" does not match its own output.
        at += _With.size();
    }
    return _Text;
}

std::string FloatText(float _Value) { return platform::Number::ToString(_Value); }

}  // namespace WorldText
