/*
 * Describes one stored item by name, path, hash, size and addresses, and passes them to a visitor
 * along with a nested set of links.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/FieldVisitor.h"
#include "framework/CustomPackages/PackageStore/Links.h"

namespace CustomPackages {

class Content {
public:
    std::string name;
    std::string path;
    std::string sha;
    int32_t size{};
    std::string url;
    std::string html_url;
    std::string git_url;
    std::string download_url;
    std::string type;
    // Optional, so check it before reading. The leading underscore is also part of the key used in
    // Fields.
    std::optional<Links> _links;

    void Fields(engine::FieldVisitor& v) {
        v.Field("name", name);
        v.Field("path", path);
        v.Field("sha", sha);
        v.Field("size", size);
        v.Field("url", url);
        v.Field("html_url", html_url);
        v.Field("git_url", git_url);
        v.Field("download_url", download_url);
        v.Field("type", type);
        v.Field("_links", _links);
    }
};

}  // namespace CustomPackages
