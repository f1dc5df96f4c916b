#pragma once

#include "engine/Vector2.h"

namespace engine::UI::Doc {

class VisualElement;

// Places a tree of elements by their styles: a root fills the given size; children flow
// along their parent's direction (reversed directions start from the far end), grow into
// free space by their flex grow, are justified along and aligned across it, and
// absolutely positioned children sit at their offsets in the parent. Automatic sizes come
// from the content (text) and the children, plus padding.
struct LayoutEngine {
    static void Run(VisualElement& root, float width, float height);

private:
    static Vector2 Intrinsic(const VisualElement& e);
    static void LayoutChildren(VisualElement& parent);
};

}  // namespace engine::UI::Doc
