/*
 * Builds a scratch directory named from the process id and a per-process counter, so that parallel
 * test processes and several instances within one process do not share a path.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace outpost::test {

// A fresh directory under the test build's tmp folder (OUTPOST_TEST_TMP), removed when dropped.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        const char* base = std::getenv("OUTPOST_TEST_TMP");
        std::filesystem::path root = base ? base : std::filesystem::temp_directory_path().string();
        m_path = (root / ("t" + std::to_string(::getpid()) + "-" + std::to_string(++counter))).string();
        // Clears what an earlier process with the same id may have left, so the directory starts
        // empty.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

private:
    std::string m_path;
};

}  // namespace outpost::test
