#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "engine/Vector3.h"
#include "ui/World/FollowCamera.h"

class IAPManager;
class Player;
class RendererVisibilityNotifier;

// What the two countdown panels of the world (bubble spots and repairables) share: a
// container shown or hidden as a whole, the countdown with its two backgrounds (with and
// without a button), and one button whose time-cut look is the ticket one while the player
// holds a ticket and otherwise the video one (or a loading marker while no video is
// ready). The panel grows with the zoom, ignores taps while the astronaut is blocked and
// reports a shown video option to analytics one frame after it appears.
class WorldTimerWidget : public FollowCamera {
public:
    // What the button shows of a time cut.
    enum class CutLook : int32_t { None = 0, Ticket = 1, Video = 2, Loading = 3 };

    // Designer-set.
    engine::Ref<engine::UI::Button> m_InflateButton;
    engine::Ref<engine::GameObject> m_Container;
    engine::Ref<engine::GameObject> m_TimerContainer;
    engine::Ref<engine::GameObject> m_RVIcon;
    engine::Ref<engine::GameObject> m_RVTicketIcon;
    std::string m_ReduceTimerLocaKey = "TIMER_REDUCE_HOURS";
    std::string m_UnlockInstantlyLocaKey = "TIMER_UNLOCK_INSTANTLY";
    engine::Ref<engine::GameObject> m_TimerBackGround;
    engine::Ref<engine::GameObject> m_NoButtonTimerBackGround;
    engine::Ref<engine::UI::Text> m_Timer;
    engine::Ref<engine::UI::Image> m_ButtonRVImage;
    engine::Ref<engine::Sprite> m_RVBackgroundSprite;
    engine::Ref<engine::Sprite> m_RVTicketBackgroundSprite;
    engine::Ref<engine::GameObject> m_LoadingRV;
    engine::Ref<engine::UI::Text> m_RVRewardTimerReduction;

    // Run-time.
    engine::Vector3 m_BaseScale = engine::Vector3::One();
    engine::Ref<Player> m_Player;
    engine::Ref<IAPManager> m_IAPManager;
    bool m_IsPlayerBlocked = false;
    bool m_RVAvailable = false;
    engine::Ref<RendererVisibilityNotifier> m_VisibilityComponent;
    bool m_IsRvOptionDisplayed = false;
    bool m_IsEnabled = true;

    // Hides the time-cut button and shows the countdown alone; no suggestion meanwhile.
    void HideButton();
    void RefreshUI(bool _RVAvailable);
    void SetEnabled(bool _Enable);
    void SetVisibilityComponent(RendererVisibilityNotifier* _VisibilityComponent);
    // Runs the suggestion check one frame later.
    void UpdateRvSuggestState();
    void SetTimer(const std::string& _Timer);

    bool IsEnabled() const { return m_IsEnabled; }
    const std::string& TimerText() const;
    const std::string& TimeCutCaption() const;
    // Whether the button shows its time-cut side (ticket, video or loading look).
    bool IsTimeCutShown() const { return m_IsTimeCutShown; }
    CutLook GetCutLook() const;

    void OnCameraZoomFactorChanged(float _ZoomFactor) override;
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    virtual void OnPlayerBlocked(bool _Blocked);
    virtual void RVTicketQuantityChanged();
    virtual void OnVisibilityChanged(bool _IsVisible) = 0;
    virtual void OnButtonClicked() = 0;
    // Whether the check may report (beyond option shown, video ready, panel enabled).
    virtual bool CanSuggest() const { return true; }
    virtual std::string SuggestedRvName() const = 0;

    // The button laid out with its time-cut side: ticket look, or video / loading look.
    void ShowTimeCut(bool _RVAvailable);
    // The countdown alone: no button.
    void ShowTimerOnly();
    void ApplyTicketLook();
    void ApplyVideoLook();
    void SetReductionText(const std::string& _Text);
    void SetButtonInteractable();

    bool m_IsTimeCutShown = false;
    bool m_IsTicketLook = false;

private:
    engine::Routine CheckRvSuggestDelayed();
    engine::RoutineHandle m_SuggestCheck;
    engine::Subscription m_PlayerBlocked;
    engine::Subscription m_TicketsChanged;
    engine::Subscription m_Visibility;
    uint64_t m_Click = 0;
};
