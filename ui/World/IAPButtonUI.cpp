/*
 * Fills a purchase button with a bonus's texts, icon and price, and switches it between a ready
 * and a loading look. InitButton writes the plain description; InitIconDesc may then replace it
 * with one holding inline sprites, so it has to come second. SetIAPLayout touches neither text nor
 * price and can be called whenever the shop's state changes.
 */
#include "ui/World/IAPButtonUI.h"

#include "engine/TypeRegistration.h"

void IAPButtonUI::InitButton(engine::Sprite* _Icon, const std::string& _Title, const std::string& _Desc,
                             float _FontSize, const std::string& _Price) {
    if (engine::UI::Image* icon = m_Icon.Get()) icon->SetSprite(_Icon);
    if (engine::UI::Text* title = m_Title.Get()) {
        title->SetText(_Title);
        title->SetFontSize(_FontSize);
    }
    if (engine::UI::Text* desc = m_Desc.Get()) desc->SetText(_Desc);
    if (engine::UI::Text* price = m_BonusPrice.Get()) price->SetText(_Price);
}

void IAPButtonUI::InitIconDesc(const std::string& _Desc, const std::vector<std::string>& _Names,
                               const std::string& _SpriteAtlas) {
    engine::UI::Text* desc = m_Desc.Get();
    if (!desc) return;
    // The sprite sheet is set even when no names follow, so tags already in the description are
    // looked up in it.
    desc->SetSpriteAsset(_SpriteAtlas);
    if (_Names.empty()) return;
    std::string text = _Desc;
    size_t from = 0;
    for (const std::string& name : _Names) {
        const size_t at = text.find("%i", from);
        // Surplus names are dropped here, while surplus placeholders stay in the text as they are.
        if (at == std::string::npos) break;
        const std::string tag = "<sprite name=\"" + name + "\">";
        // The 2 is the length of the placeholder. For "Get %i" and the name "gem", at is 4 and the
        // tag has 19 characters, so the next search starts at 23.
        text.replace(at, 2, tag);
        // A sprite name that itself holds "%i" is not a placeholder.
        from = at + tag.size();
    }
    desc->SetText(text);
}

void IAPButtonUI::SetIAPLayout(bool _IsShopInitialized) {
    if (engine::UI::Button* button = m_Button.Get()) button->SetInteractable(_IsShopInitialized);
    if (engine::UI::Image* image = m_ButtonImage.Get())
        image->SetSprite(_IsShopInitialized ? m_NormalSprite.Get() : m_LoadingSprite.Get());
    if (engine::GameObject* go = m_NormalContainer.Get()) go->SetActive(_IsShopInitialized);
}

void IAPButtonUI::Fields(engine::FieldVisitor& _Visitor) {
    WorldButtonUI::Fields(_Visitor);
    _Visitor.Field("m_Icon", m_Icon);
    _Visitor.Field("m_Title", m_Title);
    _Visitor.Field("m_Desc", m_Desc);
    _Visitor.Field("m_ButtonImage", m_ButtonImage);
    _Visitor.Field("m_BonusPrice", m_BonusPrice);
    _Visitor.Field("m_NormalSprite", m_NormalSprite);
    _Visitor.Field("m_LoadingSprite", m_LoadingSprite);
    _Visitor.Field("m_NormalContainer", m_NormalContainer);
}

OUTPOST_REGISTER_COMPONENT(IAPButtonUI)
