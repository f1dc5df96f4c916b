#pragma once

#include <string>

#include "engine/AnimationCurve.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "ui/Views/View.h"

class StoryTellingManager;

// The story dialog screen: the line typed one character at a time, the speaker's portrait
// (two images on top of each other so that one pose can cross-fade into the next), and a
// tap that finishes the line being typed or asks the storytelling manager for the next one.
class StoryTellingView : public View<StoryTellingView> {
public:
    // Designer-set.
    engine::Ref<engine::UI::Text> m_DialogText;
    float m_LetterDelay = 0.03f;  // seconds per character
    engine::Ref<engine::UI::Image> m_Character_First;
    engine::Ref<engine::UI::Image> m_Character_Last;
    float m_CrossFadeDuration = 0.3f;
    engine::AnimationCurve m_CrossFadeCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    // Run time.
    bool m_IsDisplayingLine = false;
    std::string m_LineCurrentlyDisplaying;

    // Ignored while a line is being typed; otherwise the portrait takes `_Stance` (left to a
    // running cross-fade, which ends on its own pose) and the line starts typing.
    void DisplayDialog(const std::string& _LineToDisplay, engine::Sprite* _Stance);
    // Fades the first portrait out of `_Stance1` and the last one into `_Stance2`; either
    // may be null (that side then keeps its pose and alpha).
    void CrossFadeStances(engine::Sprite* _Stance1, engine::Sprite* _Stance2);
    // Stops typing and shows the whole line.
    void StopDisplayingLine();
    // The tap on the dialog.
    void OnDialogClicked();
    bool IsCrossFading() const { return m_CrossFade.IsRunning(); }

    void Init() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine TypeLine();
    engine::Routine CrossFade(engine::Ref<engine::Sprite> _Stance1, engine::Ref<engine::Sprite> _Stance2);
    void OnOwnTransitionFinished();

    engine::Ref<StoryTellingManager> m_StoryTellingManager;
    engine::RoutineHandle m_Typing;
    engine::RoutineHandle m_CrossFade;
    bool m_HasDisplayedLine = false;
    engine::Subscription m_TransitionFinished;
};
