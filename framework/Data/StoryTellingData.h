#pragma once

#include <string>
#include <vector>

// One storytelling dialog, a designer data asset; the asset's name is the dialog's save identity.
class StoryTellingData {
public:
    class LineData {
    public:
        std::string m_LocalKey;         // not read by the game
        std::string m_SpriteKey;        // resources path of the narrative panel picture
        std::string unLocalizedText;    // the text shown for the line
        std::string m_StanceSprite;     // the speaker's stance picture, by resources path

        template <class V>
        void Fields(V& v) {
            v.Field("m_LocalKey", m_LocalKey);
            v.Field("m_SpriteKey", m_SpriteKey);
            v.Field("unLocalizedText", unLocalizedText);
            v.Field("m_StanceSprite", m_StanceSprite);
        }
    };

    std::vector<LineData> m_DialogInfos;
    bool m_BagFullStoryTelling = false;  // the dialog told when the bag is full

    template <class V>
    void Fields(V& v) {
        v.Field("m_DialogInfos", m_DialogInfos);
        v.Field("m_BagFullStoryTelling", m_BagFullStoryTelling);
    }
};
