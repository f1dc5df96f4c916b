#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

class CurrencyLine;
class Pulse;
class UpgradeData;

// One upgrade row of the desk: the progression's icon and label, its value now and at the
// next level, and a button that buys that level with money, or, when the money is short,
// gives one bonus level for a held ticket or after a rewarded video.
class UpgradeButton : public engine::Behaviour {
public:
    static constexpr const char* c_RVPrefix = "DeskUpgrade_";

    // Designer-set.
    engine::Ref<engine::UI::Image> m_Icon;
    engine::Ref<engine::UI::Text> m_LabelText;
    engine::Ref<engine::UI::Text> m_CurrentValueText;
    engine::Ref<engine::GameObject> m_ValueArrowGo;
    engine::Ref<engine::UI::Text> m_NewValueText;
    engine::Ref<engine::Transform> m_NeedsContainerTr;
    engine::TemplateRef<CurrencyLine> m_NeedLinePrefab;
    engine::Ref<engine::UI::Button> m_Button;
    engine::Ref<engine::UI::Image> m_ButtonImage;
    engine::Ref<engine::GameObject> m_RVContainer;
    engine::Ref<Pulse> m_UpgradeArrow;
    engine::Ref<engine::GameObject> m_RVLoadingGo;
    engine::Ref<engine::Sprite> m_BuyableSprite;
    engine::Ref<engine::Sprite> m_RVSprite;
    engine::Ref<engine::Sprite> m_NoRVSprite;
    engine::Ref<engine::GameObject> m_RVVideoContainer;
    engine::Ref<engine::GameObject> m_RVTicketContainer;
    engine::Ref<engine::Sprite> m_RVTicketSprite;

    // Run time.
    engine::Ref<CurrencyLine> m_Line;
    bool m_CanBuy = false;
    engine::Ref<UpgradeData> m_Data;
    // The row offers a rewarded video now (its suggestion was reported on entering it).
    bool m_wasLastStateRv = false;

    void Init(UpgradeData* _Data);
    // The price of the next level, unless the progression is at its end.
    void RefreshNeeds();
    UpgradeData* GetUpgradeData() const { return m_Data.Get(); }
    void Refresh(bool _EnableArrow, bool _IsRVAvailable);
    void EnableArrow(bool _Enable);
    // The row's tap: buys with money, spends a ticket or asks for a rewarded video.
    void OnButtonClicked();
    // The placement of this row's rewarded video and ticket ("DeskUpgrade_" + save key).
    std::string RVName() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    static void SetActive(const engine::Ref<engine::GameObject>& _Object, bool _Active);
    void ShowPrice(bool _Shown);
    uint64_t m_Click = 0;
};
