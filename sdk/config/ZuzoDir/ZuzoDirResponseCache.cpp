/*
 * Keeps the last configuration answer and its segmentation overrides on disk between runs. Save
 * writes temporary files and then renames them; Load reads both files back and carries over an
 * answer stored under the previous path. One process-wide lock serializes the file work of all
 * instances, and Save and the two readers each take it themselves. File and format errors in these
 * steps are logged and become false or none, so a damaged cache acts like an empty one.
 */
#include "sdk/config/ZuzoDir/ZuzoDirResponseCache.h"

#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/ZuzoDir/ZuzoDirExceptions.h"
#include "sdk/foundation/Files/FileOperationException.h"

namespace Nuvio::Sdk::ZuzoDir {

using Foundation::FileOperationError;
using Foundation::FileOperationException;
using Foundation::TargetDirectory;

namespace {
std::string KindAndMessage(const std::exception& e) {
    return Configuration::ShortTypeName(typeid(e)) + " " + e.what();
}
}  // namespace

ZuzoDirResponseCache::ZuzoDirResponseCache(std::shared_ptr<Foundation::IFileSystem> fileSystem,
                                           std::shared_ptr<Logging::ILogger> logger, TargetDirectory directory)
    : _responseCacheFilePath(c_ResponseCacheFilePath),
      _overridesCacheFilePath(c_OverridesCacheFilePath),
      _prevCacheFilePath(c_PrevCacheFilePath),
      _fileSystem(std::move(fileSystem)),
      _logger(std::move(logger)),
      _directory(std::move(directory)) {}

// A semaphore suits coroutines because it may be released on another thread than the one that
// acquired it, which a std::mutex forbids. It isn't re-entrant: code holding it must not await
// Save or either reader, or it waits forever.
platform::AsyncSemaphore& ZuzoDirResponseCache::FileLock() {
    static auto* lock = new platform::AsyncSemaphore(1);  // shared by every instance, never destroyed
    return *lock;
}

platform::Task<bool> ZuzoDirResponseCache::Save(ConfigResponseData configResponse, std::optional<Overrides> overrides) {
    co_await FileLock().WaitAsync();
    // Gives the lock back when the coroutine's scope ends, on every return and exception.
    platform::AsyncSemaphore::Releaser release(FileLock());
    const TargetDirectory& persistent = _directory;
    const std::string responseTemp = _responseCacheFilePath + c_TemporarySuffix;
    const std::string overridesTemp = _overridesCacheFilePath + c_TemporarySuffix;
    try {
        // Serializing comes before any file is touched, and both temporary files are written
        // before the first rename, so a failure in these steps leaves the earlier cache files as
        // they were.
        const std::string text = configResponse.Serialize();
        co_await _fileSystem->WriteTextFileAsync(responseTemp, persistent, text);
        if (overrides) {
            auto stream = _fileSystem->OpenWritingStream(persistent.ToPath(overridesTemp), Foundation::FileMode::Create,
                                                         Foundation::FileShare::Read);
            const ByteBuffer& bytes = *overrides->Buffer();
            stream->Writer().write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // The stream is closed before the rename because some platforms refuse to move a file
            // that is still open.
            stream->Close();
        }
        // The renames replace their targets in one step, so a crash never leaves a
        // missing or half-written file under the final names.
        _fileSystem->MoveFile(responseTemp, _responseCacheFilePath, persistent);
        if (overrides) {
            _fileSystem->MoveFile(overridesTemp, _overridesCacheFilePath, persistent);
        } else {
            // Overrides left from an earlier answer must go, or the next Load would pair them with
            // this one.
            _fileSystem->DeleteFile(_overridesCacheFilePath, persistent);
        }
        co_return true;
    } catch (const FileOperationException& e) {
        _logger->LogError(std::string("Failed to save ZuzoDirConfig to cache. ") + e.what());
    } catch (const std::exception& e) {
        _logger->LogError("Failed to serialize ZuzoDirConfig. " + KindAndMessage(e));
    }
    co_return false;
}

// Takes no lock itself, since the readers and Save do. An answer under the current path wins; the
// one under the previous path is used, and saved again under the current path, only when there is
// no current one.
platform::Task<ZuzoDirCacheContent> ZuzoDirResponseCache::Load() {
    std::optional<ConfigResponseData> previous = co_await ReadResponseFile(_prevCacheFilePath);
    std::optional<ConfigResponseData> current = co_await ReadResponseFile(_responseCacheFilePath);
    std::optional<Overrides> overrides = co_await ReadOverridesFile();
    if (previous) {
        _fileSystem->DeleteFile(_prevCacheFilePath, _directory);
        if (!current) (void)co_await Save(*previous, overrides);
    }
    co_return ZuzoDirCacheContent{current ? std::move(current) : std::move(previous), std::move(overrides)};
}

platform::Task<std::optional<ConfigResponseData>> ZuzoDirResponseCache::ReadResponseFile(std::string relativePath) {
    const TargetDirectory& persistent = _directory;
    // This test runs before the lock is taken, so the file can still disappear before the read;
    // the FileNotFound case below covers that without logging.
    if (!_fileSystem->FileExists(relativePath, persistent)) co_return std::nullopt;
    co_await FileLock().WaitAsync();
    platform::AsyncSemaphore::Releaser release(FileLock());
    try {
        const std::string text = co_await _fileSystem->ReadTextFileAsync(relativePath, persistent);
        ConfigResponseData data = ConfigResponseData::Parse(text);
        // An answer whose memberships cannot be decoded would fail every start-up.
        if (!data.HasDecodableBitArrays()) throw InvalidDataException("The stored segment bit arrays are not base64url.");
        co_return data;
    } catch (const FileOperationException& e) {
        // Other file errors discard the cached answer; it is then missing until the next
        // successful Save.
        if (e.Error() != FileOperationError::FileNotFound) {
            _logger->LogError(std::string("Failed to read ZuzoDirConfig  cache. ") + e.what());
            _fileSystem->DeleteFile(relativePath, persistent);
        }
    } catch (const std::exception& e) {
        _logger->LogError("Failed to deserialize ZuzoDirConfig cache. " + KindAndMessage(e));
        _fileSystem->DeleteFile(relativePath, persistent);
    }
    co_return std::nullopt;
}

platform::Task<std::optional<Overrides>> ZuzoDirResponseCache::ReadOverridesFile() {
    const TargetDirectory& persistent = _directory;
    if (!_fileSystem->FileExists(_overridesCacheFilePath, persistent)) co_return std::nullopt;
    co_await FileLock().WaitAsync();
    platform::AsyncSemaphore::Releaser release(FileLock());
    try {
        std::vector<uint8_t> bytes = co_await _fileSystem->ReadBinaryFileAsync(_overridesCacheFilePath, persistent);
        // The buffer is passed on as a shared pointer, with the bytes moved into it and not
        // copied.
        co_return Overrides::GetRootAsOverrides(std::make_shared<const ByteBuffer>(std::move(bytes)));
    } catch (const FileOperationException& e) {
        if (e.Error() != FileOperationError::FileNotFound) {
            _logger->LogError(std::string("Failed to read overrides from cache. ") + e.what());
            _fileSystem->DeleteFile(_overridesCacheFilePath, persistent);
        }
    } catch (const std::exception& e) {
        _logger->LogError("Failed to load overrides from cache. " + KindAndMessage(e));
        _fileSystem->DeleteFile(_overridesCacheFilePath, persistent);
    }
    co_return std::nullopt;
}

}  // namespace Nuvio::Sdk::ZuzoDir
