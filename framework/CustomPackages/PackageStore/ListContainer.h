#pragma once

#include <string>
#include <vector>

#include "engine/FieldVisitor.h"

namespace CustomPackages {

// A serialisable list of texts.
class ListContainer {
public:
    std::vector<std::string> dataList;

    // "[a, b]"; "[]" when the list is empty.
    std::string ToString() const;

    void Fields(engine::FieldVisitor& v) {
        v.Field("dataList", dataList);
    }
};

}  // namespace CustomPackages
