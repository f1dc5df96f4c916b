#pragma once

#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "ui/Views/View.h"

class BagManager;
class Player;
class Pulse;
class ShopLine;
class UpgradeButton;
class UpgradeData;

// The desk screen. Its sell panel has a row per sellable resource (a slider choosing how
// much, a sell button), a sell-everything button and one selling everything at triple value
// for a rewarded video or a ticket; its upgrade panel has a row per upgrade of the
// astronaut. Opened at the world desk it shows both tabs and starts on the upgrades; opened
// from the HUD's bag button it shows the sell panel alone. The bag and desk managers fill
// the rows and do the selling and upgrading.
class DeskView : public View<DeskView> {
public:
    static constexpr const char* c_SellEverythingRV = "SellEverything";

    // Designer-set.
    engine::Ref<engine::GameObject> m_AstronautIcon;
    engine::Ref<engine::GameObject> m_AstronautArmIcon;
    engine::Color m_SelectedPanelColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    engine::Color m_UnselectedPanelColor = engine::Color(0.6f, 0.6f, 0.6f, 1.0f);
    engine::Ref<engine::GameObject> m_ShopPanel;
    engine::Ref<engine::UI::Button> m_ShopButton;
    engine::Ref<engine::UI::Image> m_ShopButtonImage;
    engine::Ref<engine::Transform> m_ShopContainerTr;
    engine::TemplateRef<ShopLine> m_ShopLinePrefab;
    engine::Ref<engine::UI::Button> m_ShopCloseButton;
    engine::Ref<engine::UI::Button> m_ShopSellEverythingButton;
    engine::Ref<engine::UI::Button> m_ShopSellEverythingRVButton;
    engine::Ref<engine::UI::Image> m_ShopSellEverythingRVButtonImage;
    engine::Ref<engine::Sprite> m_ShopSellEverythingRVSprite;
    engine::Ref<engine::Sprite> m_ShopSellEverythingRVTicketSprite;
    engine::Ref<engine::GameObject> m_ShopSellEverythingRVText;
    engine::Ref<engine::GameObject> m_ShopSellEverythingRVLoading;
    engine::Ref<engine::GameObject> m_ShopSellEverythingRVIcon;
    engine::Ref<engine::GameObject> m_ShopSellEverythingRVTicketIcon;
    engine::Ref<engine::Transform> m_ShopSellEverythingButtonTr;
    engine::Ref<engine::Transform> m_ShopSellEverythingRVButtonTr;
    engine::Ref<Pulse> m_SellArrow;
    engine::Ref<engine::GameObject> m_NoResourceGo;
    engine::Ref<engine::GameObject> m_UpgradePanel;
    engine::Ref<engine::UI::Button> m_UpgradeButton;
    engine::Ref<engine::UI::Image> m_UpgradeButtonImage;
    engine::Ref<engine::Transform> m_UpgradeContainerTr;
    engine::TemplateRef<UpgradeButton> m_UpgradeButtonPrefab;
    engine::Ref<engine::UI::Button> m_UpgradeCloseButton;
    // Distance between two rows of a panel; the shown rows stack from the container's top.
    float m_ShopLineSpacing = 180.0f;
    float m_UpgradeLineSpacing = 200.0f;

    // Run time. The lists own their rows.
    std::vector<engine::Ref<UpgradeButton>> m_UpgradeButtons;
    std::vector<engine::Ref<ShopLine>> m_ShopLines;
    bool m_OpenedFromUI = false;
    bool m_UpgradeArrowEnabled = false;
    engine::Ref<UpgradeData> m_CurrentUpgradeData;

    using View<DeskView>::Show;
    void Show(bool _OpenedFromUI);

    void EnableSellArrow(bool _Enable);
    void SetPanelButtonsInteractable(bool _Interactable);
    void RegisterShopLine(engine::Sprite* _FromIcon, int32_t _Amount, engine::Sprite* _ToIcon, int32_t _MoneyAmount);
    // Destroys every sell row (the bag lists its resources again).
    void ClearShopLines();
    void RefreshShopState(bool _IsEmpty, bool _HasRVTicket, bool _IsRVAvailable);
    void RefreshShopLine(int32_t _Index, bool _Enabled, int32_t _Amount, int32_t _MoneyAmount);
    void SetSliderValue(int32_t _Index, float _Value);
    void EnableUpgradeArrow(bool _Enable, UpgradeData* _Upgrade);
    // Only while the screen is up on its upgrade panel.
    void RefreshUpgrades(bool _IsRVAvailable);
    UpgradeButton* GetFirstUpgradeButton() const;
    void RegisterUpgrade(UpgradeData* _Data);
    void ClearUpgrades();

    // Which panel is up.
    bool IsShopPanelSelected() const;
    bool IsUpgradePanelSelected() const;

    // Scene-bound handlers.
    void OnShopButton();
    void OnUpgradeButton();
    void OnCloseButton();
    void OnSellEverythingButton();
    void OnRVSellEverythingButton();
    void OnShopSliderChanged(int32_t _Index, float _Value);
    // A sell row's button.
    void OnSellButtonClicked(int32_t _Index);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void SelectShopPanel();
    void SelectUpgradePanel();
    void OnMenuHide();
    void LayoutShopLines();
    void LayoutUpgrades();
    static bool IsRVAvailable();
    Player* GetPlayer();
    BagManager* GetBagManager();

    engine::Ref<Player> m_Player;
    engine::Ref<BagManager> m_BagManager;
    engine::Subscription m_MenuHide;
};
