/*
 * Builds the exception for failed file operations and sorts system error codes into a few kinds
 * that callers can branch on.
 */
#include "platform/io/FileError.h"

#include <cerrno>

namespace platform {

// The base class is initialised before the members, so the message is built while operation and
// path still hold their text; the moves come after.
FileError::FileError(std::string operation, std::string path, std::error_code cause)
    : std::runtime_error(operation + " failed for '" + path + "': " + cause.message()),
      m_operation(std::move(operation)),
      m_path(std::move(path)),
      m_cause(cause),
      m_kind(Classify(cause)) {}

// For failures without a system code: m_cause stays at its default, which means no error, and the
// kind is Other.
FileError::FileError(std::string operation, std::string path, std::string cause)
    : std::runtime_error(operation + " failed for '" + path + "': " + cause),
      m_operation(std::move(operation)),
      m_path(std::move(path)),
      m_kind(FileErrorKind::Other) {}

FileErrorKind FileError::Classify(const std::error_code& cause) {
    // The value can be compared with errno constants only in these two categories.
    if (cause.category() != std::generic_category() && cause.category() != std::system_category()) {
        return FileErrorKind::Other;
    }
    switch (cause.value()) {
        case ENOENT: return FileErrorKind::NotFound;
        case EACCES:
        case EPERM:
        case EROFS: return FileErrorKind::AccessDenied;
        case ENOSPC:
        case EDQUOT: return FileErrorKind::NoSpace;
        case EBUSY:
        case ETXTBSY: return FileErrorKind::Busy;
        case EISDIR: return FileErrorKind::IsDirectory;
        case ENOTDIR: return FileErrorKind::NotDirectory;
        default: return FileErrorKind::Other;
    }
}

}  // namespace platform
