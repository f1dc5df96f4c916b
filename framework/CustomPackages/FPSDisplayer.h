#pragma once

#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/FieldVisitor.h"
#include "engine/Rect.h"

// A frame-time overlay: smooths the frame time and draws "20.0 ms (50 fps)" near the
// middle of the screen's edge.
class FPSDisplayer : public engine::Behaviour {
public:
    enum class TextAnchor {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    struct TextStyle {
        TextAnchor alignment = TextAnchor::UpperLeft;
        int32_t fontSize = 0;
        engine::Color textColor{1, 1, 1, 1};
    };

    // One drawn label, in screen pixels.
    struct Label {
        engine::Rect rect;
        std::string text;
        TextStyle style;
    };

    float m_DeltaTime = 0;  // smoothed frame time, seconds
    TextStyle m_Style;      // made at creation
    TextAnchor textAnchor = TextAnchor::LowerRight;  // designer-set
    engine::Color color{1, 1, 1, 1};                 // designer-set

    void Awake() override;
    void Update() override;

    // Draws the overlay for a screen of the given size; the label is kept in LastLabel().
    void OnGUI(int32_t screenWidth, int32_t screenHeight);
    const Label& LastLabel() const { return m_LastLabel; }

    // "{ms:0.0} ms ({fps:0.} fps)", both rounded half away from zero.
    static std::string FormatText(float deltaTime);

    void Fields(engine::FieldVisitor& v) override {
        v.Field("textAnchor", textAnchor);
        v.Field("color", color);
    }

private:
    Label m_LastLabel;
};

OUTPOST_ENUM_NAMES(FPSDisplayer::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                   LowerLeft, LowerCenter, LowerRight)
