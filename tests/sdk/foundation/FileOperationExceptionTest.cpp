/*
 * Checks how a captured exception becomes an error class and a message. Errno values are wrapped
 * in a std::system_error, and a null pointer, an unrelated exception and a genuine std::filesystem
 * failure go through the same constructor.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "sdk/foundation/Files/FileOperationException.h"

using namespace Nuvio::Sdk::Foundation;

namespace {
// The generic category gives the code its errno meaning, so the constants in the table can be
// passed unchanged.
std::exception_ptr SystemError(int code) {
    return std::make_exception_ptr(std::system_error(code, std::generic_category(), "op"));
}
}  // namespace

TEST(FileOperationException, ClassifiesLinuxErrors) {
    struct Case {
        int code;
        FileOperationError expected;
    } cases[] = {
        {EACCES, FileOperationError::SharingViolation}, {EPERM, FileOperationError::SharingViolation},
        {ENOENT, FileOperationError::FileNotFound},     {ENOTDIR, FileOperationError::FileNotFound},
        {ENOSPC, FileOperationError::NoDiskSpace},      {EDQUOT, FileOperationError::NoDiskSpace},
        {EBUSY, FileOperationError::SharingViolation},  {ETXTBSY, FileOperationError::SharingViolation},
        {EIO, FileOperationError::Other},               {EISDIR, FileOperationError::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(FileOperationException("/p", SystemError(c.code)).Error(), c.expected) << c.code;
    // A null pointer is accepted, and an exception without a system error code cannot be
    // classified, so both end as Other.
    EXPECT_EQ(FileOperationException("/p", nullptr).Error(), FileOperationError::Other);
    EXPECT_EQ(FileOperationException("/p", std::make_exception_ptr(std::runtime_error("x"))).Error(),
              FileOperationError::Other);
    // a real failure from the standard file library
    try {
        (void)std::filesystem::file_size("/definitely/not/here");
        FAIL();
    } catch (...) {
        // filesystem_error derives from system_error, so its code is classified the same way,
        // while the reason still names the derived type. current_exception gives the failure only
        // inside the handler.
        FileOperationException e("/definitely/not/here", std::current_exception());
        EXPECT_EQ(e.Error(), FileOperationError::FileNotFound);
        EXPECT_STREQ(e.what(),
                     "File operation at /definitely/not/here failed. Error: FileNotFound. Reason: filesystem_error");
    }
}

TEST(FileOperationException, MessageNamesPathErrorAndReason) {
    FileOperationException e("/data/x.json", SystemError(ENOSPC));
    EXPECT_STREQ(e.what(), "File operation at /data/x.json failed. Error: NoDiskSpace. Reason: system_error");
    EXPECT_EQ(e.FilePath(), "/data/x.json");
    FileOperationException none("/a", nullptr);
    // Without an exception the reason is empty, but its label and the trailing space remain.
    EXPECT_STREQ(none.what(), "File operation at /a failed. Error: Other. Reason: ");
}
