#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "ui/World/WorldButtonUI.h"

// The paid button of a bonus pickup: the bonus's icon, title, description (which may carry
// inline sprites) and the store's price, with a loading look until the shop is ready.
class IAPButtonUI : public WorldButtonUI {
public:
    engine::Ref<engine::UI::Image> m_Icon;
    engine::Ref<engine::UI::Text> m_Title;
    engine::Ref<engine::UI::Text> m_Desc;
    engine::Ref<engine::UI::Image> m_ButtonImage;
    engine::Ref<engine::UI::Text> m_BonusPrice;
    engine::Ref<engine::Sprite> m_NormalSprite;
    engine::Ref<engine::Sprite> m_LoadingSprite;
    engine::Ref<engine::GameObject> m_NormalContainer;

    void InitButton(engine::Sprite* _Icon, const std::string& _Title, const std::string& _Desc, float _FontSize,
                    const std::string& _Price);
    // Each name in order takes the place of the next "%i" of _Desc as an inline sprite of
    // the sprite sheet; with no names the description is left as it was.
    void InitIconDesc(const std::string& _Desc, const std::vector<std::string>& _Names,
                      const std::string& _SpriteAtlas);
    void SetIAPLayout(bool _IsShopInitialized);

    void Fields(engine::FieldVisitor& _Visitor) override;
};
