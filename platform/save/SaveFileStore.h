#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save/SaveStoreError.h"
#include "platform/save/SaveValue.h"

namespace platform {

// The key-value save-file store. Files are addressed by a relative path under the root
// (the persistent-data path). Each file is served from a memory cache: it enters the
// cache when loaded from disk or on its first write, and reaches disk only when asked
// (StoreCachedFile). Every value keeps its type.
//
// On disk a file is JSON with a type per value, written atomically (temporary file,
// flush, rename), so a crash leaves the old file or the new one. A file that cannot be
// read as a save file raises CorruptSaveFileError and is moved aside, never overwritten.
// All operations may throw (bad path: std::invalid_argument; disk: FileError).
class SaveFileStore {
public:
    struct Options {
        // fsync before the rename (and of the directory after it).
        bool flushToDisk = true;
        // Test seam, see FileWriteOptions::beforeCommit.
        std::function<void(const std::string& temporaryPath)> beforeCommit;
    };

    // Opening the folder clears the temporary files that writes interrupted by a crash left
    // behind (see Files::ClearTemporaryLeftovers); the saved files themselves are untouched.
    explicit SaveFileStore(std::string rootDirectory);
    SaveFileStore(std::string rootDirectory, Options options);

    const std::string& RootDirectory() const { return m_root; }
    // The leftovers removed when the folder was opened (full paths).
    const std::vector<std::string>& ClearedLeftovers() const { return m_clearedLeftovers; }
    // The absolute path of a file; paths that are absolute or climb out ("..") are refused.
    std::string FullPath(std::string_view path) const;

    // Reads the file into the cache (replacing what was cached) when it exists on disk;
    // does nothing otherwise.
    void LoadIntoCache(const std::string& path);
    bool FileInCache(const std::string& path) const;
    void DeleteFromCache(const std::string& path);
    // Writes the cached file to disk; a file that is not in the cache is skipped (false).
    bool StoreCachedFile(const std::string& path);
    bool FileExistsOnDisk(const std::string& path) const;
    // True when a file was removed.
    bool DeleteFromDisk(const std::string& path);

    bool KeyExists(const std::string& key, const std::string& path) const;
    // Throws SaveKeyNotFoundError when the key (or the file) is not in the cache.
    SaveValue Load(const std::string& key, const std::string& path) const;
    std::optional<SaveValue> TryLoad(const std::string& key, const std::string& path) const;
    // Puts the file in the cache when it is not yet.
    void Save(const std::string& key, SaveValue value, const std::string& path);
    bool DeleteKey(const std::string& key, const std::string& path);
    std::vector<std::string> Keys(const std::string& path) const;

    // The on-disk text of a cached file (what StoreCachedFile writes).
    std::string Encode(const std::string& path) const;

    using Values = std::map<std::string, SaveValue>;
    // The on-disk form of a set of values, and back (SaveFormatError when the text is not
    // a save file).
    static std::string EncodeValues(const Values& values);
    static Values DecodeText(const std::string& text);

private:
    Values Decode(const std::string& path, const std::string& fullPath, const std::string& text) const;
    [[noreturn]] void Quarantine(const std::string& path, const std::string& fullPath, const std::string& reason) const;

    std::string m_root;
    Options m_options;
    std::vector<std::string> m_clearedLeftovers;
    mutable std::mutex m_mutex;
    std::map<std::string, Values> m_cache;
};

}  // namespace platform
