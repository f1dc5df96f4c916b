#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/FieldVisitor.h"
#include "engine/RecordAsset.h"

namespace engine {

class Asset;

// Loads assets from content/Resources by path, without extension, '/'-separated and
// case-sensitive ("Levels/Level1" is Resources/Levels/Level1.json):
//  - a JSON file with "type" is a data asset of that registered type;
//  - any other JSON file is a template (its root object node);
//  - another file (".xml", ".txt", ...) is a TextAsset;
//  - sprites, audio clips, materials and fonts are records known by name (RecordAsset).
// Loaded assets are cached: the same path gives the same asset until UnloadAll.
class Resources {
public:
    // The asset, or null when there is none of type T at that path. A missing file is
    // not an error (callers decide); a broken one is logged.
    template <class T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(LoadAsset(path, RecordMaker<T>()));
    }
    // Every asset of type T under the folder (and its sub-folders), ordered by path.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (Asset* asset : LoadAllAssets(folder))
            if (auto* t = dynamic_cast<T*>(asset)) out.push_back(t);
        return out;
    }
    // Completes at the end of the frame (at once without a running engine).
    template <class T>
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
        return LoadAssetAsync(path, RecordMaker<T>());
    }

    // Untyped forms. `makeRecord` makes the record when nothing else is found at the path.
    static Asset* LoadAsset(std::string_view path, Asset* (*makeRecord)() = nullptr);
    static std::vector<Asset*> LoadAllAssets(std::string_view folder);
    static std::shared_ptr<ResourceRequest> LoadAssetAsync(std::string_view path, Asset* (*makeRecord)() = nullptr);

    // Releases assets nothing refers to. Assets here are small and shared, so this only
    // counts the requests (see UnloadUnusedAssetsCalls) and completes at once.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    static int32_t UnloadUnusedAssetsCalls();
    // Forgets every cached asset (OnDisable of data assets runs; Refs to them read null).
    static void UnloadAll();
    static size_t CachedCount();

private:
    template <class T>
    static Asset* (*RecordMaker())() {
        if constexpr (requires { T::c_IsRecord; } && std::is_default_constructible_v<T>) {
            return &detail::MakeRecord<T>;
        } else {
            return nullptr;
        }
    }
};

}  // namespace engine
