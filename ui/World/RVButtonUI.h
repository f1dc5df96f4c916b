#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "ui/World/WorldButtonUI.h"

// The rewarded-video button of a bonus pickup: the bonus's icon and texts, and a look for a
// held ticket, a ready video, an automatic fill, a video still loading, or the day's limit.
class RVButtonUI : public WorldButtonUI {
public:
    engine::Ref<engine::UI::Image> m_Icon;
    engine::Ref<engine::UI::Text> m_Title;
    engine::Ref<engine::UI::Text> m_Desc;  // optional
    engine::Ref<engine::UI::Image> m_ButtonImage;
    engine::Ref<engine::Sprite> m_RVNormalSprite;
    engine::Ref<engine::Sprite> m_RVAutoFillSprite;
    engine::Ref<engine::Sprite> m_RVTicketSprite;
    engine::Ref<engine::Sprite> m_RVLimitReachedSprite;
    engine::Ref<engine::GameObject> m_RVTicketContainer;
    engine::Ref<engine::GameObject> m_RVNormalContainer;
    engine::Ref<engine::GameObject> m_RVLoadingContainer;
    engine::Ref<engine::GameObject> m_RVLimitReachedContainer;
    engine::Ref<engine::GameObject> m_TicketTimerImg;  // optional
    engine::Ref<engine::GameObject> m_NormalTimerImg;  // optional
    float m_backgroundPixelPerUnitMultiplier = 12.0f;

    // Without a description the ticket and normal containers move up by _YOffset.
    void InitButton(engine::Sprite* _Icon, const std::string& _Title, const std::string& _Desc, float _FontSize,
                    float _YOffset, bool _IsTimed);
    void SetTitle(const std::string& _Title);
    void SetRVTicketLayout();
    void SetRVLayout(bool _IsRVAvailable, bool _DailyAdLimitReached, bool _AutoTrigger);
    void SetFillAmount(float _Fill);

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void SetSliced(engine::Sprite* _Sprite);
};
