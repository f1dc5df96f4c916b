#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/Debug.h"

namespace outpost::console {

// Every engine log line, in full, appended to a file: each run opens it with a header line, and
// each line carries its type. Lines are flushed as they come, so a run that is killed keeps
// what it logged. Write may be called from any thread.
class LogFile : public engine::ILogSink {
public:
    // Nothing opened (and a message on stderr) when the file cannot be created.
    static std::shared_ptr<LogFile> Open(const std::string& _Path);
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void Write(engine::LogType _Type, std::string_view _Message) override;
    const std::string& Path() const { return m_Path; }

private:
    LogFile(std::FILE* _File, std::string _Path);

    std::mutex m_Mutex;
    std::FILE* m_File;
    std::string m_Path;
};

// Log lines that the console shows: errors always, warnings too when asked. Each goes to stderr
// as "error: ..." or "warning: ...".
class ConsoleProblems : public engine::ILogSink {
public:
    explicit ConsoleProblems(bool _Warnings) : m_Warnings(_Warnings) {}
    void Write(engine::LogType _Type, std::string_view _Message) override;

private:
    std::mutex m_Mutex;
    bool m_Warnings;
};

}  // namespace outpost::console
