#pragma once

#include <cstdint>
#include <ostream>

namespace Nuvio::Sdk::Foundation {

// How OpenWritingStream opens its file.
enum class FileMode : int32_t { CreateNew = 1, Create = 2, Open = 3, OpenOrCreate = 4, Truncate = 5, Append = 6 };
// What other openers may do meanwhile (advisory on this platform).
enum class FileShare : int32_t { None = 0, Read = 1, Write = 2, ReadWrite = 3, Delete = 4 };

// A file open for writing; destroying it (or Close) flushes and closes the file.
class IFileWriterStream {
public:
    virtual ~IFileWriterStream() = default;
    // The writer; its stream takes bytes as they are.
    virtual std::ostream& Writer() = 0;
    // Flushes and closes; throws FileOperationException when the data could not be written.
    virtual void Close() = 0;
};

}  // namespace Nuvio::Sdk::Foundation
