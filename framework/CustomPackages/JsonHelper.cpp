/*
 * Moves whole files between disk and strings for the JSON templates in the header, and reports
 * failures to the log instead of throwing them.
 */
#include "framework/CustomPackages/JsonHelper.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Debug.h"

namespace CustomPackages {

bool JsonHelper::ReadFile(const std::string& path, std::string& text) {
    std::error_code ec;
    // The error-code overload doesn't throw; a missing path or a directory returns false without a
    // log, leaving text untouched.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    // Binary mode keeps line endings as stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Debug::LogError("[JsonHelper] Can't read the file " + path);
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

void JsonHelper::WriteFile(const std::string& path, const std::string& text, bool append) {
    std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (out) out << text;
    // Tested again after the write, so a failed open and a write error seen by then share this one
    // log.
    if (!out) engine::Debug::LogError("[JsonHelper] Can't write the file " + path);
}

void JsonHelper::LogParseError(std::string_view source, std::string_view reason) {
    engine::Debug::LogError("[JsonHelper] Malformed JSON in " + std::string(source) + ": " + std::string(reason));
}

}  // namespace CustomPackages
