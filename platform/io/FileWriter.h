#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/io/FileError.h"

namespace platform {

enum class FileWriteMode { CreateOrTruncate, Append };

// A file open for writing bytes in sequence; closed when dropped. Missing parent
// directories are created. Failures throw FileError.
class FileWriter {
public:
    FileWriter(const std::string& path, FileWriteMode mode = FileWriteMode::CreateOrTruncate);
    ~FileWriter();
    FileWriter(FileWriter&& other) noexcept;
    FileWriter& operator=(FileWriter&& other) noexcept;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void Write(const uint8_t* data, size_t size);
    void Write(std::string_view text) { Write(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
    // Flushes to the storage device (fsync).
    void Flush();
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
};

}  // namespace platform
