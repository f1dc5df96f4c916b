#pragma once

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI/Image.h"

// A frame-by-frame sprite animation on an image, restarted each time it is enabled.
class UISpriteAnim : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::UI::Image> m_Image;
    std::vector<engine::Ref<engine::Sprite>> m_Frames;
    float m_Duration = 0.5f;
    bool m_Loop = false;

    // Run time.
    int32_t m_FrameIndex = 0;
    float m_FrameTime = 0.0f;
    float m_TimeByFrame = 0.0f;

    void OnEnable() override;
    void Update() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void ShowFrame(int32_t _Index);
};
