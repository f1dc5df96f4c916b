/*
 * Carries the two texts of an error reply and passes them to a visitor under their own names.
 */
#pragma once

#include <string>

#include "engine/FieldVisitor.h"

namespace CustomPackages {

// The hosting service's error body.
class ErrorMessage {
public:
    std::string message;
    std::string documentation_url;

    void Fields(engine::FieldVisitor& v) {
        v.Field("message", message);
        v.Field("documentation_url", documentation_url);
    }
};

}  // namespace CustomPackages
