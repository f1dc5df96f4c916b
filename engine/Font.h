#pragma once

#include <vector>

#include "engine/RecordAsset.h"
#include "engine/Ref.h"

namespace engine {

// A text font, by name (see RecordAsset). Its fallback list names the fonts that supply
// the glyphs it lacks, tried in order; code may replace it at run time (every label using
// the font sees the change).
class Font final : public RecordAsset {
public:
    std::vector<Ref<Font>>& FallbackFontTable() { return m_fallbackFontTable; }
    const std::vector<Ref<Font>>& FallbackFontTable() const { return m_fallbackFontTable; }

private:
    std::vector<Ref<Font>> m_fallbackFontTable;
};

}  // namespace engine
