/*
 * Fills a panel with one button per resource, lays them out in two centred lines and fades the
 * panel in and out. Init creates the buttons, Show and Hide run the fade, and Clear destroys the
 * buttons. A tap comes back through SetAffectation, which tells the house and then updates the
 * marks on the buttons.
 */
#include "ui/AffectationUI.h"

#include <algorithm>

#include "engine/Instantiate.h"
#include "engine/Mathf.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/RectTransform.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/world/Revivable_HUBWorkerHouse.h"
#include "ui/AffectationButton.h"

OUTPOST_REGISTER_COMPONENT(AffectationUI)

void AffectationUI::Awake() {
    FollowCamera::Awake();
    if (engine::UI::CanvasGroup* group = m_Group.Get()) {
        // Starts invisible and deaf to input, so nothing shows or takes taps until Show() is
        // called.
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
    m_BaseScale = GetTransform()->LocalScale();
}

void AffectationUI::OnDestroy() { FollowCamera::OnDestroy(); }

void AffectationUI::OnZoomFactorChanged(float _ZoomFactor) {
    // The qualified call is essential: OnCameraZoomFactorChanged is overridden to call this
    // method, so an unqualified call would recurse forever.
    FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
    // Scales from the size saved in Awake, not the current one, so repeated zoom changes don't
    // multiply up.
    GetTransform()->SetLocalScale(m_BaseScale * _ZoomFactor);
}

void AffectationUI::Init(Revivable_HUBWorkerHouse* _House, const std::vector<CurrencyData*>& _Data,
                         int32_t _SelectedIndex) {
    m_House = _House;
    // This only empties the list. Buttons from an earlier Init stay in the scene unless Clear()
    // has destroyed them, so call it before filling the panel again.
    m_Buttons.clear();
    for (size_t i = 0; i < _Data.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        engine::Transform* line = index < c_ButtonsPerLine ? m_ButtonLine1.Get() : m_ButtonLine2.Get();
        AffectationButton* button = engine::Instantiate(m_AffectionButtonPrefab, line ? line : GetTransform());
        if (!button) continue;
        // Side by side along its line, centred: the lines have no layout of their own.
        const size_t first = static_cast<size_t>(index < c_ButtonsPerLine ? 0 : c_ButtonsPerLine);
        // With five resources the first line holds min(5, 3) = 3 buttons, at slots -1, 0 and 1, so
        // x = -125, 0 and 125 at the default spacing. The second holds min(5 - 3, 3) = 2, at slots
        // -0.5 and 0.5, so x = -62.5 and 62.5.
        const size_t inLine = std::min(_Data.size() - first, static_cast<size_t>(c_ButtonsPerLine));
        const float slot = static_cast<float>(i - first) - 0.5f * static_cast<float>(inLine - 1);
        if (auto* rect = button->GetGameObject()->GetComponent<engine::UI::RectTransform>())
            rect->SetAnchoredPosition(engine::Vector2(slot * m_ButtonSpacing, 0.0f));
        // A null entry still gets a button, without an icon, so the indices keep matching _Data.
        button->Init(this, index, _Data[i] ? _Data[i]->m_Icon.Get() : nullptr);
        button->SetSelected(index == _SelectedIndex);
        m_Buttons.emplace_back(button);
    }
    if (engine::Transform* line2 = m_ButtonLine2.Get())
        line2->GetGameObject()->SetActive(_Data.size() > static_cast<size_t>(c_ButtonsPerLine));
}

void AffectationUI::Clear() {
    for (const engine::Ref<AffectationButton>& button : m_Buttons)
        if (AffectationButton* b = button.Get()) engine::Object::Destroy(b->GetGameObject());
    m_Buttons.clear();
}

void AffectationUI::Show() {
    // Stops a fade still running, or two routines would write the alpha in the same frames.
    // IsShown() changes at once, not when the fade ends.
    StopRoutine(m_Fade);
    m_IsShown = true;
    m_Fade = StartRoutine(FadeRoutine(true));
}

void AffectationUI::Hide() {
    StopRoutine(m_Fade);
    m_IsShown = false;
    m_Fade = StartRoutine(FadeRoutine(false));
}

engine::Routine AffectationUI::FadeRoutine(bool _Show) {
    if (engine::UI::CanvasGroup* group = m_Group.Get()) {
        // Input switches at the start of the fade, so a panel that is fading out takes no more
        // taps.
        group->SetInteractable(_Show);
        group->SetBlocksRaycasts(_Show);
    }
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::DeltaTime() / c_FadeDuration;
        // The last step usually overshoots: t = 0.9 plus 0.25 for a 0.05 s frame gives 1.15.
        // Clamping makes the fade end at exactly 1 or 0.
        const float k = engine::Mathf::Clamp01(t);
        if (engine::UI::CanvasGroup* group = m_Group.Get()) group->SetAlpha(_Show ? k : 1.0f - k);
        co_await engine::NextFrame();
    }
}

void AffectationUI::SetAffectation(int32_t _Index) {
    if (Revivable_HUBWorkerHouse* house = m_House.Get()) house->AffectationChosen(_Index);
    // Compares the button's own index, not its place in m_Buttons, because the two differ if a
    // button couldn't be created.
    for (const engine::Ref<AffectationButton>& button : m_Buttons)
        if (AffectationButton* b = button.Get()) b->SetSelected(b->m_Index == _Index);
}

void AffectationUI::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_Group", m_Group);
    _Visitor.Field("m_ButtonLine1", m_ButtonLine1);
    _Visitor.Field("m_ButtonLine2", m_ButtonLine2);
    _Visitor.Field("m_ButtonSpacing", m_ButtonSpacing);
    _Visitor.Field("m_AffectionButtonPrefab", m_AffectionButtonPrefab);
}
