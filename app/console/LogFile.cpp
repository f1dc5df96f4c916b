/*
 * Two log sinks: one appends every message to a file, the other passes errors, and warnings if
 * enabled, to stderr. Open() hands out a LogFile only once its file is open, so the writing code
 * and the destructor need no null check.
 */
#include "app/console/LogFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace outpost::console {

std::shared_ptr<LogFile> LogFile::Open(const std::string& _Path) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(_Path).parent_path();
    // A failure here is not reported by itself; the fopen below then fails and prints the reason.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Append mode keeps earlier runs, which the header line sets apart.
    std::FILE* file = std::fopen(_Path.c_str(), "a");
    if (!file) {
        std::fprintf(stderr, "outpost: cannot write the log file %s: %s\n", _Path.c_str(), std::strerror(errno));
        return nullptr;
    }
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "";
    std::tm utc{};
    if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S UTC", &utc);
    std::fprintf(file, "==== outpost run, %s ====\n", stamp);
    std::fflush(file);
    return std::shared_ptr<LogFile>(new LogFile(file, _Path));
}

LogFile::LogFile(std::FILE* _File, std::string _Path) : m_File(_File), m_Path(std::move(_Path)) {}

LogFile::~LogFile() { std::fclose(m_File); }

void LogFile::Write(engine::LogType _Type, std::string_view _Message) {
    const char* tag = _Type == engine::LogType::Error ? "E " : _Type == engine::LogType::Warning ? "W " : "  ";
    std::lock_guard lock(m_Mutex);
    std::fputs(tag, m_File);
    // A string_view need not end in a null, so the length is passed explicitly.
    std::fwrite(_Message.data(), 1, _Message.size(), m_File);
    std::fputc('\n', m_File);
    // Flushing each line keeps it in the file if the process dies right after.
    std::fflush(m_File);
}

void ConsoleProblems::Write(engine::LogType _Type, std::string_view _Message) {
    if (_Type == engine::LogType::Log || (_Type == engine::LogType::Warning && !m_Warnings)) return;
    std::lock_guard lock(m_Mutex);
    std::fprintf(stderr, "%s: %.*s\n", _Type == engine::LogType::Error ? "error" : "warning",
                 static_cast<int>(_Message.size()), _Message.data());
}

}  // namespace outpost::console
