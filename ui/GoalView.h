#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "ui/Views/View.h"

class CurrencyData;
class CurrencyLine;
class SaveManager;
class TrackerManager;
class UISpriteAnim;

// The mission panel at the top of the play screen: the mission number, the step's text
// (with a value, an inline resource icon and a line break filled into "%v", "%i" and "%n"),
// the resources still needed, the reward box, a pulse while the step runs and a validation
// animation when it is done. A tap replays the camera pan to the goal, or claims the reward
// when the panel is in its reward state.
class GoalView : public View<GoalView> {
public:
    using Callback = std::function<void()>;

    engine::Event<bool> onReplayPanCamera;

    // Designer-set.
    std::vector<engine::Ref<engine::GameObject>> m_RessourcesNeededContainer;
    engine::TemplateRef<CurrencyLine> m_CurrencyLinePrefab;
    engine::Ref<engine::Transform> m_RessourcesNeededParent;
    engine::Color m_HasEverythingColor = engine::Color::Green();
    engine::Ref<engine::UI::Text> m_RewardCount;
    engine::Ref<engine::UI::Text> m_MissionLvl;
    std::string m_MissionLocaKey = "MISSION_NUMBER";
    engine::Ref<engine::GameObject> m_GoalContainer;
    engine::Ref<engine::UI::Button> m_GoalButton;
    engine::Ref<engine::UI::Image> m_GoalBackground;
    engine::Ref<engine::UI::Image> m_MaskGradient;
    engine::Ref<engine::UI::Image> m_MissionNbBackground;
    engine::Ref<engine::GameObject> m_CheckmarkTr;
    engine::Ref<UISpriteAnim> m_CheckmarkAnim;
    engine::Ref<engine::GameObject> m_MagnifyingGlassGo;
    engine::Ref<engine::UI::Text> m_GoalText;
    engine::Color m_BaseColor = engine::Color::White();
    engine::Color m_BaseMaskColor = engine::Color::White();
    engine::Color m_BaseMissionColor = engine::Color::White();
    int32_t m_PulseCount = 2;
    float m_PulseDuration = 0.3f;
    float m_PulseScaleFactor = 1.1f;
    engine::AnimationCurve m_PulseCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float m_PulseStartDelay = 1.0f;
    float m_PulseDelay = 3.0f;
    engine::Color m_PulseColor = engine::Color::White();
    float m_ValidationDuration = 0.5f;
    float m_ValidationScaleFactor = 1.3f;
    engine::AnimationCurve m_ValidationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Color m_ValidationColor = engine::Color::Green();
    engine::Color m_ValidationMaskColor = engine::Color::Green();
    engine::Color m_ValidationMissionColor = engine::Color::Green();
    float m_ValidationDelay = 0.5f;
    engine::Ref<engine::GameObject> m_RewardContainer;
    engine::Color m_RewardColor = engine::Color::White();
    engine::Color m_RewardMaskColor = engine::Color::White();
    engine::Color m_RewardMissionColor = engine::Color::White();
    engine::Ref<engine::UI::Image> m_RewardIcon;
    engine::Ref<engine::GameObject> m_RewardClaimText;
    engine::Ref<engine::GameObject> m_RewardGO;

    void Awake() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

    void Show() override;
    void Hide() override;

    void SetMissionNb(int32_t _Number);
    void SetWording(const std::string& _Wording);
    void SetWordingValue(int32_t _Value);
    void SetWordingIcon(const std::string& _Name);
    void SetSpriteAssets(const std::string& _SpriteSheet);
    void AddRessourcesNeededLine(int32_t _Count, const CurrencyData* _Data, bool _HasEverything);
    void CleanCurrencyLines();
    void ChangeRessourcesNeededContainerEnableState(bool _Enabled);
    void CanReplayPanCam(bool _Can) { m_CanReplayPanCam = _Can; }
    bool CanPlayPanCam() const { return m_CanReplayPanCam; }
    bool IsInGetRewardState() const { return m_IsOnGetRewardState; }
    // Plays the validation animation, then `_OnEnded`. A panel that cannot play it (its
    // object is off) calls back at once, and one switched off while it plays calls back at
    // the end of that frame: the mission chain never waits on a panel that is gone.
    void PlayValidation(Callback _OnEnded);
    bool IsValidating() const { return static_cast<bool>(m_PendingValidation); }
    void EnableRewardContainer(bool _Enabled);
    void SetRewardIcon(engine::Sprite* _Icon);
    void SetRewardCount(int32_t _Count);
    void DisableRewardCount();
    void ActivateRewardPanel(bool _Activate);

    // The panel's button.
    void OnGoalButton();

    const std::string& Wording() const { return m_Wording; }
    const std::map<std::string, engine::Ref<CurrencyLine>>& CurrencyLines() const { return m_CurrencyLines; }
    bool IsPulsing() const { return m_Pulse.IsRunning(); }

private:
    void ShowWording();
    void SetColors(const engine::Color& _Background, const engine::Color& _Mask, const engine::Color& _Mission);
    void SetActive(const engine::Ref<engine::GameObject>& _Object, bool _Active);
    void StopPulse();
    engine::Routine Pulse();
    engine::Routine Validation();

    std::string m_Wording;
    bool m_CanReplayPanCam = true;
    bool m_IsOnGetRewardState = false;
    bool m_PulseEverStarted = false;
    engine::RoutineHandle m_Pulse;
    engine::RoutineHandle m_Validation;
    Callback m_PendingValidation;
    std::map<std::string, engine::Ref<CurrencyLine>> m_CurrencyLines;
    engine::Ref<SaveManager> m_SaveManager;
    engine::Ref<TrackerManager> m_TrackingManager;
};
