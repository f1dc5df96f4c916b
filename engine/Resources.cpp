/*
 * Finds assets by path, builds them from content files or as named records, and owns them in one
 * process-wide cache. LoadAsset is the centre: the folder and async forms go through it, and what
 * it builds is stored by Insert. Callers get raw pointers, which stay valid until UnloadAll
 * destroys the assets. Content errors are logged and mostly end in a null result, and failures are
 * not cached, so a later call tries again.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/Content.h"
#include "engine/ContentLog.h"
#include "engine/DataAsset.h"
#include "engine/DataAssetRegistry.h"
#include "engine/Debug.h"
#include "engine/DocumentBuilder.h"
#include "engine/FieldJson.h"
#include "engine/Template.h"
#include "engine/TextAsset.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Cache {
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets;
    int32_t unloadUnusedCalls = 0;
};

Cache& TheCache() {
    static Cache* cache = new Cache();  // assets outlive static destruction
    return *cache;
}

// Fields of a data asset; it has no scene to refer to.
class AssetFieldReader final : public FieldReader {
public:
    explicit AssetFieldReader(std::string source) : m_source(std::move(source)) { SetReportUnknown(true); }

protected:
    // A null path means the problem concerns no single field, and that part of the message is left
    // out.
    void Problem(const FieldPath* path, const std::string& message) override {
        ContentLog::Error("Content error in " + m_source + (path ? ": field \"" + path->ToString() + "\"" : "") + ": " +
                          message);
    }
    // Logs the reference and leaves the target field untouched.
    void ReadObjectRef(const FieldType&, void*, const Json&, const FieldPath& path) override {
        Problem(&path, "a data asset cannot refer to scene objects");
    }

private:
    std::string m_source;
};

// Adds the maker's address to the path, so two record types can each have a record under the same
// name.
std::string RecordKey(std::string_view path, Asset* (*makeRecord)()) {
    return std::string(path) + '\n' + std::to_string(reinterpret_cast<uintptr_t>(makeRecord));
}

// Takes ownership and returns the pointer that callers use. An asset already stored under the key
// would be destroyed, so look the key up first.
Asset* Insert(std::string key, std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    TheCache().assets[std::move(key)] = std::move(asset);
    return raw;
}

Asset* LoadDataAsset(const std::string& path, const std::string& source, const Json& doc) {
    // The key must exist, as indexing a const document cannot add it; LoadAsset checks for it
    // before calling.
    const Json& type = doc["type"];
    if (!type.is_string()) {
        ContentLog::Error("Content error in " + source + ": \"type\" should be a data asset type name, got " +
                          DescribeJson(type));
        return nullptr;
    }
    std::unique_ptr<DataAsset> asset = DataAssetRegistry::Create(type.get_ref<const std::string&>());
    if (!asset) {
        ContentLog::Error("Content error in " + source + ": unknown data asset type \"" + type.get<std::string>() + "\"");
        return nullptr;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "type" && it.key() != "fields")
            ContentLog::Error("Content error in " + source + ": unknown key \"" + it.key() + "\"");
    DataAsset* raw = asset.get();
    raw->SetPath(path);
    Insert(path, std::move(asset));  // cached first: assets may refer to each other
    auto fields = doc.find("fields");
    if (fields != doc.end()) {
        // A bad "fields" value is logged, but the asset stays cached with its default values, is
        // still enabled and is returned.
        if (!fields->is_object()) {
            ContentLog::Error("Content error in " + source + ": \"fields\" should be an object, got " +
                              DescribeJson(*fields));
        } else {
            AssetFieldReader reader(source);
            reader.ReadObject(
                raw, [](void* p, FieldVisitor& v) { static_cast<DataAsset*>(p)->Fields(v); }, *fields, nullptr);
        }
    }
    // A std::exception from OnEnable is logged and does not undo the load.
    try {
        raw->OnEnable();
    } catch (const std::exception& e) {
        Debug::LogError("Exception in OnEnable of asset '" + path + "': " + e.what());
    }
    return raw;
}

// Another file with the path's name (not JSON): a text asset.
Asset* LoadTextAsset(const std::string& path) {
    fs::path full = fs::path(Content::ResourcesFolder()) / path;
    std::error_code ec;
    fs::path folder = full.parent_path();
    if (!fs::is_directory(folder, ec)) return nullptr;
    // The whole last name is compared with each file's stem, so a path ending in "intro.v2"
    // matches "intro.v2.txt".
    std::string stem = full.filename().string();
    std::vector<std::string> matches;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const fs::path& p = entry.path();
        if (p.stem().string() == stem && p.extension() != ".json") matches.push_back(p.filename().string());
    }
    if (matches.empty()) return nullptr;
    // Directory order is unspecified; sorting makes the choice repeatable, so "a.txt" wins over
    // "a.xml".
    std::sort(matches.begin(), matches.end());
    std::string rel = "Resources/" + fs::path(path).parent_path().string();
    // A top-level path has an empty parent, so rel already ends in a slash; "Levels/intro" gives
    // "Resources/Levels" and needs one.
    if (rel.back() != '/') rel += '/';
    auto text = Content::ReadText(rel + matches.front());
    if (!text) {
        ContentLog::Error("Content file could not be read: " + rel + matches.front());
        return nullptr;
    }
    auto asset = std::make_unique<TextAsset>(std::move(*text));
    asset->SetPath(path);
    return Insert(path, std::move(asset));
}

}  // namespace

// Searches in a fixed order: cached file asset, cached record, JSON file, other file, then a new
// record. A JSON file that exists but cannot be used ends the search with null, without falling
// back to a text file or record.
Asset* Resources::LoadAsset(std::string_view path, Asset* (*makeRecord)()) {
    if (!Content::IsSafeRelativePath(path)) {
        ContentLog::Error("Resource path \"" + std::string(path) + "\" is not allowed (a relative path of names is needed)");
        return nullptr;
    }
    Cache& cache = TheCache();
    if (auto it = cache.assets.find(path); it != cache.assets.end()) return it->second.get();
    if (makeRecord) {
        // A cached record is returned without looking at the disk again.
        if (auto it = cache.assets.find(RecordKey(path, makeRecord)); it != cache.assets.end()) return it->second.get();
    }
    std::string key(path);
    std::string source = "Resources/" + key + ".json";
    if (Content::Exists(source)) {
        std::optional<Json> doc = DocumentBuilder::ReadDocument(source, true);
        if (!doc) return nullptr;
        if (!doc->is_object()) {
            ContentLog::Error("Content error in " + source + ": expected an object, got " + DescribeJson(*doc));
            return nullptr;
        }
        if (doc->contains("type")) return LoadDataAsset(key, source, *doc);
        auto root = std::make_shared<const Json>(std::move(*doc));
        return Insert(key, std::make_unique<Template>(key, std::move(root)));
    }
    if (Asset* text = LoadTextAsset(key)) return text;
    if (makeRecord) {
        std::unique_ptr<Asset> record(makeRecord());
        record->SetPath(key);
        return Insert(RecordKey(path, makeRecord), std::move(record));
    }
    return nullptr;
}

// Passes no record maker, so only assets backed by files, or already cached under their plain
// path, are returned.
std::vector<Asset*> Resources::LoadAllAssets(std::string_view folder) {
    std::vector<Asset*> out;
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (!prefix.empty() && !Content::IsSafeRelativePath(prefix)) {
        ContentLog::Error("Resource folder \"" + prefix + "\" is not allowed (a relative path of names is needed)");
        return out;
    }
    fs::path root = Content::ResourcesFolder();
    fs::path start = prefix.empty() ? root : root / prefix;
    std::error_code ec;
    if (!fs::is_directory(start, ec)) return out;
    // The set also merges files that differ only in extension: "a.json" and "a.txt" both become
    // "a", which is loaded once.
    std::set<std::string> paths;  // ordered by path
    for (auto it = fs::recursive_directory_iterator(start, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // Relative to the Resources root, not to the start folder, because LoadAsset expects full
        // resource paths.
        fs::path rel = it->path().lexically_relative(root);
        std::string name = rel.filename().string();
        if (name.empty() || name.front() == '.') continue;
        paths.insert((rel.parent_path() / rel.stem()).generic_string());
    }
    for (const auto& path : paths)
        if (Asset* asset = LoadAsset(path)) out.push_back(asset);
    return out;
}

std::shared_ptr<ResourceRequest> Resources::LoadAssetAsync(std::string_view path, Asset* (*makeRecord)()) {
    auto request = std::make_shared<ResourceRequest>();
    request->SetProgress(0.0f);
    // The callback may run after the caller's string_view has expired, so it captures its own
    // copy.
    std::string key(path);
    AsyncOperation::DriveEachFrame([request, key, makeRecord] {
        // The asset is set before completion, so whoever sees the request complete can read it.
        request->SetAsset(LoadAsset(key, makeRecord));
        request->Complete();
        return true;
    });
    return request;
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    ++TheCache().unloadUnusedCalls;
    auto op = std::make_shared<AsyncOperation>();
    op->Complete();
    return op;
}

int32_t Resources::UnloadUnusedAssetsCalls() { return TheCache().unloadUnusedCalls; }

void Resources::UnloadAll() {
    Cache& cache = TheCache();
    // The map is moved out first, so an OnDisable that loads an asset changes the live cache and
    // not the map being walked.
    auto assets = std::move(cache.assets);
    cache.assets.clear();
    for (auto& [path, asset] : assets) {
        if (auto* data = dynamic_cast<DataAsset*>(asset.get())) {
            try {
                data->OnDisable();
            } catch (const std::exception& e) {
                Debug::LogError("Exception in OnDisable of asset '" + path + "': " + e.what());
            }
        }
    }
    // Assets are destroyed only after every OnDisable has run, so one data asset can still use
    // another in its own OnDisable.
    assets.clear();
    cache.unloadUnusedCalls = 0;
}

size_t Resources::CachedCount() { return TheCache().assets.size(); }

}  // namespace engine
