#pragma once

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "ui/Views/View.h"

// The planet-map screen's fade to black before the next level: the background darkens over
// the loading duration (game time), the loading text appears, and half a second later the
// next level is asked for on onLoadLevel (the game manager listens and reloads the game scene).
class MetaView : public View<MetaView> {
public:
    static constexpr float c_DelayBeforeLoad = 0.5f;

    // Raised when the fade to black is over and the next level should load.
    static inline engine::Event<> onLoadLevel;

    engine::Ref<engine::UI::Image> m_LoadingBackground;
    engine::Ref<engine::UI::Text> m_LoadingText;
    float m_LoadingDuration = 1.0f;

    // The base creation, then the background and the loading text are hidden.
    void Awake() override;
    // Starts the fade to black and the next level.
    void PlayLoading();
    bool IsLoading() const { return m_Loading.IsRunning(); }

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine Loading();
    engine::RoutineHandle m_Loading;
};
