#pragma once

#include <string>
#include <vector>

#include "engine/Template.h"
#include "ui/Views/View.h"

class PermaBonusData;
class PermaChoiceButton;
namespace engine {
class GameObject;
class Transform;
namespace UI {
class Text;
}
}  // namespace engine

// The permanent-bonus choice screen: a title, a subtitle, one card per offered bonus and a
// lose-it (skip) button that closes the choice.
class PermaBonusView : public View<PermaBonusView> {
public:
    engine::Ref<engine::UI::Text> m_TitleText;
    engine::Ref<engine::UI::Text> m_SubtitleText;
    engine::TemplateRef<PermaChoiceButton> m_ButtonTemplate;
    engine::Ref<engine::Transform> m_ButtonContainer;
    engine::Ref<engine::GameObject> m_LoseItButton;
    float m_RowSpacing = 320.0f;
    // Parallel: row i shows data i.
    std::vector<engine::Ref<PermaBonusData>> m_DataList;
    std::vector<engine::Ref<PermaChoiceButton>> m_ButtonList;

    void AddButton(PermaBonusData* _Data);
    void RemoveButton(PermaBonusData* _Data);
    void RefreshButton(PermaBonusData* _Data, bool _Available, bool _Chosen, bool _RVMode, bool _TicketMode);
    void ClearButtons();
    void EnableLoseItButton(bool _Enable);
    void SetTitleText(const std::string& _Text);
    void SetSubtitleText(const std::string& _Text);
    PermaChoiceButton* FindButton(const PermaBonusData* _Data) const;
    // The lose-it button.
    void OnLoseItButton();

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void LayoutRows();
};
