/*
 * Serves streaming assets from an ordinary folder. Each asset call first passes its path through
 * Resolve, which throws for absolute paths and ".." parts, and then tests, opens or reads the
 * joined path. A file that cannot be opened for reading is also reported by an exception.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "sdk/foundation/Application/FolderAndroidFoundation.h"

namespace Nuvio::Sdk::Foundation {

namespace {

class FileReader final : public IAndroidFoundation::IReader {
public:
    explicit FileReader(const std::string& path) : m_In(path, std::ios::binary) {
        if (!m_In) throw std::runtime_error("cannot open streaming asset " + path);
    }
    std::optional<std::string> ReadLine() override {
        std::string line;
        // Returns nullopt at the end of the file or after Close; a blank line is an empty string
        // instead.
        if (!m_In.is_open() || !std::getline(m_In, line)) return std::nullopt;
        // The stream is binary, so a CRLF file leaves a trailing '\r' that is removed here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    void Close() override { m_In.close(); }

private:
    std::ifstream m_In;
};

}  // namespace

FolderAndroidFoundation::FolderAndroidFoundation(std::string _streamingAssetsRoot, std::string _bundleVersion,
                                                 std::string _releaseVersion)
    : m_Root(std::move(_streamingAssetsRoot)),
      m_BundleVersion(std::move(_bundleVersion)),
      m_ReleaseVersion(std::move(_releaseVersion)) {}

std::string FolderAndroidFoundation::Resolve(const std::string& _path) const {
    std::filesystem::path relative(_path);
    if (relative.is_absolute()) throw std::invalid_argument("streaming asset path must be relative: " + _path);
    // Compares whole path parts: "a..b" passes, while "a/../b" is refused even though it would
    // stay inside the folder.
    for (const auto& part : relative)
        if (part == "..") throw std::invalid_argument("streaming asset path leaves its folder: " + _path);
    return (std::filesystem::path(m_Root) / relative).string();
}

bool FolderAndroidFoundation::FileInStreamingAssetsExist(const std::string& _path) {
    // A missing file or a directory gives false, but a path Resolve rejects still throws.
    return std::filesystem::is_regular_file(Resolve(_path));
}

std::unique_ptr<IAndroidFoundation::IReader> FolderAndroidFoundation::OpenStreamingAssetsFileForRead(
    const std::string& _path) {
    return std::make_unique<FileReader>(Resolve(_path));
}

std::vector<uint8_t> FolderAndroidFoundation::GetStreamingAssetsFileContentAsBytes(const std::string& _path) {
    auto full = Resolve(_path);
    std::ifstream in(full, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open streaming asset " + full);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace Nuvio::Sdk::Foundation
