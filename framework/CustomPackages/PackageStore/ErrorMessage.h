#pragma once

#include <string>

namespace CustomPackages {

// The hosting service's error body.
class ErrorMessage {
public:
    std::string message;
    std::string documentation_url;

    template <class V>
    void Fields(V& v) {
        v.Field("message", message);
        v.Field("documentation_url", documentation_url);
    }
};

}  // namespace CustomPackages
