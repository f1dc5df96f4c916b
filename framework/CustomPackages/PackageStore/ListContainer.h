#pragma once

#include <string>
#include <vector>

namespace CustomPackages {

// A serialisable list of texts.
class ListContainer {
public:
    std::vector<std::string> dataList;

    // "[a, b]"; "[]" when the list is empty.
    std::string ToString() const;

    template <class V>
    void Fields(V& v) {
        v.Field("dataList", dataList);
    }
};

}  // namespace CustomPackages
