/*
 * Types a line of dialogue character by character and cross-fades character portraits, each in its
 * own routine. One click completes a line that is still being typed; a click on a finished line
 * asks the story manager for the next. The first image is the resting portrait, and the last image
 * only serves to fade the new one in. When the object is inactive and cannot run routines, both
 * effects jump to their end state.
 */
#include "ui/Views/StoryTellingView.h"

#include <algorithm>

#include "engine/Color.h"
#include "engine/Mathf.h"
#include "engine/MethodRegistry.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "gameplay/missions/StoryTellingManager.h"

OUTPOST_REGISTER_COMPONENT(StoryTellingView)
[[maybe_unused]] static const bool s_StoryTellingViewMethods = [] {
    engine::MethodRegistry::Register("OnDialogClicked", &StoryTellingView::OnDialogClicked);
    return true;
}();

namespace {

// Length in bytes of the UTF-8 character that starts at `_Index` (1 for a stray byte).
size_t CharacterLength(const std::string& _Text, size_t _Index) {
    // _Index must lie inside the text. Lead byte 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives 4.
    const auto lead = static_cast<unsigned char>(_Text[_Index]);
    size_t length = 1;
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    // Clamped to the bytes that remain, so a character cut off at the end cannot push the count
    // past the string.
    return std::min(length, _Text.size() - _Index);
}

void SetAlpha(engine::UI::Image* _Image, float _Alpha) {
    if (!_Image) return;
    // The colour is read back first, so the image's tint survives and only its opacity changes.
    engine::Color color = _Image->GetColor();
    color.a = _Alpha;
    _Image->SetColor(color);
}

}  // namespace

void StoryTellingView::Fields(engine::FieldVisitor& _Visitor) {
    View::Fields(_Visitor);
    _Visitor.Field("m_DialogText", m_DialogText);
    _Visitor.Field("m_LetterDelay", m_LetterDelay);
    _Visitor.Field("m_Character_First", m_Character_First);
    _Visitor.Field("m_Character_Last", m_Character_Last);
    _Visitor.Field("m_CrossFadeDuration", m_CrossFadeDuration);
    _Visitor.Field("m_CrossFadeCurve", m_CrossFadeCurve);
}

void StoryTellingView::Init() {
    View::Init();
    m_StoryTellingManager = SingletonMB<StoryTellingManager>::Instance();
    // The lambda captures this, which is why OnDestroy unsubscribes before the base class is torn
    // down.
    m_TransitionFinished = OnTransitionFinished.Subscribe([this] { OnOwnTransitionFinished(); });
}

void StoryTellingView::OnDestroy() {
    m_TransitionFinished.Unsubscribe();
    View::OnDestroy();
}

// Once the screen has faded out after a line was shown, the portrait is emptied.
void StoryTellingView::OnOwnTransitionFinished() {
    if (!m_HasDisplayedLine || IsVisible()) return;
    if (engine::UI::Image* first = m_Character_First.Get()) first->SetSprite(nullptr);
}

void StoryTellingView::DisplayDialog(const std::string& _LineToDisplay, engine::Sprite* _Stance) {
    // A line that arrives while another is being typed is dropped, not queued.
    if (m_IsDisplayingLine) return;
    m_HasDisplayedLine = true;
    m_LineCurrentlyDisplaying = _LineToDisplay;
    // A running cross-fade owns the portrait and sets the new stance itself at its end, so _Stance
    // is ignored until then.
    if (!m_CrossFade.IsRunning()) {
        if (engine::UI::Image* first = m_Character_First.Get()) {
            first->SetSprite(_Stance);
            SetAlpha(first, 1.0f);
        }
    }
    // Set before the routine starts, so that a line needing no wait, such as an empty one, can
    // clear the flag last.
    m_IsDisplayingLine = true;
    engine::GameObject* object = GetGameObject();
    if (object && object->ActiveInHierarchy()) {
        m_Typing = StartRoutine(TypeLine());
    } else {
        // A screen that cannot run routines shows the line at once.
        StopDisplayingLine();
    }
}

engine::Routine StoryTellingView::TypeLine() {
    if (engine::UI::Text* text = m_DialogText.Get()) text->SetText("");
    // A local copy keeps text and length fixed across the waits.
    const std::string line = m_LineCurrentlyDisplaying;
    size_t shown = 0;
    while (shown < line.size()) {
        // Advances by whole characters, so a multi-byte one is never shown in halves. For a
        // one-byte letter followed by a two-byte one, shown goes 1, then 3.
        shown += CharacterLength(line, shown);
        if (engine::UI::Text* text = m_DialogText.Get()) text->SetText(line.substr(0, shown));
        co_await engine::WaitForSeconds(m_LetterDelay);
    }
    // Reached only after the delay that follows the last character, so a click during that delay
    // still counts as completing the line.
    m_IsDisplayingLine = false;
}

void StoryTellingView::StopDisplayingLine() {
    // Typing stops before the full text is set, so it cannot overwrite that text with a shorter
    // prefix.
    if (m_Typing.IsRunning()) StopRoutine(m_Typing);
    m_Typing.Reset();
    if (engine::UI::Text* text = m_DialogText.Get()) text->SetText(m_LineCurrentlyDisplaying);
    m_IsDisplayingLine = false;
}

void StoryTellingView::OnDialogClicked() {
    if (m_IsDisplayingLine) {
        StopDisplayingLine();
        return;
    }
    // Looks again in case the manager did not exist yet when Init ran.
    if (!m_StoryTellingManager) m_StoryTellingManager = SingletonMB<StoryTellingManager>::Instance();
    if (StoryTellingManager* manager = m_StoryTellingManager.Get()) manager->NextLine();
}

void StoryTellingView::CrossFadeStances(engine::Sprite* _Stance1, engine::Sprite* _Stance2) {
    // Only one fade may run, since two would write opposing alphas to the same images.
    if (m_CrossFade.IsRunning()) StopRoutine(m_CrossFade);
    m_CrossFade.Reset();
    engine::GameObject* object = GetGameObject();
    if (object && object->ActiveInHierarchy()) {
        // Wrapped in Ref and passed by value, so the routine holds its own references across
        // frames.
        m_CrossFade = StartRoutine(CrossFade(engine::Ref<engine::Sprite>(_Stance1), engine::Ref<engine::Sprite>(_Stance2)));
        return;
    }
    // No frames to fade over: the end state at once.
    if (_Stance2) {
        SetAlpha(m_Character_Last.Get(), 0.0f);
        if (engine::UI::Image* first = m_Character_First.Get()) {
            first->SetSprite(_Stance2);
            SetAlpha(first, 1.0f);
        }
    } else if (_Stance1) {
        SetAlpha(m_Character_First.Get(), 0.0f);
    }
}

engine::Routine StoryTellingView::CrossFade(engine::Ref<engine::Sprite> _Stance1, engine::Ref<engine::Sprite> _Stance2) {
    engine::UI::Image* first = m_Character_First.Get();
    engine::UI::Image* last = m_Character_Last.Get();
    const bool hasFirst = static_cast<bool>(_Stance1);
    const bool hasLast = static_cast<bool>(_Stance2);
    if (first && hasFirst) first->SetSprite(_Stance1.Get());
    if (last && hasLast) last->SetSprite(_Stance2.Get());
    float t = 0.0f;
    while (true) {
        if (t >= 1.0f) break;
        // With a duration of 0.5 s and frames of 0.125 s, t runs 0.25, 0.5, 0.75, 1. A zero or
        // negative duration jumps to 1, which avoids a division by zero and finishes without a
        // wait.
        t = m_CrossFadeDuration > 0.0f ? t + engine::Time::DeltaTime() / m_CrossFadeDuration : 1.0f;
        // Clamped because a curve may overshoot, while alpha has to stay between 0 and 1.
        const float k = engine::Mathf::Clamp01(m_CrossFadeCurve.Evaluate(t));
        // Fetched again on each pass, since the images may have gone during the wait.
        first = m_Character_First.Get();
        last = m_Character_Last.Get();
        if (hasFirst) SetAlpha(first, 1.0f - k);
        if (hasLast) SetAlpha(last, k);
        // Leaves before waiting, so the closing swap happens in the same frame as the final
        // alphas.
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
    }
    if (!hasLast) co_return;
    first = m_Character_First.Get();
    last = m_Character_Last.Get();
    // Hands the new stance over to the first image, the one DisplayDialog writes to, and frees the
    // last image for the next fade.
    SetAlpha(last, 0.0f);
    if (first) {
        first->SetSprite(_Stance2.Get());
        SetAlpha(first, 1.0f);
    }
}
