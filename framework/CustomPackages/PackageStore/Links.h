#pragma once

#include <string>

namespace CustomPackages {

class Links {
public:
    std::string self;
    std::string git;
    std::string html;

    template <class V>
    void Fields(V& v) {
        v.Field("self", self);
        v.Field("git", git);
        v.Field("html", html);
    }
};

}  // namespace CustomPackages
