/*
 * Describes one file of a release and exposes its fields to a visitor, including the nested
 * account that uploaded it.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/FieldJson.h"
#include "engine/FieldVisitor.h"
#include "framework/CustomPackages/PackageStore/Uploader.h"

namespace CustomPackages {

// A file attached to a release.
class Asset {
public:
    std::string url;
    int32_t id{};
    std::string name;
    // Kept as raw Json, so this type does not fix what kind of value it holds.
    engine::Json label;
    // Empty when the record has no uploader, so test it before use.
    std::optional<Uploader> uploader;
    std::string content_type;
    std::string state;
    int32_t size{};
    int32_t download_count{};
    // Both times have whole-second resolution and start at the Unix epoch until filled.
    std::chrono::sys_seconds created_at{};
    std::chrono::sys_seconds updated_at{};
    std::string browser_download_url;

    void Fields(engine::FieldVisitor& v) {
        v.Field("url", url);
        v.Field("id", id);
        v.Field("name", name);
        v.Field("label", label);
        v.Field("uploader", uploader);
        v.Field("content_type", content_type);
        v.Field("state", state);
        v.Field("size", size);
        v.Field("download_count", download_count);
        v.Field("created_at", created_at);
        v.Field("updated_at", updated_at);
        v.Field("browser_download_url", browser_download_url);
    }
};

}  // namespace CustomPackages
