#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

// The HUB's storage counter: amount / max in plain numbers over a background.
class HUBCountUI : public engine::Behaviour {
public:
    engine::Ref<engine::UI::Text> m_Count;
    engine::Ref<engine::UI::Image> m_Background;

    void SetCount(int32_t _Amount, int32_t _Max);
    void SetBackGroundSprite(engine::Sprite* _Sprite);

    void Fields(engine::FieldVisitor& _Visitor) override;
};
