#pragma once

#include <memory>

#include "engine/Ref.h"
#include "engine/UI/BaseRaycaster.h"
#include "engine/UI/Document/Panel.h"
#include "engine/UI/Document/PanelSettings.h"
#include "engine/UI/Document/VisualTreeAsset.h"
#include "engine/UI/EventHandlers.h"

namespace engine::UI {

// A UI document on a scene object: a panel over the screen holding a copy of a UI tree
// asset. The tree is built when the component wakes (or when the asset is replaced) and
// lives as long as the component, across disabling and enabling. While enabled the panel
// ticks each frame (scheduled work, layout, geometry notices) and takes pointers through
// the event system like any raycaster: its pickable elements sort by the panel's sorting
// order among the overlay canvases (at equal order, what was created later is on top), and
// a press and release on an element there click it.
class UIDocument : public BaseRaycaster, public IPointerDownHandler, public IPointerUpHandler {
public:
    Doc::VisualElement* RootVisualElement() const;
    Doc::Panel* GetPanel() const { return m_panel.get(); }
    Doc::VisualTreeAsset* GetVisualTreeAsset() const { return m_VisualTreeAsset.Get(); }
    // Rebuilds the tree from the new asset.
    void SetVisualTreeAsset(Doc::VisualTreeAsset* asset);
    Doc::PanelSettings* GetPanelSettings() const { return m_PanelSettings.Get(); }
    void SetPanelSettings(Doc::PanelSettings* settings);

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    Camera* EventCamera() const override { return nullptr; }
    int32_t SortOrderPriority() const override;
    int32_t RenderOrderPriority() const override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    // Before the components that read the tree when they are enabled.
    int32_t ExecutionOrder() const override { return -100; }
    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    Ref<Doc::VisualTreeAsset> m_VisualTreeAsset;
    Ref<Doc::PanelSettings> m_PanelSettings;

private:
    void Build();
    std::unique_ptr<Doc::Panel> m_panel;
};

}  // namespace engine::UI
