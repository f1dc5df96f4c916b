/*
 * Wraps a list of releases in an object so that a visitor sees it under the key releases.
 */
#pragma once

#include <vector>

#include "engine/FieldVisitor.h"
#include "framework/CustomPackages/PackageStore/Release.h"

namespace CustomPackages {

class Releases {
public:
    std::vector<Release> releases;

    void Fields(engine::FieldVisitor& v) {
        v.Field("releases", releases);
    }
};

}  // namespace CustomPackages
