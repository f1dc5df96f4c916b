#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"
#include "sdk/foundation/Files/FileSearchOptions.h"
#include "sdk/foundation/Files/IFileWriterStream.h"
#include "sdk/foundation/Files/TargetDirectory.h"

namespace Nuvio::Sdk::Foundation {

// The SDK's file service. "Relative" operations take a path under a TargetDirectory (a
// path that would leave the root is refused with PathOutsideRootException); "absolute"
// ones a full path. Failures raise FileOperationException unless stated otherwise.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    virtual bool FileExists(const std::string& _absolutePath) = 0;
    virtual bool FileExists(const std::string& _relativePath, const TargetDirectory& _directory) = 0;
    // Full paths of the files found; empty when the directory does not exist.
    virtual std::vector<std::string> EnumerateFiles(const std::string& _absolutePath,
                                                    const FileSearchOptions& _options = {}) = 0;
    virtual std::vector<std::string> EnumerateFiles(const std::string& _relativePath, const TargetDirectory& _directory,
                                                    const FileSearchOptions& _options = {}) = 0;
    virtual std::vector<FileInfo> EnumerateFileInfos(const std::string& _absolutePath,
                                                     const FileSearchOptions& _options = {}) = 0;
    virtual std::vector<FileInfo> EnumerateFileInfos(const std::string& _relativePath,
                                                     const TargetDirectory& _directory,
                                                     const FileSearchOptions& _options = {}) = 0;
    // True when no such file remains (also when there was none); false when deleting
    // failed. Never throws.
    virtual bool DeleteFile(const std::string& _absolutePath) = 0;
    virtual bool DeleteFile(const std::string& _relativePath, const TargetDirectory& _directory) = 0;
    // Creates missing parent directories.
    virtual std::unique_ptr<IFileWriterStream> OpenWritingStream(const std::string& _absolutePath, FileMode _mode,
                                                                 FileShare _share) = 0;
    // Replaces an existing destination.
    virtual void MoveFile(const std::string& _source, const std::string& _destination,
                          const TargetDirectory& _directory) = 0;
    virtual void MoveFile(const std::string& _source, const std::string& _destination) = 0;
    virtual std::vector<std::string> ReadTextFileLines(const std::string& _absolutePath) = 0;
    virtual std::vector<std::string> ReadTextFileLines(const std::string& _relativePath,
                                                       const TargetDirectory& _directory) = 0;
    virtual platform::Task<std::vector<std::string>> ReadTextFileLinesAsync(const std::string& _absolutePath) = 0;
    virtual platform::Task<std::vector<std::string>> ReadTextFileLinesAsync(const std::string& _relativePath,
                                                                            const TargetDirectory& _directory) = 0;
    virtual std::string ReadTextFile(const std::string& _relativePath, const TargetDirectory& _directory) = 0;
    virtual platform::Task<std::string> ReadTextFileAsync(const std::string& _absolutePath) = 0;
    virtual platform::Task<std::string> ReadTextFileAsync(const std::string& _relativePath,
                                                          const TargetDirectory& _directory) = 0;
    virtual platform::Task<std::vector<uint8_t>> ReadBinaryFileAsync(const std::string& _relativePath,
                                                                     const TargetDirectory& _directory) = 0;
    // None when the file cannot be read (missing or unreadable; the reason is logged).
    virtual platform::Task<std::optional<std::string>> TryReadTextFileAsync(const std::string& _relativePath,
                                                                            const TargetDirectory& _directory) = 0;
    // Creates or replaces the file. With the two-step save an existing file is replaced
    // atomically: a failure leaves the previous contents in place.
    virtual void WriteTextFile(const std::string& _relativePath, const TargetDirectory& _directory,
                               const std::string& _contents, bool _useTwoStepSave = false) = 0;
    virtual platform::Task<void> WriteTextFileAsync(const std::string& _absolutePath, const std::string& _contents,
                                                    bool _useTwoStepSave) = 0;
    virtual platform::Task<void> WriteTextFileAsync(const std::string& _relativePath, const TargetDirectory& _directory,
                                                    const std::string& _contents, bool _useTwoStepSave = false) = 0;

    // The installed file service; a DefaultFileSystem until start-up installs another.
    static std::shared_ptr<IFileSystem> Default();
    // Null restores a DefaultFileSystem.
    static void SetDefault(std::shared_ptr<IFileSystem> _fileSystem);
};

}  // namespace Nuvio::Sdk::Foundation
