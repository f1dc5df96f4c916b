/*
 * Writes a file record as one line of labelled values for reading by people. Nothing is escaped,
 * so the content appears in full.
 */
#include "framework/CustomPackages/PackageStore/GitHubFile.h"

namespace CustomPackages {

std::string GitHubFile::ToString() const {
    return "name : " + name + ", path : " + path + ", sha : " + sha + ", size : " + std::to_string(size) +
           ", url : " + url + ", html_url : " + html_url + ", git_url : " + git_url +
           ", download_url : " + download_url + ", type : " + type + ", content : " + content +
           ", encoding : " + encoding;
}

}  // namespace CustomPackages
