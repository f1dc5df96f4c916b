/*
 * Builds the shared root directories and joins relative parts onto a root, checking each part
 * before it is appended. All path checks work on the text alone and never touch the disk.
 */
#include "sdk/foundation/Files/TargetDirectory.h"

#include <filesystem>

#include "sdk/foundation/Application/ApplicationInfo.h"

namespace fs = std::filesystem;

namespace Nuvio::Sdk::Foundation {

PathOutsideRootException::PathOutsideRootException(const std::string& _path, const std::string& _root)
    : std::invalid_argument("The path \"" + _path + "\" is not inside the directory \"" + _root +
                            "\": absolute paths and \"..\" are not allowed."),
      m_Path(_path) {}

const TargetDirectory& TargetDirectory::None() {
    static const TargetDirectory instance("");
    return instance;
}
const TargetDirectory& TargetDirectory::Cache() {
    static const TargetDirectory instance((fs::path(ApplicationInfo::TemporaryCachePath()) / "Nuvio").string());
    return instance;
}
const TargetDirectory& TargetDirectory::Persistent() {
    static const TargetDirectory instance((fs::path(ApplicationInfo::PersistentDataPath()) / "Nuvio").string());
    return instance;
}
const TargetDirectory& TargetDirectory::StreamingAssets() {
    static const TargetDirectory instance(ApplicationInfo::StreamingAssetsPath());
    return instance;
}

std::string TargetDirectory::ToPath(const std::vector<std::string>& _parts) const {
    fs::path result(m_RootPath);
    for (const auto& part : _parts) {
        fs::path piece(part);
        // With an empty root the checks are skipped, and an absolute part replaces whatever was
        // joined before it.
        if (!IsNone()) {
            if (piece.is_absolute() || piece.has_root_name() || piece.has_root_directory())
                throw PathOutsideRootException(part, m_RootPath);
            // Compares whole path elements, so "a..b" passes while "a/../b" is refused even though
            // it would stay inside.
            for (const auto& element : piece)
                if (element == "..") throw PathOutsideRootException(part, m_RootPath);
        }
        result /= piece;
    }
    return result.string();
}

bool TargetDirectory::Contains(const std::string& _absolutePath) const {
    if (IsNone()) return true;
    auto root = fs::path(m_RootPath).lexically_normal();
    auto path = fs::path(_absolutePath).lexically_normal();
    auto rel = path.lexically_relative(root);
    // Empty when no relative form exists, for example an absolute root with a relative path.
    if (rel.empty()) return false;
    auto first = *rel.begin();
    // For root "/data/x", "/data/xy/f" gives "../xy/f" and is rejected, which a plain prefix test
    // would miss; the root itself gives "." and counts as contained.
    return first != ".." && !rel.is_absolute();
}

}  // namespace Nuvio::Sdk::Foundation
