/*
 * Wraps another file system and asks an optional fault function before chosen operations, so that
 * a test can see how callers cope with failing files. Synchronous operations with a fault point
 * throw the returned exception through Check, while asynchronous ones hand it back inside a failed
 * task. In both cases the inner file system is not touched when a fault fires. Existence checks,
 * enumeration, deletion, line-wise reads and TryReadTextFileAsync have no fault point and go
 * straight through.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <system_error>

#include "sdk/foundation/Files/FileOperationException.h"
#include "sdk/foundation/Files/IFileSystem.h"

namespace Nuvio::Sdk::Testing {

// Forwards to a real file system; a test may make chosen operations fail. A fault
// returns the exception to throw (null: no fault) for the operation's path.
class FaultyFileSystem final : public Foundation::IFileSystem {
public:
    using Fault = std::function<std::exception_ptr(const std::string& operation, const std::string& path)>;

    // The inner file system must not be null, since the calls below dereference it without a
    // check.
    explicit FaultyFileSystem(std::shared_ptr<Foundation::IFileSystem> inner) : m_inner(std::move(inner)) {}
    // Passing an empty function turns faults off again. The member is read without a lock, so set
    // it while no other thread is using this object.
    void SetFault(Fault fault) { m_fault = std::move(fault); }

    // A file-system failure of the given errno at the path.
    static std::exception_ptr FileError(const std::string& path, int error);

    bool FileExists(const std::string& p) override { return m_inner->FileExists(p); }
    bool FileExists(const std::string& p, const Foundation::TargetDirectory& d) override { return m_inner->FileExists(p, d); }
    std::vector<std::string> EnumerateFiles(const std::string& p, const Foundation::FileSearchOptions& o) override {
        return m_inner->EnumerateFiles(p, o);
    }
    std::vector<std::string> EnumerateFiles(const std::string& p, const Foundation::TargetDirectory& d,
                                            const Foundation::FileSearchOptions& o) override {
        return m_inner->EnumerateFiles(p, d, o);
    }
    std::vector<Foundation::FileInfo> EnumerateFileInfos(const std::string& p,
                                                         const Foundation::FileSearchOptions& o) override {
        return m_inner->EnumerateFileInfos(p, o);
    }
    std::vector<Foundation::FileInfo> EnumerateFileInfos(const std::string& p, const Foundation::TargetDirectory& d,
                                                         const Foundation::FileSearchOptions& o) override {
        return m_inner->EnumerateFileInfos(p, d, o);
    }
    bool DeleteFile(const std::string& p) override { return m_inner->DeleteFile(p); }
    bool DeleteFile(const std::string& p, const Foundation::TargetDirectory& d) override { return m_inner->DeleteFile(p, d); }
    std::unique_ptr<Foundation::IFileWriterStream> OpenWritingStream(const std::string& p, Foundation::FileMode m,
                                                                     Foundation::FileShare s) override {
        // The fault is asked only when the stream is opened. Later writes go directly to the
        // stream of the inner file system and cannot be made to fail from here.
        Check("OpenWritingStream", p);
        return m_inner->OpenWritingStream(p, m, s);
    }
    void MoveFile(const std::string& s, const std::string& t, const Foundation::TargetDirectory& d) override {
        // The fault sees the target path, not the source: for a move from "a.tmp" to "a.txt" it is
        // asked about "a.txt", so a filter on the temporary name would not match.
        Check("MoveFile", t);
        m_inner->MoveFile(s, t, d);
    }
    void MoveFile(const std::string& s, const std::string& t) override {
        Check("MoveFile", t);
        m_inner->MoveFile(s, t);
    }
    std::vector<std::string> ReadTextFileLines(const std::string& p) override { return m_inner->ReadTextFileLines(p); }
    std::vector<std::string> ReadTextFileLines(const std::string& p, const Foundation::TargetDirectory& d) override {
        return m_inner->ReadTextFileLines(p, d);
    }
    platform::Task<std::vector<std::string>> ReadTextFileLinesAsync(const std::string& p) override {
        return m_inner->ReadTextFileLinesAsync(p);
    }
    platform::Task<std::vector<std::string>> ReadTextFileLinesAsync(const std::string& p,
                                                                    const Foundation::TargetDirectory& d) override {
        return m_inner->ReadTextFileLinesAsync(p, d);
    }
    std::string ReadTextFile(const std::string& p, const Foundation::TargetDirectory& d) override {
        // The target directory is not passed on, so a fault cannot distinguish equal relative
        // paths in different directories.
        Check("ReadTextFile", p);
        return m_inner->ReadTextFile(p, d);
    }
    platform::Task<std::string> ReadTextFileAsync(const std::string& p) override {
        // The failure travels in the returned task instead of being thrown here, so the caller
        // meets it where it takes the task's result. Both overloads report the same operation
        // name.
        if (auto e = Fault_("ReadTextFileAsync", p)) return platform::Task<std::string>::FromException(e);
        return m_inner->ReadTextFileAsync(p);
    }
    platform::Task<std::string> ReadTextFileAsync(const std::string& p, const Foundation::TargetDirectory& d) override {
        if (auto e = Fault_("ReadTextFileAsync", p)) return platform::Task<std::string>::FromException(e);
        return m_inner->ReadTextFileAsync(p, d);
    }
    platform::Task<std::vector<uint8_t>> ReadBinaryFileAsync(const std::string& p,
                                                             const Foundation::TargetDirectory& d) override {
        if (auto e = Fault_("ReadBinaryFileAsync", p)) return platform::Task<std::vector<uint8_t>>::FromException(e);
        return m_inner->ReadBinaryFileAsync(p, d);
    }
    platform::Task<std::optional<std::string>> TryReadTextFileAsync(const std::string& p,
                                                                    const Foundation::TargetDirectory& d) override {
        // Has no fault point, and a fault meant for "ReadTextFileAsync" does not reach it either,
        // because whatever the inner file system calls on itself does not come back through this
        // wrapper.
        return m_inner->TryReadTextFileAsync(p, d);
    }
    void WriteTextFile(const std::string& p, const Foundation::TargetDirectory& d, const std::string& c,
                       bool twoStep) override {
        // Whatever steps a two-step write takes happen inside the inner file system, so a fault on
        // "MoveFile" does not interrupt it; only the operation as a whole can be failed here.
        Check("WriteTextFile", p);
        m_inner->WriteTextFile(p, d, c, twoStep);
    }
    platform::Task<void> WriteTextFileAsync(const std::string& p, const std::string& c, bool twoStep) override {
        if (auto e = Fault_("WriteTextFileAsync", p)) return platform::Task<void>::FromException(e);
        return m_inner->WriteTextFileAsync(p, c, twoStep);
    }
    platform::Task<void> WriteTextFileAsync(const std::string& p, const Foundation::TargetDirectory& d,
                                            const std::string& c, bool twoStep) override {
        if (auto e = Fault_("WriteTextFileAsync", p)) return platform::Task<void>::FromException(e);
        return m_inner->WriteTextFileAsync(p, d, c, twoStep);
    }

private:
    // Without a fault function the result is null, which callers take as permission to go on. The
    // function runs once for each faultable call, so a stateful one can count calls and fail, for
    // example, only the second.
    std::exception_ptr Fault_(const std::string& operation, const std::string& path) const {
        return m_fault ? m_fault(operation, path) : nullptr;
    }
    void Check(const std::string& operation, const std::string& path) const {
        // The null check is required: rethrowing a null exception_ptr is undefined behaviour.
        if (auto e = Fault_(operation, path)) std::rethrow_exception(e);
    }

    std::shared_ptr<Foundation::IFileSystem> m_inner;
    Fault m_fault;
};

// Nests two exceptions: the outer one carries the path, the inner system_error the errno value.
// With the generic category the inner code compares equal to the matching std::errc, for instance
// ENOENT to no_such_file_or_directory.
inline std::exception_ptr FaultyFileSystem::FileError(const std::string& path, int error) {
    return std::make_exception_ptr(Foundation::FileOperationException(
        path, std::make_exception_ptr(std::system_error(error, std::generic_category(), "injected"))));
}

}  // namespace Nuvio::Sdk::Testing
