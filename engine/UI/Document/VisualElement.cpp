/*
 * Holds the tree operations of UI elements and the timing of their scheduled work. Edits go
 * through Insert and RemoveAt, which keep a child's parent pointer, its subtree's panel pointer
 * and the panel's dirty mark in step. Geometry is computed late: reads pass through Layout, which
 * first asks the panel to bring its layout up to date. An element outside a panel can be built and
 * edited too, and then marks nothing dirty.
 */
#include "engine/UI/Document/VisualElement.h"

#include <algorithm>

#include "engine/UI/Document/Panel.h"

namespace engine::UI::Doc {

// ---- ScheduledItem ----

ScheduledItem& ScheduledItem::Every(int64_t milliseconds) {
    // A negative interval is reserved for "run once", so negative input becomes 0, a run on every
    // tick.
    m_interval = milliseconds < 0 ? 0 : milliseconds;
    return *this;
}

ScheduledItem& ScheduledItem::StartingIn(int64_t milliseconds) {
    m_delay = milliseconds < 0 ? 0 : milliseconds;
    m_nextAt = -1.0;
    return *this;
}

ScheduledItem& ScheduledItem::Until(std::function<bool()> condition) {
    m_until = std::move(condition);
    return *this;
}

// The delay counts from the first unpaused tick, not from scheduling: with StartingIn(500) and a
// first tick at 1000, the item is due at 1500. With Every(200) and a run at 1510 it is next due at
// 1710, so late ticks are not caught up.
bool ScheduledItem::Tick(double nowMs) {
    if (m_done) return false;
    if (m_paused) return true;
    if (m_nextAt < 0.0) m_nextAt = nowMs + static_cast<double>(m_delay);
    if (nowMs < m_nextAt) return true;
    if (m_until && m_until()) {
        m_done = true;
        return false;
    }
    if (m_action) m_action();
    if (m_interval < 0) {
        m_done = true;
        return false;
    }
    m_nextAt = nowMs + static_cast<double>(m_interval);
    return true;
}

// ---- VisualElement ----

VisualElement::~VisualElement() {
    for (auto& child : m_children) child->m_parent = nullptr;
}

void VisualElement::AddToClassList(std::string className) {
    if (!ClassListContains(className)) m_classes.push_back(std::move(className));
}

void VisualElement::RemoveFromClassList(std::string_view className) {
    std::erase_if(m_classes, [&](const std::string& c) { return c == className; });
}

bool VisualElement::ClassListContains(std::string_view className) const {
    return std::find(m_classes.begin(), m_classes.end(), className) != m_classes.end();
}

// The panel is marked before the caller writes, so write through the reference at once; a later
// write through a kept reference marks nothing.
ElementStyle& VisualElement::Style() {
    MarkDirty();
    return m_style;
}

void VisualElement::SetVisible(bool visible) { Style().visibility = visible ? Visibility::Visible : Visibility::Hidden; }

bool VisualElement::EnabledInHierarchy() const {
    for (const VisualElement* e = this; e; e = e->m_parent)
        if (!e->m_enabledSelf) return false;
    return true;
}

ResolvedElementStyle VisualElement::GetResolvedStyle() const {
    engine::Rect layout = Layout();
    ResolvedElementStyle r;
    r.width = layout.width;
    r.height = layout.height;
    r.left = layout.x;
    r.top = layout.y;
    r.paddingLeft = m_style.paddingLeft;
    r.paddingTop = m_style.paddingTop;
    r.paddingRight = m_style.paddingRight;
    r.paddingBottom = m_style.paddingBottom;
    r.opacity = m_style.opacity;
    r.display = m_style.display;
    r.visibility = m_style.visibility;
    r.flexDirection = m_style.flexDirection;
    r.backgroundColor = m_style.backgroundColor;
    r.color = m_style.color;
    return r;
}

void VisualElement::MarkDirty() const {
    if (m_panel) m_panel->MarkDirty();
}

VisualElement* VisualElement::ElementAt(int32_t index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return m_children[static_cast<size_t>(index)].get();
}

int32_t VisualElement::IndexOf(const VisualElement* child) const {
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child) return static_cast<int32_t>(i);
    return -1;
}

VisualElement* VisualElement::Add(std::shared_ptr<VisualElement> child) { return Insert(ChildCount(), std::move(child)); }

VisualElement* VisualElement::Insert(int32_t index, std::shared_ptr<VisualElement> child) {
    if (!child || child.get() == this) return nullptr;
    for (const VisualElement* e = this; e; e = e->m_parent)
        if (e == child.get()) return nullptr;  // its own ancestor
    // Leaving the old parent comes before the clamp because that parent may be this element. With
    // three children, Insert(3, first) leaves two, the index becomes 2 and the child ends up last.
    if (child->m_parent) child->m_parent->Remove(child.get());
    index = std::clamp(index, 0, ChildCount());
    child->m_parent = this;
    m_children.insert(m_children.begin() + index, child);
    child->SetPanel(m_panel);
    MarkDirty();
    return child.get();
}

std::shared_ptr<VisualElement> VisualElement::Remove(VisualElement* child) {
    int32_t index = IndexOf(child);
    if (index < 0) return nullptr;
    return RemoveAt(index);
}

std::shared_ptr<VisualElement> VisualElement::RemoveAt(int32_t index) {
    if (index < 0 || index >= ChildCount()) return nullptr;
    // This reference keeps the child alive past the erase, so it can be handed back and added
    // again.
    std::shared_ptr<VisualElement> child = m_children[static_cast<size_t>(index)];
    m_children.erase(m_children.begin() + index);
    child->m_parent = nullptr;
    MarkDirty();
    child->SetPanel(nullptr);
    return child;
}

std::shared_ptr<VisualElement> VisualElement::RemoveFromHierarchy() {
    return m_parent ? m_parent->Remove(this) : nullptr;
}

void VisualElement::Clear() {
    while (!m_children.empty()) RemoveAt(ChildCount() - 1);
}

void VisualElement::SetPanel(Panel* panel) {
    Visit([panel](VisualElement& e) {
        e.m_panel = panel;
        e.m_hasReported = false;
    });
}

bool VisualElement::Matches(std::string_view name, std::string_view className) const {
    if (!name.empty() && m_name != name) return false;
    if (!className.empty() && !ClassListContains(className)) return false;
    return true;
}

VisualElement* VisualElement::Q(std::string_view name, std::string_view className) {
    // The template keeps the first match but still visits the whole subtree.
    return Q<VisualElement>(name, className);
}

void VisualElement::Visit(const std::function<void(VisualElement&)>& f) {
    // Runs before the children are copied, so children that f adds to this element are visited as
    // well.
    f(*this);
    // Copied: f may change the tree.
    auto children = m_children;
    for (auto& child : children) child->Visit(f);
}

engine::Rect VisualElement::Layout() const {
    if (m_panel) m_panel->EnsureLayout();
    return m_layout;
}

engine::Rect VisualElement::WorldBound() const {
    // Layout() refreshes the panel first, so the parents' stored rectangles can be read directly.
    // A child at (5, 5) in a parent at (10, 20) gives (15, 25) when that parent is the root at the
    // origin or lies in one.
    engine::Rect bound = Layout();
    for (const VisualElement* p = m_parent; p; p = p->m_parent) {
        bound.x += p->m_layout.x;
        bound.y += p->m_layout.y;
    }
    return bound;
}

engine::Rect VisualElement::ContentRect() const {
    // Padding larger than the element gives a zero size, not a negative one: width 100 with 60 on
    // both sides yields 0.
    engine::Rect layout = Layout();
    return engine::Rect(m_style.paddingLeft, m_style.paddingTop,
                        std::max(0.0f, layout.width - m_style.paddingLeft - m_style.paddingRight),
                        std::max(0.0f, layout.height - m_style.paddingTop - m_style.paddingBottom));
}

std::shared_ptr<ScheduledItem> VisualElement::Schedule(std::function<void()> action) {
    auto item = std::make_shared<ScheduledItem>(std::move(action));
    m_scheduled.push_back(item);
    return item;
}

}  // namespace engine::UI::Doc
