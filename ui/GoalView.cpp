/*
 * Runs the mission panel: its wording, the resources still needed, the idle pulse, the validation
 * animation and the reward state. Show resets the look and may start Pulse; PlayValidation stops
 * that pulse, plays Validation and then runs the caller's callback; ActivateRewardPanel switches
 * what a tap on the panel means. The callback waits in m_PendingValidation and is taken out of it
 * before being run, so normal end, replacement and switch-off each deliver it once. Texts are
 * built in steps: SetWording stores the template, and the later setters fill in its placeholders.
 */
#include "ui/GoalView.h"

#include <utility>

#include "engine/Instantiate.h"
#include "engine/MainThreadQueue.h"
#include "engine/MethodRegistry.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "engine/Vector3.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/Level.h"
#include "gameplay/missions/TrackerManager.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/Player.h"
#include "ui/CurrencyLine.h"
#include "ui/UISpriteAnim.h"

namespace {

// Replaces the first `_Placeholder` of `_Text`; false when there is none.
bool ReplaceFirst(std::string& _Text, const std::string& _Placeholder, const std::string& _By) {
    const size_t at = _Text.find(_Placeholder);
    if (at == std::string::npos) return false;
    _Text.replace(at, _Placeholder.size(), _By);
    return true;
}

void ReplaceAll(std::string& _Text, const std::string& _Placeholder, const std::string& _By) {
    size_t at = 0;
    while ((at = _Text.find(_Placeholder, at)) != std::string::npos) {
        _Text.replace(at, _Placeholder.size(), _By);
        // Continues after the inserted text, so a replacement that contains the placeholder is not
        // searched again and cannot loop forever.
        at += _By.size();
    }
}

}  // namespace

void GoalView::Fields(engine::FieldVisitor& _Visitor) {
    View<GoalView>::Fields(_Visitor);
    _Visitor.Field("m_RessourcesNeededContainer", m_RessourcesNeededContainer);
    _Visitor.Field("m_CurrencyLinePrefab", m_CurrencyLinePrefab);
    _Visitor.Field("m_RessourcesNeededParent", m_RessourcesNeededParent);
    _Visitor.Field("m_HasEverythingColor", m_HasEverythingColor);
    _Visitor.Field("m_RewardCount", m_RewardCount);
    _Visitor.Field("m_MissionLvl", m_MissionLvl);
    _Visitor.Field("m_MissionLocaKey", m_MissionLocaKey);
    _Visitor.Field("m_GoalContainer", m_GoalContainer);
    _Visitor.Field("m_GoalButton", m_GoalButton);
    _Visitor.Field("m_GoalBackground", m_GoalBackground);
    _Visitor.Field("m_MaskGradient", m_MaskGradient);
    _Visitor.Field("m_MissionNbBackground", m_MissionNbBackground);
    _Visitor.Field("m_CheckmarkTr", m_CheckmarkTr);
    _Visitor.Field("m_CheckmarkAnim", m_CheckmarkAnim);
    _Visitor.Field("m_MagnifyingGlassGo", m_MagnifyingGlassGo);
    _Visitor.Field("m_GoalText", m_GoalText);
    _Visitor.Field("m_BaseColor", m_BaseColor);
    _Visitor.Field("m_BaseMaskColor", m_BaseMaskColor);
    _Visitor.Field("m_BaseMissionColor", m_BaseMissionColor);
    _Visitor.Field("m_PulseCount", m_PulseCount);
    _Visitor.Field("m_PulseDuration", m_PulseDuration);
    _Visitor.Field("m_PulseScaleFactor", m_PulseScaleFactor);
    _Visitor.Field("m_PulseCurve", m_PulseCurve);
    _Visitor.Field("m_PulseStartDelay", m_PulseStartDelay);
    _Visitor.Field("m_PulseDelay", m_PulseDelay);
    _Visitor.Field("m_PulseColor", m_PulseColor);
    _Visitor.Field("m_ValidationDuration", m_ValidationDuration);
    _Visitor.Field("m_ValidationScaleFactor", m_ValidationScaleFactor);
    _Visitor.Field("m_ValidationCurve", m_ValidationCurve);
    _Visitor.Field("m_ValidationColor", m_ValidationColor);
    _Visitor.Field("m_ValidationMaskColor", m_ValidationMaskColor);
    _Visitor.Field("m_ValidationMissionColor", m_ValidationMissionColor);
    _Visitor.Field("m_ValidationDelay", m_ValidationDelay);
    _Visitor.Field("m_RewardContainer", m_RewardContainer);
    _Visitor.Field("m_RewardColor", m_RewardColor);
    _Visitor.Field("m_RewardMaskColor", m_RewardMaskColor);
    _Visitor.Field("m_RewardMissionColor", m_RewardMissionColor);
    _Visitor.Field("m_RewardIcon", m_RewardIcon);
    _Visitor.Field("m_RewardClaimText", m_RewardClaimText);
    _Visitor.Field("m_RewardGO", m_RewardGO);
}

void GoalView::Awake() {
    // Cached before the base Awake; OnGoalButton looks the managers up again if these references
    // are empty.
    m_SaveManager = SingletonMB<SaveManager>::Instance();
    m_TrackingManager = SingletonMB<TrackerManager>::Instance();
    View<GoalView>::Awake();
}

void GoalView::SetActive(const engine::Ref<engine::GameObject>& _Object, bool _Active) {
    if (engine::GameObject* object = _Object.Get()) object->SetActive(_Active);
}

void GoalView::SetColors(const engine::Color& _Background, const engine::Color& _Mask, const engine::Color& _Mission) {
    if (engine::UI::Image* image = m_GoalBackground.Get()) image->SetColor(_Background);
    if (engine::UI::Image* image = m_MaskGradient.Get()) image->SetColor(_Mask);
    if (engine::UI::Image* image = m_MissionNbBackground.Get()) image->SetColor(_Mission);
}

// ---------------------------------------------------------------------------------------
// Show, hide and pulse
// ---------------------------------------------------------------------------------------

void GoalView::Show() {
    View<GoalView>::Show();
    SetActive(m_MagnifyingGlassGo, true);
    SetActive(m_CheckmarkTr, false);
    SetActive(m_RewardGO, false);
    SetActive(m_RewardClaimText, false);
    // Undoes the colours left by a validation or a reward, neither of which restores them itself.
    SetColors(m_BaseColor, m_BaseMaskColor, m_BaseMissionColor);
    if (engine::UI::Text* text = m_GoalText.Get()) text->GetGameObject()->SetActive(true);
    m_IsOnGetRewardState = false;
    if (DVR::PULSING_VFX_MISSIONS_UI()) {
        // Show may be called on a panel already shown; without this, two pulse routines would
        // write the same scale.
        StopPulse();
        // Stays set after the pulse stops: PlayValidation uses it to know that the container's
        // scale may need resetting.
        m_PulseEverStarted = true;
        m_Pulse = StartRoutine(Pulse());
    }
}

void GoalView::Hide() {
    View<GoalView>::Hide();
    if (DVR::PULSING_VFX_MISSIONS_UI()) StopPulse();
}

void GoalView::StopPulse() {
    if (m_Pulse.IsRunning()) StopRoutine(m_Pulse);
    // The handle is cleared even when the routine had already ended, so it does not keep pointing
    // at a finished one.
    m_Pulse.Reset();
}

engine::Routine GoalView::Pulse() {
    co_await engine::WaitForSeconds(m_PulseStartDelay);
    while (true) {
        // One round is m_PulseCount beats followed by a pause, repeated until StopPulse ends the
        // routine.
        for (int32_t pulse = 0; pulse < m_PulseCount; ++pulse) {
            float t = 0.0f;
            while (true) {
                // With a factor of 1.2, a curve value of 0.5 gives a scale of 1.1. The curve value
                // is clamped, so an overshooting curve cannot pass the factor.
                const float scale = 1.0f + (m_PulseScaleFactor - 1.0f) * engine::Mathf::Clamp01(m_PulseCurve.Evaluate(t));
                if (engine::GameObject* container = m_GoalContainer.Get())
                    container->GetTransform()->SetLocalScale(engine::Vector3(scale, scale, scale));
                // Tested after the scale is written, so the curve's end value is applied before
                // the beat finishes.
                if (t >= 1.0f) break;
                co_await engine::NextFrame();
                // A duration of zero or less jumps to the end after one frame, which avoids the
                // division and still lets each beat yield.
                t = m_PulseDuration > 0.0f ? t + engine::Time::DeltaTime() / m_PulseDuration : 1.0f;
            }
        }
        co_await engine::WaitForSeconds(m_PulseDelay);
    }
}

// ---------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------

void GoalView::SetMissionNb(int32_t _Number) {
    LocaManager* loca = SingletonMB<LocaManager>::Instance();
    // Without a localisation manager the key itself serves as the template.
    std::string text = loca ? loca->GetText(m_MissionLocaKey) : m_MissionLocaKey;
    ReplaceAll(text, "%v", std::to_string(_Number));
    if (engine::UI::Text* label = m_MissionLvl.Get()) label->SetText(text);
}

void GoalView::ShowWording() {
    if (engine::UI::Text* text = m_GoalText.Get()) text->SetText(m_Wording);
}

void GoalView::SetWording(const std::string& _Wording) {
    // The stored copy is what the later setters edit, so SetWording comes first; calling it again
    // discards values and icons already filled in.
    m_Wording = _Wording;
    ShowWording();
    // The first "%n" is a line break, and then so is every written "\n".
    if (ReplaceFirst(m_Wording, "%n", "\n")) {
        ReplaceAll(m_Wording, "\\n", "\n");
        ShowWording();
    }
}

void GoalView::SetWordingValue(int32_t _Value) {
    // One call fills one placeholder, from left to right: "%v / %v" given 3 and then 10 becomes "3
    // / 10". A call with no placeholder left changes nothing.
    if (ReplaceFirst(m_Wording, "%v", std::to_string(_Value))) ShowWording();
}

void GoalView::SetWordingIcon(const std::string& _Name) {
    // The placeholder becomes a sprite tag inside the text; the sheet that holds the named sprite
    // is chosen by SetSpriteAssets.
    if (ReplaceFirst(m_Wording, "%i", "<sprite name=\"" + _Name + "\">")) ShowWording();
}

void GoalView::SetSpriteAssets(const std::string& _SpriteSheet) {
    if (engine::UI::Text* text = m_GoalText.Get()) text->SetSpriteAsset(_SpriteSheet);
}

// ---------------------------------------------------------------------------------------
// Resource lines
// ---------------------------------------------------------------------------------------

void GoalView::AddRessourcesNeededLine(int32_t _Count, const CurrencyData* _Data, bool _HasEverything) {
    if (!_Data) return;
    const std::string& key = _Data->m_SaveKey;
    CurrencyLine* line = nullptr;
    auto it = m_CurrencyLines.find(key);
    // Lines are found by the currency's save key, so a repeated call updates the existing line. An
    // entry whose line was destroyed counts as absent and is replaced below.
    if (it != m_CurrencyLines.end() && it->second) {
        line = it->second.Get();
        // A line that went to 0 stays hidden.
        if (_Count <= 0) {
            line->GetGameObject()->SetActive(false);
            return;
        }
        line->SetCount(_Count);
    } else {
        // Nothing is created for a resource that is not needed.
        if (_Count <= 0) return;
        if (!m_CurrencyLinePrefab) return;
        line = engine::Instantiate(m_CurrencyLinePrefab, m_RessourcesNeededParent.Get());
        if (!line) return;
        line->GetGameObject()->SetName("Line_" + key);
        line->SetCount(_Count);
        line->SetIcon(_Data->m_Icon.Get());
        m_CurrencyLines[key] = line;
    }
    // Set at each update and not just at creation, so a line returns to white when the resource is
    // no longer covered.
    line->SetColor(_HasEverything ? m_HasEverythingColor : engine::Color::White());
}

void GoalView::CleanCurrencyLines() {
    for (auto& [key, line] : m_CurrencyLines)
        if (CurrencyLine* l = line.Get()) engine::Object::Destroy(l->GetGameObject());
    // Dropping the entries lets the next goal build new lines, including for a resource whose old
    // line had been hidden at 0.
    m_CurrencyLines.clear();
    ChangeRessourcesNeededContainerEnableState(false);
}

void GoalView::ChangeRessourcesNeededContainerEnableState(bool _Enabled) {
    for (const engine::Ref<engine::GameObject>& object : m_RessourcesNeededContainer) SetActive(object, _Enabled);
}

// ---------------------------------------------------------------------------------------
// Validation and reward
// ---------------------------------------------------------------------------------------

void GoalView::PlayValidation(Callback _OnEnded) {
    // A pulse stopped in mid-beat leaves the container enlarged, so its scale is put back to one
    // and the background to white, the colour from which Validation starts blending.
    if (m_PulseEverStarted) {
        StopPulse();
        if (engine::GameObject* container = m_GoalContainer.Get())
            container->GetTransform()->SetLocalScale(engine::Vector3::One());
        if (engine::UI::Image* image = m_GoalBackground.Get()) image->SetColor(engine::Color::White());
    }
    // On an inactive panel the animation is skipped and the callback runs inside this call, so the
    // caller has to be ready for the step to end before PlayValidation returns.
    if (!GetGameObject()->ActiveInHierarchy()) {
        if (_OnEnded) _OnEnded();
        return;
    }
    // The old routine is stopped before its callback is taken, so it cannot reach its own end and
    // deliver the new callback too early.
    if (m_Validation.IsRunning()) StopRoutine(m_Validation);
    // An earlier validation cut short still ends its step.
    if (Callback earlier = std::exchange(m_PendingValidation, nullptr)) earlier();
    // Stored before the routine starts, since Validation and OnDisable both read it from the
    // member.
    m_PendingValidation = std::move(_OnEnded);
    m_Validation = StartRoutine(Validation());
}

engine::Routine GoalView::Validation() {
    SetActive(m_MagnifyingGlassGo, false);
    SetActive(m_CheckmarkTr, true);
    float t = 0.0f;
    while (true) {
        // The scale follows the curve, while the colours below use plain progress: halfway
        // through, they are half blended whatever the curve says.
        const float eased = engine::Mathf::Clamp01(m_ValidationCurve.Evaluate(t));
        const float scale = 1.0f + (m_ValidationScaleFactor - 1.0f) * eased;
        if (engine::GameObject* check = m_CheckmarkTr.Get())
            check->GetTransform()->SetLocalScale(engine::Vector3(scale, scale, scale));
        const float k = engine::Mathf::Clamp01(t);
        SetColors(engine::Color::Lerp(engine::Color::White(), m_ValidationColor, k),
                  engine::Color::Lerp(engine::Color::White(), m_ValidationMaskColor, k),
                  engine::Color::Lerp(engine::Color::White(), m_ValidationMissionColor, k));
        // As in Pulse, the test follows the writes, so the full validation colours are in place
        // during the delay after the loop.
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
        t = m_ValidationDuration > 0.0f ? t + engine::Time::DeltaTime() / m_ValidationDuration : 1.0f;
    }
    co_await engine::WaitForSeconds(m_ValidationDelay);
    // The member is emptied before the call, so if the callback switches the panel off, OnDisable
    // finds nothing to deliver a second time.
    if (Callback done = std::exchange(m_PendingValidation, nullptr)) done();
}

// The panel was switched off (its fade-out ended) while a validation played: the routine
// is gone with it, so the step is told at the end of this frame.
void GoalView::OnDisable() {
    Callback pending = std::exchange(m_PendingValidation, nullptr);
    // Handing the callback to the queue keeps it from running in the middle of the switch-off;
    // when no validation was waiting, nothing is posted.
    if (pending) engine::MainThreadQueue::Instance().Post(std::move(pending));
}

void GoalView::EnableRewardContainer(bool _Enabled) { SetActive(m_RewardContainer, _Enabled); }

void GoalView::SetRewardIcon(engine::Sprite* _Icon) {
    if (engine::UI::Image* image = m_RewardIcon.Get()) image->SetSprite(_Icon);
}

void GoalView::SetRewardCount(int32_t _Count) {
    if (engine::UI::Text* text = m_RewardCount.Get()) {
        // Shown again here because DisableRewardCount may have hidden it for an earlier reward.
        text->GetGameObject()->SetActive(true);
        text->SetText(std::to_string(_Count));
    }
}

void GoalView::DisableRewardCount() {
    if (engine::UI::Text* text = m_RewardCount.Get()) text->GetGameObject()->SetActive(false);
}

void GoalView::ActivateRewardPanel(bool _Activate) {
    m_IsOnGetRewardState = _Activate;
    // Colours are written on the way in only; on the way out they stay until Show or a validation
    // sets others.
    if (_Activate) SetColors(m_RewardColor, m_RewardMaskColor, m_RewardMissionColor);
    // The resource list and goal text give way to the reward objects and come back when the state
    // ends.
    ChangeRessourcesNeededContainerEnableState(!_Activate);
    if (engine::UI::Text* text = m_GoalText.Get()) text->GetGameObject()->SetActive(!_Activate);
    SetActive(m_CheckmarkTr, !_Activate);
    SetActive(m_RewardGO, _Activate);
    SetActive(m_RewardClaimText, _Activate);
}

void GoalView::OnGoalButton() {
    // In the reward state a tap claims the current goal's reward and goes no further, so it cannot
    // also replay the camera move.
    if (m_IsOnGetRewardState) {
        Level* level = SingletonMB<Level>::Instance();
        if (GoalStep* step = level ? level->GetCurrentGoal() : nullptr) step->GiveReward();
        return;
    }
    if (!m_CanReplayPanCam) return;
    SaveManager* save = m_SaveManager ? m_SaveManager.Get() : SingletonMB<SaveManager>::Instance();
    // The saved flag limits the tracking event to the first such tap; the replay itself does not
    // depend on it.
    if (save && !save->GetHasTouchedPanCam()) {
        save->SetHasTouchedPanCam(true);
        TrackerManager* tracker = m_TrackingManager ? m_TrackingManager.Get() : SingletonMB<TrackerManager>::Instance();
        if (tracker) tracker->SendTouchGoalPanCam();
    }
    if (Player* player = SingletonMB<Player>::Instance()) player->ResetTouchGoalTimer();
    // Cleared before the listeners run, so one replay uses up the permission and a listener that
    // grants it again is not overwritten.
    m_CanReplayPanCam = false;
    onReplayPanCamera.Invoke(true);
}

OUTPOST_REGISTER_COMPONENT(GoalView)
[[maybe_unused]] static const bool s_GoalViewMethods = [] {
    // Makes the handler reachable by its name as text, so renaming the method means keeping this
    // string in step with whatever looks it up.
    engine::MethodRegistry::Register("OnGoalButton", &GoalView::OnGoalButton);
    return true;
}();
