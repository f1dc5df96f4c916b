/*
 * Keeps the content root and reads files below it. The root is worked out on first use and stays
 * until SetRoot or ResetRoot changes it. Exists and ReadText just join the given path to the root,
 * so callers apply IsSafeRelativePath to content names first.
 */
#include "engine/Content.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef OUTPOST_CONTENT_DIR
#define OUTPOST_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

std::string DefaultRoot() {
    const char* env = std::getenv("OUTPOST_CONTENT_DIR");
    // An environment variable that is set but empty counts as unset.
    return env && *env ? std::string(env) : std::string(OUTPOST_CONTENT_DIR);
}

std::string& TheRoot() {
    static std::string root = DefaultRoot();
    return root;
}

}  // namespace

const std::string& Content::Root() { return TheRoot(); }

// Trailing slashes are cut because paths are joined with '/': "data//" becomes "data". A lone "/"
// stays.
void Content::SetRoot(std::string root) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    TheRoot() = std::move(root);
}

// Reads the environment again rather than restoring a remembered value.
void Content::ResetRoot() { TheRoot() = DefaultRoot(); }

bool Content::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= lets a trailing slash yield a last, empty part, which is refused: "a/" gives "a",
    // then an empty part at start 2.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

bool Content::Exists(std::string_view relativePath) {
    std::error_code ec;
    // The error_code overload turns a file system error into false instead of an exception; a
    // folder also gives false.
    return std::filesystem::is_regular_file(Root() + "/" + std::string(relativePath), ec);
}

namespace {
Content::ReadObserver& Observer() {
    static Content::ReadObserver observer;
    return observer;
}
}  // namespace

void Content::SetReadObserver(ReadObserver observer) { Observer() = std::move(observer); }

std::optional<std::string> Content::ReadText(std::string_view relativePath) {
    // Binary mode keeps line endings and length as they are on disk.
    std::ifstream in(Root() + "/" + std::string(relativePath), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    std::string result = std::move(text).str();
    // Reached only after a successful read; an empty observer tests false and is skipped.
    if (const ReadObserver& observer = Observer()) observer(relativePath, result);
    return result;
}

}  // namespace engine
