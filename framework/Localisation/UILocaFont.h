#pragma once

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/UI/Text.h"

// Gives a label the font of the language, once, when it starts.
class UILocaFont : public engine::Behaviour {
public:
    // Designer-set: the label (the same object's text when not set).
    engine::Ref<engine::UI::Text> m_TMPText;

    void Start() override;
    void Fields(engine::FieldVisitor& _Visitor) override { _Visitor.Field("m_TMPText", m_TMPText); }
};
