#pragma once

#include <cstdint>

#include "engine/Sprite.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "ui/World/FollowCamera.h"

// A resource counter in the world (the food depot's): an icon and an abbreviated count, or
// count / max. Placed at its own anchor; grows with the zoom when m_EnableRescale is set.
class HUBCurrencyUI : public FollowCamera {
public:
    engine::Ref<engine::UI::Image> m_Icon;     // optional
    engine::Ref<engine::UI::Text> m_CountTmp;  // optional
    bool m_EnableRescale = true;
    engine::Vector3 m_CamLocalPos{0.0f, 2.5f, 0.0f};
    engine::Vector2 m_CamOffsets;
    engine::Vector3 m_BaseScale = engine::Vector3::One();

    void SetIcon(engine::Sprite* _Icon);
    void SetCount(int32_t _Count);
    void SetCount(int32_t _Count, int32_t _Max);

    void OnCameraZoomFactorChanged(float _ZoomFactor) override;
    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
