#include "framework/Save/SaveManager.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "framework/Save/AppVersion.h"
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

// Versions compare by their numbers ("1.10" is newer than "1.9" and older than "2.0"), read
// the same in every culture, and are kept as their text under
// "AppVersion". Saves from before kept the float "Version", made by reading the version text
// with its dots turned into commas in the device's culture ("1.0" became 10 where "," groups
// digits, 1 where it is the decimal mark): such a value cannot be turned back into a
// version, so it only tells whether the installed version is the one that wrote it (read
// the old way again); any other installed version counts as newer. The first check after
// the update moves the save over to the text.
void SaveManager::ManageVersions() {
    const std::string versionText = engine::Application::Version();
    const std::optional<AppVersion> current = AppVersion::Parse(versionText);
    if (!current) {
        engine::Debug::LogError("[ManageVersions] Can't parse version number " + versionText +
                                " as a float, can't migrate the save here.");
        return;
    }
    const std::string savedText = Get(c_AppVersionKey);
    const std::optional<AppVersion> saved = AppVersion::Parse(savedText);
    if (!savedText.empty() && !saved)
        engine::Debug::LogWarning("[ManageVersions] The saved version \"" + savedText +
                                  "\" is not a version number: it counts as an older one");
    const float oldForm = Get(c_VersionKey);
    const bool hasSaved = saved || !savedText.empty() || oldForm >= 0.0f;

    if (!hasSaved) {
        engine::Debug::Log("[ManageVersions] Fresh install detected, no migration needed here");
        CommonMigrateSave();
    } else if (saved ? *saved == *current : savedText.empty() && WroteOldForm(oldForm, versionText)) {
        engine::Debug::Log("[ManageVersions] Same version installed : " + current->ToString());
        if (!saved) Set(c_AppVersionKey, current->ToString());
        return;
    } else if (!saved || *current > *saved) {
        const std::string from = saved ? saved->ToString() : !savedText.empty() ? savedText : Number::ToString(oldForm);
        engine::Debug::Log("[ManageVersions] The saved version " + from + " is older than the installed version " +
                           current->ToString() + ", the save needs a migration");
        CommonMigrateSave();
        MigrateSave(from, current->ToString());
    }
    // An older version than the saved one falls through: it is simply recorded.
    engine::Debug::Log("[ManageVersions] Write new app version in the save " + current->ToString());
    Set(c_AppVersionKey, current->ToString());
}

bool SaveManager::WroteOldForm(float _OldForm, const std::string& _VersionText) {
    std::optional<float> old = Number::TryParseFloat(ReplaceAll(_VersionText, ".", ","),
                                                     platform::NumberStyles::FloatAndThousands,
                                                     CultureInfo::CurrentCulture());
    return old && static_cast<double>(std::fabs(*old - _OldForm)) < 0.1;
}

void SaveManager::CommonMigrateSave() { engine::Debug::Log("[MigrateSave] Common migrate"); }

void SaveManager::MigrateSave(const std::string& _OldVersion, const std::string& _NewVersion) {
    engine::Debug::Log("[MigrateSave] Migrate save from " + _OldVersion + " to " + _NewVersion);
}
