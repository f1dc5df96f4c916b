/*
 * Owns one POSIX descriptor and writes bytes through it without a buffer of its own. A negative
 * m_fd marks a closed or moved-from writer, and every method tests it. Call Close explicitly to
 * learn of a late error, because the destructor ignores the result of close.
 */
#include "platform/io/FileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/io/Files.h"

namespace platform {

namespace {
std::error_code LastError() { return {errno, std::generic_category()}; }
}  // namespace

FileWriter::FileWriter(const std::string& path, FileWriteMode mode) : m_path(path) {
    std::string dir = Files::DirectoryOf(path);
    if (!dir.empty()) Files::CreateDirectories(dir);
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == FileWriteMode::Append ? O_APPEND : O_TRUNC);
    m_fd = ::open(path.c_str(), flags, 0644);
    if (m_fd < 0) throw FileError("Open for writing", path, LastError());
}

FileWriter::~FileWriter() {
    if (m_fd >= 0) ::close(m_fd);
}

FileWriter::FileWriter(FileWriter&& other) noexcept : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)) {}

FileWriter& FileWriter::operator=(FileWriter&& other) noexcept {
    if (this != &other) {
        // The file held so far is closed first, or its descriptor would leak.
        if (m_fd >= 0) ::close(m_fd);
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void FileWriter::Write(const uint8_t* data, size_t size) {
    if (m_fd < 0) throw FileError("Write", m_path, "the file is closed");
    while (size > 0) {
        // write may accept fewer bytes than asked, so the loop advances by n until nothing is
        // left; an interrupted call is simply repeated.
        ssize_t n = ::write(m_fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError("Write", m_path, LastError());
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void FileWriter::Flush() {
    // Does nothing on a closed writer, whereas Write throws.
    if (m_fd >= 0 && ::fsync(m_fd) != 0) throw FileError("Flush", m_path, LastError());
}

void FileWriter::Close() {
    if (m_fd < 0) return;
    // m_fd is cleared before close, so even after a failure the destructor does not close the same
    // number again.
    int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0) throw FileError("Close", m_path, LastError());
}

}  // namespace platform
