#pragma once

#include <exception>
#include <string>

#include "framework/Save/SaveManager.h"
#include "platform/save/SaveStoreError.h"
#include "sdk/foundation/Reflection/TypeName.h"

// What SaveManager's files share. Not for use outside framework/Save.
namespace savemanager_detail {

// An exception as the error lines show it: its message, then where it came from. There is
// no portable stack trace, so the exception's type stands in for one.
inline std::string ErrorText(const std::exception& _Exception) {
    return std::string(_Exception.what()) + " | Stack : " + Nuvio::Sdk::Foundation::TypeName::Of(typeid(_Exception));
}

inline const SaveManager::StoreSettings& Require(const SaveManager::Settings& _Settings) {
    if (!_Settings) throw platform::SaveStoreError("The save file is not open: it could not be loaded at start");
    return *_Settings;
}

}  // namespace savemanager_detail
