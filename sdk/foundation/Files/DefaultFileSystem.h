#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/foundation/Application/IAndroidFoundation.h"
#include "sdk/foundation/Files/IFileSystem.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::Foundation {

// The standard file service over the platform directories. Streaming assets are read
// through the platform support component and are read-only outside the editor. A
// two-step save writes "<path>.tmp", flushes it to disk and renames it over the old
// file, so an interrupted save leaves either the old or the new contents, never none.
// Asynchronous operations run on the thread pool.
class DefaultFileSystem final : public IFileSystem {
public:
    struct Options {
        // Default: the application's streaming-assets directory.
        std::optional<std::string> StreamingAssetsRoot;
        // Default: the folder stand-in over StreamingAssetsRoot.
        std::shared_ptr<IAndroidFoundation> Support;
        // Default: ApplicationInfo::IsEditor().
        std::optional<bool> IsEditor;
        // Called after the temporary file of a two-step save is on disk, before it
        // replaces the target (lets tests interrupt a save).
        std::function<void(const std::string& _temporaryPath)> AfterTemporaryWritten;
    };

    explicit DefaultFileSystem(std::shared_ptr<Logging::ILogger> _logger = nullptr);
    DefaultFileSystem(std::shared_ptr<Logging::ILogger> _logger, Options _options);
    ~DefaultFileSystem() override;

    bool FileExists(const std::string& _absolutePath) override;
    bool FileExists(const std::string& _relativePath, const TargetDirectory& _directory) override;
    std::vector<std::string> EnumerateFiles(const std::string& _absolutePath, const FileSearchOptions& _options = {}) override;
    std::vector<std::string> EnumerateFiles(const std::string& _relativePath, const TargetDirectory& _directory,
                                            const FileSearchOptions& _options = {}) override;
    std::vector<FileInfo> EnumerateFileInfos(const std::string& _absolutePath, const FileSearchOptions& _options = {}) override;
    std::vector<FileInfo> EnumerateFileInfos(const std::string& _relativePath, const TargetDirectory& _directory,
                                             const FileSearchOptions& _options = {}) override;
    bool DeleteFile(const std::string& _absolutePath) override;
    bool DeleteFile(const std::string& _relativePath, const TargetDirectory& _directory) override;
    std::unique_ptr<IFileWriterStream> OpenWritingStream(const std::string& _absolutePath, FileMode _mode,
                                                         FileShare _share) override;
    void MoveFile(const std::string& _source, const std::string& _destination, const TargetDirectory& _directory) override;
    void MoveFile(const std::string& _source, const std::string& _destination) override;
    std::vector<std::string> ReadTextFileLines(const std::string& _absolutePath) override;
    std::vector<std::string> ReadTextFileLines(const std::string& _relativePath, const TargetDirectory& _directory) override;
    platform::Task<std::vector<std::string>> ReadTextFileLinesAsync(const std::string& _absolutePath) override;
    platform::Task<std::vector<std::string>> ReadTextFileLinesAsync(const std::string& _relativePath,
                                                                    const TargetDirectory& _directory) override;
    std::string ReadTextFile(const std::string& _relativePath, const TargetDirectory& _directory) override;
    platform::Task<std::string> ReadTextFileAsync(const std::string& _absolutePath) override;
    platform::Task<std::string> ReadTextFileAsync(const std::string& _relativePath,
                                                  const TargetDirectory& _directory) override;
    platform::Task<std::vector<uint8_t>> ReadBinaryFileAsync(const std::string& _relativePath,
                                                             const TargetDirectory& _directory) override;
    platform::Task<std::optional<std::string>> TryReadTextFileAsync(const std::string& _relativePath,
                                                                    const TargetDirectory& _directory) override;
    void WriteTextFile(const std::string& _relativePath, const TargetDirectory& _directory, const std::string& _contents,
                       bool _useTwoStepSave = false) override;
    platform::Task<void> WriteTextFileAsync(const std::string& _absolutePath, const std::string& _contents,
                                            bool _useTwoStepSave) override;
    platform::Task<void> WriteTextFileAsync(const std::string& _relativePath, const TargetDirectory& _directory,
                                            const std::string& _contents, bool _useTwoStepSave = false) override;

    struct Impl;

private:
    std::shared_ptr<Impl> m_Impl;
};

}  // namespace Nuvio::Sdk::Foundation
