#pragma once

#include <optional>

#include "framework/CustomPackages/PackageStore/Content.h"

namespace CustomPackages {

class UploadResponse {
public:
    std::optional<Content> content;

    template <class V>
    void Fields(V& v) {
        v.Field("content", content);
    }
};

}  // namespace CustomPackages
