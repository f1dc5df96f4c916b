#include "framework/Save/SaveManager.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "platform/culture/CultureInfo.h"
#include "platform/culture/Number.h"

// The version check at launch.

using platform::CultureInfo;
using platform::Number;

namespace {

std::string ReplaceAll(std::string _Text, std::string_view _From, std::string_view _To) {
    for (size_t at = _Text.find(_From); at != std::string::npos; at = _Text.find(_From, at + _To.size())) {
        _Text.replace(at, _From.size(), _To);
    }
    return _Text;
}

}  // namespace

void SaveManager::ManageVersions() {
    float saved = Get(c_VersionKey);
    std::string versionText = engine::Application::Version();
    std::optional<float> parsed = Number::TryParseFloat(ReplaceAll(versionText, ".", ","),
                                                        platform::NumberStyles::FloatAndThousands,
                                                        CultureInfo::CurrentCulture());
    if (!parsed) {
        engine::Debug::LogError("[ManageVersions] Can't parse version number " + versionText +
                                " as a float, can't migrate the save here.");
        return;
    }
    float current = *parsed;
    if (saved < 0.0f) {
        engine::Debug::Log("[ManageVersions] Fresh install detected, no migration needed here");
        CommonMigrateSave();
    } else if (static_cast<double>(std::fabs(current - saved)) < 0.1) {
        engine::Debug::Log("[ManageVersions] Same version installed : " + Number::ToString(current));
        return;
    } else if (current > saved) {
        engine::Debug::Log("[ManageVersions] The saved version " + Number::ToString(saved) +
                           " is older than the installed version " + Number::ToString(current) +
                           ", the save needs a migration");
        CommonMigrateSave();
        MigrateSave(saved, current);
    }
    engine::Debug::Log("[ManageVersions] Write new app version in the save " + Number::ToString(current));
    SaveToPlayerCache(std::string(c_VersionKey.name), current);
}

void SaveManager::CommonMigrateSave() { engine::Debug::Log("[MigrateSave] Common migrate"); }

void SaveManager::MigrateSave(double _OldVersion, double _NewVersion) {
    engine::Debug::Log("[MigrateSave] Migrate save from " + Number::ToString(_OldVersion) + " to " +
                       Number::ToString(_NewVersion));
}
