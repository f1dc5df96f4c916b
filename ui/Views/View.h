#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Debug.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/GraphicRaycaster.h"
#include "engine/UI/PointerEventData.h"
#include "engine/UI/RaycastResult.h"
#include "framework/Singleton/SingletonMB.h"
#include "ui/Views/IView.h"
#include "ui/Views/UIBinding.h"

// Base of every screen: a scene singleton with its own canvas, canvas group and raycaster.
// A screen starts hidden (object inactive, canvas off); Show activates it and fades it in,
// Hide fades it out and deactivates it at the end. Fades run on the unscaled clock and never
// accept touches while they run. Each concrete T has its own static events: listening to
// View<DeskView>::OnHide hears only the desk screen.
//
// The canvas, group and raycaster are designer-set; a screen that leaves them empty uses the
// ones on its own object.
template <class T>
class View : public SingletonMB<T>, public IView {
public:
    using StateEvent = engine::Event<>;

    // Raised when a show starts, when a hide starts, and when a fade in or out ends.
    static inline StateEvent OnShow;
    static inline StateEvent OnHide;
    static inline StateEvent OnTransitionFinished;

    float m_FadeInDuration = 0.3f;
    float m_FadeOutDuration = 0.3f;
    // Arbitration layer; -1 keeps the screen out of the arbitration.
    int32_t m_LayerIndex = 0;
    engine::Ref<engine::UI::CanvasGroup> m_Group;
    engine::Ref<engine::UI::Canvas> m_Canvas;
    engine::Ref<engine::UI::GraphicRaycaster> m_Raycaster;
    // A press on this screen may still start the movement joystick.
    bool m_IsIgnoredForMovements = false;

    // The creation hook: puts the screen in its hidden state. A screen that overrides it
    // calls this first.
    void Awake() override {
        if (!m_Initialised) Init();
    }

    // Leaves the arbitration, then the singleton's destruction hook.
    void OnDestroy() override {
        if (UIBinding* binding = m_Binding.Get()) binding->RemoveView(this);
        SingletonMB<T>::OnDestroy();
    }

    // Hidden at once, without a fade.
    virtual void Init() {
        m_Initialised = true;
        ResolveParts();
        // A screen made after the arbitration woke joins it.
        if (UIBinding* binding = this->template GetComponentInParent<UIBinding>(true)) {
            m_Binding = binding;
            binding->AddView(this);
        }
        StopFade();
        m_Visible = false;
        if (m_Group) {
            m_Group->SetAlpha(0.0f);
            m_Group->SetInteractable(false);
            m_Group->SetBlocksRaycasts(false);
        }
        if (m_Canvas) m_Canvas->SetEnabled(false);
        if (engine::GameObject* object = this->GetGameObject()) object->SetActive(false);
    }

    void Show() override {
        if (!m_Initialised) Init();
        if (engine::GameObject* object = this->GetGameObject()) object->SetActive(true);
        TransitionTo(true);
    }
    void Hide() override { TransitionTo(false); }

    // True from the start of a show until the start of the next hide.
    bool IsVisible() const override { return m_Visible; }
    int32_t GetLayerIndex() const override { return m_LayerIndex; }
    bool IsIgnoredForMovements() const override { return m_IsIgnoredForMovements; }
    void EnableRaycaster(bool _Enable) override {
        if (m_Raycaster) m_Raycaster->SetEnabled(_Enable);
    }

    // Whether the screen's raycaster hits at least one graphic at that screen position. The
    // pointer record and the result list are made once and reused. A screen fading in is
    // already there for the player: its controls take no touch until the fade ends, but a
    // press on them is still a press on the screen, never a move of the astronaut.
    bool IsOverUI(engine::Vector2 _ScreenPos) override {
        if (!m_Raycaster) return false;
        if (!m_EventData) m_EventData.emplace(engine::UI::EventSystem::Current());
        if (!m_RaycastResults) m_RaycastResults.emplace();
        m_EventData->position = _ScreenPos;
        m_RaycastResults->clear();
        const bool fadingIn = m_Visible && IsFading() && m_Group && !m_Group->BlocksRaycasts();
        if (fadingIn) m_Group->SetBlocksRaycasts(true);
        m_Raycaster->Raycast(*m_EventData, *m_RaycastResults);
        if (fadingIn) m_Group->SetBlocksRaycasts(false);
        return !m_RaycastResults->empty();
    }

    // Lets the screen's controls accept or ignore touches without changing its visibility;
    // the end of a later fade gives both flags the visible state again.
    void SetInteractable(bool _Interactable) {
        m_Interactable = _Interactable;
        if (m_Group) {
            m_Group->SetInteractable(_Interactable);
            m_Group->SetBlocksRaycasts(_Interactable);
        }
    }
    bool IsInteractable() const { return m_Interactable; }
    // Whether a fade runs now.
    bool IsFading() const { return m_Fade.IsRunning(); }

    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_FadeInDuration", m_FadeInDuration);
        _Visitor.Field("m_FadeOutDuration", m_FadeOutDuration);
        _Visitor.Field("m_LayerIndex", m_LayerIndex);
        _Visitor.Field("m_Group", m_Group);
        _Visitor.Field("m_Canvas", m_Canvas);
        _Visitor.Field("m_Raycaster", m_Raycaster);
        _Visitor.Field("m_IsIgnoredForMovements", m_IsIgnoredForMovements);
    }

protected:
    View() = default;

    bool m_Visible = false;
    bool m_Interactable = false;
    float m_Duration = 0.0f;

private:
    void ResolveParts() {
        if (!m_Group) m_Group = this->template GetComponent<engine::UI::CanvasGroup>();
        if (!m_Canvas) m_Canvas = this->template GetComponent<engine::UI::Canvas>();
        if (!m_Raycaster) m_Raycaster = this->template GetComponent<engine::UI::GraphicRaycaster>();
        if (!m_Group || !m_Canvas || !m_Raycaster)
            engine::Debug::LogWarning("[View] " + SingletonMB<T>::TypeName() +
                                      " has no canvas, canvas group or raycaster of its own");
    }

    void TransitionTo(bool _Visible) {
        if (m_Visible == _Visible) return;
        m_Visible = _Visible;
        if (UIBinding* binding = UIBinding::Instance()) binding->RefreshRaycasters();
        (_Visible ? OnShow : OnHide).Invoke();
        StopFade();
        engine::GameObject* object = this->GetGameObject();
        // A screen whose object cannot run routines (a parent is inactive) ends its fade at once.
        if (object && object->ActiveInHierarchy())
            m_Fade = this->StartRoutine(Fade(_Visible));
        else
            EndFade(_Visible);
    }

    void StopFade() {
        if (m_Fade.IsRunning()) this->StopRoutine(m_Fade);
        m_Fade.Reset();
    }

    engine::Routine Fade(bool _Show) {
        m_Duration = _Show ? m_FadeInDuration : m_FadeOutDuration;
        if (m_Group) {
            m_Group->SetInteractable(false);
            m_Group->SetBlocksRaycasts(false);
        }
        if (_Show && m_Canvas) m_Canvas->SetEnabled(true);
        float t = 0.0f;
        while (t < 1.0f) {
            t = m_Duration > 0.0f ? t + engine::Time::UnscaledDeltaTime() / m_Duration : 1.0f;
            if (m_Group) m_Group->SetAlpha(_Show ? t : 1.0f - t);
            co_await engine::NextFrame();
        }
        EndFade(_Show);
    }

    void EndFade(bool _Show) {
        if (m_Group) {
            m_Group->SetAlpha(_Show ? 1.0f : 0.0f);
            m_Group->SetInteractable(m_Visible);
            m_Group->SetBlocksRaycasts(m_Visible);
        }
        OnTransitionFinished.Invoke();
        if (!_Show) {
            if (m_Canvas) m_Canvas->SetEnabled(false);
            if (engine::GameObject* object = this->GetGameObject()) object->SetActive(false);
        }
    }

    bool m_Initialised = false;
    engine::Ref<UIBinding> m_Binding;
    engine::RoutineHandle m_Fade;
    std::optional<engine::UI::PointerEventData> m_EventData;
    std::optional<std::vector<engine::UI::RaycastResult>> m_RaycastResults;
};
