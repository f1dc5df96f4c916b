/*
 * Builds the bonus cards from a template and lays them out again whenever one is added or removed.
 * Cards are found by their data pointer: m_DataList and m_ButtonList change in the same step, so
 * an index found in one is valid in the other. The look of a card is left to the card itself, and
 * the lose-it button goes to BonusManager, which ends the choice.
 */
#include "ui/Views/PermaBonusView.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Bonus/PermaBonusData.h"
#include "ui/Views/PermaChoiceButton.h"

OUTPOST_REGISTER_COMPONENT(PermaBonusView)

namespace {
[[maybe_unused]] const bool c_Registered = [] {
    engine::MethodRegistry::Register("OnLoseItButton", &PermaBonusView::OnLoseItButton);
    return true;
}();
}  // namespace

void PermaBonusView::AddButton(PermaBonusData* _Data) {
    if (!_Data) return;
    PermaChoiceButton* row = engine::Instantiate(m_ButtonTemplate, m_ButtonContainer.Get(), false);
    // A failed instantiation leaves both lists untouched, so they keep the same length.
    if (!row) return;
    row->GetGameObject()->SetName("PermaChoice_" + _Data->m_BonusKey);
    row->Init(_Data);
    m_DataList.emplace_back(_Data);
    m_ButtonList.emplace_back(row);
    LayoutRows();
}

// The cards side by side, centred in the container.
void PermaBonusView::LayoutRows() {
    const float count = static_cast<float>(m_ButtonList.size());
    for (size_t i = 0; i < m_ButtonList.size(); ++i) {
        PermaChoiceButton* row = m_ButtonList[i].Get();
        auto* rect = row ? row->GetGameObject()->GetComponent<engine::UI::RectTransform>() : nullptr;
        // Positions are symmetric about zero: at a spacing of 320, three cards stand at -320, 0
        // and 320, and two at -160 and 160. An entry whose card is gone is skipped but still
        // counts as a slot.
        if (rect) rect->SetAnchoredPosition({(static_cast<float>(i) - (count - 1.0f) * 0.5f) * m_RowSpacing, 0.0f});
    }
}

void PermaBonusView::RemoveButton(PermaBonusData* _Data) {
    for (size_t i = 0; i < m_DataList.size(); ++i) {
        if (m_DataList[i].Get() != _Data) continue;
        // The card may already be gone; its entries are erased all the same to keep the lists
        // aligned.
        if (PermaChoiceButton* row = m_ButtonList[i].Get()) engine::Object::Destroy(row->GetGameObject());
        m_DataList.erase(m_DataList.begin() + static_cast<std::ptrdiff_t>(i));
        m_ButtonList.erase(m_ButtonList.begin() + static_cast<std::ptrdiff_t>(i));
        LayoutRows();
        // Removes the first match and stops, since after the erase i already refers to the next
        // entry.
        return;
    }
}

// Null means either that the data is not listed or that its card reference is empty.
PermaChoiceButton* PermaBonusView::FindButton(const PermaBonusData* _Data) const {
    for (size_t i = 0; i < m_DataList.size(); ++i)
        if (m_DataList[i].Get() == _Data) return m_ButtonList[i].Get();
    return nullptr;
}

void PermaBonusView::RefreshButton(PermaBonusData* _Data, bool _Available, bool _Chosen, bool _RVMode,
                                   bool _TicketMode) {
    if (PermaChoiceButton* row = FindButton(_Data)) row->Refresh(_Available, _Chosen, _RVMode, _TicketMode);
}

void PermaBonusView::ClearButtons() {
    for (const engine::Ref<PermaChoiceButton>& row : m_ButtonList)
        if (row) engine::Object::Destroy(row->GetGameObject());
    m_DataList.clear();
    m_ButtonList.clear();
}

void PermaBonusView::EnableLoseItButton(bool _Enable) {
    if (engine::GameObject* button = m_LoseItButton.Get()) button->SetActive(_Enable);
}

void PermaBonusView::SetTitleText(const std::string& _Text) {
    if (engine::UI::Text* text = m_TitleText.Get()) text->SetText(_Text);
}

void PermaBonusView::SetSubtitleText(const std::string& _Text) {
    if (engine::UI::Text* text = m_SubtitleText.Get()) text->SetText(_Text);
}

void PermaBonusView::OnLoseItButton() {
    // Nothing is hidden or cleared here; the manager is told that the choice is over.
    if (BonusManager* manager = BonusManager::Instance()) manager->EndPermaBonusChoice();
}

void PermaBonusView::Fields(engine::FieldVisitor& _Visitor) {
    View<PermaBonusView>::Fields(_Visitor);
    _Visitor.Field("m_TitleText", m_TitleText);
    _Visitor.Field("m_SubtitleText", m_SubtitleText);
    _Visitor.Field("m_ButtonTemplate", m_ButtonTemplate);
    _Visitor.Field("m_ButtonContainer", m_ButtonContainer);
    _Visitor.Field("m_LoseItButton", m_LoseItButton);
    _Visitor.Field("m_RowSpacing", m_RowSpacing);
}
