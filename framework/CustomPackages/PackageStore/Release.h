#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/FieldVisitor.h"
#include "framework/CustomPackages/PackageStore/Asset.h"
#include "framework/CustomPackages/PackageStore/Author.h"

namespace CustomPackages {

class Release {
public:
    std::string url;
    std::string assets_url;
    std::string upload_url;
    std::string html_url;
    int32_t id{};
    std::string tag_name;
    std::string target_commitish;
    std::string name;
    bool draft{};
    std::optional<Author> author;
    bool prerelease{};
    std::chrono::sys_seconds created_at{};
    std::chrono::sys_seconds published_at{};
    std::vector<Asset> assets;
    std::string tarball_url;
    std::string zipball_url;
    std::string body;

    // The word of the engine's package-file extension, without its dot.
    static constexpr const char* c_PackageExtensionWord = "enginepackage";

    // The first asset, in list order, whose name contains the package extension word
    // (case-sensitive); null when none does. Points into `assets`.
    const Asset* GetPackageAsset() const;

    void Fields(engine::FieldVisitor& v) {
        v.Field("url", url);
        v.Field("assets_url", assets_url);
        v.Field("upload_url", upload_url);
        v.Field("html_url", html_url);
        v.Field("id", id);
        v.Field("tag_name", tag_name);
        v.Field("target_commitish", target_commitish);
        v.Field("name", name);
        v.Field("draft", draft);
        v.Field("author", author);
        v.Field("prerelease", prerelease);
        v.Field("created_at", created_at);
        v.Field("published_at", published_at);
        v.Field("assets", assets);
        v.Field("tarball_url", tarball_url);
        v.Field("zipball_url", zipball_url);
        v.Field("body", body);
    }
};

}  // namespace CustomPackages
