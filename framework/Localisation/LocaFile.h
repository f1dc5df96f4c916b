#pragma once

#include <vector>

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "engine/Font.h"
#include "engine/Ref.h"
#include "engine/TextAsset.h"

// One language: its localisation document and the fonts that supply the glyphs the main
// font lacks for it. Stored under "LocFiles/".
class LocaFile : public engine::DataAsset {
public:
    engine::Ref<engine::TextAsset> m_File;
    std::vector<engine::Ref<engine::Font>> fallbackFontAssets;

    const std::vector<engine::Ref<engine::Font>>& FallbackFontAssets() const { return fallbackFontAssets; }

    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_File", m_File);
        _Visitor.Field("fallbackFontAssets", fallbackFontAssets);
    }
};
