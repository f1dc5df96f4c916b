/*
 * Groups three link texts and passes them to a visitor under the keys self, git and html.
 */
#pragma once

#include <string>

#include "engine/FieldVisitor.h"

namespace CustomPackages {

class Links {
public:
    std::string self;
    std::string git;
    std::string html;

    void Fields(engine::FieldVisitor& v) {
        v.Field("self", self);
        v.Field("git", git);
        v.Field("html", html);
    }
};

}  // namespace CustomPackages
