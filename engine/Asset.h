#pragma once

#include <string>

#include "engine/Object.h"

namespace engine {

// Base of loadable content: data assets, templates, text files and named records.
// Assets loaded through Resources are owned by its cache and live until the cache is
// cleared; hold them in a Ref<T> (it reads null once an asset is gone).
class Asset : public Object {
public:
    // The resource path it was loaded from ("Levels/Level1"), or "" for one made in code.
    const std::string& Path() const { return m_path; }
    // Set by the loader; the name becomes the path's last part unless one was given.
    void SetPath(std::string path);

protected:
    Asset() = default;

private:
    std::string m_path;
};

}  // namespace engine
