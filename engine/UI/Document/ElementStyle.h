#pragma once

#include <string_view>

#include "engine/Color.h"
#include "engine/EnumNames.h"

namespace engine::UI::Doc {

enum class DisplayStyle { Flex, None };   // None: removed from the layout, not drawn
enum class Visibility { Visible, Hidden };  // Hidden: keeps its place, not drawn or picked
enum class FlexDirection { Column, ColumnReverse, Row, RowReverse };
enum class Justify { FlexStart, Center, FlexEnd, SpaceBetween };
enum class Align { Auto, FlexStart, Center, FlexEnd, Stretch };
enum class PositionType { Relative, Absolute };
// Ignore: the element lets pointers through (its children may still take them).
enum class PickingMode { Position, Ignore };

enum class LengthUnit { Auto, Pixel, Percent };

OUTPOST_ENUM_NAMES(DisplayStyle, Flex, None)
OUTPOST_ENUM_NAMES(Visibility, Visible, Hidden)
OUTPOST_ENUM_NAMES(FlexDirection, Column, ColumnReverse, Row, RowReverse)
OUTPOST_ENUM_NAMES(Justify, FlexStart, Center, FlexEnd, SpaceBetween)
OUTPOST_ENUM_NAMES(Align, Auto, FlexStart, Center, FlexEnd, Stretch)
OUTPOST_ENUM_NAMES(PositionType, Relative, Absolute)
OUTPOST_ENUM_NAMES(PickingMode, Position, Ignore)

// A size or an offset: automatic, panel units, or a percentage of the parent.
struct Length {
    float value = 0.0f;
    LengthUnit unit = LengthUnit::Auto;

    static constexpr Length Auto() { return {0.0f, LengthUnit::Auto}; }
    static constexpr Length Pixels(float v) { return {v, LengthUnit::Pixel}; }
    static constexpr Length Percent(float v) { return {v, LengthUnit::Percent}; }
    bool IsAuto() const { return unit == LengthUnit::Auto; }
    // Against a reference length (the parent's); `fallback` when automatic.
    float Resolve(float reference, float fallback) const {
        switch (unit) {
            case LengthUnit::Pixel: return value;
            case LengthUnit::Percent: return reference * value / 100.0f;
            case LengthUnit::Auto: break;
        }
        return fallback;
    }
    bool operator==(const Length&) const = default;
    // "auto", a number of panel units ("40" or "40px") or a percentage ("50%"); false for
    // anything else.
    static bool Parse(std::string_view text, Length& out);
};

// The inline style of an element: a small flexbox model, enough to place elements for
// hit-testing, plus the values the pages set (colours, opacity, padding).
struct ElementStyle {
    DisplayStyle display = DisplayStyle::Flex;
    Visibility visibility = Visibility::Visible;
    float opacity = 1.0f;
    PositionType position = PositionType::Relative;
    Length left, top, right, bottom;
    Length width, height;
    float paddingLeft = 0.0f, paddingTop = 0.0f, paddingRight = 0.0f, paddingBottom = 0.0f;
    float marginLeft = 0.0f, marginTop = 0.0f, marginRight = 0.0f, marginBottom = 0.0f;
    FlexDirection flexDirection = FlexDirection::Column;
    float flexGrow = 0.0f;
    Justify justifyContent = Justify::FlexStart;
    Align alignItems = Align::Stretch;
    Align alignSelf = Align::Auto;
    engine::Color backgroundColor = engine::Color::Clear();
    engine::Color color = engine::Color::Black();
    float fontSize = 14.0f;
};

}  // namespace engine::UI::Doc
