/*
 * Puts a document's panel into the engine's component and pointer events. Build creates the panel
 * once and refills its root from the asset, on waking or when the asset changes. Raycast reports
 * the whole document as hit, and the panel then finds the element again on press and release.
 */
#include "engine/UI/Document/UIDocument.h"

#include "engine/TypeRegistration.h"
#include "engine/UI/PointerEventData.h"

namespace engine::UI {

void UIDocument::Awake() { Build(); }

void UIDocument::Build() {
    if (!m_panel) m_panel = std::make_unique<Doc::Panel>(m_PanelSettings.Get());
    Doc::VisualElement* root = m_panel->VisualTree();
    // The root survives a rebuild, so old children must go before the asset is cloned in; without
    // an asset the tree stays empty.
    root->Clear();
    if (Doc::VisualTreeAsset* asset = m_VisualTreeAsset.Get()) asset->CloneTree(root);
}

Doc::VisualElement* UIDocument::RootVisualElement() const { return m_panel ? m_panel->VisualTree() : nullptr; }

void UIDocument::SetVisualTreeAsset(Doc::VisualTreeAsset* asset) {
    m_VisualTreeAsset = asset;
    Build();
}

void UIDocument::SetPanelSettings(Doc::PanelSettings* settings) {
    m_PanelSettings = settings;
    // Before the panel exists the settings are just stored, and Build picks them up.
    if (m_panel) m_panel->SetSettings(settings);
}

void UIDocument::OnDisable() {
    BaseRaycaster::OnDisable();
    // A press begun before disabling cannot become a click later.
    if (m_panel) m_panel->CancelPointers();
}

void UIDocument::Update() {
    if (m_panel) m_panel->Update();
}

int32_t UIDocument::SortOrderPriority() const { return m_panel ? m_panel->SortingOrder() : 0; }

int32_t UIDocument::RenderOrderPriority() const { return GetInstanceID(); }

void UIDocument::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    if (!m_panel) return;
    Doc::VisualElement* hit = m_panel->Pick(m_panel->ScreenToPanel(eventData.position));
    // Empty areas add no result.
    if (!hit) return;
    RaycastResult r;
    r.gameObject = GetGameObject();
    r.module = this;
    r.index = static_cast<float>(resultAppendList.size());
    r.screenPosition = eventData.position;
    r.worldPosition = Vector3(eventData.position.x, eventData.position.y, 0.0f);
    r.worldNormal = Vector3::Back();
    resultAppendList.push_back(r);
}

void UIDocument::OnPointerDown(PointerEventData& eventData) {
    if (m_panel) m_panel->PointerDown(eventData.pointerId, eventData.position);
}

void UIDocument::OnPointerUp(PointerEventData& eventData) {
    if (m_panel) m_panel->PointerUp(eventData.pointerId, eventData.position);
}

void UIDocument::Fields(FieldVisitor& v) {
    v.Field("m_VisualTreeAsset", m_VisualTreeAsset);
    v.Field("m_PanelSettings", m_PanelSettings);
}

}  // namespace engine::UI

OUTPOST_REGISTER_COMPONENT(engine::UI::UIDocument)
