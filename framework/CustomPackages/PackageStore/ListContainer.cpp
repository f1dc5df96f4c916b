/*
 * Joins the list's texts into one bracketed line.
 */
#include "framework/CustomPackages/PackageStore/ListContainer.h"

namespace CustomPackages {

std::string ListContainer::ToString() const {
    if (dataList.empty()) return "[]";
    std::string text = "[";
    for (const auto& item : dataList) text += item + ", ";
    // Drops the last ", ", which the early return guarantees exists.
    text.resize(text.size() - 2);
    return text + "]";
}

}  // namespace CustomPackages
