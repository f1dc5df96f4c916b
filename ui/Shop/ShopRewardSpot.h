/*
 * Holds the icon, amount label and dependent objects of one reward place, which callers fill
 * through the setters and show or hide through SetActive.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "engine/Vector2.h"

// One reward place of a pack widget, found by its UI key.
class ShopRewardSpot : public engine::Behaviour {
public:
    std::string m_UIKey;
    engine::Ref<engine::UI::Image> m_RewardIcon;
    engine::Ref<engine::UI::Text> m_RewardAmount;
    std::vector<engine::Ref<engine::GameObject>> m_ActiveDependencies;

    void SetActive(bool _Active);
    void SetImage(engine::Sprite* _Sprite);
    void SetAmount(const std::string& _Amount);
    void SetIconPos(engine::Vector2 _Pos);
    void SetIconSize(engine::Vector2 _Size);
    bool IsActive() const { return m_IsActive; }
    std::string Amount() const;

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    // Written only by SetActive, so it is false until the first call and does not follow changes
    // made directly on the game object.
    bool m_IsActive = false;
};
