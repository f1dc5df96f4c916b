#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/UI/Text.h"

// Gives a label the localised text of its key, once, when it starts.
class UILoca : public engine::Behaviour {
public:
    // Designer-set: the key, and the label (the same object's text when not set).
    std::string m_LocaKey;
    engine::Ref<engine::UI::Text> m_TMPText;

    void Start() override;
    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_LocaKey", m_LocaKey);
        _Visitor.Field("m_TMPText", m_TMPText);
    }
};
