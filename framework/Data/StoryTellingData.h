#pragma once

#include <string>
#include <vector>

#include "engine/DataAsset.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

// One storytelling dialog, a designer data asset; the asset's name is the dialog's save identity.
class StoryTellingData : public engine::DataAsset {
public:
    class LineData {
    public:
        std::string m_LocalKey;                  // not read by the game
        std::string m_SpriteKey;                 // resources path of the narrative panel picture, loaded asynchronously
        std::string unLocalizedText;             // the text shown for the line
        engine::Ref<engine::Sprite> m_StanceSprite;  // the speaker's stance picture

        void Fields(engine::FieldVisitor& v) {
            v.Field("m_LocalKey", m_LocalKey);
            v.Field("m_SpriteKey", m_SpriteKey);
            v.Field("unLocalizedText", unLocalizedText);
            v.Field("m_StanceSprite", m_StanceSprite);
        }
    };

    std::vector<LineData> m_DialogInfos;
    bool m_BagFullStoryTelling = false;  // the dialog told when the bag is full

    void Fields(engine::FieldVisitor& v) override {
        v.Field("m_DialogInfos", m_DialogInfos);
        v.Field("m_BagFullStoryTelling", m_BagFullStoryTelling);
    }
};
