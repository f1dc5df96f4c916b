#pragma once

#include <vector>

#include "framework/CustomPackages/PackageStore/Release.h"

namespace CustomPackages {

class Releases {
public:
    std::vector<Release> releases;

    template <class V>
    void Fields(V& v) {
        v.Field("releases", releases);
    }
};

}  // namespace CustomPackages
