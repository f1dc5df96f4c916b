#pragma once

#include <cstdint>
#include <string>

#include "engine/FieldVisitor.h"

namespace CustomPackages {

// A named screen resolution, as a plain record.
struct ScreenSize {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;

    void Fields(engine::FieldVisitor& _Visitor) {
        _Visitor.Field("name", name);
        _Visitor.Field("width", width);
        _Visitor.Field("height", height);
    }
};

}  // namespace CustomPackages
