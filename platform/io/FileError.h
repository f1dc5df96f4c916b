#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace platform {

enum class FileErrorKind { Other, NotFound, AccessDenied, NoSpace, Busy, IsDirectory, NotDirectory };

// A failed file operation: what was done, on which path, and why.
// Message: "<operation> failed for '<path>': <cause>".
class FileError : public std::runtime_error {
public:
    FileError(std::string operation, std::string path, std::error_code cause);
    FileError(std::string operation, std::string path, std::string cause);

    const std::string& Operation() const noexcept { return m_operation; }
    const std::string& Path() const noexcept { return m_path; }
    const std::error_code& Cause() const noexcept { return m_cause; }
    FileErrorKind Kind() const noexcept { return m_kind; }

    static FileErrorKind Classify(const std::error_code& cause);

private:
    std::string m_operation;
    std::string m_path;
    std::error_code m_cause;
    FileErrorKind m_kind;
};

}  // namespace platform
