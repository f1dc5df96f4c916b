#pragma once

#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

// One amount row of the screens: a resource icon and its count, abbreviated.
class CurrencyLine : public engine::Behaviour {
public:
    engine::Ref<engine::UI::Image> m_Icon;
    engine::Ref<engine::UI::Text> m_CountText;

    void SetIcon(engine::Sprite* _Icon);
    // The count in the abbreviated amount format.
    void SetCount(int32_t _Count);
    // A ready-made text, written as it is.
    void SetCount(const std::string& _Text);
    void SetColor(const engine::Color& _Color);

    void Fields(engine::FieldVisitor& _Visitor) override;
};
