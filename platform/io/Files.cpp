/*
 * Wraps POSIX calls and std::filesystem into whole-file reads, writes, moves and listings that
 * report failures as FileError. Reads go through ReadAll and writes through WriteAll, both of
 * which handle partial transfers and interrupted calls. An atomic write fills a temporary file
 * beside the target and renames it over the target. The process id in the temporary's name lets
 * ClearTemporaryLeftovers find files whose writer has ended.
 */
#include "platform/io/Files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <limits>
#include <cerrno>
#include <filesystem>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Has to run before another system call can overwrite errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

// Closes its descriptor on every way out of a scope, exceptions included. Copying is disabled
// because two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

template <class Container>
Container ReadAll(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) throw FileError("Read", path, LastError());
    struct stat st {};
    // Opening a directory read-only succeeds on Linux, so it is recognised here and reported as a
    // directory.
    if (::fstat(fd.Get(), &st) == 0 && S_ISDIR(st.st_mode)) throw FileError("Read", path, std::make_error_code(std::errc::is_a_directory));
    Container out;
    // The size is only a hint for the allocation. The loop reads until end of file, so files that
    // report size 0 or grow meanwhile are still read to the end.
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof(buffer));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError("Read", path, LastError());
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

void WriteAll(int fd, const uint8_t* data, size_t size, const std::string& path) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError("Write", path, LastError());
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Process id and counter keep names apart between running processes and between threads:
// "save.json" may become "save.json.tmp-1234-7". IsTemporaryName parses this format, so the two
// must change together.
std::string TemporaryPathFor(const std::string& path) {
    static std::atomic<uint64_t> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

void CopyIntoPlace(const std::string& from, const std::string& to) {
    std::vector<uint8_t> bytes = ReadAll<std::vector<uint8_t>>(from);
    FileWriteOptions options;
    // A missing destination directory is to be an error, as it is with rename, and not be created
    // on the way.
    options.createDirectories = false;
    Files::WriteBytes(to, bytes.data(), bytes.size(), options);
}

}  // namespace

std::string Files::ReadText(const std::string& path) { return ReadAll<std::string>(path); }

std::vector<uint8_t> Files::ReadBytes(const std::string& path) { return ReadAll<std::vector<uint8_t>>(path); }

std::optional<std::string> Files::TryReadText(const std::string& path) {
    try {
        return ReadText(path);
    } catch (const FileError& e) {
        // Only absence becomes an empty result; a denied or failed read still throws, so callers
        // do not mistake it for a missing file.
        if (e.Kind() == FileErrorKind::NotFound) return std::nullopt;
        throw;
    }
}

std::vector<std::string> Files::ReadLines(const std::string& path) {
    std::string text = ReadText(path);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Drops the carriage return of a Windows line end. "a\r\nb\n" gives "a" and "b": the final
        // newline adds no empty line, but an empty line in the middle is kept.
        size_t cut = (end > start && text[end - 1] == '\r') ? end - 1 : end;
        lines.emplace_back(text.substr(start, cut - start));
        start = end + 1;
    }
    return lines;
}

void Files::WriteText(const std::string& path, std::string_view text, const FileWriteOptions& options) {
    WriteBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), options);
}

// Without the atomic option the target is truncated and written in place, so a failure midway
// leaves it incomplete. With it, readers see either the old contents or the new ones.
void Files::WriteBytes(const std::string& path, const uint8_t* data, size_t size, const FileWriteOptions& options) {
    if (options.createDirectories) {
        std::string dir = DirectoryOf(path);
        if (!dir.empty()) CreateDirectories(dir);
    }
    if (!options.atomic) {
        Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.Get() < 0) throw FileError("Write", path, LastError());
        WriteAll(fd.Get(), data, size, path);
        if (options.flushToDisk && ::fsync(fd.Get()) != 0) throw FileError("Flush", path, LastError());
        // Release gives up ownership before close, so the destructor of Fd cannot close the number
        // a second time. The result is checked because some file systems report write errors only
        // here.
        if (::close(fd.Release()) != 0) throw FileError("Write", path, LastError());
        return;
    }

    std::string temporary = TemporaryPathFor(path);
    // O_EXCL refuses a name that already exists instead of overwriting it. The temporary is in the
    // target's directory, which keeps the later rename within one directory.
    Fd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.Get() < 0) throw FileError("Write", path, LastError());
    try {
        WriteAll(fd.Get(), data, size, path);
        if (options.flushToDisk && ::fsync(fd.Get()) != 0) throw FileError("Flush", path, LastError());
        if (::close(fd.Release()) != 0) throw FileError("Write", path, LastError());
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // At this point the temporary is complete and closed, while the target still has its old
    // contents.
    if (options.beforeCommit) options.beforeCommit(temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // The cause is saved first because unlink may change errno.
        std::error_code cause = LastError();
        ::unlink(temporary.c_str());
        throw FileError("Replace", path, cause);
    }
    if (options.flushToDisk) {
        // Make the rename itself durable.
        std::string dir = DirectoryOf(path);
        Fd dirFd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // The new file is already in place here, so a failed sync of the directory is not
        // reported.
        if (dirFd.Get() >= 0) ::fsync(dirFd.Get());
    }
}

void Files::AppendText(const std::string& path, std::string_view text) {
    std::string dir = DirectoryOf(path);
    if (!dir.empty()) CreateDirectories(dir);
    // With O_APPEND each write goes to the current end of the file, even when others append too.
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (fd.Get() < 0) throw FileError("Append", path, LastError());
    WriteAll(fd.Get(), reinterpret_cast<const uint8_t*>(text.data()), text.size(), path);
}

bool Files::Exists(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts, while a directory or a
    // dangling link does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::DirectoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

uint64_t Files::Size(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw FileError("Size", path, LastError());
    return static_cast<uint64_t>(st.st_size);
}

bool Files::Delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    // A file that was already gone is a normal result, reported as false.
    if (errno == ENOENT) return false;
    throw FileError("Delete", path, LastError());
}

void Files::Move(const std::string& from, const std::string& to, bool replace) {
    // Exists accepts regular files only, so a directory as source is reported as not found.
    if (!Exists(from)) throw FileError("Move to '" + to + "'", from, std::make_error_code(std::errc::no_such_file_or_directory));
    if (!replace && (Exists(to) || DirectoryExists(to))) {
        throw FileError("Move", to, std::make_error_code(std::errc::file_exists));
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return;
    // EXDEV means that source and target are on different file systems, where rename cannot work.
    // The source is deleted only after the copy has succeeded, so a failed copy loses nothing.
    if (errno != EXDEV) throw FileError("Move to '" + to + "'", from, LastError());
    CopyIntoPlace(from, to);
    Delete(from);
}

void Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) throw FileError("Create directory", path, ec);
}

// Removes the directory with all its contents; false means that there was nothing at that path.
bool Files::DeleteDirectory(const std::string& path) {
    std::error_code ec;
    auto removed = fs::remove_all(path, ec);
    if (ec) throw FileError("Delete directory", path, ec);
    return removed > 0;
}

std::vector<FileEntry> Files::List(const std::string& directory, const std::string& pattern, bool includeSubdirectories) {
    std::vector<FileEntry> entries;
    std::error_code ec;
    auto visit = [&](const fs::directory_entry& entry) {
        std::error_code inner;
        if (!entry.is_regular_file(inner)) return;
        std::string name = entry.path().filename().string();
        // The pattern is matched against the file name alone, not the path. FNM_PERIOD keeps
        // wildcards from matching a leading dot, so "*" skips ".hidden".
        if (::fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) != 0) return;
        entries.push_back({entry.path().string(), static_cast<uint64_t>(entry.file_size(inner))});
    };
    if (includeSubdirectories) {
        fs::recursive_directory_iterator it(directory, ec), end;
        if (ec) throw FileError("List", directory, ec);
        for (; it != end; it.increment(ec)) {
            if (ec) throw FileError("List", directory, ec);
            visit(*it);
        }
    } else {
        fs::directory_iterator it(directory, ec), end;
        if (ec) throw FileError("List", directory, ec);
        for (; it != end; it.increment(ec)) {
            if (ec) throw FileError("List", directory, ec);
            visit(*it);
        }
    }
    // Directory iteration has no defined order; sorting by path makes the result repeatable.
    std::sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) { return a.path < b.path; });
    return entries;
}

// Accepts names of the form written by TemporaryPathFor: "save.json.tmp-1234-7" splits into writer
// "1234" and counter "7". Something must stand before the mark, and both numbers must be present.
// pid may be null and is written only on success.
bool Files::IsTemporaryName(std::string_view name, int64_t* pid) {
    constexpr std::string_view mark = ".tmp-";
    // The last mark counts, since the target's own name may contain the same text.
    size_t at = name.rfind(mark);
    if (at == std::string_view::npos || at == 0) return false;
    std::string_view rest = name.substr(at + mark.size());
    size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return false;
    auto digits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::string_view writer = rest.substr(0, dash);
    // A writer number of at most 18 digits fits into int64_t, so the conversion below cannot
    // overflow.
    if (!digits(writer) || !digits(rest.substr(dash + 1)) || writer.size() > 18) return false;
    if (pid) std::from_chars(writer.data(), writer.data() + writer.size(), *pid);
    return true;
}

// Signal 0 delivers nothing and only tests whether the process exists. ESRCH alone proves that it
// is gone; a permission error means that it is still there. Returns the paths actually deleted.
std::vector<std::string> Files::ClearTemporaryLeftovers(const std::string& directory) {
    std::vector<std::string> removed;
    if (!DirectoryExists(directory)) return removed;
    const int64_t self = static_cast<int64_t>(::getpid());
    for (const FileEntry& entry : List(directory, "*.tmp-*", true)) {
        int64_t writer = 0;
        if (!IsTemporaryName(FileName(entry.path), &writer)) continue;
        // Files of this very process may belong to a write under way in another thread.
        if (writer == self) continue;
        // The writer may still be running (and about to rename it): only a gone process's file goes.
        if (writer > 0 && writer <= std::numeric_limits<pid_t>::max() &&
            (::kill(static_cast<pid_t>(writer), 0) == 0 || errno != ESRCH))
            continue;
        // Delete returns false when the file has vanished since the listing, for example through
        // another cleanup, and then it is not reported.
        if (Delete(entry.path)) removed.push_back(entry.path);
    }
    return removed;
}

// Joins with exactly one slash between the parts when a has no more than one at its end: "a/" and
// "/b" give "a/b". Unlike in std::filesystem, an absolute b does not replace a.
std::string Files::Combine(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    std::string out(a);
    if (out.back() != '/') out += '/';
    while (!b.empty() && b.front() == '/') b.remove_prefix(1);
    out += b;
    return out;
}

// "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives an empty string, which the write
// methods take as nothing to create.
std::string Files::DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string Files::FileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // A path ending in a slash yields an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform
