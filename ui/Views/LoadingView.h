#pragma once

#include "engine/Ref.h"
#include "engine/UI/Image.h"
#include "ui/Views/View.h"

// The boot loading bar; the boot scene's loader shows it, fills it and hides it.
class LoadingView : public View<LoadingView> {
public:
    engine::Ref<engine::UI::Image> m_LoadingBar;

    // The bar's fill, clamped to 0..1.
    void SetProgression(float _Progression);

    void Fields(engine::FieldVisitor& _Visitor) override;
};
