#pragma once

#include <string>

#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Text.h"
#include "ui/World/FollowCamera.h"

// What the two countdown widgets of the world (bubble spots and repairables) share: a
// container shown or hidden as a whole, the countdown text, the time-cut button with its
// caption and its three looks (ticket, rewarded video, loading while no video is ready),
// and the wording of the cut from localised keys.
class WorldTimerWidget : public FollowCamera {
public:
    enum class CutLook : int32_t { None = 0, Ticket = 1, Video = 2, Loading = 3 };

    // Designer-set.
    engine::Ref<engine::GameObject> m_Container;
    engine::Ref<engine::UI::Text> m_TimerText;
    engine::Ref<engine::GameObject> m_TimeCutButtonGo;
    engine::Ref<engine::UI::Button> m_TimeCutButton;
    engine::Ref<engine::UI::Text> m_TimeCutText;
    engine::Ref<engine::GameObject> m_TicketIcon;
    engine::Ref<engine::GameObject> m_VideoIcon;
    engine::Ref<engine::GameObject> m_LoadingIcon;
    std::string m_InstantUnlockKey = "UNLOCK_NOW";
    std::string m_ReduceHoursKey = "REDUCE_TIMER_HOURS";
    std::string m_ReduceMinutesKey = "REDUCE_TIMER_MINUTES";

    void SetEnabled(bool _Enable);
    bool IsEnabled() const { return m_IsEnabled; }
    void SetTimer(const std::string& _Timer);
    const std::string& TimerText() const { return m_Timer; }
    void HideButton();
    bool IsTimeCutShown() const { return m_IsTimeCutShown; }
    CutLook GetCutLook() const { return m_CutLook; }
    const std::string& TimeCutCaption() const { return m_TimeCutCaption; }
    void RefreshUI(bool _RVAvailable);
    // The engine object the widget's notifier reports for; kept for the suggestion of a video.
    void SetVisibilityComponent(engine::Component* _VisibilityComponent) { m_VisibilityComponent = _VisibilityComponent; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    // Sets the caption: the instant-unlock text, or the hours / minutes text with "%v" as
    // the value.
    void SetCutCaption(float _Value, bool _UseTimeValue, bool _InMinutes);
    void ShowTimeCut(bool _RVAvailable);
    virtual void OnTimeCutPressed() = 0;
    void ApplyLook();
    static std::string Localised(const std::string& _Key);

    bool m_IsEnabled = true;
    bool m_IsTimeCutShown = false;
    bool m_RVAvailable = false;
    CutLook m_CutLook = CutLook::None;
    std::string m_Timer;
    std::string m_TimeCutCaption;
    engine::Ref<engine::Component> m_VisibilityComponent;
    uint64_t m_TimeCutClick = 0;
};
