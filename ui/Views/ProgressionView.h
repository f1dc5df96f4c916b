/*
 * Declares the HUD's surface: game systems push values and switches in, button presses arrive
 * through the On... handlers, and three routines animate lines and counters. Resource lines and
 * timed-bonus lines sit in maps keyed by string, with a further map for the flash routines that
 * are running. Simple switches share one private helper that tolerates an unassigned object. The
 * ad warning keeps its state in plain members, so it can be read back without asking the widgets.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/Vector2.h"
#include "framework/Flow/GamePhase.h"
#include "ui/BonusLine.h"
#include "ui/CurrencyLine.h"
#include "ui/Views/View.h"

// Forward declarations are enough here, because the class holds these types only through pointers
// and Ref. Code that calls into one of them has to include its full header.
class BonusData;
class CurrencyData;
class IAPManager;
class MainCamera;
class RVBonusData;
namespace CustomPackages {
class VisualJoystick;
}

// The in-game HUD: money and ticket lines, one line per carried resource, the timed-bonus
// lines, the bag and rescued-worker counters, the offer, shop, mini-map, zoom, settings and
// bag buttons, the tutorial arrows, the interstitial warning, and the movement joystick.
// It draws nothing by itself: the stack, bonuses, ads, shop, level and missions push values.
class ProgressionView : public View<ProgressionView> {
public:
    // Ties a resource's data to the line that shows it, so one lookup in m_Currencies yields both.
    struct CurrencyStruct {
        engine::Ref<CurrencyData> m_Data;
        engine::Ref<CurrencyLine> m_Line;
    };
    // The same pairing for a timed bonus. It holds RVBonusData, while UnregisterBonus accepts a
    // BonusData pointer.
    struct BonusStruct {
        engine::Ref<RVBonusData> m_Data;
        engine::Ref<BonusLine> m_Line;
    };

    // Designer-set.
    engine::Ref<CustomPackages::VisualJoystick> m_Joystick;
    engine::Ref<engine::GameObject> m_TutoShop;
    engine::Ref<engine::GameObject> m_TutoMinimap;
    engine::Ref<engine::GameObject> m_TutoZoom;
    engine::Ref<engine::GameObject> m_LeftTutoSell;
    engine::Ref<engine::GameObject> m_RightTutoSell;
    engine::Ref<engine::UI::RectTransform> m_BagCounterTr;
    engine::Ref<engine::UI::Text> m_BagCounter;
    engine::Ref<engine::GameObject> m_OldBagGo;
    engine::Ref<engine::GameObject> m_NewBagGo;
    engine::Ref<engine::GameObject> m_BagFullAlertGo;
    float m_NormalCurrencyYOffset = -120.0f;
    float m_BagCounterCurrencyYOffset = -180.0f;
    engine::Ref<CurrencyLine> m_MoneyLine;
    engine::Ref<CurrencyLine> m_RVTicketsLine;
    // A template to copy from, whereas the money and ticket lines above are single references set
    // by the designer.
    engine::TemplateRef<CurrencyLine> m_CurrencyLinePrefab;
    engine::Ref<engine::UI::RectTransform> m_CurrencyContainer;
    engine::TemplateRef<BonusLine> m_BonusLinePrefab;
    engine::Ref<engine::Transform> m_BonusContainer;
    engine::Ref<engine::GameObject> m_WorkerCountContainer;
    engine::Ref<engine::Transform> m_WorkerCountTextTr;
    engine::Ref<engine::UI::Text> m_WorkerCountText;
    engine::Ref<engine::GameObject> m_MiniMapButton;
    engine::Ref<engine::UI::Button> m_ZoomButton;
    engine::Ref<engine::UI::Image> m_ZoomButtonImage;
    engine::Ref<engine::Sprite> m_ZoomPlusIcon;
    engine::Ref<engine::Sprite> m_ZoomMinusIcon;
    engine::Ref<engine::UI::Button> m_SettingButton;
    engine::Ref<engine::UI::Button> m_BagLeftButton;
    engine::Ref<engine::UI::Button> m_BagRightButton;
    engine::Ref<engine::GameObject> m_FreeItemAvailable;
    engine::Ref<engine::UI::Button> m_ShopButton;
    engine::Ref<engine::UI::Button> m_RVTicketShopButton;
    engine::Ref<engine::UI::Image> m_NoAdsPackImg;
    engine::Ref<engine::UI::Button> m_NoAdsButton;
    engine::Ref<engine::GameObject> m_StarterPackContainer;
    engine::Ref<engine::UI::Button> m_StarterPackButton;
    engine::Ref<engine::UI::Image> m_StarterPackImg;
    engine::Ref<engine::GameObject> m_VIPPackContainer;
    engine::Ref<engine::GameObject> m_GoldenPackContainer;
    engine::Ref<engine::UI::Text> m_GoldenPackTimer;
    engine::Color m_BaseColor = engine::Color::White();
    engine::Color m_AlertColor{1.0f, 0.25f, 0.25f, 1.0f};
    float m_AlertDuration = 0.4f;
    // A factor, so 1.0 would mean no change in size and 1.3 means 30 percent larger.
    float m_AlertScaleFactor = 1.3f;
    engine::AnimationCurve m_AlertCurve;
    engine::Ref<engine::GameObject> m_AdAlertContainer;
    engine::Ref<engine::UI::Text> m_AdAlertTimeText;

    // Run-time.
    engine::Vector3 m_WorkerCountTextTrScale = engine::Vector3::One();
    // String keys, as SetCurrency picks its line by name. A std::map holds one entry per key and
    // iterates in key order, not in order of registration.
    std::map<std::string, CurrencyStruct> m_Currencies;
    std::map<std::string, BonusStruct> m_Bonuses;
    bool m_SellTutoFromStoryTelling = false;

    engine::Vector2 GetJoystickPosition() const;
    void RegisterMoney(CurrencyData* _Data);
    void RegisterCurrency(CurrencyData* _Data);
    void EnableCurrencyContainer(bool _Enable);
    void SetMoney(int32_t _Value);
    void SetRVTicket(int32_t _Value);
    void SetCurrency(const std::string& _Name, int32_t _Value);
    void RegisterBonus(RVBonusData* _Data);
    void UnregisterBonus(BonusData* _Data);
    void SetBonusFill(RVBonusData* _Data, float _Fill);
    void SetBonusFlashing(RVBonusData* _Data);
    void SetBagCounter(int32_t _Count, int32_t _Capacity);
    void SetBagFullAlert(bool _Enable);
    void PlayBagFullEffect();
    void EnableWorkerCounter(bool _Enable);
    void SetWorkerCount(int32_t _Count, int32_t _Total);
    void PlayWorkerPulse(engine::Color _Color);
    void EnableButtonInteraction(bool _Enable);
    // This and the other one-line switches do nothing but toggle one object, so repeating a call
    // with the same value ends in the same state.
    void EnableMiniMapTuto(bool _Enable) { SetActive(m_TutoMinimap, _Enable); }
    void EnableZoomTuto(bool _Enable) { SetActive(m_TutoZoom, _Enable); }
    void EnableShopArrow(bool _Enable) { SetActive(m_TutoShop, _Enable); }
    void EnableMiniMapButton(bool _Enable) { SetActive(m_MiniMapButton, _Enable); }
    void EnableSellTuto(bool _Enable, bool _FromStoryTelling);
    void ChangeNoAdsButtonVisibleState(bool _Visible);
    void ChangeStarterPackButtonVisibleState(bool _Visible) { SetActive(m_StarterPackContainer, _Visible); }
    void ChangeVIPPackButtonVisibleState(bool _Visible) { SetActive(m_VIPPackContainer, _Visible); }
    void ChangeGoldenPackVisibleState(bool _Visible) { SetActive(m_GoldenPackContainer, _Visible); }
    void SetNoAdsPopUpUI(engine::Sprite* _Sprite);
    void SetStarterPackPopUpUI(engine::Sprite* _Sprite);
    bool IsNoAdButtonActivated() const;
    void SetGoldenPackTimer(const std::string& _Timer);
    void ChangeShopButtonEnabledState(bool _Enabled);
    void ChangeFreeItemAvailable(bool _Available) { SetActive(m_FreeItemAvailable, _Available); }
    // The interstitial warning and its countdown.
    void EnableAdAlert(bool _Enable);
    void SetAdAlertTime(const std::string& _Time);
    // Returns the stored flag, not the container's active state, so the answer does not depend on
    // the widget being assigned.
    bool IsAdAlertEnabled() const { return m_IsAdAlertEnabled; }
    // Returns a reference to the member, so a later change of the time shows through it. Copy the
    // string to keep the old value or to use it after the view is gone.
    const std::string& AdAlertTime() const { return m_AdAlertTime; }

    // Button handlers (bound by name in the HUD template).
    void OnMiniMapButton();
    // Renaming a handler also means changing the name it is bound by, since the compiler cannot
    // catch a mismatch with the template.
    void OnZoomButton();
    void OnBagButton();
    void OnSettingsButton();
    void OnShopButton();
    void OnNoAdsButton();
    void OnStarterPackButton();
    void OnVIPButton();
    void OnGoldenPackButton();

    // Asks the routine handle directly, so there is no separate flag to keep in step when the
    // pulse ends or is stopped.
    bool IsBagFullPulsing() const { return m_BagFullEffect.IsRunning(); }
    bool IsWorkerPulsing() const { return m_WorkerPulse.IsRunning(); }
    // Being const, this has to search the map with find or similar: operator[] would insert a
    // missing key and does not compile on a const map.
    bool IsBonusFlashing(const std::string& _Key) const;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    // Fetches the pointer once and tests it, so an unassigned reference turns the call into a
    // no-op. For example, EnableZoomTuto(true) with m_TutoZoom empty changes nothing.
    static void SetActive(const engine::Ref<engine::GameObject>& _Go, bool _Active) {
        if (engine::GameObject* go = _Go.Get()) go->SetActive(_Active);
    }
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
    void OnZoomStatusChanged(bool _Status);

    engine::Routine BagFullPulse();
    // The colour comes by value because a coroutine copies such parameters into its frame. A
    // reference could dangle once the caller has returned and the routine resumes later.
    engine::Routine WorkerPulse(engine::Color _Color);
    // Takes its own Ref for the same reason, which also lets the routine fetch the line again
    // after a wait.
    engine::Routine BonusFlash(engine::Ref<BonusLine> _Line);

    engine::Ref<MainCamera> m_MainCamera;
    engine::Ref<IAPManager> m_IAPManager;
    IAPManager* Shop();
    // One handle per bonus key, so one line's flash can be stopped without touching the others.
    // The worker and bag pulses need only a single handle each.
    std::map<std::string, engine::RoutineHandle> m_BonusFlashes;
    engine::RoutineHandle m_WorkerPulse;
    engine::RoutineHandle m_BagFullEffect;
    // Kept as members so that the listeners can be released with the view; a callback that
    // outlived it would run on a destroyed object.
    engine::Subscription m_PhaseListener;
    engine::Subscription m_ZoomListener;
    bool m_IsAdAlertEnabled = false;
    std::string m_AdAlertTime;
};
