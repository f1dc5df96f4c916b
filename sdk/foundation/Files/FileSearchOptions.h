/*
 * Plain values for directory searches: the filter that selects files, and a result entry compared
 * by path and length.
 */
#pragma once

#include <cstdint>
#include <string>

namespace Nuvio::Sdk::Foundation {

struct FileSearchOptions {
    // File-name pattern with "*" and "?" wildcards.
    std::string Pattern = "*";
    bool IncludeSubdirectories = false;
};

struct FileInfo {
    std::string FullName;
    int64_t Length = 0;

    bool operator==(const FileInfo&) const = default;
};

}  // namespace Nuvio::Sdk::Foundation
