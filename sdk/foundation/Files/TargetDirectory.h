#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace Nuvio::Sdk::Foundation {

// Thrown for a relative path that is absolute or climbs out of its root with "..".
class PathOutsideRootException : public std::invalid_argument {
public:
    PathOutsideRootException(const std::string& _path, const std::string& _root);
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// A root directory for relative paths. The four shared roots are fixed at first use:
// None (root "", parts are taken as they are), Cache (temporary cache + "Nuvio"),
// Persistent (persistent data + "Nuvio") and StreamingAssets.
class TargetDirectory {
public:
    explicit TargetDirectory(std::string _rootPath) : m_RootPath(std::move(_rootPath)) {}

    static const TargetDirectory& None();
    static const TargetDirectory& Cache();
    static const TargetDirectory& Persistent();
    static const TargetDirectory& StreamingAssets();

    // The root.
    const std::string& ToPath() const { return m_RootPath; }
    // The root joined with the parts. Under a real root a part may hold "/" separators
    // but may not be absolute nor contain "..": such a path is refused with
    // PathOutsideRootException, so no relative name can reach outside the root.
    std::string ToPath(const std::vector<std::string>& _parts) const;
    template <class... Parts>
    std::string ToPath(const std::string& _first, const Parts&... _rest) const {
        return ToPath(std::vector<std::string>{_first, std::string(_rest)...});
    }

    bool IsNone() const { return m_RootPath.empty(); }
    bool operator==(const TargetDirectory& _other) const { return m_RootPath == _other.m_RootPath; }

    // Whether an absolute path lies under the root (lexically, after normalisation).
    bool Contains(const std::string& _absolutePath) const;

private:
    std::string m_RootPath;
};

}  // namespace Nuvio::Sdk::Foundation
