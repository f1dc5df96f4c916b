#pragma once

#include <cstdint>
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/Vector3.h"
#include "ui/World/FollowCamera.h"

class AffectationButton;
class CurrencyData;
class Revivable_HUBWorkerHouse;

// The resource panel over a repaired HUB worker house: one button per offered resource,
// three per row, the worker's own marked. It fades in and out in 0.2 s and grows with the
// camera's zoom.
class AffectationUI : public FollowCamera {
public:
    static constexpr float c_FadeDuration = 0.2f;
    static constexpr int32_t c_ButtonsPerLine = 3;

    // Designer-set.
    engine::Ref<engine::UI::CanvasGroup> m_Group;
    engine::Ref<engine::Transform> m_ButtonLine1;
    engine::Ref<engine::Transform> m_ButtonLine2;
    engine::TemplateRef<AffectationButton> m_AffectionButtonPrefab;
    // Distance between the centres of two buttons of a line.
    float m_ButtonSpacing = 125.0f;

    // Run time.
    engine::Ref<Revivable_HUBWorkerHouse> m_House;
    std::vector<engine::Ref<AffectationButton>> m_Buttons;
    engine::Vector3 m_BaseScale = engine::Vector3::One();

    using FollowCamera::Init;
    void Init(Revivable_HUBWorkerHouse* _House, const std::vector<CurrencyData*>& _Data, int32_t _SelectedIndex);
    void Clear();
    void Show();
    void Hide();
    // A button's tap.
    void SetAffectation(int32_t _Index);
    void OnZoomFactorChanged(float _ZoomFactor);
    void OnCameraZoomFactorChanged(float _ZoomFactor) override { OnZoomFactorChanged(_ZoomFactor); }
    bool IsShown() const { return m_IsShown; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine FadeRoutine(bool _Show);
    engine::RoutineHandle m_Fade;
    bool m_IsShown = false;
};
