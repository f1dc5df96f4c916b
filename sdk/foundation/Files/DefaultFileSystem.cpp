/*
 * Reads, writes, lists, moves and deletes files, sending existence checks and reads below the
 * streaming-assets root to the Android support component and the rest to the disk. The public
 * methods resolve relative paths through TargetDirectory and hand over to a shared Impl, which
 * does the routing and wraps I/O failures in FileOperationException. The asynchronous methods run
 * the same Impl calls on the thread pool, each holding its own reference, so queued work outlives
 * the file system object. The last part keeps the process-wide default instance, created on first
 * use.
 */
#include "sdk/foundation/Files/DefaultFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/io/Files.h"
#include "platform/tasks/ThreadPool.h"
#include "sdk/foundation/Application/ApplicationInfo.h"
#include "sdk/foundation/Application/FolderAndroidFoundation.h"
#include "sdk/foundation/Exceptions/InvalidOperationException.h"
#include "sdk/foundation/Files/FileOperationException.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace fs = std::filesystem;

namespace Nuvio::Sdk::Foundation {

namespace {


// Skips a UTF-8 byte order mark, which would otherwise become the start of the text: EF BB BF 41
// gives "A". Fewer than three bytes are taken as they are.
std::string TextOf(const std::vector<uint8_t>& bytes) {
    size_t start = (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ? 3 : 0;
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
}

// Lines split at "\n", "\r\n" or "\r"; a final line break ends the last line.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next line
            // is collected.
            current.clear();
            // Steps over the "\n" of a "\r\n" pair, which would otherwise add an empty line.
            // "a\r\n\nb\n" gives "a", "" and "b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

// An output file that is open from construction on, or else the constructor throws. Write errors
// surface only through Close; the destructor closes silently, so a caller that must know whether
// the data was written has to call Close first.
class FileWriterStream final : public IFileWriterStream {
public:
    FileWriterStream(std::string path, std::ios::openmode mode) : m_path(std::move(path)) {
        // Opening a stream need not set errno, so it is cleared to keep an older error from being
        // reported; EIO stands in when no code was set.
        errno = 0;
        m_stream.open(m_path, mode);
        if (!m_stream.is_open()) {
            int code = errno != 0 ? errno : EIO;
            throw FileOperationException(
                m_path, std::make_exception_ptr(std::system_error(code, std::generic_category(), "open")));
        }
    }
    ~FileWriterStream() override {
        if (m_stream.is_open()) m_stream.close();
    }
    std::ostream& Writer() override { return m_stream; }
    void Close() override {
        // Makes a repeated Close do nothing.
        if (!m_stream.is_open()) return;
        m_stream.flush();
        // Buffered data may fail to reach the file only at the flush or the close, so both
        // outcomes are checked before the write counts as done.
        bool ok = m_stream.good();
        m_stream.close();
        if (!ok || m_stream.fail())
            throw FileOperationException(m_path,
                                         std::make_exception_ptr(std::system_error(EIO, std::generic_category(), "write")));
    }

private:
    std::string m_path;
    std::ofstream m_stream;
};

}  // namespace

// The state and the actual operations, held by shared pointer so that pool tasks can keep it
// alive. The constructor fills the fields before the object can be used, and the methods here do
// not change them afterwards.
struct DefaultFileSystem::Impl {
    std::shared_ptr<Logging::ILogger> logger;
    // Empty turns the streaming-assets routing off, and paths are then treated as plain disk
    // paths.
    std::string streamingRoot;
    std::shared_ptr<IAndroidFoundation> support;
    // Lifts the ban on changing streaming assets; reads below the root still go through the
    // support component.
    bool isEditor = false;
    std::function<void(const std::string&)> afterTemporaryWritten;

    // The path relative to the streaming-assets root, none when it lies elsewhere.
    std::optional<std::string> StreamingRelative(const std::string& path) const {
        if (streamingRoot.empty()) return std::nullopt;
        TargetDirectory root(streamingRoot);
        if (!root.Contains(path)) return std::nullopt;
        // Works on the path text alone, since the file may not exist on disk. With the root
        // "/app/assets", "/app/assets/x/../cfg/a.json" becomes "cfg/a.json".
        return fs::path(path).lexically_normal().lexically_relative(fs::path(streamingRoot).lexically_normal()).string();
    }

    bool Exists(const std::string& path) {
        if (auto relative = StreamingRelative(path)) {
            try {
                return support->FileInStreamingAssetsExist(*relative);
            } catch (...) {
                // A failing check is logged and answered as "not there", so callers cannot tell
                // the two apart from the result.
                logger->LogError("Failed to check Streaming Assets file " + path + ".", std::current_exception());
                return false;
            }
        }
        std::error_code ec;
        // Directories give false, and the error code overload turns a failed lookup into false
        // instead of an exception.
        return fs::is_regular_file(path, ec);
    }

    // Failures from either source come out as one FileOperationException that carries the original
    // exception, so callers need not know where the file lives.
    std::vector<uint8_t> ReadBytes(const std::string& path) {
        logger->LogTrace("Reading text file from " + path + ".");
        try {
            if (auto relative = StreamingRelative(path)) return support->GetStreamingAssetsFileContentAsBytes(*relative);
            return platform::Files::ReadBytes(path);
        } catch (...) {
            throw FileOperationException(path, std::current_exception());
        }
    }

    std::string ReadText(const std::string& path) { return TextOf(ReadBytes(path)); }

    // Streaming assets are read line by line through the component's reader, while disk files are
    // loaded whole and split by LinesOf.
    std::vector<std::string> ReadLines(const std::string& path) {
        if (auto relative = StreamingRelative(path)) {
            logger->LogTrace("Reading text file from " + path + ".");
            try {
                auto reader = support->OpenStreamingAssetsFileForRead(*relative);
                // A null reader is reported as a missing file; the catch below wraps the error
                // like the others.
                if (!reader) throw std::system_error(ENOENT, std::generic_category(), "open");
                std::vector<std::string> lines;
                while (auto line = reader->ReadLine()) lines.push_back(std::move(*line));
                // Closing inside the try makes a failing close fail the whole read.
                reader->Close();
                return lines;
            } catch (...) {
                throw FileOperationException(path, std::current_exception());
            }
        }
        // Needs no try of its own, because ReadBytes has already wrapped its failures.
        return LinesOf(ReadText(path));
    }

    void RefuseStreamingWrite(const std::string& path) const {
        if (!isEditor && StreamingRelative(path))
            throw InvalidOperationException("Cannot write to StreamingAssets directory outside of Editor!");
    }

    // The two-step save goes through a temporary file beside the target that is flushed to
    // disk and renamed over it: the old file stays whole until the new one replaces it.
    void WriteText(const std::string& path, const std::string& contents, bool twoStep) {
        logger->LogTrace("Writing text file to " + path + ".");
        // Checked outside the try so that the InvalidOperationException reaches the caller
        // unwrapped.
        RefuseStreamingWrite(path);
        try {
            platform::FileWriteOptions options;
            options.createDirectories = true;
            // A first save has no old file to protect, so it is written directly even when two
            // steps were asked for. The flush to disk follows the same condition.
            options.atomic = twoStep && platform::Files::Exists(path);
            options.flushToDisk = options.atomic;
            options.beforeCommit = afterTemporaryWritten;
            platform::Files::WriteText(path, contents, options);
        } catch (...) {
            throw FileOperationException(path, std::current_exception());
        }
    }

    std::vector<FileInfo> Enumerate(const std::string& directory, const FileSearchOptions& options) {
        std::vector<FileInfo> found;
        try {
            // A missing directory gives an empty list, not an error. Listing goes to the disk even
            // for paths below the streaming-assets root.
            if (!platform::Files::DirectoryExists(directory)) return found;
            for (auto& entry : platform::Files::List(directory, options.Pattern, options.IncludeSubdirectories))
                found.push_back({std::move(entry.path), static_cast<int64_t>(entry.size)});
        } catch (...) {
            throw FileOperationException(directory, std::current_exception());
        }
        return found;
    }

    // Reports failure through the result, unlike the writing methods: a refused streaming asset is
    // logged and gives false instead of throwing.
    bool Delete(const std::string& path) {
        if (!isEditor && StreamingRelative(path)) {
            logger->LogError("Cannot delete " + path + ": the StreamingAssets directory is read-only.");
            return false;
        }
        try {
            platform::Files::Delete(path);
            // True means that the deletion raised no exception, not that a file was there before.
            return true;
        } catch (const std::exception& e) {
            logger->LogWarning("Failed to delete file " + path + ": " + e.what());
            return false;
        }
    }

    void Move(const std::string& source, const std::string& destination) {
        RefuseStreamingWrite(destination);
        // The source is checked too, because moving a file away also changes the streaming assets.
        RefuseStreamingWrite(source);
        try {
            auto parent = platform::Files::DirectoryOf(destination);
            if (!parent.empty()) platform::Files::CreateDirectories(parent);
            platform::Files::Move(source, destination, true);
        } catch (...) {
            // The exception names the source path even when the destination caused the failure.
            throw FileOperationException(source, std::current_exception());
        }
    }

    // Translates the file mode into stream open flags, creating the parent directories first.
    // Binary mode is used throughout so that line breaks are written exactly as given.
    std::unique_ptr<IFileWriterStream> OpenWriter(const std::string& path, FileMode mode) {
        RefuseStreamingWrite(path);
        std::error_code ec;
        auto parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        // A bare file name has no parent, so nothing is created and the error code stays clear.
        if (ec) throw FileOperationException(path, std::make_exception_ptr(std::system_error(ec, "create_directories")));
        bool exists = fs::exists(path, ec);
        // Shared by Open and Truncate, the two modes that require an existing file.
        auto missing = [&] {
            throw FileOperationException(path,
                                         std::make_exception_ptr(std::system_error(ENOENT, std::generic_category(), "open")));
        };
        using std::ios;
        switch (mode) {
            case FileMode::CreateNew:
                if (exists)
                    throw FileOperationException(
                        path, std::make_exception_ptr(std::system_error(EEXIST, std::generic_category(), "open")));
                return std::make_unique<FileWriterStream>(path, ios::out | ios::binary | ios::trunc);
            case FileMode::Create: return std::make_unique<FileWriterStream>(path, ios::out | ios::binary | ios::trunc);
            case FileMode::Open:
                if (!exists) missing();
                // Adding the input flag keeps the old content, and writing starts at the
                // beginning: "xy" written over "abcd" leaves "xycd".
                return std::make_unique<FileWriterStream>(path, ios::in | ios::out | ios::binary);
            case FileMode::OpenOrCreate:
                // Input and output together do not create a missing file, so output alone is used
                // for that case.
                if (!exists) return std::make_unique<FileWriterStream>(path, ios::out | ios::binary);
                return std::make_unique<FileWriterStream>(path, ios::in | ios::out | ios::binary);
            case FileMode::Truncate:
                if (!exists) missing();
                return std::make_unique<FileWriterStream>(path, ios::out | ios::binary | ios::trunc);
            // Each write goes to the current end of the file, which is created if missing.
            case FileMode::Append: return std::make_unique<FileWriterStream>(path, ios::out | ios::binary | ios::app);
        }
        // Reached for a mode value that no case matches, which is then treated like Create.
        return std::make_unique<FileWriterStream>(path, ios::out | ios::binary | ios::trunc);
    }
};

DefaultFileSystem::DefaultFileSystem(std::shared_ptr<Logging::ILogger> _logger)
    : DefaultFileSystem(std::move(_logger), Options{}) {}

DefaultFileSystem::DefaultFileSystem(std::shared_ptr<Logging::ILogger> _logger, Options _options)
    : m_Impl(std::make_shared<Impl>()) {
    m_Impl->logger = _logger ? std::move(_logger) : Logging::LoggerFactory::Create<DefaultFileSystem>();
    // A root given in the options is used even if it is empty; only an absent one takes the
    // application's path.
    m_Impl->streamingRoot = _options.StreamingAssetsRoot ? *_options.StreamingAssetsRoot
                                                         : ApplicationInfo::StreamingAssetsPath();
    // Must follow the root's assignment, because the fallback component serves files from that
    // folder.
    m_Impl->support = _options.Support ? std::move(_options.Support)
                                       : std::make_shared<FolderAndroidFoundation>(m_Impl->streamingRoot);
    // Tests whether a value was given, not the value itself, so an explicit false is kept.
    m_Impl->isEditor = _options.IsEditor ? *_options.IsEditor : ApplicationInfo::IsEditor();
    m_Impl->afterTemporaryWritten = std::move(_options.AfterTemporaryWritten);
}

DefaultFileSystem::~DefaultFileSystem() = default;

bool DefaultFileSystem::FileExists(const std::string& _absolutePath) { return m_Impl->Exists(_absolutePath); }
bool DefaultFileSystem::FileExists(const std::string& _relativePath, const TargetDirectory& _directory) {
    return m_Impl->Exists(_directory.ToPath(_relativePath));
}

std::vector<std::string> DefaultFileSystem::EnumerateFiles(const std::string& _absolutePath,
                                                           const FileSearchOptions& _options) {
    std::vector<std::string> paths;
    for (auto& info : m_Impl->Enumerate(_absolutePath, _options)) paths.push_back(std::move(info.FullName));
    return paths;
}
std::vector<std::string> DefaultFileSystem::EnumerateFiles(const std::string& _relativePath,
                                                           const TargetDirectory& _directory,
                                                           const FileSearchOptions& _options) {
    return EnumerateFiles(_directory.ToPath(_relativePath), _options);
}
std::vector<FileInfo> DefaultFileSystem::EnumerateFileInfos(const std::string& _absolutePath,
                                                            const FileSearchOptions& _options) {
    return m_Impl->Enumerate(_absolutePath, _options);
}
std::vector<FileInfo> DefaultFileSystem::EnumerateFileInfos(const std::string& _relativePath,
                                                            const TargetDirectory& _directory,
                                                            const FileSearchOptions& _options) {
    return m_Impl->Enumerate(_directory.ToPath(_relativePath), _options);
}

// Turns whatever Impl::Delete still lets through, such as a failure in the path check, into false.
bool DefaultFileSystem::DeleteFile(const std::string& _absolutePath) {
    try {
        return m_Impl->Delete(_absolutePath);
    } catch (...) {
        return false;
    }
}
bool DefaultFileSystem::DeleteFile(const std::string& _relativePath, const TargetDirectory& _directory) {
    // The path is resolved inside the try, so one that ToPath rejects with an exception is logged
    // and gives false.
    try {
        return m_Impl->Delete(_directory.ToPath(_relativePath));
    } catch (const std::exception& e) {
        m_Impl->logger->LogError(std::string("Refused to delete a file: ") + e.what());
        return false;
    }
}

std::unique_ptr<IFileWriterStream> DefaultFileSystem::OpenWritingStream(const std::string& _absolutePath,
                                                                        FileMode _mode, FileShare) {
    return m_Impl->OpenWriter(_absolutePath, _mode);
}

void DefaultFileSystem::MoveFile(const std::string& _source, const std::string& _destination,
                                 const TargetDirectory& _directory) {
    // Both paths are resolved against the same directory.
    m_Impl->Move(_directory.ToPath(_source), _directory.ToPath(_destination));
}
void DefaultFileSystem::MoveFile(const std::string& _source, const std::string& _destination) {
    m_Impl->Move(_source, _destination);
}

std::vector<std::string> DefaultFileSystem::ReadTextFileLines(const std::string& _absolutePath) {
    return m_Impl->ReadLines(_absolutePath);
}
std::vector<std::string> DefaultFileSystem::ReadTextFileLines(const std::string& _relativePath,
                                                              const TargetDirectory& _directory) {
    return m_Impl->ReadLines(_directory.ToPath(_relativePath));
}

platform::Task<std::vector<std::string>> DefaultFileSystem::ReadTextFileLinesAsync(const std::string& _absolutePath) {
    auto impl = m_Impl;
    // The path is copied into the task because the caller's string may be gone by the time the
    // task runs.
    return platform::ThreadPool::Default().Run([impl, path = _absolutePath] { return impl->ReadLines(path); });
}
platform::Task<std::vector<std::string>> DefaultFileSystem::ReadTextFileLinesAsync(const std::string& _relativePath,
                                                                                   const TargetDirectory& _directory) {
    // The path is resolved on the calling thread, so an exception from ToPath is thrown by this
    // call and not delivered through the task.
    return ReadTextFileLinesAsync(_directory.ToPath(_relativePath));
}

std::string DefaultFileSystem::ReadTextFile(const std::string& _relativePath, const TargetDirectory& _directory) {
    return m_Impl->ReadText(_directory.ToPath(_relativePath));
}

platform::Task<std::string> DefaultFileSystem::ReadTextFileAsync(const std::string& _absolutePath) {
    auto impl = m_Impl;
    return platform::ThreadPool::Default().Run([impl, path = _absolutePath] { return impl->ReadText(path); });
}
platform::Task<std::string> DefaultFileSystem::ReadTextFileAsync(const std::string& _relativePath,
                                                                 const TargetDirectory& _directory) {
    return ReadTextFileAsync(_directory.ToPath(_relativePath));
}

platform::Task<std::vector<uint8_t>> DefaultFileSystem::ReadBinaryFileAsync(const std::string& _relativePath,
                                                                            const TargetDirectory& _directory) {
    auto impl = m_Impl;
    return platform::ThreadPool::Default().Run(
        [impl, path = _directory.ToPath(_relativePath)] { return impl->ReadBytes(path); });
}

// Gives none for a missing file and, with a warning, for one that cannot be read. A path that
// ToPath rejects still throws from the call itself, since it is resolved before the task starts.
platform::Task<std::optional<std::string>> DefaultFileSystem::TryReadTextFileAsync(const std::string& _relativePath,
                                                                                   const TargetDirectory& _directory) {
    auto impl = m_Impl;
    return platform::ThreadPool::Default().Run([impl, path = _directory.ToPath(_relativePath)]() -> std::optional<std::string> {
        // Checking first keeps an ordinary missing file out of the log; one that disappears after
        // the check ends in the catch below.
        if (!impl->Exists(path)) return std::nullopt;
        try {
            return impl->ReadText(path);
        } catch (const std::exception& e) {
            impl->logger->LogWarning(std::string("Could not read ") + path + ": " + e.what());
            return std::nullopt;
        }
    });
}

void DefaultFileSystem::WriteTextFile(const std::string& _relativePath, const TargetDirectory& _directory,
                                      const std::string& _contents, bool _useTwoStepSave) {
    m_Impl->WriteText(_directory.ToPath(_relativePath), _contents, _useTwoStepSave);
}

platform::Task<void> DefaultFileSystem::WriteTextFileAsync(const std::string& _absolutePath,
                                                           const std::string& _contents, bool _useTwoStepSave) {
    auto impl = m_Impl;
    // The contents are copied too, so the caller may change its string at once. Nothing here
    // orders two writes to one path; a caller that needs an order must await the first.
    return platform::ThreadPool::Default().Run([impl, path = _absolutePath, contents = _contents, _useTwoStepSave] {
        impl->WriteText(path, contents, _useTwoStepSave);
    });
}
platform::Task<void> DefaultFileSystem::WriteTextFileAsync(const std::string& _relativePath,
                                                           const TargetDirectory& _directory,
                                                           const std::string& _contents, bool _useTwoStepSave) {
    return WriteTextFileAsync(_directory.ToPath(_relativePath), _contents, _useTwoStepSave);
}

// ---- the installed service ----

namespace {
std::mutex g_fileSystemMutex;
std::shared_ptr<IFileSystem>& FileSystemSlot() {
    // Allocated once and not freed, so the slot can still be used by code that runs during static
    // destruction.
    static auto* slot = new std::shared_ptr<IFileSystem>();
    return *slot;
}
}  // namespace

std::shared_ptr<IFileSystem> IFileSystem::Default() {
    std::lock_guard lock(g_fileSystemMutex);
    auto& slot = FileSystemSlot();
    // Creating the instance under the lock gives simultaneous first callers the same one. The
    // constructor must therefore not lead back to Default or SetDefault, because the mutex is not
    // recursive.
    if (!slot) slot = std::make_shared<DefaultFileSystem>();
    return slot;
}

// Passing null empties the slot, and the next Default call builds a new DefaultFileSystem. Code
// that already holds the earlier instance keeps using it.
void IFileSystem::SetDefault(std::shared_ptr<IFileSystem> _fileSystem) {
    std::lock_guard lock(g_fileSystemMutex);
    FileSystemSlot() = std::move(_fileSystem);
}

}  // namespace Nuvio::Sdk::Foundation
