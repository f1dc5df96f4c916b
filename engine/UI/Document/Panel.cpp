/*
 * Connects an element tree to the screen: it converts coordinates, keeps the layout current and
 * routes pointers. Update runs scheduled work first, so that changes made there are laid out and
 * reported in the same tick. Picking also brings the layout up to date before it tests points. A
 * press is remembered by pointer id until its release, which may then become a click. Callbacks
 * can change the tree, so the loops that call them work on copies holding shared pointers.
 */
#include "engine/UI/Document/Panel.h"

#include <vector>

#include "engine/rendering/Screen.h"
#include "engine/Time.h"
#include "engine/UI/Document/LayoutEngine.h"

namespace engine::UI::Doc {

Panel::Panel(const PanelSettings* settings) : m_root(std::make_shared<VisualElement>("")) {
    m_settings = const_cast<PanelSettings*>(settings);
    // The root covers the whole screen; ignoring it lets a pick over an empty area return null.
    m_root->SetPickingMode(PickingMode::Ignore);
    m_root->SetPanel(this);
}

// The root is shared and may outlive the panel, so its link back is cut.
Panel::~Panel() { m_root->SetPanel(nullptr); }

void Panel::SetSettings(const PanelSettings* settings) {
    m_settings = const_cast<PanelSettings*>(settings);
    m_dirty = true;
}

int32_t Panel::SortingOrder() const {
    const PanelSettings* s = m_settings.Get();
    return s ? s->m_SortingOrder : 0;
}

float Panel::Scale() const {
    // Stands in when no settings are set. ScaleFor returns at least 0.0001, so the divisions by
    // the scale never meet zero.
    static const PanelSettings defaults;
    const PanelSettings* s = m_settings.Get();
    return (s ? *s : defaults).ScaleFor(Screen::Width(), Screen::Height());
}

Vector2 Panel::Size() const {
    float scale = Scale();
    return Vector2(static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale);
}

Vector2 Panel::ScreenToPanel(const Vector2& screenPoint) const {
    float scale = Scale();
    // On a screen 600 high at scale 2, a screen y of 100 becomes (600 - 100) / 2 = 250.
    return Vector2(screenPoint.x / scale, (static_cast<float>(Screen::Height()) - screenPoint.y) / scale);
}

Vector2 Panel::PanelToScreen(const Vector2& panelPoint) const {
    float scale = Scale();
    return Vector2(panelPoint.x * scale, static_cast<float>(Screen::Height()) - panelPoint.y * scale);
}

engine::Rect Panel::PanelToScreen(const engine::Rect& panelRect) const {
    float scale = Scale();
    float height = static_cast<float>(Screen::Height());
    // The bottom edge in the panel becomes the screen rectangle's y: with height 600 and scale 2,
    // y 50 and height 100 give 300.
    return engine::Rect(panelRect.x * scale, height - (panelRect.y + panelRect.height) * scale, panelRect.width * scale,
                        panelRect.height * scale);
}

void Panel::EnsureLayout() {
    Vector2 size = Size();
    // Comparing sizes catches a changed screen or scale without anyone calling MarkDirty.
    if (!m_dirty && size.x == m_laidOutSize.x && size.y == m_laidOutSize.y) return;
    m_dirty = false;
    m_laidOutSize = size;
    LayoutEngine::Run(*m_root, size.x, size.y);
}

namespace {

// Searches depth first, last child first, and tests the element itself after its children.
// Children are tried even where they stick out of their parent.
VisualElement* PickIn(VisualElement& e, const Vector2& point) {
    const ElementStyle& s = static_cast<const VisualElement&>(e).Style();
    if (s.display == DisplayStyle::None || s.visibility == Visibility::Hidden) return nullptr;
    const auto& children = e.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (VisualElement* hit = PickIn(**it, point)) return hit;
    if (e.GetPickingMode() == PickingMode::Position && e.WorldBound().Contains(point)) return &e;
    return nullptr;
}

bool Inside(const VisualElement* e, const VisualElement* ancestor) {
    for (; e; e = e->Parent())
        if (e == ancestor) return true;
    return false;
}

}  // namespace

VisualElement* Panel::Pick(const Vector2& panelPoint) {
    EnsureLayout();
    return PickIn(*m_root, panelPoint);
}

void Panel::Update() {
    // Scheduled items are ticked in milliseconds.
    const double now = Time::UnscaledTimeAsDouble() * 1000.0;
    std::vector<VisualElement*> elements;
    m_root->Visit([&](VisualElement& e) { elements.push_back(&e); });
    // Keep every element alive while its work runs (work may remove elements).
    std::vector<std::shared_ptr<VisualElement>> alive;
    alive.reserve(elements.size());
    for (VisualElement* e : elements) alive.push_back(e->shared_from_this());
    for (auto& e : alive) {
        // Skips elements that earlier work in this tick took out of the panel.
        if (e->GetPanel() != this || e->m_scheduled.empty()) continue;
        // A copy, because a tick may schedule more work on the same element.
        auto items = e->m_scheduled;
        for (auto& item : items) item->Tick(now);
        std::erase_if(e->m_scheduled, [](const std::shared_ptr<ScheduledItem>& i) { return i->IsDone(); });
    }

    EnsureLayout();
    std::vector<std::shared_ptr<VisualElement>> changed;
    m_root->Visit([&](VisualElement& e) {
        // An element never reported before is always included, with an empty old rectangle.
        if (e.m_hasReported && e.m_reported == e.m_layout) return;
        changed.push_back(e.shared_from_this());
    });
    for (auto& e : changed) {
        engine::Rect old = e->m_hasReported ? e->m_reported : engine::Rect();
        // Recorded before the callback, so the same rectangle is not reported again next tick.
        e->m_reported = e->m_layout;
        e->m_hasReported = true;
        e->onGeometryChanged.Invoke(old, e->m_layout);
    }
}

VisualElement* Panel::PointerDown(int32_t pointerId, const Vector2& screenPoint) {
    VisualElement* target = Pick(ScreenToPanel(screenPoint));
    if (target) {
        // Held weakly: a press does not keep a removed element alive.
        m_pressed[pointerId] = target->shared_from_this();
    } else {
        m_pressed.erase(pointerId);
    }
    return target;
}

void Panel::PointerUp(int32_t pointerId, const Vector2& screenPoint) {
    auto it = m_pressed.find(pointerId);
    if (it == m_pressed.end()) return;
    std::shared_ptr<VisualElement> pressed = it->second.lock();
    // Forgotten before any handler runs, so one press gives at most one release.
    m_pressed.erase(it);
    if (!pressed || pressed->GetPanel() != this) return;
    VisualElement* released = Pick(ScreenToPanel(screenPoint));
    if (!released || !Inside(released, pressed.get())) return;
    // From the element under the pointer up to the first that takes clicks.
    std::vector<std::shared_ptr<VisualElement>> chain;
    // The path is fixed before handlers run, so moving elements in a handler does not redirect the
    // click.
    for (VisualElement* e = released; e; e = e->Parent()) chain.push_back(e->shared_from_this());
    for (auto& e : chain) {
        if (e->EnabledInHierarchy()) {
            e->OnClicked();
            e->onClick.Invoke();
        }
        // A disabled button still stops the click, so its parents do not react in its place.
        if (e->TakesClick()) break;
    }
}

void Panel::PointerCancel(int32_t pointerId) { m_pressed.erase(pointerId); }

}  // namespace engine::UI::Doc
