/*
 * Turns a styled element tree into rectangles, each written to its element's m_layout relative to
 * the parent's top-left corner. Sizes flow two ways: Intrinsic measures from the leaves up, while
 * LayoutChildren hands out room from the root down. A parent's rectangle must therefore be set
 * before its children are placed, which Run does for the root. Children in the flow are measured,
 * grown and positioned first, then absolute ones, and last each displayed child lays out its own
 * children.
 */
#include "engine/UI/Document/LayoutEngine.h"

#include <algorithm>
#include <vector>

#include "engine/UI/Document/VisualElement.h"

namespace engine::UI::Doc {
namespace {

bool Horizontal(FlexDirection d) { return d == FlexDirection::Row || d == FlexDirection::RowReverse; }
bool Reversed(FlexDirection d) { return d == FlexDirection::RowReverse || d == FlexDirection::ColumnReverse; }
bool InFlow(const VisualElement& e) {
    return e.Style().display != DisplayStyle::None && e.Style().position == PositionType::Relative;
}

}  // namespace

// Returns the larger of the element's content and its children in the flow, plus padding. The
// element's own width and height are left to the caller. A row with padding 10 on both sides and
// children 40 and 60 wide needs 120.
Vector2 LayoutEngine::Intrinsic(const VisualElement& e) {
    const ElementStyle& s = e.m_style;
    if (s.display == DisplayStyle::None) return Vector2::Zero();
    Vector2 content = e.MeasureContent();
    const bool row = Horizontal(s.flexDirection);
    Vector2 children;
    for (const auto& child : e.Children()) {
        if (!InFlow(*child)) continue;
        const ElementStyle& cs = child->m_style;
        Vector2 size = Intrinsic(*child);
        // A percentage counts as zero here, since the parent's size is not known while measuring
        // upwards.
        if (!cs.width.IsAuto()) size.x = cs.width.Resolve(0.0f, size.x);
        if (!cs.height.IsAuto()) size.y = cs.height.Resolve(0.0f, size.y);
        size.x += cs.marginLeft + cs.marginRight;
        size.y += cs.marginTop + cs.marginBottom;
        if (row) {
            children.x += size.x;
            children.y = std::max(children.y, size.y);
        } else {
            children.x = std::max(children.x, size.x);
            children.y += size.y;
        }
    }
    return Vector2(std::max(content.x, children.x) + s.paddingLeft + s.paddingRight,
                   std::max(content.y, children.y) + s.paddingTop + s.paddingBottom);
}

void LayoutEngine::Run(VisualElement& root, float width, float height) {
    root.m_layout = engine::Rect(0.0f, 0.0f, width, height);
    LayoutChildren(root);
}

void LayoutEngine::LayoutChildren(VisualElement& parent) {
    const ElementStyle& ps = parent.m_style;
    const float boxW = parent.m_layout.width;
    const float boxH = parent.m_layout.height;
    const float x0 = ps.paddingLeft;
    const float y0 = ps.paddingTop;
    const float cw = std::max(0.0f, boxW - ps.paddingLeft - ps.paddingRight);
    const float ch = std::max(0.0f, boxH - ps.paddingTop - ps.paddingBottom);
    const bool row = Horizontal(ps.flexDirection);
    const bool reverse = Reversed(ps.flexDirection);
    const float mainAvail = row ? cw : ch;
    const float crossAvail = row ? ch : cw;

    struct Item {
        VisualElement* e;
        float main;
        float cross;
        float lead;   // margin before it along the flow
        float trail;  // margin after it
        float crossStart;
        float crossEnd;
    };
    std::vector<Item> items;
    float used = 0.0f;
    float grow = 0.0f;
    for (const auto& child : parent.Children()) {
        VisualElement& c = *child;
        const ElementStyle& s = c.m_style;
        if (s.display == DisplayStyle::None) {
            // An empty rectangle replaces the one from an earlier layout.
            c.m_layout = engine::Rect();
            continue;
        }
        // Absolute children take no room from their siblings; the later loop places them.
        if (s.position == PositionType::Absolute) continue;
        Vector2 intrinsic = Intrinsic(c);
        Item it{&c, 0, 0, 0, 0, 0, 0};
        const Length& mainLength = row ? s.width : s.height;
        const Length& crossLength = row ? s.height : s.width;
        // Percentages refer to the parent's room inside its padding, and an automatic length takes
        // the measured size.
        it.main = mainLength.Resolve(mainAvail, row ? intrinsic.x : intrinsic.y);
        if (row) {
            // The lead margin is the one on the side the flow starts from, so a reversed row swaps
            // left and right.
            it.lead = reverse ? s.marginRight : s.marginLeft;
            it.trail = reverse ? s.marginLeft : s.marginRight;
            it.crossStart = s.marginTop;
            it.crossEnd = s.marginBottom;
        } else {
            it.lead = reverse ? s.marginBottom : s.marginTop;
            it.trail = reverse ? s.marginTop : s.marginBottom;
            it.crossStart = s.marginLeft;
            it.crossEnd = s.marginRight;
        }
        Align align = s.alignSelf != Align::Auto ? s.alignSelf : ps.alignItems;
        float crossRoom = std::max(0.0f, crossAvail - it.crossStart - it.crossEnd);
        if (!crossLength.IsAuto()) {
            it.cross = crossLength.Resolve(crossAvail, 0.0f);
        } else if (align == Align::Stretch || align == Align::Auto) {
            // A stretched child fills the cross room less its margins; an explicit cross size wins
            // over stretching.
            it.cross = crossRoom;
        } else {
            it.cross = row ? intrinsic.y : intrinsic.x;
        }
        used += it.main + it.lead + it.trail;
        grow += std::max(0.0f, s.flexGrow);
        items.push_back(it);
    }

    // Negative when the children overflow. Nothing shrinks then: they keep their sizes and run
    // past the end.
    float free = mainAvail - used;
    if (free > 0.0f && grow > 0.0f) {
        // Shares follow the grow weights: 100 free units with weights 1 and 3 add 25 and 75.
        // Growth uses up the free room, so justification has nothing left to spread.
        for (Item& it : items) it.main += free * std::max(0.0f, it.e->m_style.flexGrow) / grow;
        free = 0.0f;
    }
    float cursor = 0.0f;
    float gap = 0.0f;
    if (free > 0.0f) {
        switch (ps.justifyContent) {
            case Justify::FlexStart: break;
            case Justify::Center: cursor = free * 0.5f; break;
            case Justify::FlexEnd: cursor = free; break;
            case Justify::SpaceBetween:
                // Three children with 100 free units get gaps of 50. A single child stays at the
                // start, which also avoids dividing by zero.
                if (items.size() > 1) gap = free / static_cast<float>(items.size() - 1);
                break;
        }
    }
    for (Item& it : items) {
        const ElementStyle& s = it.e->m_style;
        float along = cursor + it.lead;
        // Mirrors the position from the far end: with 200 available, a child 50 long at 10 lands
        // at 140.
        if (reverse) along = mainAvail - along - it.main;
        cursor += it.lead + it.main + it.trail + gap;
        Align align = s.alignSelf != Align::Auto ? s.alignSelf : ps.alignItems;
        // Negative when the child is larger than its room; centring then lets it stick out equally
        // on both sides.
        float room = crossAvail - it.crossStart - it.crossEnd - it.cross;
        float across = it.crossStart;
        if (align == Align::Center) across += room * 0.5f;
        if (align == Align::FlexEnd) across += room;
        if (row) {
            it.e->m_layout = engine::Rect(x0 + along, y0 + across, it.main, it.cross);
        } else {
            it.e->m_layout = engine::Rect(x0 + across, y0 + along, it.cross, it.main);
        }
    }

    // Absolutely positioned children: offsets from the parent's edges.
    for (const auto& child : parent.Children()) {
        VisualElement& c = *child;
        const ElementStyle& s = c.m_style;
        if (s.display == DisplayStyle::None || s.position != PositionType::Absolute) continue;
        Vector2 intrinsic = Intrinsic(c);
        // Absolute children measure against the parent's whole box, padding included. Minus one
        // marks an automatic width: with both left and right set the child spans between them, so
        // a box of 200 with offsets 10 and 20 gives 170 before margins. Otherwise the measured
        // width is used.
        float w = s.width.Resolve(boxW, -1.0f);
        if (w < 0.0f) {
            w = (!s.left.IsAuto() && !s.right.IsAuto()) ? boxW - s.left.Resolve(boxW, 0) - s.right.Resolve(boxW, 0) -
                                                              s.marginLeft - s.marginRight
                                                        : intrinsic.x;
        }
        float h = s.height.Resolve(boxH, -1.0f);
        if (h < 0.0f) {
            h = (!s.top.IsAuto() && !s.bottom.IsAuto()) ? boxH - s.top.Resolve(boxH, 0) - s.bottom.Resolve(boxH, 0) -
                                                              s.marginTop - s.marginBottom
                                                        : intrinsic.y;
        }
        w = std::max(0.0f, w);
        h = std::max(0.0f, h);
        // With neither offset set, the child sits at the padding corner. Left wins over right when
        // both are set, and top over bottom below.
        float x = x0 + s.marginLeft;
        if (!s.left.IsAuto()) {
            x = s.left.Resolve(boxW, 0.0f) + s.marginLeft;
        } else if (!s.right.IsAuto()) {
            x = boxW - s.right.Resolve(boxW, 0.0f) - s.marginRight - w;
        }
        float y = y0 + s.marginTop;
        if (!s.top.IsAuto()) {
            y = s.top.Resolve(boxH, 0.0f) + s.marginTop;
        } else if (!s.bottom.IsAuto()) {
            y = boxH - s.bottom.Resolve(boxH, 0.0f) - s.marginBottom - h;
        }
        c.m_layout = engine::Rect(x, y, w, h);
    }

    // Runs after the loops above because each call reads the child's own rectangle as its box.
    for (const auto& child : parent.Children())
        if (child->m_style.display != DisplayStyle::None) LayoutChildren(*child);
}

}  // namespace engine::UI::Doc
