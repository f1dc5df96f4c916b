#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"

// Sits on a rendered model and tells whether the model is on screen: raises true when the
// renderer becomes visible to a camera and false when it stops being so.
class RendererVisibilityNotifier : public engine::Behaviour {
public:
    engine::Event<bool> onVisibilityChanged;

    bool IsVisible() const { return m_IsVisible; }

    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    bool m_IsVisible = false;
};
