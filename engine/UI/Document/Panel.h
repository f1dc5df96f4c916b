#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/UI/Document/PanelSettings.h"
#include "engine/UI/Document/VisualElement.h"
#include "engine/Vector2.h"

namespace engine::UI::Doc {

// The surface a UI document lives on: a root element covering the screen, in panel units
// (screen pixels / scale), origin at the top-left corner, y down. It lays its tree out when
// something changed, runs the elements' scheduled work on each UI tick, tells elements whose
// rectangle changed, picks the element under a point and turns presses and releases into
// clicks.
class Panel {
public:
    explicit Panel(const PanelSettings* settings = nullptr);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    VisualElement* VisualTree() const { return m_root.get(); }
    void SetSettings(const PanelSettings* settings);
    const PanelSettings* Settings() const { return m_settings.Get(); }
    int32_t SortingOrder() const;

    // Screen pixels per panel unit.
    float Scale() const;
    // The panel's size in panel units.
    Vector2 Size() const;
    // Screen pixels (origin bottom-left) to panel units (origin top-left), and back.
    Vector2 ScreenToPanel(const Vector2& screenPoint) const;
    Vector2 PanelToScreen(const Vector2& panelPoint) const;
    // A panel rectangle as a screen rectangle (origin bottom-left).
    engine::Rect PanelToScreen(const engine::Rect& panelRect) const;

    // The topmost pickable element at a panel point, or null: hidden and undisplayed
    // elements (and what is below them) are skipped, later children are above earlier ones,
    // elements that ignore picking let the point through to what is below.
    VisualElement* Pick(const Vector2& panelPoint);

    // One UI tick: scheduled work, layout, geometry-changed notices.
    void Update();
    void EnsureLayout();
    void MarkDirty() { m_dirty = true; }

    // Pointer input in screen pixels. A release on the pressed element (or inside it) is
    // a click: it reaches the element under the pointer and its parents up to the first
    // that takes clicks (a button); disabled elements do not react.
    VisualElement* PointerDown(int32_t pointerId, const Vector2& screenPoint);
    void PointerUp(int32_t pointerId, const Vector2& screenPoint);
    void PointerCancel(int32_t pointerId);
    void CancelPointers() { m_pressed.clear(); }

private:
    std::shared_ptr<VisualElement> m_root;
    Ref<PanelSettings> m_settings;
    std::map<int32_t, std::weak_ptr<VisualElement>> m_pressed;
    Vector2 m_laidOutSize{-1.0f, -1.0f};
    bool m_dirty = true;
};

}  // namespace engine::UI::Doc
