/*
 * Holds the optional content record of an upload reply, and exposes it to a visitor.
 */
#pragma once

#include <optional>

#include "engine/FieldVisitor.h"
#include "framework/CustomPackages/PackageStore/Content.h"

namespace CustomPackages {

class UploadResponse {
public:
    std::optional<Content> content;

    void Fields(engine::FieldVisitor& v) {
        v.Field("content", content);
    }
};

}  // namespace CustomPackages
