#pragma once

#include <string>

#include "engine/Asset.h"

namespace engine {

// A text file under content/Resources that is not JSON content (".xml", ".txt", ...),
// loaded whole.
class TextAsset final : public Asset {
public:
    TextAsset() = default;
    explicit TextAsset(std::string text) : m_text(std::move(text)) {}
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

}  // namespace engine
