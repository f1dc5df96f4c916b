/*
 * Turns a failure of any origin into one exception that carries a path, a coarse error kind and
 * the original cause. The constructor classifies the captured exception by rethrowing it and
 * matching its type. System errors that carry errno numbers go through a separate numeric mapping.
 */
#include "sdk/foundation/Files/FileOperationException.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/io/FileError.h"
#include "sdk/foundation/Reflection/TypeName.h"

namespace Nuvio::Sdk::Foundation {

const char* ToString(FileOperationError _error) {
    switch (_error) {
        case FileOperationError::Other: return "Other";
        case FileOperationError::NoDiskSpace: return "NoDiskSpace";
        case FileOperationError::SharingViolation: return "SharingViolation";
        case FileOperationError::FileNotFound: return "FileNotFound";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "Other";
}

namespace {
// A null cause gives an empty string, so the message then ends right after "Reason: ".
std::string ReasonOf(const std::exception_ptr& inner) {
    return inner ? TypeName::ShortName(TypeName::OfException(inner)) : std::string();
}
}  // namespace

FileOperationError FileOperationException::ClassifyErrno(int _errno) {
    switch (_errno) {
        case EACCES:
        case EPERM: return FileOperationError::SharingViolation;
        case ENOENT:
        case ENOTDIR: return FileOperationError::FileNotFound;
        case ENOSPC:
        case EDQUOT: return FileOperationError::NoDiskSpace;
        case EBUSY:
        case ETXTBSY: return FileOperationError::SharingViolation;
        default: return FileOperationError::Other;
    }
}

FileOperationError FileOperationException::Classify(const std::exception_ptr& _inner) {
    if (!_inner) return FileOperationError::Other;
    try {
        std::rethrow_exception(_inner);
    } catch (const FileOperationException& e) {
        // An already classified failure keeps its kind when it is wrapped again, instead of
        // falling to Other.
        return e.Error();
    } catch (const platform::FileError& e) {
        switch (e.Kind()) {
            case platform::FileErrorKind::AccessDenied: return FileOperationError::SharingViolation;
            case platform::FileErrorKind::NotFound:
            case platform::FileErrorKind::NotDirectory: return FileOperationError::FileNotFound;
            case platform::FileErrorKind::NoSpace: return FileOperationError::NoDiskSpace;
            case platform::FileErrorKind::Busy: return FileOperationError::SharingViolation;
            default: return FileOperationError::Other;
        }
    } catch (const std::system_error& e) {
        const auto& category = e.code().category();
        // Only these two categories are read as errno numbers; the same number in another category
        // may mean something unrelated.
        if (category == std::generic_category() || category == std::system_category())
            return ClassifyErrno(e.code().value());
        return FileOperationError::Other;
    } catch (...) {
        return FileOperationError::Other;
    }
}

// The base is built first, then the members in declaration order, so the message is composed
// before _filePath is moved from, and both Classify calls see _inner before m_Inner takes it.
// Declaring m_Inner ahead of m_Error would classify an emptied pointer as Other.
FileOperationException::FileOperationException(std::string _filePath, std::exception_ptr _inner)
    : std::runtime_error("File operation at " + _filePath + " failed. Error: " + ToString(Classify(_inner)) +
                         ". Reason: " + ReasonOf(_inner)),
      m_FilePath(std::move(_filePath)),
      m_Error(Classify(_inner)),
      m_Inner(std::move(_inner)) {}

}  // namespace Nuvio::Sdk::Foundation
