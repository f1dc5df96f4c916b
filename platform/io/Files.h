#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/FileError.h"

namespace platform {

struct FileEntry {
    std::string path;  // full path
    uint64_t size = 0;
};

struct FileWriteOptions {
    // Write a temporary file beside the target and rename it over the target, so that
    // readers see the old file or the new one, never a part.
    bool atomic = true;
    // Flush the data to the storage device before the rename (fsync).
    bool flushToDisk = false;
    // Create missing parent directories.
    bool createDirectories = true;
    // Test seam: called with the temporary file's path after it is complete and before the
    // rename. An exception thrown here leaves everything as a crash at that point would:
    // the target untouched and the temporary file on disk.
    std::function<void(const std::string& temporaryPath)> beforeCommit;
};

// Plain file operations on absolute or working-directory paths. Every failure throws
// FileError naming the operation, the path and the cause.
class Files {
public:
    static std::string ReadText(const std::string& path);
    static std::vector<uint8_t> ReadBytes(const std::string& path);
    // Empty when there is no such file; other failures still throw.
    static std::optional<std::string> TryReadText(const std::string& path);
    static std::vector<std::string> ReadLines(const std::string& path);

    static void WriteText(const std::string& path, std::string_view text, const FileWriteOptions& options = {});
    static void WriteBytes(const std::string& path, const uint8_t* data, size_t size,
                           const FileWriteOptions& options = {});
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                           const FileWriteOptions& options = {}) {
        WriteBytes(path, bytes.data(), bytes.size(), options);
    }
    static void AppendText(const std::string& path, std::string_view text);

    static bool Exists(const std::string& path);  // a regular file
    static bool DirectoryExists(const std::string& path);
    static uint64_t Size(const std::string& path);
    // True when a file was removed, false when there was none.
    static bool Delete(const std::string& path);
    // Renames `from` to `to`, replacing `to` atomically when it exists (or failing when
    // `replace` is false). Across file systems the file is copied in atomically, then removed.
    static void Move(const std::string& from, const std::string& to, bool replace = true);
    static void CreateDirectories(const std::string& path);
    // Removes a directory and everything under it; false when there was none.
    static bool DeleteDirectory(const std::string& path);
    // Files of `directory` whose name matches `pattern` ('*' and '?'), sorted by path.
    static std::vector<FileEntry> List(const std::string& directory, const std::string& pattern = "*",
                                       bool includeSubdirectories = false);

    // Removes the temporary files that atomic writes left under `directory` (and its
    // subdirectories) when their process died between the write and the rename. Only names of
    // the atomic-write form ("<file>.tmp-<pid>-<n>") whose process is gone are removed: this
    // process's own and a live process's may still be renamed into place. Returns the paths
    // removed; a missing directory has none.
    static std::vector<std::string> ClearTemporaryLeftovers(const std::string& directory);
    // True when `name` (a file name) has the atomic-write temporary form; `pid` gets its writer.
    static bool IsTemporaryName(std::string_view name, int64_t* pid = nullptr);

    static std::string Combine(std::string_view a, std::string_view b);
    static std::string DirectoryOf(const std::string& path);
    static std::string FileName(const std::string& path);
};

}  // namespace platform
