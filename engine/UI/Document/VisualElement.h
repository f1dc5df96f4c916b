#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Rect.h"
#include "engine/UI/Document/ElementStyle.h"
#include "engine/Vector2.h"

namespace engine::UI::Doc {

class Panel;

// Work an element runs on the UI ticks of its panel (once per frame) while it is in a
// panel: once, after a delay, or repeatedly until a condition holds.
class ScheduledItem {
public:
    explicit ScheduledItem(std::function<void()> action) : m_action(std::move(action)) {}
    // Repeat every `milliseconds` (0: every tick).
    ScheduledItem& Every(int64_t milliseconds);
    // First run after `milliseconds`.
    ScheduledItem& StartingIn(int64_t milliseconds);
    // Stop for good once the condition holds (checked before each run).
    ScheduledItem& Until(std::function<bool()> condition);
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }
    bool IsActive() const { return !m_done && !m_paused; }
    bool IsDone() const { return m_done; }

private:
    friend class Panel;
    // Runs when due at `nowMs`; false once done.
    bool Tick(double nowMs);
    std::function<void()> m_action;
    std::function<bool()> m_until;
    int64_t m_interval = -1;  // -1: once
    int64_t m_delay = 0;
    double m_nextAt = -1.0;  // unset until the first tick sees it
    bool m_paused = false;
    bool m_done = false;
};

// The resolved values of an element after layout (panel units).
struct ResolvedElementStyle {
    float width = 0.0f;
    float height = 0.0f;
    float left = 0.0f;
    float top = 0.0f;
    float paddingLeft = 0.0f, paddingTop = 0.0f, paddingRight = 0.0f, paddingBottom = 0.0f;
    float opacity = 1.0f;
    DisplayStyle display = DisplayStyle::Flex;
    Visibility visibility = Visibility::Visible;
    FlexDirection flexDirection = FlexDirection::Column;
    engine::Color backgroundColor;
    engine::Color color;
};

// A node of a UI document: a name, classes, an inline style, children, and a rectangle
// from the panel's layout (panel units, origin at the panel's top-left corner, y down).
// Elements are shared: the tree owns its children, and code may keep an element alive
// after removing it (to add it again).
class VisualElement : public std::enable_shared_from_this<VisualElement> {
public:
    VisualElement() = default;
    explicit VisualElement(std::string name) : m_name(std::move(name)) {}
    virtual ~VisualElement();
    VisualElement(const VisualElement&) = delete;
    VisualElement& operator=(const VisualElement&) = delete;

    // The type name used by documents and the inspector.
    virtual const char* TypeName() const { return "VisualElement"; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    const std::vector<std::string>& GetClasses() const { return m_classes; }
    void AddToClassList(std::string className);
    void RemoveFromClassList(std::string_view className);
    bool ClassListContains(std::string_view className) const;

    // The inline style; changing it lays the panel out again.
    ElementStyle& Style();
    const ElementStyle& Style() const { return m_style; }
    ResolvedElementStyle GetResolvedStyle() const;
    bool Visible() const { return m_style.visibility == Visibility::Visible; }
    void SetVisible(bool visible);
    PickingMode GetPickingMode() const { return m_pickingMode; }
    void SetPickingMode(PickingMode mode) { m_pickingMode = mode; }
    // A disabled element (or one below a disabled one) takes pointers but does not react.
    bool EnabledSelf() const { return m_enabledSelf; }
    bool EnabledInHierarchy() const;
    void SetEnabled(bool enabled) { m_enabledSelf = enabled; }

    VisualElement* Parent() const { return m_parent; }
    Panel* GetPanel() const { return m_panel; }
    int32_t ChildCount() const { return static_cast<int32_t>(m_children.size()); }
    // Null when out of range.
    VisualElement* ElementAt(int32_t index) const;
    int32_t IndexOf(const VisualElement* child) const;
    const std::vector<std::shared_ptr<VisualElement>>& Children() const { return m_children; }
    // Appends (or inserts) a child, taking it from its old parent first; returns it.
    VisualElement* Add(std::shared_ptr<VisualElement> child);
    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto child = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = child.get();
        Add(std::move(child));
        return raw;
    }
    VisualElement* Insert(int32_t index, std::shared_ptr<VisualElement> child);
    // Detaches a child and hands it back (null when it is not a child).
    std::shared_ptr<VisualElement> Remove(VisualElement* child);
    std::shared_ptr<VisualElement> RemoveAt(int32_t index);
    std::shared_ptr<VisualElement> RemoveFromHierarchy();
    void Clear();

    // The first element, this one included, depth first, with the name and class (empty:
    // any) and of type T.
    VisualElement* Q(std::string_view name = {}, std::string_view className = {});
    template <class T>
    T* Q(std::string_view name = {}, std::string_view className = {}) {
        T* found = nullptr;
        Visit([&](VisualElement& e) {
            if (found || !e.Matches(name, className)) return;
            found = dynamic_cast<T*>(&e);
        });
        return found;
    }
    template <class T = VisualElement>
    std::vector<T*> Query(std::string_view name = {}, std::string_view className = {}) {
        std::vector<T*> out;
        Visit([&](VisualElement& e) {
            if (!e.Matches(name, className)) return;
            if (auto* t = dynamic_cast<T*>(&e)) out.push_back(t);
        });
        return out;
    }
    // Calls f on this element and every descendant, depth first.
    void Visit(const std::function<void(VisualElement&)>& f);

    // Relative to the parent's top-left corner / in the panel / inside the padding (local).
    engine::Rect Layout() const;
    engine::Rect WorldBound() const;
    engine::Rect ContentRect() const;

    // Work on the panel's UI ticks.
    std::shared_ptr<ScheduledItem> Schedule(std::function<void()> action);

    // A press and a release on this element or inside it. A button takes the click; other
    // elements pass it on to their parents too.
    Event<> onClick;
    // The layout rectangle changed (old, new), after the panel's layout of the frame.
    Event<const engine::Rect&, const engine::Rect&> onGeometryChanged;

protected:
    // The size of the element's own content (text), before padding.
    virtual Vector2 MeasureContent() const { return Vector2::Zero(); }
    // Whether a click stops here instead of going on to the parents.
    virtual bool TakesClick() const { return false; }
    // Called when a click reaches the element while it is enabled.
    virtual void OnClicked() {}
    void MarkDirty() const;

private:
    friend class Panel;
    friend struct LayoutEngine;
    bool Matches(std::string_view name, std::string_view className) const;
    void SetPanel(Panel* panel);

    std::string m_name;
    std::vector<std::string> m_classes;
    ElementStyle m_style;
    PickingMode m_pickingMode = PickingMode::Position;
    bool m_enabledSelf = true;
    VisualElement* m_parent = nullptr;
    Panel* m_panel = nullptr;
    std::vector<std::shared_ptr<VisualElement>> m_children;
    engine::Rect m_layout;
    engine::Rect m_reported;
    bool m_hasReported = false;
    std::vector<std::shared_ptr<ScheduledItem>> m_scheduled;
};

}  // namespace engine::UI::Doc
