#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace Nuvio::Sdk::Foundation {

enum class FileOperationError : int32_t { Other = 0, NoDiskSpace = 1, SharingViolation = 2, FileNotFound = 3 };

const char* ToString(FileOperationError _error);

// A failed file operation: the path, a classification of the cause and the underlying
// exception. Message: "File operation at {path} failed. Error: {error}. Reason: {type of
// the underlying exception}".
class FileOperationException : public std::runtime_error {
public:
    FileOperationException(std::string _filePath, std::exception_ptr _inner);

    const std::string& FilePath() const { return m_FilePath; }
    FileOperationError Error() const { return m_Error; }
    const std::exception_ptr& InnerException() const { return m_Inner; }

    // The classification of an underlying exception, in order: access denied ->
    // SharingViolation; file or directory not found -> FileNotFound; disk full or quota
    // exceeded -> NoDiskSpace; file busy -> SharingViolation; anything else -> Other.
    static FileOperationError Classify(const std::exception_ptr& _inner);
    static FileOperationError ClassifyErrno(int _errno);

private:
    std::string m_FilePath;
    FileOperationError m_Error;
    std::exception_ptr m_Inner;
};

}  // namespace Nuvio::Sdk::Foundation
