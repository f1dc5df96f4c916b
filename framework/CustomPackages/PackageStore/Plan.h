/*
 * Holds a plan's name and its three numeric amounts, which start at zero, and passes them to a
 * visitor under their own names.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/FieldVisitor.h"

namespace CustomPackages {

class Plan {
public:
    std::string name;
    int32_t space{};
    int32_t collaborators{};
    int32_t private_repos{};

    void Fields(engine::FieldVisitor& v) {
        v.Field("name", name);
        v.Field("space", space);
        v.Field("collaborators", collaborators);
        v.Field("private_repos", private_repos);
    }
};

}  // namespace CustomPackages
