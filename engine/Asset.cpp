/*
 * Records an asset's path, deriving a missing name before the path is moved away.
 */
#include "engine/Asset.h"

namespace engine {

void Asset::SetPath(std::string path) {
    if (Name().empty()) {
        size_t slash = path.rfind('/');
        SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    m_path = std::move(path);
}

}  // namespace engine
